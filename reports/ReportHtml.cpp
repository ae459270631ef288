// The HTML report: one UTF-8 page assembled in htmlText from fixed pieces,
// with a folder of images beside it that the page refers to by relative
// paths, so that the page and its folder can be moved together.
#include "reports/Report.h"

#include "core/ProgramClock.h"
#include "core/SafeFileWriter.h"
#include "core/catalog/EngineImages.h"
#include "core/model/KeywordProject.h"
#include "core/store/DamageWatch.h"
#include "reports/HtmlImageFolder.h"
#include "reports/ReportHtmlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcReportImages, "quorvane.reports.images")

// The pictures every page's folder gets, whether the page uses them or not:
// resource and file name.
const struct
{
    const char* resource;
    const char* fileName;
} kFixedImages[] = {
    {":engines/google.png", "google.png"}, {":engines/yahoo.png", "yahoo.png"}, {":engines/bing.png", "bing.png"},
    {":engines/ask.png", "ask.png"},       {":engines/aol.png", "aol.png"},     {":plus.png", "plus.png"},
    {":minus.png", "minus.png"},
};

// A resource text read as 8-bit text up to its first zero byte; empty when
// it cannot be read.
QString resourceText(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

// Writes a compiled-in file byte for byte to target, replacing it. A picture
// the program lacks only goes to the log (the page is still good without it);
// a picture that cannot be written fails the report like its page.
FileWriteFailure copyResource(const QString& resource, const QString& target)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcReportImages).noquote() << "cannot read" << resource;
        return FileWriteFailure();
    }
    SafeFileWriter copy(target);
    if (copy.open() && copy.write(source.readAll()) && copy.commit())
        return FileWriteFailure();
    qCWarning(lcReportImages).noquote() << "cannot write" << target << copy.failure().systemText();
    return copy.failure();
}

} // namespace

bool Report::exportProfileToHtml()
{
    return exportHtml(QString());
}

bool Report::doBasicHTMLReport()
{
    return exportHtml(QStringLiteral("Basic"));
}

bool Report::exportHtml(const QString& kind)
{
    // The kind decides the basic cells, not the path: a folder named
    // "Basic ..." makes no full report basic.
    m_isBasicHtml = !kind.isEmpty();
    exportFileName = getReportFileName(QStringLiteral("HTML"), kind);
    SafeFileWriter file(exportFileName);
    if (!openReportFile(file, htmlFailureText()))
        return false;

    const DamageWatch damage;
    insertHtmlDocType();
    insertHtmlStyle();
    insertHtmlTitle();
    insertHtmlBody();
    // A page built from a history read in part is no report: it is left
    // unwritten, and the user is told of the damage.
    if (damage.metDamage()) {
        file.cancel();
        failOnDamage(!damage.toldBySession());
        return false;
    }
    // The page only with all its pictures: a page whose images are missing
    // is no report to send.
    HtmlImageFolder images;
    const FileWriteFailure imageFailure = copyResToDir(images);
    if (imageFailure.isFailure()) {
        file.cancel();
        images.removeMade();
        // Told for the page the user asked for; its pictures share its fate.
        reportFailure(FileWriteFailure(imageFailure.cause(), exportFileName, imageFailure.systemText()),
                      htmlFailureText());
        return false;
    }
    file.write(htmlText.toUtf8());
    if (file.commit())
        return true;
    // Pictures without their page are of no use: what this report added goes.
    images.removeMade();
    reportFailure(file.failure(), htmlFailureText());
    return false;
}

void Report::insertHtmlDocType()
{
    htmlText.clear();
    htmlText += resourceText(htmlDocTypeFile);
}

void Report::insertHtmlStyle()
{
    htmlText += resourceText(htmlStyleFile);
}

void Report::insertHtmlTitle()
{
    htmlText += htmlTitle;
}

void Report::insertHtmlBody()
{
    // The flags of every table of the page are written, not only those of
    // the last one: a flag shown only in a top-rank section must load too.
    reportAreas.clear();
    insertHtmlReportTitle();
    if (isInsertTop10)
        insertTop10();
    if (isInsertTop30)
        insertTop30();
    if (isInsertTop50)
        insertTop50();
    insertHtmlKeywordsCurrentDetails();
    htmlText += QStringLiteral("</body> </html>");
}

QString Report::shownPeriod() const
{
    if (startDate == endDate)
        return tr("%1").arg(shownDate(startDate));
    return tr("%1 To %2").arg(shownDate(startDate), shownDate(endDate));
}

void Report::insertHtmlReportTitle()
{
    htmlText += QStringLiteral("<body><div class=\"titlebox\">");
    if (isInsertLogo)
        insertLogo();
    htmlText += tr("<h3>\"%1\" report (%2)</h3>")
                    .arg(ReportHtmlText::escaped(profileUrl()), ReportHtmlText::escaped(shownPeriod()));
    const QString address = ReportHtmlText::escaped(companyEmail);
    htmlText += tr("<h5>Powered by %2 %1</span><br><a href=\"mailto:%3\">%4</a></h5>")
                    .arg(shownDate(ProgramClock::today()), ReportHtmlText::escaped(poweredByName), address, address);
    htmlText += QStringLiteral("</div>");
}

QString Report::imageFolderName() const
{
    return QFileInfo(reportResDir).fileName();
}

void Report::insertLogo()
{
    if (companyLogoName.isEmpty())
        return;
    const QString extension = companyLogoName.section(QLatin1Char('.'), -1);
    htmlText += tr("<img src=\"%1\" float=\"top\" align=\"right\" alt=\"Company Logo\"/>")
                    .arg(ReportHtmlText::imageSource(imageFolderName(), QStringLiteral("logo.") + extension));
}

void Report::insertHtmlReportSummaryChart()
{
    htmlText += QStringLiteral("<div id='graph' class='section'>");
    htmlText += tr("<h2>Profile summary chart</h2>");
    htmlText +=
        tr("<img src=\"%1\"/>").arg(ReportHtmlText::imageSource(imageFolderName(), QStringLiteral("chart.png")));
    htmlText += QStringLiteral("</div>");
}

FileWriteFailure Report::copyResToDir(HtmlImageFolder& images)
{
    // Without a folder the images would land in the file system's root.
    if (reportResDir.isEmpty())
        return FileWriteFailure();
    const QString folder = reportResDir + QLatin1Char('/');
    images.setFolder(reportResDir);
    QList<QPair<QString, QString>> copies;
    if (!companyLogoName.isEmpty()) {
        const QString logo = folder + QStringLiteral("logo.") + companyLogoName.section(QLatin1Char('.'), -1);
        copies.append({companyLogoName, logo});
    }
    for (const auto& image : kFixedImages)
        copies.append({QLatin1String(image.resource), folder + QLatin1String(image.fileName)});
    for (const QString& area : std::as_const(reportAreas)) {
        const QString flag = iconLocationForArea(area);
        copies.append({flag, folder + flag.section(QLatin1Char('/'), 1)});
    }
    for (const auto& [resource, target] : std::as_const(copies)) {
        images.noteTarget(target);
        const FileWriteFailure failure = copyResource(resource, target);
        if (failure.isFailure())
            return failure;
    }
    return FileWriteFailure();
}
