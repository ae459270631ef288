// Report file names and folders: every report file gets its path here, so
// that reports of different profiles, periods and kinds sit side by side in
// one folder and a report of the same profile, kind and period replaces the
// earlier file.
#include "reports/Report.h"

#include "core/options/ProgramOptions.h"
#include "net/TextHelpers.h"
#include "reports/FittedFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

QString Report::addressWithoutHttp(const QString& url)
{
    static const QRegularExpression httpScheme(QStringLiteral("http://"), QRegularExpression::CaseInsensitiveOption);
    QString address = url.trimmed();
    address.remove(httpScheme);
    if (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString Report::siteName(const QString& url)
{
    return fileNamePart(addressWithoutHttp(url));
}

QString Report::fileNamePart(const QString& text)
{
    QString part = replaceBackslashWith_(text);
    part.remove(QChar(0));
    return part;
}

QString Report::fileNamePeriod() const
{
    const QString start = startDate.toString(kDayFormat);
    if (startDate == endDate)
        return tr("%1").arg(start);
    return tr("%1 To %2").arg(start, endDate.toString(kDayFormat));
}

QString Report::getReportFileName(const QString& format, const QString& kind) const
{
    // Every template takes all its values in one arg() call: a value that
    // holds "%1" must not be filled in again.
    const QString site = siteName(profileUrl());
    const QString folder = reportExportDir + QLatin1Char('/');
    // A name too long for the file system keeps this end: the period or the
    // day, and the extension.
    QString end = QLatin1Char('.') + reportFormat;
    if (ProgramOptions::instance()->getIsUseSimpleNameForAutoReport()) {
        const QString day = startDate.toString(QStringLiteral("MMdd"));
        return folder + FittedFileName::of(tr("%1%2.%3").arg(site, day, reportFormat), day + end);
    }

    const QString period = fileNamePeriod();
    QString name;
    if (isQuickPrint && format != QLatin1String("CSV")) {
        trace(__LINE__, "getReportFileName");
        QString stem = site;
        if (!quickGroupName.isEmpty()) {
            trace(__LINE__, "getReportFileName");
            stem = tr("%1_%2").arg(site, fileNamePart(quickGroupName));
        } else if (!quickKeywordName.isEmpty()) {
            stem = tr("%1_%2").arg(site, fileNamePart(quickKeywordName));
        }
        name = tr("%3_%2.%1").arg(reportFormat, startDate.toString(kDayFormat), stem);
        end.prepend(QLatin1Char('_') + startDate.toString(kDayFormat));
    } else if (format == QLatin1String("CSV")) {
        name = tr("%1(%3).%2").arg(isExportAllProfiles ? tr("All profiles") : site, reportFormat, period);
        end.prepend(QLatin1Char('(') + period + QLatin1Char(')'));
    } else {
        const QString kindPart = kind.isEmpty() ? QString() : tr("(%1)").arg(fileNamePart(kind));
        name = tr("%3%4(%2).%1").arg(reportFormat, period, kindPart, site);
        end.prepend(QLatin1Char('(') + period + QLatin1Char(')'));
    }
    return folder + FittedFileName::of(name, end);
}

void Report::setReportExportDir(const QString& dir)
{
    reportExportDir = dir;
    trace(__LINE__, "setReportExportDir");
    const QString period = QLatin1Char('(') + fileNamePeriod() + QLatin1Char(')');
    reportResDir =
        dir + QLatin1Char('/') + FittedFileName::of(tr("%1(%2)").arg(siteName(profileUrl()), fileNamePeriod()), period);
}

void Report::setExportFileName(const QString& path)
{
    exportFileName = path;
    const QFileInfo file(path);
    reportExportDir = file.path() + QLatin1Char('/') + file.completeBaseName();
    if (!QFileInfo::exists(reportExportDir))
        QDir().mkpath(reportExportDir);
}
