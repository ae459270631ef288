// The report generator's state: construction, setters, reading back and the
// operations several report kinds share.
#include "reports/Report.h"

#include "charts/ChartScene.h"
#include "core/ProgramClock.h"
#include "core/SafeFileWriter.h"
#include "core/model/EngineItem.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/DamageBox.h"
#include "gui/ModalSeam.h"
#include "reports/ReportLog.h"
#include "reports/ReportRun.h"

#include <utility>

// Defines the logging category lcReport that the warnings, infos and traces below are written
// under.
Q_LOGGING_CATEGORY(lcReport, "quorvane.reports")

namespace {

// The product's own name, logo and support address: reports carry them
// whatever the company options say.
const QString kProductName = QStringLiteral("Quorvane");
const QString kProductLogo = QStringLiteral(":quorvane.png");
const QString kSupportAddress = QStringLiteral("support@quorvane.example");

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

Report::Report(QObject* parent)
    : QObject(parent)
    , reportDateFormat(kDayFormat)
    , poweredByName(kProductName)
    , companyEmail(kSupportAddress)
    , htmlDocTypeFile(QStringLiteral(":htmldoctype.txt"))
    , htmlStyleFile(QStringLiteral(":htmlstyle.txt"))
{
    // A single-shot timer with a zero interval fires once per start, after the event loop has
    // regained control. Each firing runs one slice of a PDF report, and events are handled between
    // slices.
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &Report::runStepSlice);
}

Report::~Report() = default;

void Report::setRankDepth(int depth)
{
    rankDepth = depth;
}

void Report::setReportDateRange(const QDate& start, const QDate& end)
{
    startDate = start;
    endDate = end;
}

void Report::setReportRankRange(int top, int bottom)
{
    topRank = top;
    bottomRank = bottom;
}

void Report::setProfile(KeywordProject* reportProfile)
{
    profile = reportProfile;
}

void Report::setKeyword(Keyword* reportKeyword)
{
    keyword = reportKeyword;
}

void Report::setInsertAverageRankGraph(bool insert)
{
    insertAverageRankGraph = insert;
}

void Report::setInsertLogo(bool insert)
{
    isInsertLogo = insert;
}

void Report::setInsertTop10(bool insert)
{
    isInsertTop10 = insert;
}

void Report::setInsertTop30(bool insert)
{
    isInsertTop30 = insert;
}

void Report::setInsertTop50(bool insert)
{
    isInsertTop50 = insert;
}

void Report::setInsertChartForTop(bool insert)
{
    isInsertChartForTop = insert;
}

void Report::setIsHideColorBlockForGraphic(bool hide)
{
    isHideColorBlockForGraphic = hide;
}

void Report::setIsHideColorBlockForBasic(bool hide)
{
    isHideColorBlockForBasic = hide;
}

void Report::setIsQuickPrint(bool quick)
{
    isQuickPrint = quick;
}

void Report::setCustomizeDifValue(int days)
{
    customizeDifValue = days;
}

void Report::setGraphPageWidth(int width)
{
    graphPageWidth = width;
}

void Report::setGraphPageHeight(int height)
{
    graphPageHeight = height;
}

void Report::setQuickKeywordName(const QString& name)
{
    quickKeywordName = name;
}

void Report::setQuickChart(ChartScene* scene, const QRect& placeInPicture)
{
    m_quickChart = scene;
    m_quickChartPlace = placeInPicture;
}

void Report::setQuickGroupName(const QString& name)
{
    quickGroupName = name;
}

void Report::setReportFormat(const QString& format)
{
    reportFormat = format;
}

void Report::setExportKeywords(QStringList keywords)
{
    exportKeywords = std::move(keywords);
}

void Report::setIsExportExtraInfo(bool exportExtraInfo)
{
    isExportExtraInfo = exportExtraInfo;
}

// Only 1 and 2 are known, so 0, 3 or a negative type all fall back to "yyyy-MM-dd". The format
// affects shown dates only; file names and store queries keep kDayFormat.
void Report::setReportDateFormat(int type)
{
    switch (type) {
    case 1:
        reportDateFormat = QStringLiteral("MM-dd-yyyy");
        break;
    case 2:
        reportDateFormat = QStringLiteral("dd-MM-yyyy");
        break;
    default:
        reportDateFormat = kDayFormat;
        break;
    }
}

// The argument is unnamed and never read, so every call stores the same fixed logo resource path.
void Report::setCompanyLogoName(const QString&)
{
    companyLogoName = kProductLogo;
}

void Report::setCompanyEmail(const QString&)
{
    companyEmail = kSupportAddress;
}

void Report::setPoweredByName(const QString&)
{
    poweredByName = kProductName;
}

void Report::setHtmlTitle(const QString& title)
{
    // The title is HTML-escaped so that markup in it shows as text. The piece also closes the head
    // element, so the page's head ends with it.
    htmlTitle = tr("<title>%1</title></head>").arg(title.toHtmlEscaped());
}

QString Report::reportExportFileName() const
{
    return exportFileName;
}

QString Report::reportFileName() const
{
    return exportFileName;
}

QString Report::pdfExportMode() const
{
    return ProgramOptions::instance()->getPdfExportMode();
}

void Report::insertChartForTop() {}

// For example, previous 5 and current 3 give 2 (up two places). Previous 0 and current 40 give 100
// - 40 = 60, current 0 and previous 40 give 40 - 100 = -60, and a -1 on either side gives 0.
int Report::calculateChangeValue(int current, int previous)
{
    if (current == -1 || previous == -1)
        return 0;
    const auto counted = [](int rank) { return rank == 0 ? 100 : rank; };
    return counted(previous) - counted(current);
}

// Ranks 1–10, 11–30 and 31–100 each get their own colour and -1 gets red. Rank 0 (not found),
// ranks above 100 and other negative values get white.
QColor Report::colorForRank(int rank)
{
    if (rank >= 1 && rank <= 10)
        return QColor(62, 238, 87);
    if (rank >= 11 && rank <= 30)
        return QColor(218, 242, 55);
    if (rank >= 31 && rank <= 100)
        return QColor(241, 169, 44);
    if (rank == -1)
        return QColor(Qt::red);
    return QColor(Qt::white);
}

QString Report::reportDateType() const
{
    // Any period longer than a quarter is yearly: a period of several years
    // is no "Weekly" report.
    const qint64 days = startDate.daysTo(endDate);
    if (days <= 7)
        return tr("Weekly");
    if (days <= 31)
        return tr("Monthly");
    if (days <= 93)
        return tr("Quarterly");
    return tr("Yearly");
}

QString Report::getWeekChangeText(EngineItem* item) const
{
    // A null item gives an empty string without querying the store.
    return item ? earlierChangeText(*item, EarlierRank::WeekAgo, QString()) : QString();
}

QString Report::getMonthChangeText(EngineItem* item) const
{
    return item ? earlierChangeText(*item, EarlierRank::MonthAgo, QString()) : QString();
}

// The two kinds differ only in which store query runs. Both pass the same reference time, and -1
// from the store means there is no earlier rank.
QString Report::earlierChangeText(const EngineItem& item, EarlierRank earlier, const QString& noneText) const
{
    // Both look back from the first moment of the period.
    const QString reference = startDate.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    const SqlDb* store = SqlDb::instance();
    const int earlierRank =
        earlier == EarlierRank::WeekAgo
            ? store->weekAgoRankValue(item.proUrl, item.keywordId, item.engineName, item.language, reference)
            : store->monthAgoRankValue(item.proUrl, item.keywordId, item.engineName, item.language, reference);
    if (earlierRank == -1)
        return noneText;
    // A current rank of -1 (failed check) gives "0" here, through calculateChangeValue.
    return QString::number(calculateChangeValue(item.nupRank, earlierRank));
}

QString Report::profileUrl() const
{
    return profile ? profile->url() : QString();
}

QString Report::periodFrom() const
{
    // Always the store's "yyyy-MM-dd", never reportDateFormat, because these strings bound a store
    // query rather than being shown.
    return startDate.toString(kDayFormat);
}

QString Report::periodTo() const
{
    // Check times carry hours, so the last day's checks fall before the start of the following
    // day. A period ending on day D therefore yields D + 1.
    return endDate.addDays(1).toString(kDayFormat);
}

// Unlike periodFrom and periodTo, this follows the format chosen with setReportDateFormat.
QString Report::shownDate(const QDate& date) const
{
    return date.toString(reportDateFormat);
}

QDate Report::dayOfCheck(const QString& nupTime)
{
    return ProgramClock::dayOfTimeText(nupTime);
}

void Report::setWarnsOnFailure(bool warns)
{
    m_warnsOnFailure = warns;
}

FileWriteFailure Report::failure() const
{
    return m_failure;
}

bool Report::failedOnDamage() const
{
    return m_failedOnDamage;
}

void Report::forgetFailure()
{
    m_failure = FileWriteFailure();
    m_failedOnDamage = false;
}

// The earlier failure is cleared before opening, so failure() and failedOnDamage() describe only
// this export. An export that then succeeds leaves neither set.
bool Report::openReportFile(SafeFileWriter& file, const QString& failureText)
{
    forgetFailure();
    if (file.open())
        return true;
    reportFailure(file.failure(), failureText);
    return false;
}

bool Report::commitReportFile(SafeFileWriter& file, const QString& failureText)
{
    if (file.commit())
        return true;
    reportFailure(file.failure(), failureText);
    return false;
}

// The failure is always logged and stored, but the box appears only while m_warnsOnFailure is set.
// Clearing exportFileName makes reportExportFileName() read empty after any failure.
void Report::reportFailure(const FileWriteFailure& failure, const QString& failureText)
{
    qCWarning(lcReport).noquote() << "cannot write" << failure.path() << failure.systemText();
    m_failure = failure;
    if (m_warnsOnFailure)
        warnAboutFailure(failure, failureText);
    exportFileName.clear();
}

// Logged at info level, not as a warning. m_failure is left as it is: it reads as none only
// because openReportFile cleared it as this export began.
void Report::failOnDamage(bool toldHere)
{
    qCInfo(lcReport) << "a read of the report met damage in the data file; the report is not written";
    m_failedOnDamage = true;
    exportFileName.clear();
    if (m_warnsOnFailure && toldHere)
        DamageBox::tell(nullptr, ModalSeam::Kind::Warning, tr("Report Not Written"),
                        tr("The report was not written: the history it shows could not be read."));
}

void Report::warnAboutFailure(const FileWriteFailure& failure, const QString& failureText) const
{
    // No parent window: the automatic export runs it with none at hand. Only
    // a name the file system refused is the user's file name to fix.
    if (failure.cause() == FileWriteFailure::Cause::InvalidName) {
        ModalSeam::warning(nullptr, tr("Invalid File Name!"), failureText.arg(failure.path().toHtmlEscaped()),
                           QMessageBox::Ok);
        return;
    }
    // Every cause other than a refused name uses the failure's own title and text, so failureText
    // is used only for InvalidName.
    ModalSeam::warning(nullptr, failure.title(), failure.text(), QMessageBox::Ok);
}

QString Report::csvFailureText() const
{
    // Its %1 is filled in warnAboutFailure with the HTML-escaped path.
    return tr("File name is invalid, can not write the file <b>%1</b>, please set a valid file name!");
}

QString Report::htmlFailureText() const
{
    return tr("File name is invalid, can not create the file <b>%1</b>, please set a valid file!");
}

void Report::trace(int line, const char* operation)
{
    // The file label is a fixed literal beside the caller's line number, and the output appears
    // only when debug messages of lcReport are enabled.
    qCDebug(lcReport, "%s:%d: %s", "reports/Report", line, operation);
}
