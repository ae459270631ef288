#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Looks at a written PDF file from outside, the way a reader sees it, with
// poppler's tools: pages and their size (pdfinfo), the words with their boxes
// in points from the page's top-left corner (pdftotext -bbox), the page as a
// picture at 72 dots per inch, so that a pixel is a point (pdftoppm -r 72),
// the pictures placed on it (pdfimages) and the fonts (pdffonts).
class PdfProbe
{
public:
    struct Word
    {
        QString text;
        QRectF box;
    };

    // Empty when every tool is there; else what is missing.
    static QString missingTools();

    explicit PdfProbe(const QString& pdfPath);
    QString path() const { return m_path; }

    int pageCount() const;
    QSizeF pageSize(int page) const;
    // The words of a page (from 1), in reading order.
    QList<Word> words(int page) const;
    // The page's text, its words joined by single blanks.
    QString text(int page) const;
    // The first word of the page that is text; a null box when there is none.
    Word word(int page, const QString& text) const;
    // The page painted at 72 dots per inch.
    QImage picture(int page) const;
    // The page painted finer, for what one pixel a point cannot show (how
    // thick a rule is).
    QImage picture(int page, int dotsPerInch) const;
    // The pictures placed on a page, by their size in pixels (pdfimages).
    QList<QSize> images(int page) const;
    QColor pixel(int page, int x, int y) const;
    // The strongest colour inside box: the pixel furthest from white, so the
    // colour a text or a rule was drawn in; white when the box is empty.
    QColor ink(int page, const QRectF& box) const;
    // One line per font: name, type, embedded ("yes"/"no").
    QStringList fonts() const;
    // Saves the pages as PNG pictures, and the file itself, under name when
    // QUORVANE_KEEP_PAGES names a folder, to be looked at.
    void keepPages(const QString& name) const;

private:
    QString run(const QString& program, const QStringList& arguments) const;

    QString m_path;
    mutable QList<QImage> m_pictures;
};
