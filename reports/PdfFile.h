#pragma once

#include "core/SafeFileWriter.h"

#include <QPageSize>
#include <QPainter>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QPdfWriter;

// One PDF file of a report being painted. The page is painted at 72 units per
// inch with no margins, so that one device unit is one point and (0, 0) is
// the paper's top-left corner, whatever the platform's screen resolution.
//
// The file is written through a SafeFileWriter: until commit() succeeds
// nothing lies at the path (an older file stays as it was), a file given up
// (discarded, or destroyed uncommitted) leaves nothing behind, and failure()
// says why the file could not be written.
class PdfFile
{
public:
    explicit PdfFile(const QString& path);
    ~PdfFile();

    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Opens the file (making a missing folder) and starts painting on a first
    // page of paper. False when the file cannot be created (a folder that
    // cannot be made or written, a name the file system refuses); nothing is
    // written then.
    bool begin(const QPageSize& paper);
    // A paper of exactly this many points.
    static QPageSize paperOfPoints(const QSizeF& points);

    QPainter& painter() { return m_painter; }
    // The paint area in device units (points): the whole paper.
    QSize pageSize() const;
    void newPage();

    // Ends painting; the file is still unwritten.
    void endPainting();
    // Ends painting and writes the file at its path. False when the file
    // could not be written; nothing is left at the path then.
    bool commit();
    QString path() const { return m_file.path(); }
    const FileWriteFailure& failure() const { return m_file.failure(); }

private:
    SafeFileWriter m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
};
