// The analysis windows on a laptop screen with the texts users bring:
// keywords of 85 and 300 Latin or 45 CJK characters, the thirteen variants
// with the catalog's longest area names, an address of 1,500 characters.
// The Competitor Manager keeps every rank column within reach beside its
// Keywords column, the Profile Manager's rank bands keep Rank whole, and no
// window is wider than the screen because of a text.

#include "core/session/ProfileSession.h"
#include "dialogs/compare/DialogCompareRank.h"
#include "dialogs/competitors/DialogCompetitorManager.h"
#include "dialogs/history/HistoryColumns.h"
#include "dialogs/liveresults/DialogTempResults.h"
#include "dialogs/overview/DialogProfileManager.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "tests/analysisdialogs/AnalysisFixture.h"
#include "tests/profiledialogs/StrictSeam.h"
#include "tests/support/LaptopScreen.h"
#include "tests/support/LongTextChecks.h"
#include "tests/support/LongTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace LongTextChecks;

namespace {

const QString kRival = QStringLiteral("rival.example");
const QString kShortKeyword = QStringLiteral("boots");

} // namespace

class TestLongTextDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void competitorRanksStayWithinReach_data();
    void competitorRanksStayWithinReach();
    void rankBandsKeepRankWhole_data();
    void rankBandsKeepRankWhole();
    void windowsStayWithinTheScreen_data();
    void windowsStayWithinTheScreen();

private:
    // A profile of a short and a long keyword on the variants, checked
    // today with the rival among the results.
    void storeProfile(const QString& address, const QString& keyword, const QStringList& variants);
    ProfileSession* session();
    void keepPicture(QWidget* window, const QString& name);

    std::unique_ptr<AnalysisFixture> m_fixture;
    std::unique_ptr<ProfileSession> m_session;
};

void TestLongTextDialogs::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), LaptopScreen::size());
}

void TestLongTextDialogs::init()
{
    StrictSeam::begin();
    m_fixture = std::make_unique<AnalysisFixture>();
}

void TestLongTextDialogs::cleanup()
{
    QToolTip::hideText();
    m_session.reset();
    m_fixture.reset();
    const QString problems = StrictSeam::end();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestLongTextDialogs::storeProfile(const QString& address, const QString& keyword, const QStringList& variants)
{
    m_fixture->addProfile(address, variants, {kRival});
    for (const QString& name : {kShortKeyword, keyword}) {
        m_fixture->addKeyword(address, name);
        int rank = 3;
        for (const QString& key : variants) {
            m_fixture->addRow(address, name, key, AnalysisFixture::today(), rank,
                              {kRival + QStringLiteral("( # )") + QString::number(rank + 1)});
            rank += 7;
        }
    }
}

ProfileSession* TestLongTextDialogs::session()
{
    m_session = std::make_unique<ProfileSession>(m_fixture->store());
    m_session->loadProfiles();
    return m_session.get();
}

void TestLongTextDialogs::keepPicture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(window->grab().save(folder + QLatin1Char('/') + name));
}

void TestLongTextDialogs::competitorRanksStayWithinReach_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("variants");

    const QStringList one = {QStringLiteral("Google_USA_English")};
    QTest::newRow("85 Latin") << LongTexts::keyword85() << one;
    QTest::newRow("45 CJK, 13 variants") << LongTexts::keywordCjk45() << LongTexts::longVariants();
    QTest::newRow("300 Latin, 13 variants") << LongTexts::keyword300() << LongTexts::longVariants();
}

// In the maximised Competitor Manager every variant's own rank shows whole
// beside the Keywords column, at once or once scrolled to; the long keyword
// shows cut, whole in its tool tip.
void TestLongTextDialogs::competitorRanksStayWithinReach()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, variants);
    storeProfile(QStringLiteral("site.example"), keyword, variants);
    DialogCompetitorManager dialog(session(), nullptr);
    dialog.show();
    QTRY_VERIFY(!dialog.isRefreshing() && dialog.frameGeometry() == workArea());
    auto* table = dialog.findChild<KeywordsSummaryTable*>();
    const QAbstractItemModel* model = table->model();
    QCOMPARE(model->rowCount(), 2);
    keepPicture(&dialog, QStringLiteral("competitors-%1-%2.png").arg(keyword.size()).arg(variants.size()));
    QVERIFY2(widerThanTheScreen(&dialog).isEmpty(), qPrintable(widerThanTheScreen(&dialog)));

    QTableView* keywords = table->frozenTableView;
    for (int variant = 0; variant < variants.size(); ++variant) {
        // Each variant's own rank; the competitor's is beside it.
        const QString away = outOfReach(table, 1 + 2 * variant, keywords->columnWidth(0));
        QVERIFY2(away.isEmpty(), qPrintable(away));
        if (variant == 0)
            QCOMPARE(table->horizontalScrollBar()->value(), 0);
    }

    table->horizontalScrollBar()->setValue(0);
    const int row = model->index(0, 0).data().toString() == keyword ? 0 : 1;
    const QStringList painted = PaintedTexts::of(keywords->viewport());
    QVERIFY2(showsCut(painted, keyword), qPrintable(painted.join(QLatin1Char('|'))));
    QCOMPARE(toolTipAt(keywords, keywords->model()->index(row, 0)), keyword);
}

void TestLongTextDialogs::rankBandsKeepRankWhole_data()
{
    QTest::addColumn<QString>("keyword");

    QTest::newRow("40 Latin") << QStringLiteral("waterproof walking boots for wide feet uk");
    QTest::newRow("85 Latin") << LongTexts::keyword85();
    QTest::newRow("45 CJK") << LongTexts::keywordCjk45();
}

// A chart point of the Profile Manager lists its day's keywords by rank
// band: in each band beside the longest area names Rank shows whole inside
// the table, the long texts before it cut and whole in their tool tips.
void TestLongTextDialogs::rankBandsKeepRankWhole()
{
    QFETCH(QString, keyword);
    const QString site = QStringLiteral("www.the-longest-shop-on-the-high-street.co.uk");
    const QStringList variants = LongTexts::longVariants();
    m_fixture->addProfile(site, variants);
    // One keyword of that length in each band for every variant: 1-10,
    // 11-30, 31-100, not in 100.
    const QList<int> ranks = {4, 17, 64, 0};
    for (int band = 0; band < ranks.size(); ++band) {
        const QString name = keyword.chopped(1) + QString::number(band);
        m_fixture->addKeyword(site, name);
        for (const QString& key : variants)
            m_fixture->addRow(site, name, key, AnalysisFixture::today(), ranks.at(band));
    }
    DialogProfileManager dialog(session(), nullptr);
    dialog.show();
    QTRY_COMPARE(dialog.frameGeometry(), workArea());
    const QString longest = variants.first();
    dialog.showKeywordsByRankRange(site, longest, AnalysisFixture::today());
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidgetData"));
    QVERIFY2(widerThanTheScreen(&dialog).isEmpty(), qPrintable(widerThanTheScreen(&dialog)));

    for (int band = 1; band <= 4; ++band) {
        tabs->setCurrentIndex(band);
        auto* table = qobject_cast<QTableView*>(tabs->widget(band));
        const QAbstractItemModel* model = table->model();
        QCOMPARE(model->rowCount(), 1);
        const int rank = HistoryColumns::Rank;
        const auto wanted = [&] {
            return qMax(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(rank),
                        table->horizontalHeader()->sectionSizeHint(rank));
        };
        const auto rankEnd = [&] { return table->columnViewportPosition(rank) + table->columnWidth(rank); };
        QTRY_VERIFY2(table->columnWidth(rank) >= wanted() && rankEnd() <= table->viewport()->width() &&
                         table->horizontalScrollBar()->value() == 0,
                     qPrintable(QStringLiteral("band %1: Rank %2 wide (needs %3), ends at %4 of %5")
                                    .arg(band)
                                    .arg(table->columnWidth(rank))
                                    .arg(wanted())
                                    .arg(rankEnd())
                                    .arg(table->viewport()->width())));
        if (band == 1)
            keepPicture(&dialog, QStringLiteral("profile-manager-band-%1.png").arg(keyword.size()));
        // A text the table cuts shows whole in its tool tip.
        for (const int column : {HistoryColumns::Profile, HistoryColumns::Keyword, HistoryColumns::Area}) {
            const QModelIndex cell = model->index(0, column);
            if (table->columnWidth(column) >= table->fontMetrics().horizontalAdvance(cell.data().toString()))
                continue;
            QCOMPARE(toolTipAt(table, cell), cell.data().toString());
        }
    }
}

void TestLongTextDialogs::windowsStayWithinTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("keyword");

    // The keyword boxes list keywords, the profile boxes addresses.
    const QString site = QStringLiteral("site.example");
    const QString address = LongTexts::address1500();
    for (const char* window : {"Compare Rank", "Temp Results"})
        QTest::addRow("%s, 300 Latin", window) << QString::fromLatin1(window) << site << LongTexts::keyword300();
    for (const char* window : {"Compare Rank", "Temp Results", "Competitor Manager"})
        QTest::addRow("%s, 1,500-character address", window)
            << QString::fromLatin1(window) << address << LongTexts::keyword85();
}

// Opened on a profile with a long keyword or address, and with that keyword
// chosen, each window stays within the screen's width: its boxes and labels
// cut the text instead of taking its width.
void TestLongTextDialogs::windowsStayWithinTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QString, address);
    QFETCH(QString, keyword);
    const QStringList variants = {QStringLiteral("Google_USA_English")};
    storeProfile(address, keyword, variants);
    // Compare Rank compares a keyword that two profiles hold.
    storeProfile(QStringLiteral("other.example"), keyword, variants);

    std::unique_ptr<QDialog> dialog;
    if (window == QLatin1String("Compare Rank")) {
        auto compare = std::make_unique<DialogCompareRank>(session(), nullptr);
        compare->chooseKeyword(address, keyword);
        dialog = std::move(compare);
    } else if (window == QLatin1String("Temp Results")) {
        dialog = std::make_unique<DialogTempResults>(session(), nullptr);
    } else {
        dialog = std::make_unique<DialogCompetitorManager>(session(), nullptr);
    }
    auto* profile = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxProfile"));
    profile->setCurrentIndex(profile->findText(address));
    auto* keywords = dialog->findChild<QComboBox*>(QStringLiteral("comboBoxKeyword"));
    if (keywords)
        keywords->setCurrentIndex(keywords->findText(keyword));
    dialog->show();
    QTRY_COMPARE(dialog->frameGeometry(), workArea());
    if (auto* competitors = qobject_cast<DialogCompetitorManager*>(dialog.get()))
        QTRY_VERIFY(!competitors->isRefreshing());
    QCoreApplication::sendPostedEvents();
    keepPicture(dialog.get(), QStringLiteral("%1.png").arg(QString::fromLatin1(QTest::currentDataTag())
                                                               .remove(QLatin1Char(','))
                                                               .replace(QLatin1Char(' '), QLatin1Char('-'))));
    QVERIFY2(widerThanTheScreen(dialog.get()).isEmpty(), qPrintable(widerThanTheScreen(dialog.get())));
    // What the user chose is what the boxes hold, cut where they are narrower.
    QCOMPARE(profile->currentText(), address);
    if (address == LongTexts::address1500())
        QVERIFY2(showsCut(PaintedTexts::of(profile), address), qPrintable(PaintedTexts::of(profile).join('|')));
    if (keywords && keyword == LongTexts::keyword300())
        QVERIFY2(showsCut(PaintedTexts::of(keywords), keyword), qPrintable(PaintedTexts::of(keywords).join('|')));
    if (auto* selected = dialog->findChild<QLabel*>(QStringLiteral("lblKeywordSelected"))) {
        QVERIFY(selected->x() + selected->width() <= dialog->width());
        // The whole keyword is three screens wide: cut, whole in the tip.
        if (keyword == LongTexts::keyword300()) {
            QVERIFY2(selected->text().contains(QChar(0x2026)), qPrintable(selected->text()));
            QCOMPARE(plainTip(selected->toolTip()), keyword);
        }
    }
}

QUORVANE_TEST_MAIN_ON_LAPTOP_SCREEN(TestLongTextDialogs)
#include "tst_longtextdialogs.moc"
