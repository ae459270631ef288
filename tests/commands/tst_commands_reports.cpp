// The quick print without a window: the command asks about results older
// than today, needs the export folder, draws what the current item stands
// for (the keyword view for a keyword, the summary for a profile or group),
// writes the page into the folder and offers to open it.

#include "tests/commands/CommandBench.h"

#include "app/commands/ReportCommands.h"
#include "core/ProgramClock.h"
#include "tests/support/DesktopOpenRecorder.h"

#include <QDir>
#include <QTemporaryDir>

using namespace commandtests;

// Tests the quick print of ReportCommands on a CommandBench, with the clock fixed at 9:30 on 12
// June 2010 and a new temporary folder set as the export location before each row. The views
// handed to the commands return blank white images and append an entry to m_drawn, so each row can
// see which view was drawn. Two flags decide whether each view's results count as today's. Each
// row queues answers for the dialogs it expects, in the order they appear, then checks the dialog
// titles, the drawing, the single written file, the final message and the opened folder.
class TestReportCommands : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row, so every row starts with an empty folder, both flags true and nothing
    // drawn.
    void init();
    void cleanup();

    void quickPrint_data();
    void quickPrint();
    void reportNeedsACurrentProfile();

private:
    // Views that record what was drawn.
    QuickPrintViews views();

    CommandBench m_bench;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<DesktopOpenRecorder> m_opened;
    bool m_summaryOfToday = true;
    bool m_keywordOfToday = true;
    QStringList m_drawn;
};

void TestReportCommands::init()
{
    START_BENCH(m_bench);
    ProgramClock::startAt(QDateTime(QDate(2010, 6, 12), QTime(9, 30)));
    m_folder = std::make_unique<QTemporaryDir>();
    ProgramOptions::instance()->setAutoExportLocation(m_folder->path());
    m_opened = std::make_unique<DesktopOpenRecorder>();
    m_summaryOfToday = true;
    m_keywordOfToday = true;
    m_drawn.clear();
}

void TestReportCommands::cleanup()
{
    m_opened.reset();
    // Deleting the temporary directory removes any report a row wrote.
    m_folder.reset();
    ProgramClock::reset();
    FINISH_BENCH(m_bench);
}

QuickPrintViews TestReportCommands::views()
{
    QuickPrintViews views;
    // Records "keyword view" and returns a 400 by 300 white picture.
    views.keywordPicture = [this] {
        m_drawn.append(QStringLiteral("keyword view"));
        QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        return picture;
    };
    views.chart = [] { return nullptr; };
    views.chartPlace = [] { return QRect(); };
    // The keyword file name takes this date rather than today's, giving widgets-shop.com_red
    // widgets_2010-05-12.pdf, while the profile report is dated 2010-06-12.
    views.chartStart = [] { return QDate(2010, 5, 12); };
    // Records the profile's url, for example "summary of widgets-shop.com", so a group row shows
    // which profile's summary was drawn.
    views.summaryPicture = [this](const KeywordProject* profile) {
        m_drawn.append(QStringLiteral("summary of ") + profile->url());
        QImage picture(600, 200, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        return picture;
    };
    views.summaryIsOfToday = [this] { return m_summaryOfToday; };
    views.keywordIsOfToday = [this] { return m_keywordOfToday; };
    return views;
}

void TestReportCommands::quickPrint_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("ofToday"); // the printed view's results; the other view's are the opposite
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("folderSet");
    QTest::addColumn<QString>("drawn"); // empty: nothing drawn, nothing written
    QTest::addColumn<QString>("file");  // empty: any one file

    QTest::newRow("profile") << Kind::Profile << true << true << true << "summary of widgets-shop.com"
                             << "widgets-shop.com_2010-06-12.pdf";
    QTest::newRow("keyword, from the chart's first day")
        << Kind::Keyword << true << true << true << "keyword view" << "widgets-shop.com_red widgets_2010-05-12.pdf";
    // A group prints its profile's summary; its file name is left unchecked.
    QTest::newRow("group") << Kind::Group << true << true << true << "summary of widgets-shop.com" << "";
    QTest::newRow("older results, confirmed") << Kind::Profile << false << true << true
                                              << "summary of widgets-shop.com" << "widgets-shop.com_2010-06-12.pdf";
    // Declining the question leaves only the Quick Print title, with nothing drawn or written.
    QTest::newRow("older results, declined") << Kind::Profile << false << false << true << "" << "";
    QTest::newRow("keyword with older results, confirmed")
        << Kind::Keyword << false << true << true << "keyword view" << "widgets-shop.com_red widgets_2010-05-12.pdf";
    QTest::newRow("keyword with older results, declined") << Kind::Keyword << false << false << true << "" << "";
    // With no folder set, the only dialog is "Set Default Export Folder", answered Ok, and nothing
    // is drawn.
    QTest::newRow("no export folder") << Kind::Profile << true << true << false << "" << "";
}

void TestReportCommands::quickPrint()
{
    QFETCH(Kind, kind);
    QFETCH(bool, ofToday);
    QFETCH(bool, confirm);
    QFETCH(bool, folderSet);
    QFETCH(QString, drawn);
    QFETCH(QString, file);
    if (kind == Kind::Keyword)
        m_bench.selection->pointAtKeyword(0, red);
    else if (kind == Kind::Group)
        m_bench.selection->pointAtGroup(0, QStringLiteral("main"), 0);
    else
        m_bench.selection->pointAtProfile(0);
    // The question is about the view printed, whatever the other one shows.
    m_summaryOfToday = kind == Kind::Keyword ? !ofToday : ofToday;
    m_keywordOfToday = kind == Kind::Keyword ? ofToday : !ofToday;
    if (!folderSet)
        ProgramOptions::instance()->setAutoExportLocation(QString());
    ReportCommands commands(m_bench.session.get(), m_bench.selection.get(), ProgramOptions::instance(), views(),
                            m_bench.parent.get());

    QStringList titles;
    // Answers are queued in dialog order: the older-results question comes before the final
    // message.
    if (!ofToday) {
        ModalSeam::queueAnswer(confirm ? QMessageBox::Yes : QMessageBox::No);
        titles.append(QStringLiteral("Quick Print"));
    }
    if (confirm) {
        // Open on "Report Generated!" opens the export folder, which the recorder checks at the
        // end; Ok answers the missing-folder message.
        ModalSeam::queueAnswer(folderSet ? QMessageBox::Open : QMessageBox::Ok);
        titles.append(folderSet ? QStringLiteral("Report Generated!") : QStringLiteral("Set Default Export Folder"));
    }
    commands.quickPrint();

    QCOMPARE(CommandBench::titles(), titles);
    QCOMPARE(m_drawn, drawn.isEmpty() ? QStringList() : QStringList{drawn});
    // Only files are listed, so exactly one written report is expected when something was drawn.
    const QStringList written = QDir(m_folder->path()).entryList(QDir::Files);
    if (drawn.isEmpty()) {
        QVERIFY(written.isEmpty());
        QVERIFY(m_opened->urls().isEmpty());
        return;
    }
    QCOMPARE(written.size(), 1);
    if (!file.isEmpty())
        QCOMPARE(written.first(), file);
    // The message names the report's full path and then the folder.
    QCOMPARE(ModalSeam::lastCall().text,
             QStringLiteral("Report <b>%1</b> was saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view the "
                            "folder!</p>")
                 .arg(QDir(m_folder->path()).filePath(written.first()), m_folder->path()));
    QCOMPARE(m_opened->urls(), QList<QUrl>{QUrl::fromLocalFile(m_folder->path())});
}

void TestReportCommands::reportNeedsACurrentProfile()
{
    // Without a current item no dialog opens (it would wait for a user).
    ReportCommands commands(m_bench.session.get(), m_bench.selection.get(), ProgramOptions::instance(), views(),
                            m_bench.parent.get());
    // Both commands return before any dialog or drawing when no item is current.
    commands.exportReport(ReportCommands::Kind::Html);
    commands.quickPrint();
    QVERIFY(ModalSeam::calls().isEmpty());
    QVERIFY(m_drawn.isEmpty());
}

QTEST_MAIN(TestReportCommands)
#include "tst_commands_reports.moc"
