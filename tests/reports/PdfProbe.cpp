/*
 * Runs poppler's command-line tools on one PDF file and parses what they print: pdfinfo for the
 * page count and sizes, pdftotext -bbox for words and their boxes, pdftoppm for page pictures, and
 * pdfimages and pdffonts for placed images and fonts. Every query starts a new process through
 * run(), which returns empty text when the tool times out, so a slow or failing tool shows up as a
 * failed match: zero, an empty list or a null value. The first picture() call renders the 72
 * dots-per-inch pictures once and keeps them in m_pictures. pixel(), ink() and keepPages() read
 * through that cache, so a file changed after the first call is not rendered again.
 */
#include "tests/reports/PdfProbe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

namespace {

// missingTools looks for each of these five on the path and reports any missing one by name.
const QStringList kTools{QStringLiteral("pdfinfo"), QStringLiteral("pdftotext"), QStringLiteral("pdftoppm"),
                         QStringLiteral("pdffonts"), QStringLiteral("pdfimages")};

// The first and last page are both set to page, so a tool works on that page alone: page 3 gives
// -f 3 -l 3.
QStringList pageArguments(int page)
{
    return {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
}

} // namespace

// Empty when all five are found; otherwise the missing names joined by a comma and a blank, such
// as pdftoppm, pdffonts.
QString PdfProbe::missingTools()
{
    QStringList missing;
    for (const QString& tool : kTools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    return missing.join(QStringLiteral(", "));
}

PdfProbe::PdfProbe(const QString& pdfPath) : m_path(pdfPath) {}

// Waits up to 60 seconds and returns empty text on a timeout. Only standard output is read and the
// exit code is not checked, so a failing tool shows as output that the callers' patterns do not
// match.
QString PdfProbe::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the Pages: line at the start of a line of pdfinfo's output; 0 when there is none, as when
// the tool printed nothing.
int PdfProbe::pageCount() const
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(run(QStringLiteral("pdfinfo"), {m_path}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Asked for one page, pdfinfo prints a size line for it: size: 612 x 792 pts gives QSizeF(612,
// 792), and no such line gives a null size.
QSizeF PdfProbe::pageSize(int page) const
{
    static const QRegularExpression size(QStringLiteral("size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const QRegularExpressionMatch match = size.match(run(QStringLiteral("pdfinfo"), pageArguments(page) << m_path));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QList<PdfProbe::Word> PdfProbe::words(int page) const
{
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                                        "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // The trailing - sends the -bbox output to standard output: one word element per word, with
    // its corners in points.
    const QString html = run(QStringLiteral("pdftotext"),
                             pageArguments(page) << QStringLiteral("-bbox") << m_path << QStringLiteral("-"));
    QList<Word> found;
    // Each matched word element becomes one Word, in the order the tool wrote them; the text
    // between the tags holds no '<', since the output escapes it.
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        // Compatibility forms undone: a bold "fi" comes back as one ligature.
        const QString text = QTextDocumentFragment::fromHtml(match.captured(5)).toPlainText();
        found.append({text.normalized(QString::NormalizationForm_KC), QRectF(topLeft, bottomRight)});
    }
    return found;
}

QString PdfProbe::text(int page) const
{
    QStringList texts;
    for (const Word& found : words(page))
        texts << found.text;
    return texts.join(QLatin1Char(' '));
}

PdfProbe::Word PdfProbe::word(int page, const QString& text) const
{
    for (const Word& found : words(page)) {
        if (found.text == text)
            return found;
    }
    return {};
}

QImage PdfProbe::picture(int page) const
{
    // All pages are rendered in one pdftoppm run on the first call and kept. Later calls, for any
    // page, read the cache, so page never reaches the tool.
    if (m_pictures.isEmpty()) {
        QTemporaryDir folder;
        const QString prefix = folder.filePath(QStringLiteral("page"));
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), m_path, prefix});
        const int count = pageCount();
        // pdftoppm numbers the pictures with as many digits as the last page needs.
        const int digits = int(QString::number(count).size());
        for (int i = 1; i <= count; ++i)
            m_pictures.append(QImage(QStringLiteral("%1-%2.png").arg(prefix).arg(i, digits, 10, QLatin1Char('0'))));
    }
    // A page outside 1 to the rendered count gives a null image.
    return page >= 1 && page <= m_pictures.size() ? m_pictures.at(page - 1) : QImage();
}

QImage PdfProbe::picture(int page, int dotsPerInch) const
{
    // Not cached: each call renders its page again, and -singlefile names the picture prefix.png,
    // without a page number.
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), pageArguments(page) << QStringLiteral("-r") << QString::number(dotsPerInch)
                                                        << QStringLiteral("-singlefile") << QStringLiteral("-png")
                                                        << m_path << prefix);
    return QImage(prefix + QStringLiteral(".png"));
}

QList<QSize> PdfProbe::images(int page) const
{
    // Two header lines, then: page, number, type, width, height, ...
    const QStringList lines = run(QStringLiteral("pdfimages"), pageArguments(page) << QStringLiteral("-list") << m_path)
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QSize> sizes;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).simplified().split(QLatin1Char(' '));
        // Rows whose type is not image, such as soft masks, are left out.
        if (fields.size() > 4 && fields.at(2) == QLatin1String("image"))
            sizes << QSize(fields.at(3).toInt(), fields.at(4).toInt());
    }
    return sizes;
}

QColor PdfProbe::pixel(int page, int x, int y) const
{
    const QImage image = picture(page);
    // A point off the picture gives a null colour.
    return image.valid(x, y) ? image.pixelColor(x, y) : QColor();
}

QColor PdfProbe::ink(int page, const QRectF& box) const
{
    const QImage image = picture(page);
    // The box is rounded out to whole pixels and clipped to the page, so a box partly off the page
    // is still read within it.
    const QRect area = box.toAlignedRect().intersected(image.rect());
    QColor strongest(Qt::white);
    int strongestDistance = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor color = image.pixelColor(x, y);
            // The shortfall from white summed over the channels, from 0 for white to 765 for
            // black: the colour (200, 30, 160) scores 55 + 225 + 95 = 375. Only a larger score
            // replaces the kept colour, so among equal pixels the first one found wins.
            const int distance = (255 - color.red()) + (255 - color.green()) + (255 - color.blue());
            if (distance > strongestDistance) {
                strongestDistance = distance;
                strongest = color;
            }
        }
    }
    return strongest;
}

QStringList PdfProbe::fonts() const
{
    // Two header lines, then: name, type, encoding, emb, sub, uni, object, ID.
    QStringList lines = run(QStringLiteral("pdffonts"), {m_path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList fonts;
    for (qsizetype i = 2; i < lines.size(); ++i)
        fonts << lines.at(i).simplified();
    return fonts;
}

void PdfProbe::keepPages(const QString& name) const
{
    const QString folder = qEnvironmentVariable("QUORVANE_KEEP_PAGES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Each page is saved at 72 dots per inch as name-1.png, name-2.png and so on.
    for (int page = 1; page <= pageCount(); ++page)
        picture(page).save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(page));
    const QString copy = QStringLiteral("%1/%2.pdf").arg(folder, name);
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    QFile::copy(m_path, copy);
}
