#pragma once

#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "tests/reports/PdfProbe.h"
#include "tests/reports/ReportFixture.h"
#include "tests/support/ManyVariants.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

// The report fixture with what the PDF reports read besides: the profile's
// engine variants and keyword groups, the company block and the logo. The
// company block is "Acme Ltd" with its address, telephone and e-mail, and the
// logo a 200 x 46 picture of one colour, so that a page shows where each went.
class PdfReportFixture : public ReportFixture
{
public:
    static const QColor& logoColor()
    {
        static const QColor color(200, 30, 160);
        return color;
    }

    PdfReportFixture()
    {
        ProgramOptions* options = ProgramOptions::instance();
        options->setCompanyName(QStringLiteral("Acme Ltd"));
        options->setCompanyAddress(QStringLiteral("1 Main Street"));
        options->setCompanyTelephone(QStringLiteral("555-0100"));
        options->setCompanyEmail(QStringLiteral("info@acme.example"));
        options->setCompanyLogo(writeLogo(QSize(200, 46)));
    }

    // A logo picture of the given size in the report folder's sibling.
    QString writeLogo(const QSize& size, const QString& name = QStringLiteral("logo.png"))
    {
        QImage logo(size, QImage::Format_RGB32);
        logo.fill(logoColor());
        const QString path = m_pictures.filePath(name);
        logo.save(path);
        return path;
    }
    QString picturePath(const QString& name) const { return m_pictures.filePath(name); }

    void setEngines(const QString& url, const QStringList& keys)
    {
        profile(url);
        QVERIFY(SqlDb::instance()->setEnginesForProfile(url, keys.join(QLatin1Char(','))));
    }

    // The profile at url on the thirteen variants of the longest area names,
    // each in a colour of its own, and a keyword with a result of each
    // variant every step days from first on, count times.
    void addManyVariantsKeyword(const QString& url, const QString& keyword, const QDate& first, int count, int step)
    {
        const QStringList& keys = manyvariants::keys();
        setEngines(url, keys);
        QVERIFY(SqlDb::instance()->setEngineColor(url, manyvariants::colourList()));
        addKeyword(url, keyword);
        for (int i = 0; i < keys.size(); ++i) {
            for (int n = 0; n < count; ++n) {
                addResult(url, keyword, keys.at(i), manyvariants::rankOn(i, n), 0,
                          first.addDays(qint64(step) * n).toString(QStringLiteral("yyyy-MM-dd 08:00:00")));
            }
        }
    }

    void addGroup(const QString& url, const QString& group, const QStringList& keywords)
    {
        SqlDb* store = SqlDb::instance();
        QVERIFY(store->appendGroupForProfile(url, group));
        for (const QString& keyword : keywords)
            QVERIFY(store->setGroupForKeyword(url, keyword, group));
    }

    // A PDF report of the profile at url for the period, ranks 0 to 100.
    std::unique_ptr<Report> pdfReport(const QString& url, const QDate& start, const QDate& end,
                                      const QString& folder = QString())
    {
        auto report = std::make_unique<Report>();
        report->setProfile(profile(url));
        report->setRankDepth(100);
        report->setReportDateRange(start, end);
        report->setReportRankRange(0, 100);
        report->setReportFormat(QStringLiteral("pdf"));
        report->setReportExportDir(folder.isNull() ? exportDir() : folder);
        report->setExportKeywords(profile(url)->keywordList());
        return report;
    }

private:
    QTemporaryDir m_pictures;
};

// What the PDF tests compare pages with.
namespace PdfCheck {

// A word (or any box) lies in an area when its centre does.
inline bool isInside(const QRectF& box, const QRectF& area)
{
    return area.contains(box.center());
}

// Painted colours come back from the rendered page within a step or two.
inline bool isNear(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// A rule one point wide between two pixel rows greys both (about 223).
inline bool isRule(const QColor& c)
{
    return c.lightness() < 235;
}

inline bool isGreen(const QColor& c)
{
    return c.green() > 200 && c.red() < 90 && c.blue() < 90;
}

inline bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 90 && c.blue() < 90;
}

inline bool isBlack(const QColor& c)
{
    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

// Any pixel of about colour in the area.
inline bool holdsColour(const QImage& page, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isNear(page.pixelColor(x, y), colour))
                return true;
        }
    }
    return false;
}

// A horizontal rule across column x of a page painted at scale pixels a
// point: how many pixel rows it darkens within 3 points of y, and its
// darkest colour there.
struct RuleLook
{
    int rows = 0;
    QColor darkest = Qt::white;
};

inline RuleLook ruleAt(const QImage& page, int scale, qreal x, qreal y)
{
    RuleLook look;
    const int column = qRound(x * scale);
    for (int row = qRound((y - 3) * scale); row <= qRound((y + 3) * scale); ++row) {
        const QColor colour = page.pixelColor(column, row);
        if (colour.lightness() < 160)
            ++look.rows;
        if (colour.lightness() < look.darkest.lightness())
            look.darkest = colour;
    }
    return look;
}

// The words of a chart's legend of the many variants on a page: the words of
// their entries ("Google(Sao", "Tome", ...), an elided one among them.
inline QList<PdfProbe::Word> manyVariantsLegendWords(const PdfProbe& probe, int page)
{
    QSet<QString> entryWords;
    for (const QString& key : manyvariants::keys()) {
        const QString entry = key.section(QLatin1Char('_'), 0, 0) + QLatin1Char('(') +
                              key.section(QLatin1Char('_'), 1) + QLatin1Char(')');
        for (const QString& word : entry.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            entryWords.insert(word);
    }
    QList<PdfProbe::Word> found;
    for (const PdfProbe::Word& word : probe.words(page)) {
        if (entryWords.contains(word.text) || word.text.startsWith(QLatin1String("Google(")))
            found << word;
    }
    return found;
}

// What keeps the legend of a chart of the many variants on a page from being
// read: a word of it in the plot (above the chart's date labels and left of
// the last one's middle, beside or under which the plot ends) or a line's
// colour in a word of it. One text a fault; none when all is well.
inline QStringList manyVariantsLegendFaults(const PdfProbe& probe, int page)
{
    static const QRegularExpression dateLabel(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    qreal datesBottom = -1;
    qreal lastDateMiddle = -1;
    for (const PdfProbe::Word& word : probe.words(page)) {
        if (!dateLabel.match(word.text).hasMatch())
            continue;
        datesBottom = std::max(datesBottom, word.box.bottom());
        lastDateMiddle = std::max(lastDateMiddle, word.box.center().x());
    }
    const QList<PdfProbe::Word> legend = manyVariantsLegendWords(probe, page);
    if (datesBottom < 0 || legend.size() < manyvariants::keys().size())
        return {QStringLiteral("no date labels, or not every entry, on page %1: %2").arg(page).arg(probe.text(page))};
    // Fine enough for a line of the chart to cover whole pixels.
    constexpr int dotsPerInch = 200;
    const QImage picture = probe.picture(page, dotsPerInch);
    const qreal scale = dotsPerInch / 72.0;
    QStringList faults;
    for (const PdfProbe::Word& word : legend) {
        if (word.box.top() < datesBottom && word.box.left() < lastDateMiddle)
            faults << word.text + QStringLiteral(" in the plot");
        const QRect pixels = QRectF(word.box.topLeft() * scale, word.box.size() * scale).toAlignedRect();
        if (manyvariants::lineColouredPixels(picture, pixels) > 0)
            faults << word.text + QStringLiteral(" crossed by a line");
    }
    return faults;
}

// Keyword names that sort as they are numbered and read as one word.
inline QString keywordName(int i)
{
    return QStringLiteral("kw%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The words of the company block's lines as the options give them.
inline QSet<QString> companyBlockWords()
{
    const ProgramOptions* options = ProgramOptions::instance();
    const QString block = QStringList{options->getCompanyAddress(), options->getCompanyTelephone(),
                                      options->getCompanyEmail(), QStringLiteral("Address: Tel: e-mail:")}
                              .join(QLatin1Char(' '));
    const QStringList words = block.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(words.cbegin(), words.cend());
}

// Ink where a page has to stay white: left and right of the rules' width,
// and under the footer rule but for the words of the company block. Empty
// when there is none, else where it is and its colour.
inline QString inkBeyondTheRules(const PdfProbe& probe, int page)
{
    const QImage picture = probe.picture(page);
    const int width = picture.width();
    const int footer = picture.height() - 100;
    // The block's words, or the beginning of one cut short with "…".
    const QSet<QString> blockWords = companyBlockWords();
    QList<QRect> block;
    for (const PdfProbe::Word& word : probe.words(page)) {
        QString text = word.text;
        if (text.endsWith(QChar(0x2026)))
            text.chop(1);
        const bool ofBlock = std::any_of(blockWords.cbegin(), blockWords.cend(),
                                         [&text](const QString& known) { return known.startsWith(text); });
        if (word.box.top() > footer && ofBlock && !text.isEmpty())
            block << word.box.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            const bool beside = x < 48 || x >= width - 48;
            const bool under = y > footer + 2;
            if (!beside && !under)
                continue;
            const QColor ink = picture.pixelColor(x, y);
            if (ink == QColor(Qt::white))
                continue;
            const bool ofBlock =
                std::any_of(block.cbegin(), block.cend(), [x, y](const QRect& box) { return box.contains(x, y); });
            if (beside || !ofBlock) {
                return QStringLiteral("page %1: %2 at (%3, %4)").arg(page).arg(ink.name()).arg(x).arg(y);
            }
        }
    }
    return QString();
}

// Words cut by a rule or a grid line: a row of the word's box black from end
// to end while another row shows mostly paper (a band's text shows none).
// Empty when there are none.
inline QString wordsAcrossLines(const PdfProbe& probe, int page)
{
    const QImage picture = probe.picture(page);
    for (const PdfProbe::Word& word : probe.words(page)) {
        const QRect box = word.box.toAlignedRect().adjusted(1, 1, -1, -1).intersected(picture.rect());
        if (box.width() < 6 || box.height() < 4)
            continue;
        bool blackRow = false;
        bool paperRow = false;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            int black = 0;
            int paper = 0;
            for (int x = box.left(); x <= box.right(); ++x) {
                const int grey = qGray(picture.pixel(x, y));
                black += grey < 40 ? 1 : 0;
                paper += grey > 250 ? 1 : 0;
            }
            blackRow = blackRow || black == box.width();
            paperRow = paperRow || paper * 2 > box.width();
        }
        if (blackRow && paperRow)
            return QStringLiteral("page %1: \"%2\" cut by a line").arg(page).arg(word.text);
    }
    return QString();
}

// Words printed over each other: two word boxes sharing more than the
// sliver that lines set close together share. Empty when there are none.
inline QString wordsOverEachOther(const PdfProbe& probe, int page)
{
    const QList<PdfProbe::Word> words = probe.words(page);
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const QRectF shared = words.at(i).box.intersected(words.at(j).box);
            if (shared.width() > 1 && shared.height() > 3) {
                return QStringLiteral("page %1: \"%2\" over \"%3\"").arg(page).arg(words.at(i).text, words.at(j).text);
            }
        }
    }
    return QString();
}

} // namespace PdfCheck

// Skips the test function when poppler's tools are missing (scripts/test
// installs them).
#define REQUIRE_PDF_TOOLS()                                                                                            \
    do {                                                                                                               \
        const QString missing = PdfProbe::missingTools();                                                              \
        if (!missing.isEmpty())                                                                                        \
            QSKIP(qPrintable(QStringLiteral("poppler-utils is not installed (%1 missing), so the written PDF files "   \
                                            "cannot be looked at; scripts/test installs it")                           \
                                 .arg(missing)));                                                                      \
    } while (false)
