// The pieces every PDF page shares: the rules under the header and above the
// footer, the logo and the company block, the profile report's title page
// and the generic table frame. All coordinates are points on a page painted
// from its top-left corner (PdfFile).
#include "reports/Report.h"

#include "core/options/ProgramOptions.h"
#include "reports/PageText.h"
#include "reports/PdfFile.h"
#include "reports/ReportChart.h"
#include "reports/ReportLog.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace {

// Page furniture, in points.
constexpr struct
{
    qreal ruleLeft = 50;
    qreal ruleRightInset = 50;
    qreal headerRuleY = 100;
    qreal footerRuleAboveBottom = 100;
    qreal logoLeft = 50;
    int headerBottom = 95; // the logo and the company name stand on it
    int companyRightInset = 55;
    int companyNamePoints = 22;
    int companyBlockPoints = 10;
    qreal companyBlockBelowRule = 5;
    // A quick print's page is at least this big for its furniture, and its
    // company block starts this share of the page below the footer rule.
    int quickMinWidth = 794;
    int quickMinHeight = 1123;
    qreal quickBlockShare = 0.15;
} kFurniture;

// The least room between the logo and the company name.
constexpr qreal kHeaderGap = 10;
// A line of the company block too wide for the rules takes up to this many.
constexpr int kCompanyLineMostLines = 2;

// The finest a logo is kept at on paper.
constexpr qreal kLogoDotsPerInch = 300;
constexpr qreal kPointsPerInch = 72;

// The logo's place in the header, in points: a tall logo shrunk to the
// header's height, keeping its proportions; any other its size in pixels.
QSize logoPlace(const QSize& pixels)
{
    if (pixels.height() <= kFurniture.headerBottom || pixels.width() <= 0)
        return pixels;
    return pixels.scaled(pixels.width(), kFurniture.headerBottom, Qt::KeepAspectRatio);
}

// The most pixels a logo in place needs on paper.
QSize finestLogo(const QSize& place)
{
    return (QSizeF(place) * (kLogoDotsPerInch / kPointsPerInch)).toSize();
}

// The table frame of drawTable.
constexpr int kTableHeaderHeight = 30;
constexpr int kTableTextPoints = 10;
const QColor kTableHeaderColor(QStringLiteral("#333399"));

// The profile report's title page.
constexpr struct
{
    int titlePoints = 25;
    qreal titleTop = 120;
    qreal titleHeight = 81;
    int chartTitlePoints = 20;
    qreal chartTitleTop = 220;
    qreal chartTitleHeight = 31;
    qreal chartTop = 260;
    qreal chartHeight = 350;
} kTitlePage;

// The left edge and the width left out at the right of the centred titles.
constexpr qreal kTitleLeft = 70;
constexpr int kTitleWidthLess = 139;

// One line of the company block: the option's label, or the fixed text when
// the label option is empty.
QString companyLine(const QString& label, const QString& fallback, const QString& value)
{
    if (!label.isEmpty())
        return Report::tr("%1: %2").arg(label, value);
    return fallback.arg(value);
}

} // namespace

QFont Report::pageFont(const QPainter& painter, int pointSize, bool bold)
{
    QFont font(painter.font().family(), pointSize);
    font.setBold(bold);
    return font;
}

QImage Report::loadLogo() const
{
    // The logo is the user's picture (or the program's own by default): a
    // path that is no file, a file that is no picture, or one too big to
    // decode leaves the logo's place empty.
    const QString path = ProgramOptions::instance()->getCompanyLogo().trimmed();
    if (path.isEmpty())
        return QImage();
    if (!path.startsWith(QLatin1Char(':')) && !QFileInfo(path).isFile()) {
        qCWarning(lcReport).noquote() << "the logo" << path << "is no file";
        return QImage();
    }
    // Its pixels go on the page as they are, up to print resolution: a big
    // logo prints sharp, and only what a printer can show of it is read and
    // kept.
    QImageReader reader(path);
    const QSize natural = reader.size();
    if (natural.isValid()) {
        const QSize finest = finestLogo(logoPlace(natural));
        if (natural.height() > finest.height())
            reader.setScaledSize(natural.scaled(finest, Qt::KeepAspectRatio));
    }
    QImage logo = reader.read();
    if (logo.isNull()) {
        qCWarning(lcReport).noquote() << "cannot read the logo" << path << reader.errorString();
        return QImage();
    }
    const QSize placed = logoPlace(natural.isValid() ? natural : logo.size());
    const QSize finest = finestLogo(placed);
    if (logo.height() > finest.height())
        logo = logo.scaled(finest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Pixels per point, so that the logo's size without them is its place.
    logo.setDevicePixelRatio(qreal(logo.height()) / placed.height());
    return logo;
}

QSize Report::furnitureSize() const
{
    if (!isQuickPrint)
        return QSize(pageWidth, pageHeight);
    return QSize(std::max(pageWidth, kFurniture.quickMinWidth), std::max(pageHeight, kFurniture.quickMinHeight));
}

QRectF Report::printableArea() const
{
    const QSize size = furnitureSize();
    return QRectF(QPointF(kFurniture.ruleLeft, kFurniture.headerRuleY),
                  QPointF(size.width() - kFurniture.ruleRightInset, size.height() - kFurniture.footerRuleAboveBottom));
}

void Report::drawTopBottomLines(QPainter& painter)
{
    // The rule's pen is the painter's default one, and the PDF writer only
    // writes a pen that differs from the painter's last: on a page drawn
    // with the default pen so far the rules would come out as the viewer's
    // thinnest grey line. Going through no pen makes the rule's pen a change
    // the writer has to write.
    painter.setPen(Qt::NoPen);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRectF area = printableArea();
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
}

QRectF Report::companyNameBox(const QPainter& painter) const
{
    // At the header's right, as wide as the name, but never past the left
    // rule: a longer name is cut short.
    const QFontMetrics metrics(pageFont(painter, kFurniture.companyNamePoints, true), painter.device());
    const int right = furnitureSize().width() - kFurniture.companyRightInset;
    const int room = std::max(0, right - int(kFurniture.ruleLeft));
    const int width = std::min(metrics.horizontalAdvance(ProgramOptions::instance()->getCompanyName().trimmed()), room);
    const int height = metrics.height();
    return QRectF(right - width, kFurniture.headerBottom - height, width, height);
}

QRectF Report::logoBox(const QPainter& painter) const
{
    // The logo's place was fixed when it was read; it stands on the header's
    // bottom line, and a logo too wide for the room left of the company name
    // is shrunk into it, keeping its proportions.
    if (m_logo.isNull())
        return QRectF();
    const qreal room = companyNameBox(painter).left() - kHeaderGap - kFurniture.logoLeft;
    if (room <= 0)
        return QRectF();
    QSizeF place = m_logo.deviceIndependentSize();
    if (place.width() > room)
        place.scale(room, place.height(), Qt::KeepAspectRatio);
    return QRectF(QPointF(kFurniture.logoLeft, kFurniture.headerBottom - place.height()), place);
}

void Report::drawLogoAndName(QPainter& painter)
{
    trace(__LINE__, "drawLogoAndName");
    const QSize size = furnitureSize();
    const int height = size.height();
    const int right = size.width() - kFurniture.companyRightInset;
    const ProgramOptions* options = ProgramOptions::instance();

    const QRectF logo = logoBox(painter);
    if (!logo.isEmpty())
        painter.drawImage(logo, m_logo);

    painter.setFont(pageFont(painter, kFurniture.companyNamePoints, true));
    const QString companyName =
        PageText::elided(painter, options->getCompanyName().trimmed(), right - kFurniture.ruleLeft);
    painter.drawText(companyNameBox(painter), Qt::AlignJustify, companyName);

    painter.setFont(pageFont(painter, kFurniture.companyBlockPoints, false));
    const QFontMetrics blockMetrics = painter.fontMetrics();
    const int lineHeight = blockMetrics.height();
    const qreal footerY = height - kFurniture.footerRuleAboveBottom;
    const qreal top =
        isQuickPrint ? footerY + height * kFurniture.quickBlockShare : footerY + kFurniture.companyBlockBelowRule;
    const QString lines[] = {
        companyLine(options->addressText, tr("Address: %1"), options->getCompanyAddress().trimmed()),
        companyLine(options->telText, tr("Tel: %1"), options->getCompanyTelephone()),
        companyLine(options->emailText, tr("e-mail: %1"), options->getCompanyEmail()),
    };
    // A line wider than the rules goes on over a second line, the block
    // growing down into the margin.
    const qreal room = right - kFurniture.ruleLeft;
    qreal y = top;
    for (const QString& line : lines) {
        const QStringList parts = PageText::lines(painter, line, room, kCompanyLineMostLines);
        for (const QString& part : parts) {
            const int lineWidth = blockMetrics.horizontalAdvance(part);
            painter.drawText(QRectF(right - lineWidth, y, lineWidth, lineHeight), Qt::AlignRight, part);
            y += lineHeight;
        }
    }
}

void Report::startFurnishedPage(PdfFile& file)
{
    file.newPage();
    drawTopBottomLines(file.painter());
    drawLogoAndName(file.painter());
}

void Report::drawIndexPage(QPainter& painter)
{
    painter.save();
    const QTextOption centred(Qt::AlignCenter);
    const qreal width = pageWidth - kTitleWidthLess;
    QFont font = pageFont(painter, kTitlePage.titlePoints, true);
    painter.setFont(font);
    PageText::draw(painter, QRectF(kTitleLeft, kTitlePage.titleTop, width, kTitlePage.titleHeight),
                   tr("%1 Report").arg(m_runUrl.trimmed()), Qt::AlignCenter);
    if (insertAverageRankGraph) {
        font.setPointSize(kTitlePage.chartTitlePoints);
        painter.setFont(font);
        painter.drawText(QRectF(kTitleLeft, kTitlePage.chartTitleTop, width, kTitlePage.chartTitleHeight),
                         QStringLiteral("Average Rank Chart"), centred);
        // On the page inside the rules, however wide the paper.
        if (m_averageChart) {
            const QRectF area = printableArea();
            const QRectF chartArea(area.left(), kTitlePage.chartTop, area.width(), kTitlePage.chartHeight);
            ReportChart::paint(*m_averageChart, painter, ReportChart::fittedBox(chartArea));
        }
    }
    painter.restore();
}

void Report::drawTable(QPainter& painter, const QPointF& topLeft, const QStringList& headers, const QList<int>& widths,
                       int width, int rowHeight, int rows)
{
    trace(__LINE__, "drawTable");
    painter.save();
    const qreal x = topLeft.x();
    const qreal y = topLeft.y();
    const int height = rowHeight * rows + kTableHeaderHeight;
    painter.drawRect(QRect(int(x), int(y), width, height));
    painter.fillRect(QRectF(x, y, int(x + width) - x, int(y + kTableHeaderHeight) - y), kTableHeaderColor);
    for (int row = 0; row < rows; ++row) {
        const qreal ruleY = y + kTableHeaderHeight + row * rowHeight;
        painter.drawLine(QPointF(x, ruleY), QPointF(x + width, ruleY));
    }
    painter.setFont(pageFont(painter, kTableTextPoints, false));
    const QTextOption centred(Qt::AlignCenter);
    qreal right = x;
    for (qsizetype column = 0; column < headers.size() && column < widths.size(); ++column) {
        const int columnWidth = widths.at(column);
        right += columnWidth;
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(right, y), QPointF(right, y + height));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(right - columnWidth, y, columnWidth, kTableHeaderHeight), headers.at(column), centred);
    }
    painter.restore();
}
