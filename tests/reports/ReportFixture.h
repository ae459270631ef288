#pragma once

#include "core/ProgramClock.h"
#include "core/model/Keyword.h"
#include "core/model/KeywordProject.h"
#include "core/options/ProgramOptions.h"
#include "core/store/SqlDb.h"
#include "gui/ModalSeam.h"
#include "reports/Report.h"
#include "tests/store/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A fresh data file for every test function, the clock on 2010-06-12, the
// report options at their defaults, a folder for the reports, and profile
// objects as a window would hand them to the report generator. Modal boxes
// must be answered: an unexpected one is an error.
class ReportFixture
{
public:
    ReportFixture() : m_store(std::make_unique<StoreFixture>())
    {
        m_store->openStore(m_dataDir.filePath(QStringLiteral("data.db")));
        ProgramOptions* options = ProgramOptions::instance();
        options->setSortProfileListBy(0);
        options->sortKeywordsBy = 99;
        options->isEnableGroupEngineMode = false;
        options->setIsUseSimpleNameForAutoReport(false);
        options->setIsAddWeekMonthColumnForAutoReport(false);
        ProgramClock::startAt(QDateTime(QDate(2010, 6, 12), QTime(9, 30)));
        ModalSeam::reset();
        ModalSeam::setStrict(true);
    }
    ~ReportFixture()
    {
        qDeleteAll(m_profiles);
        ModalSeam::reset();
        ProgramClock::reset();
        m_store.reset();
    }

    QString exportDir() const { return m_exportDir.path(); }
    QString dataFile() const { return m_dataDir.filePath(QStringLiteral("data.db")); }

    // The profile object of url with the keywords added so far, in the order
    // added; made on first use and kept until the fixture goes.
    KeywordProject* profile(const QString& url)
    {
        KeywordProject*& project = m_profiles[url];
        if (!project) {
            project = new KeywordProject;
            project->setUrl(url);
            StoreFixture::rows(dataFile(), QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES(?, ?)"),
                               {url, QStringLiteral("2010-01-01 00:00:00")});
        }
        return project;
    }

    Keyword* addKeyword(const QString& url, const QString& name, const QString& extra = QString())
    {
        KeywordProject* project = profile(url);
        StoreFixture::rows(dataFile(),
                           QStringLiteral("INSERT INTO keywords(pro_id, keyword_name, extra, create_time) "
                                          "VALUES(?, ?, ?, ?)"),
                           {url, name, extra, QStringLiteral("2010-01-01 00:00:00")});
        auto* keyword = new Keyword(project);
        keyword->setName(name);
        keyword->setProjectUrl(url);
        project->appendNewKeyword(keyword);
        return keyword;
    }

    // One stored check result; engineKey as "Google_USA_English". The
    // previous check was made at previousTime (none when it is empty).
    void addResult(const QString& url, const QString& keyword, const QString& engineKey, int nupRank, int lupRank,
                   const QString& time, const QString& nupUrl = QString(),
                   const QString& previousTime = QStringLiteral("2010-06-01 08:00:00"))
    {
        const qsizetype separator = engineKey.indexOf(QLatin1Char('_'));
        StoreFixture::rows(
            dataFile(),
            QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_time, nup_rank, "
                           "nup_url, nup_time, pro_url) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {keyword, engineKey.left(separator), engineKey.mid(separator + 1), lupRank, previousTime, nupRank, nupUrl,
             time, url});
    }

    // A report of the profile at url for the day 2010-06-12, ranks 0 to
    // bottomRank, into folder (the fixture's report folder when null).
    std::unique_ptr<Report> dayReport(const QString& url, const QString& formatWord, int bottomRank,
                                      const QString& folder = QString())
    {
        auto report = std::make_unique<Report>();
        report->setProfile(profile(url));
        report->setReportDateRange(QDate(2010, 6, 12), QDate(2010, 6, 12));
        report->setReportRankRange(0, bottomRank);
        report->setReportFormat(formatWord);
        report->setReportExportDir(folder.isNull() ? exportDir() : folder);
        return report;
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The files and folders of a folder, sorted.
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Expects exactly one warning box titled "Invalid File Name!" with text.
    static void expectInvalidFileNameWarning(const QString& text)
    {
        QCOMPARE(ModalSeam::calls().size(), 1);
        const ModalSeam::Call call = ModalSeam::lastCall();
        QCOMPARE(call.kind, ModalSeam::Kind::Warning);
        QCOMPARE(call.title, QStringLiteral("Invalid File Name!"));
        QCOMPARE(call.text, text);
        QCOMPARE(call.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(ModalSeam::errors().isEmpty());
    }

    // Expects exactly one warning box titled title (such as "Folder Missing",
    // "Disk Full") whose text names the folder and the file, both in bold.
    static void expectFileFailureWarning(const QString& title, const QString& path)
    {
        QCOMPARE(ModalSeam::calls().size(), 1);
        const ModalSeam::Call call = ModalSeam::lastCall();
        QCOMPARE(call.kind, ModalSeam::Kind::Warning);
        QCOMPARE(call.title, title);
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY2(call.text.contains(QStringLiteral("<b>%1</b>").arg(folder.toHtmlEscaped())), qPrintable(call.text));
        QVERIFY2(call.text.contains(QStringLiteral("<b>%1</b>").arg(path.toHtmlEscaped())), qPrintable(call.text));
        QVERIFY2(!call.text.contains(QLatin1String("invalid")), qPrintable(call.text));
        QCOMPARE(call.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(ModalSeam::errors().isEmpty());
    }

private:
    QTemporaryDir m_dataDir;
    QTemporaryDir m_exportDir;
    std::unique_ptr<StoreFixture> m_store;
    QHash<QString, KeywordProject*> m_profiles;
};
