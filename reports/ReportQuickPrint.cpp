// Quick prints: a one-page PDF of what the main window shows, made from the
// picture it left in the private temporary folder: the summary table of a
// profile or a group under a headline, or a keyword's chart under its name.
// The paper grows with the picture, up to the widest paper printers take: a
// summary wider than that is scaled down to it. The keyword's chart itself is
// painted as drawing where the picture shows it, so that it prints sharp.
#include "reports/Report.h"

#include "charts/ChartScene.h"
#include "reports/PageText.h"
#include "reports/PdfFile.h"
#include "reports/QuickPrintPicture.h"
#include "reports/ReportChart.h"
#include "reports/ReportLog.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// The paper: the picture and a margin, at least the fallback size.
constexpr struct
{
    int widthExtra = 120;
    int minWidth = 900;
    int fallbackWidth = 1000;
    int heightExtra = 220;
    int minHeight = 1240;
    int fallbackHeight = 1340;
    // An A3 sheet across, the widest that office printers take.
    int maxWidth = 1191;
} kPaper;

// The profile and group page, in points.
constexpr struct
{
    QPointF headline{50, 130};
    int headlinePoints = 18;
    int narrowHeadlinePoints = 10;
    QPointF picture{50, 150};
} kSummaryPage;

// The keyword page.
constexpr struct
{
    qreal left = 50;
    int widthLess = 99;
    qreal titleTop = 120;
    qreal titleHeight = 51;
    int titlePoints = 20;
    qreal pictureTop = 180;
} kKeywordPage;

constexpr qreal kPointsPerInch = 72;

QSizeF paperFor(const QSizeF& picture)
{
    const qreal width = picture.width() + kPaper.widthExtra;
    const qreal height = picture.height() + kPaper.heightExtra;
    return QSizeF(width >= kPaper.minWidth ? width : kPaper.fallbackWidth,
                  height >= kPaper.minHeight ? height : kPaper.fallbackHeight);
}

// The size a summary's picture is printed at: its own, or scaled down, its
// proportions kept, to the widest paper (a table of many engine variants).
QSizeF printedSize(const QSizeF& picture)
{
    const qreal room = kPaper.maxWidth - kPaper.widthExtra;
    if (picture.width() <= room)
        return picture;
    return QSizeF(room, picture.height() * room / picture.width());
}

// Where a part of a picture lands when the whole picture is painted into
// placed.
QRectF placeOnPage(const QRect& part, const QRect& picture, const QRectF& placed)
{
    const qreal xScale = placed.width() / picture.width();
    const qreal yScale = placed.height() / picture.height();
    return QRectF(placed.left() + part.left() * xScale, placed.top() + part.top() * yScale, part.width() * xScale,
                  part.height() * yScale);
}

} // namespace

bool Report::doQuickPrintForProfile(QSize size, QPrinter* printer)
{
    // Not while a PDF report of this object runs: the settings are its own.
    if (isRunning()) {
        qCWarning(lcReport) << "a PDF report of this object is running; no quick print now";
        return false;
    }
    isQuickPrint = true;
    const QSize printed = printedSize(size).toSize();
    pageWidth = printed.width();
    pageHeight = printed.height();
    return doQuickPrint(printer);
}

bool Report::doQuickPrintForGroup(QSize size, QPrinter* printer)
{
    return doQuickPrintForProfile(size, printer);
}

bool Report::doQuickPrint(QPrinter* printer)
{
    trace(__LINE__, "doQuickPrint");
    reportFormat = QStringLiteral("pdf");
    const QString headline =
        tr("Profile: %1    Report Generated: %2").arg(addressWithoutHttp(profileUrl()), fileNamePeriod());
    exportFileName = getReportFileName(QStringLiteral("PDF"), QStringLiteral("Quick"));
    const QImage picture = QuickPrintPicture::take(quickGroupName.isEmpty() ? QuickPrintPicture::Kind::Profile
                                                                            : QuickPrintPicture::Kind::Group);
    const QSizeF printed = printedSize(picture.size());
    const QSizeF paper = paperFor(printed);
    // The furniture keeps the picture's printed size as its page: the company
    // block follows the picture, not the paper.
    return paintQuickPrint(paper, printer, [&](QPainter& painter) {
        drawLogoAndName(painter);
        QFont font = pageFont(painter, kSummaryPage.headlinePoints, false);
        if (QFontMetrics(font, painter.device()).horizontalAdvance(headline) > paper.width())
            font.setPointSize(kSummaryPage.narrowHeadlinePoints);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::blue);
        painter.drawText(kSummaryPage.headline, headline);
        painter.drawImage(QRectF(kSummaryPage.picture, printed), picture);
    });
}

bool Report::doQuickPrintForKeyword(const QString& keywordName, QPrinter* printer)
{
    trace(__LINE__, "doQuickPrintForKeyword");
    if (isRunning()) {
        qCWarning(lcReport) << "a PDF report of this object is running; no quick print now";
        return false;
    }
    reportFormat = QStringLiteral("pdf");
    exportFileName = getReportFileName(QStringLiteral("PDF"), QString());
    QImage picture = QuickPrintPicture::take(QuickPrintPicture::Kind::Keyword);
    forgetFailure();
    // A chart that lacks what could not be read is no print of the history.
    // Its read, when the window showed it, had the session's box; the print
    // the user asks for now is told in a box of its own.
    if (m_quickChart && m_quickChart->metDamage()) {
        failOnDamage(true);
        return false;
    }
    // A chart place the picture does not hold whole is not drawn over.
    const QRect chartPlace = m_quickChart && picture.rect().contains(m_quickChartPlace) ? m_quickChartPlace : QRect();
    // The picture's own pixels of the chart are not printed: a blurred copy
    // would only lie under the drawing.
    if (!chartPlace.isEmpty()) {
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        QPainter(&picture).fillRect(chartPlace, Qt::white);
    }
    const QSizeF paper = paperFor(picture.size());
    pageWidth = int(paper.width());
    pageHeight = int(paper.height());
    return paintQuickPrint(paper, printer, [&](QPainter& painter) {
        drawTopBottomLines(painter);
        drawLogoAndName(painter);
        const qreal width = pageWidth - kKeywordPage.widthLess;
        painter.setFont(pageFont(painter, kKeywordPage.titlePoints, true));
        // A keyword longer than the heading's lines shows cut with "…".
        PageText::draw(painter, QRectF(kKeywordPage.left, kKeywordPage.titleTop, width, kKeywordPage.titleHeight),
                       tr("%1").arg(keywordName.trimmed()), Qt::AlignCenter);
        // Stretched or shrunk to the page's width, its height kept.
        const QRectF placed(kKeywordPage.left, kKeywordPage.pictureTop, width, picture.height());
        painter.drawImage(placed, picture);
        if (!chartPlace.isEmpty())
            ReportChart::paint(*m_quickChart, painter, placeOnPage(chartPlace, picture.rect(), placed));
    });
}

bool Report::paintQuickPrint(const QSizeF& paper, QPrinter* printer, const std::function<void(QPainter&)>& paint)
{
    m_logo = loadLogo();
    bool painted = false;
    if (!printer || printer->outputFormat() == QPrinter::PdfFormat) {
        // A PDF printer's file is written like the report file: whole or not at all.
        if (printer)
            exportFileName = printer->outputFileName();
        m_failure = FileWriteFailure();
        PdfFile file(exportFileName);
        painted = file.begin(PdfFile::paperOfPoints(paper));
        if (painted) {
            paint(file.painter());
            painted = file.commit();
        }
        if (!painted)
            reportFailure(file.failure(), htmlFailureText());
    } else {
        // A printer of the desktop: the page at the printer's own resolution,
        // painted in points.
        printer->setFullPage(true);
        printer->setPageLayout(QPageLayout(PdfFile::paperOfPoints(paper), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                           QPageLayout::Point));
        QPainter painter;
        if (painter.begin(printer)) {
            const qreal scale = printer->resolution() / kPointsPerInch;
            painter.scale(scale, scale);
            paint(painter);
            painted = painter.end();
        }
        if (!painted)
            qCWarning(lcReport).noquote() << "cannot print on" << printer->printerName();
        exportFileName.clear();
    }
    m_logo = QImage();
    return painted;
}
