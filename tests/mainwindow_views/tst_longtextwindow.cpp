// The main window on a laptop screen with the texts users bring: keywords
// of 85, 170 and 300 Latin or 45 CJK characters, the thirteen variants with
// the catalog's longest area names, an address of 1,500 characters. The
// summary keeps every rank column within reach beside its Keywords column,
// cuts a long keyword in its cell and shows it whole in the tool tip; the
// Keywords column keeps a width the user gives it and none the user did
// not; no keyword or address widens the window.

#include "ViewsFixture.h"

#include "dialogs/summary/KeywordsSummaryTable.h"
#include "tests/support/LaptopScreen.h"
#include "tests/support/LongTextChecks.h"
#include "tests/support/LongTexts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

using namespace LongTextChecks;
using namespace views;

namespace {

const QString kShortKeyword = QStringLiteral("boots");
const QString kUsa = QStringLiteral("Google_USA_English");

// The profiles, each with one long keyword beside a short one.
struct LongProfile
{
    QString address;
    QString keyword;
    QStringList variants;
};

const QList<LongProfile>& longProfiles()
{
    static const QList<LongProfile> profiles = {
        {QStringLiteral("latin85.example"), LongTexts::keyword85(), {kUsa}},
        {QStringLiteral("cjk45.example"), LongTexts::keywordCjk45(), {kUsa}},
        {QStringLiteral("latin170.example"), LongTexts::keyword170(), {kUsa}},
        {QStringLiteral("latin85-variants.example"), LongTexts::keyword85(), LongTexts::longVariants()},
        {QStringLiteral("cjk45-variants.example"), LongTexts::keywordCjk45(), LongTexts::longVariants()},
        {QStringLiteral("latin300-variants.example"), LongTexts::keyword300(), LongTexts::longVariants()},
        {LongTexts::address1500(), LongTexts::keyword85(), {kUsa}},
    };
    return profiles;
}

const LongProfile& profileNamed(const QString& address)
{
    for (const LongProfile& profile : longProfiles()) {
        if (profile.address == address)
            return profile;
    }
    return longProfiles().constFirst();
}

bool storeLongProfiles()
{
    bool ok = true;
    for (const LongProfile& profile : longProfiles()) {
        ok &= runSql(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, engines) "
                                    "VALUES (?, '2026-01-04(10:00:00)', 2, ?)"),
                     {profile.address, profile.variants.join(QLatin1Char(','))});
        for (const QString& keyword : {kShortKeyword, profile.keyword}) {
            ok &= addKeyword(profile.address, keyword);
            int rank = 3;
            for (const QString& key : profile.variants) {
                const int split = int(key.indexOf(QLatin1Char('_')));
                ok &= addResult(profile.address, keyword, key.left(split), key.mid(split + 1), 0, rank, rank + 2);
                rank += 7;
            }
        }
    }
    return ok;
}

// A window of the program's default size, or maximised on the screen.
std::unique_ptr<MainWindow> windowOfSize(bool maximised)
{
    auto window = loadedMainWindow(QSize(841, 629));
    if (maximised) {
        window->showMaximized();
        if (!QTest::qWaitFor([&] { return window->frameGeometry() == workArea(); }))
            qWarning("the window was not maximised");
    }
    return window;
}

KeywordsSummaryTable* showSummary(MainWindow* window, const QString& address)
{
    ProfileTreeView* tree = treeOf(window);
    makeCurrent(tree, itemAt(tree, {address}));
    return window->findChild<KeywordsSummaryTable*>();
}

bool isRankColumn(const QAbstractItemModel* model, int column)
{
    const QString header = model->headerData(column, Qt::Horizontal).toString();
    return column > 0 && header != QLatin1String("dif") && header != QLatin1String("Best");
}

} // namespace

class TestLongTextWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_bench.startCase(); }
    void cleanup();
    void cleanupTestCase() { m_bench.stop(); }

    void rankColumnsStayWithinReach_data();
    void rankColumnsStayWithinReach();
    void keywordColumnKeepsOnlyTheUsersWidth();
    void longTextsLeaveTheWindowsSize_data();
    void longTextsLeaveTheWindowsSize();

private:
    ViewsBench m_bench;
};

void TestLongTextWindow::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), LaptopScreen::size());
    QVERIFY(m_bench.start());
    QVERIFY(storeLongProfiles());
}

void TestLongTextWindow::cleanup()
{
    QToolTip::hideText();
    const QString unexpected = m_bench.finishCase();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected));
}

void TestLongTextWindow::rankColumnsStayWithinReach_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("maximised");

    QTest::newRow("85 Latin, default size") << "latin85.example" << false;
    QTest::newRow("45 CJK, default size") << "cjk45.example" << false;
    QTest::newRow("170 Latin, maximised") << "latin170.example" << true;
    QTest::newRow("85 Latin, 13 variants, default size") << "latin85-variants.example" << false;
    QTest::newRow("45 CJK, 13 variants, maximised") << "cjk45-variants.example" << true;
    QTest::newRow("300 Latin, 13 variants, default size") << "latin300-variants.example" << false;
    QTest::newRow("300 Latin, 13 variants, maximised") << "latin300-variants.example" << true;
}

// Every rank column shows whole beside the Keywords column, at once where
// the view has room for it and else once the user scrolls to it; the long
// keyword shows cut with "...", whole in its tool tip.
void TestLongTextWindow::rankColumnsStayWithinReach()
{
    QFETCH(QString, profile);
    QFETCH(bool, maximised);
    auto window = windowOfSize(maximised);
    KeywordsSummaryTable* table = showSummary(window.get(), profile);
    const QAbstractItemModel* model = table->model();
    const QString keyword = profileNamed(profile).keyword;
    QTRY_COMPARE(model->rowCount(), 2);
    QVERIFY(keepPicture(window.get(), QStringLiteral("summary-%1.png")
                                          .arg(QTest::currentDataTag())
                                          .replace(QLatin1Char(' '), QLatin1Char('-'))
                                          .remove(QLatin1Char(','))));

    QTableView* keywords = table->frozenTableView;
    int rankColumns = 0;
    for (int column = 1; column < model->columnCount(); ++column) {
        if (!isRankColumn(model, column))
            continue;
        ++rankColumns;
        const QString away = outOfReach(table, column, keywords->columnWidth(0));
        QVERIFY2(away.isEmpty(), qPrintable(away));
        // The first one shows without scrolling.
        if (rankColumns == 1)
            QCOMPARE(table->horizontalScrollBar()->value(), 0);
    }
    QCOMPARE(rankColumns, profileNamed(profile).variants.size());

    table->horizontalScrollBar()->setValue(0);
    int row = 0;
    while (model->index(row, 0).data().toString() != keyword)
        ++row;
    const QModelIndex cell = keywords->model()->index(row, 0);
    const QStringList painted = PaintedTexts::of(keywords->viewport());
    QVERIFY2(showsCut(painted, keyword), qPrintable(painted.join(QLatin1Char('|'))));
    QCOMPARE(toolTipAt(keywords, cell), keyword);
    // The short keyword shows whole, without a tip of its own.
    QVERIFY(painted.contains(kShortKeyword));
    QCOMPARE(toolTipAt(keywords, keywords->model()->index(1 - row, 0)), QString());
}

// The Keywords column follows each profile's keywords until the user drags
// it; from then on it keeps the user's width, also after a rebuild and in
// other profiles.
void TestLongTextWindow::keywordColumnKeepsOnlyTheUsersWidth()
{
    auto window = windowOfSize(false);
    KeywordsSummaryTable* table = showSummary(window.get(), QStringLiteral("latin85.example"));
    QTRY_COMPARE(table->model()->rowCount(), 2);
    const int longWidth = table->columnWidth(0);

    table = showSummary(window.get(), shop);
    QTRY_COMPARE(table->model()->rowCount(), 5);
    const int shopWidth = qMax(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(0),
                               table->horizontalHeader()->sectionSizeHint(0));
    QVERIFY2(table->columnWidth(0) == shopWidth && shopWidth < longWidth,
             qPrintable(
                 QStringLiteral("%1 wide after %2, fits %3").arg(table->columnWidth(0)).arg(longWidth).arg(shopWidth)));

    // The user drags the column's edge 90 pixels to the right.
    QWidget* header = table->horizontalHeader()->viewport();
    const QPoint edge(table->columnWidth(0) + 1, header->height() / 2);
    QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(header, edge + QPoint(45, 0));
    QTest::mouseMove(header, edge + QPoint(90, 0));
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, edge + QPoint(90, 0));
    const int userWidth = table->columnWidth(0);
    QVERIFY2(userWidth >= shopWidth + 80, qPrintable(QString::number(userWidth)));
    QCOMPARE(table->frozenTableView->columnWidth(0), userWidth);

    window->findChild<QPushButton*>(QStringLiteral("pushButtonRefreshData"))->click();
    QTRY_COMPARE(table->model()->rowCount(), 5);
    QCOMPARE(table->columnWidth(0), userWidth);
    table = showSummary(window.get(), QStringLiteral("latin85.example"));
    QTRY_COMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->columnWidth(0), userWidth);
    QCOMPARE(table->frozenTableView->columnWidth(0), userWidth);
}

void TestLongTextWindow::longTextsLeaveTheWindowsSize_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<bool>("maximised");

    const QStringList keyword300 = {QStringLiteral("latin300-variants.example"), LongTexts::keyword300()};
    const QStringList addressKeyword = {LongTexts::address1500(), LongTexts::keyword85()};
    QTest::newRow("300-character keyword, default size") << keyword300 << false;
    QTest::newRow("300-character keyword, maximised") << keyword300 << true;
    QTest::newRow("1,500-character address and its keyword, default size") << addressKeyword << false;
    QTest::newRow("1,500-character address and its keyword, maximised") << addressKeyword << true;
}

// Choosing a keyword or profile with a long text leaves the window at the
// size the user gave it; the chart's title shows the text cut.
void TestLongTextWindow::longTextsLeaveTheWindowsSize()
{
    QFETCH(QStringList, path);
    QFETCH(bool, maximised);
    auto window = windowOfSize(maximised);
    const QSize given = window->size();
    ProfileTreeView* tree = treeOf(window.get());
    const TreeRow row = itemAt(tree, path);
    QVERIFY(row.isValid());
    makeCurrent(tree, row);
    auto* title = window->findChild<QLabel*>(QStringLiteral("labelProKeywordInfo"));
    if (path.size() == 2)
        QTRY_VERIFY(title->isVisible() && title->text().contains(QChar(0x2026)));
    // Whatever the layout makes of it once its pending requests are through.
    QCoreApplication::sendPostedEvents();
    QVERIFY(keepPicture(window.get(), QStringLiteral("window-%1.png")
                                          .arg(QTest::currentDataTag())
                                          .replace(QLatin1Char(' '), QLatin1Char('-'))
                                          .remove(QLatin1Char(','))));
    QCOMPARE(window->size(), given);
    QVERIFY2(widerThanTheScreen(window.get()).isEmpty(), qPrintable(widerThanTheScreen(window.get())));
    if (path.size() == 2) {
        QCOMPARE(plainTip(title->toolTip()), QStringLiteral("(%1-2) %2").arg(path.first(), path.last()));
        QVERIFY(title->x() + title->width() <= title->parentWidget()->width());
    }
}

QUORVANE_TEST_MAIN_ON_LAPTOP_SCREEN(TestLongTextWindow)
#include "tst_longtextwindow.moc"
