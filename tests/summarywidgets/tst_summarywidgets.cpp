// The widgets of the keyword summary: the rank-ordered cells (a strict weak
// order, so the model's sort is defined), the table whose keyword column
// stays in place while the rest scrolls, and the bar that chooses the period
// of the change columns.

#include "core/options/ProgramOptions.h"
#include "dialogs/summary/KeywordsSummaryTable.h"
#include "dialogs/summary/SummaryInfoBar.h"
#include "dialogs/summary/SummaryTableItem.h"
#include "gui/ModalSeam.h"
#include "tests/support/TemporaryHome.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <memory>

using Cells = QList<QPair<QString, bool>>;

namespace {

// A cell made as the window makes it: rank cells through the text
// constructor, change cells through setMyText.
SummaryTableItem* cell(const QString& text, bool throughSetMyText)
{
    // Rank cells take their text and sort key together from the text constructor; the
    // "parenthesised part" row shows that this path gives "12 (+3)" a key of 0.
    if (!throughSetMyText)
        return new SummaryTableItem(text);
    // A default-constructed item gets its text and key only through setMyText. Made here, "12
    // (+3)" sorts as 12, between "11" and "13" in the "parenthesised part" row.
    auto* item = new SummaryTableItem;
    item->setMyText(text);
    return item;
}

// A model of one rank column (column 1, after the keywords) holding the texts.
std::unique_ptr<QStandardItemModel> rankColumn(const Cells& cells)
{
    // There are two columns so that the cells under test sit in column 1. Its header is neither
    // "Keywords" nor "dif", and keywordColumnSortsByText shows that the header text changes how a
    // column sorts.
    auto model = std::make_unique<QStandardItemModel>(int(cells.size()), 2);
    model->setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("Keywords")));
    model->setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("google.com (en)")));
    for (int row = 0; row < cells.size(); ++row) {
        // The keyword cells are "k0", "k1" and so on. They are unique, so each row stays
        // recognisable, but only column 1 is compared.
        model->setItem(row, 0, new SummaryTableItem(QStringLiteral("k%1").arg(row)));
        model->setItem(row, 1, cell(cells.at(row).first, cells.at(row).second));
    }
    return model;
}

// This reads a column from top to bottom after a sort. It dereferences every item, so each row of
// that column must hold one.
QStringList columnTexts(const QStandardItemModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.item(row, column)->text();
    return texts;
}

} // namespace

// Every test starts with the period at -1 and extra info hidden, as set by init. It also runs with
// ModalSeam strict, and cleanup fails the test if ModalSeam recorded any error while it ran.
class TestSummaryWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void rankCellsSortByNumber_data();
    void rankCellsSortByNumber();
    void everyPairIsOrderedConsistently();
    void keywordColumnSortsByText_data();
    void keywordColumnSortsByText();

    void overlayFollowsTheKeywordColumn();
    void extraInfoWidthIsReportedOnlyWhenShown_data();
    void extraInfoWidthIsReportedOnlyWhenShown();
    void overlayShowsOnlyTheKeywordColumnAfterARebuild();
    void laterModelDoesNotReachTheOverlay();
    void leftArrowBringsACellOutFromUnderTheOverlay();
    void headerClicksRecordSortKeys();

    void barShowsTheStoredPeriod_data();
    void barShowsTheStoredPeriod();
    void periodMenuEmitsTheChosenPeriod_data();
    void periodMenuEmitsTheChosenPeriod();
    void barButtonsEmitTheirSignals();

private:
    // This returns the action of the period button's menu whose text matches exactly, or null when
    // none does.
    QAction* periodAction(SummaryInfoBar& bar, const QString& text);

    // The temporary home lives for the whole test case. It is created before the options load and
    // is released only after the options instance is destroyed.
    std::unique_ptr<TemporaryHome> m_home;
};

void TestSummaryWidgets::initTestCase()
{
    // The home must exist before ProgramOptions::load runs, so the options are read from it;
    // cleanupTestCase undoes the two steps in reverse order.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    ProgramOptions::instance()->load();
}

void TestSummaryWidgets::init()
{
    ModalSeam::reset();
    ModalSeam::setStrict(true);
    // -1 is the period shown as "Default(Last Update)" (see barShowsTheStoredPeriod). Resetting
    // both options here keeps one test's settings from reaching the next.
    ProgramOptions::instance()->customizedDifDays = -1;
    ProgramOptions::instance()->isShowExtraInfoInSummaryTable = false;
}

void TestSummaryWidgets::cleanup()
{
    // All of ModalSeam's messages are joined into the failure text, so one failure shows every
    // dialog problem of the test.
    QVERIFY2(ModalSeam::errors().isEmpty(), qPrintable(ModalSeam::errors().join(QLatin1Char('\n'))));
    ModalSeam::reset();
}

void TestSummaryWidgets::cleanupTestCase()
{
    // The options are destroyed before the home they were loaded from is removed.
    ProgramOptions::destroyInstance();
    m_home.reset();
}

// --- Cells ---

void TestSummaryWidgets::rankCellsSortByNumber_data()
{
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QStringList>("ascending");

    // Cells without a number first (both 0, in their stable order), then the
    // ranks by number, then "Not in ...".
    QTest::newRow("ranks and texts")
        << Cells{{"57", false}, {"3 (+2)", true}, {"Not in 100", false}, {"Update Failed", false}, {"", false}}
        << QStringList{"Update Failed", "", "3 (+2)", "57", "Not in 100"};
    // The parenthesised part is shown, not sorted by; the text constructor
    // reads the text whole (not a number: 0).
    QTest::newRow("parenthesised part") << Cells{{"12 (+3)", true}, {"11", false}, {"12 (+3)", false}, {"13", false}}
                                        << QStringList{"12 (+3)", "11", "12 (+3)", "13"};
    // "Not in 100 (-2)" comes before "Not in 50", just as it does in the input, so the number
    // after "Not in" does not move 50 ahead of 100.
    QTest::newRow("not found with a change")
        << Cells{{"Not in 100 (-2)", true}, {"99", false}, {"Not in 50", false}, {"1", false}}
        << QStringList{"1", "99", "Not in 100 (-2)", "Not in 50"};
    // These change cells are all made through setMyText. "X" lands between "-93" and "0", and "+3"
    // sorts as the greatest.
    QTest::newRow("change texts") << Cells{{"+3", true}, {"X", true}, {"-93", true}, {"0", true}}
                                  << QStringList{"-93", "X", "0", "+3"};
    // Ranks not checked yet come last, after "Not in ...".
    QTest::newRow("not checked")
        << Cells{{"-", false}, {"4", false}, {"Not in 100", false}, {"Update Failed", false}, {"-", true}}
        << QStringList{"Update Failed", "4", "Not in 100", "-", "-"};
}

void TestSummaryWidgets::rankCellsSortByNumber()
{
    QFETCH(Cells, cells);
    QFETCH(QStringList, ascending);
    // A fresh model is built for each order so the descending sort does not start from an already
    // sorted column.
    auto model = rankColumn(cells);
    model->sort(1, Qt::AscendingOrder);
    QCOMPARE(columnTexts(*model, 1), ascending);
    // Descending starts with the greatest key.
    auto reversed = rankColumn(cells);
    reversed->sort(1, Qt::DescendingOrder);
    // Only the keys are compared, not the texts. Equal keys, such as the two "-" cells or the
    // cells at 0, may come in either order, but the first descending cell must carry the same
    // rankValue as the last ascending one.
    QCOMPARE(static_cast<SummaryTableItem*>(reversed->item(0, 1))->rankValue,
             static_cast<SummaryTableItem*>(model->item(model->rowCount() - 1, 1))->rankValue);
}

// Qt's sort (a stable merge sort) is defined only for a strict weak order:
// irreflexive, asymmetric and transitive, with equivalence transitive too.
void TestSummaryWidgets::everyPairIsOrderedConsistently()
{
    // The list holds duplicates, both ways of making a cell and every kind of text, so equal keys
    // and mixed kinds meet in the triples. Twelve items give 12 × 12 × 12 = 1728 triples.
    const Cells texts = {
        {"Not in 100", false},
        {"Not in 100", false},
        {"Not in 100 (-3)", true},
        {"Update Failed", false},
        {"", false},
        {"-", false},
        {"0", true},
        {"7", false},
        {"7 (+1)", true},
        {"12 (+3)", false},
        {"30", false},
        {"X", true},
    };
    auto model = rankColumn(texts);
    QList<QStandardItem*> items;
    for (int row = 0; row < model->rowCount(); ++row)
        items << model->item(row, 1);
    for (QStandardItem* a : items) {
        // Irreflexive: no cell is less than itself.
        QVERIFY2(!(*a < *a), qPrintable(a->text()));
        for (QStandardItem* b : items) {
            // Asymmetric: two cells are never each less than the other.
            QVERIFY2(!(*a < *b && *b < *a), qPrintable(a->text() + " / " + b->text()));
            for (QStandardItem* c : items) {
                // Transitive: a < b and b < c must give a < c.
                if (*a < *b && *b < *c)
                    QVERIFY2(*a < *c, qPrintable(a->text() + " < " + b->text() + " < " + c->text()));
                // Two cells are equivalent when neither is less than the other, and that
                // equivalence must be transitive as well.
                const bool abEqual = !(*a < *b) && !(*b < *a);
                const bool bcEqual = !(*b < *c) && !(*c < *b);
                if (abEqual && bcEqual)
                    QVERIFY2(!(*a < *c) && !(*c < *a), qPrintable(a->text() + " ~ " + c->text()));
            }
        }
    }
}

void TestSummaryWidgets::keywordColumnSortsByText_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("ascending");
    // Under "Keywords" the cells compare as text, so "10" comes before "9". Under "dif" they sort
    // like ranks: "blue (new)" is not a number and comes first, then 9, then 10.
    QTest::newRow("keywords") << QStringLiteral("Keywords") << QStringList{"10", "9", "blue (new)"};
    QTest::newRow("headed dif") << QStringLiteral("dif") << QStringList{"blue (new)", "9", "10"};
}

void TestSummaryWidgets::keywordColumnSortsByText()
{
    QFETCH(QString, header);
    QFETCH(QStringList, ascending);
    // There is one column and no keyword column beside it, so only the header text differs between
    // the two rows.
    QStandardItemModel model(3, 1);
    model.setHorizontalHeaderItem(0, new QStandardItem(header));
    const QStringList texts{"9", "blue (new)", "10"};
    for (int row = 0; row < texts.size(); ++row)
        model.setItem(row, 0, new SummaryTableItem(texts.at(row)));
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(columnTexts(model, 0), ascending);
}

// --- The table ---

void TestSummaryWidgets::overlayFollowsTheKeywordColumn()
{
    auto model = rankColumn({{"1", false}, {"2", false}});
    KeywordsSummaryTable table(model.get());
    table.resize(400, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QSignalSpy widths(&table, &KeywordsSummaryTable::keywordColumnWidthChanged);

    // One width change of column 0 emits keywordColumnWidthChanged exactly once. The overlay's
    // column and the overlay itself both take the new width of 133.
    table.setColumnWidth(0, 133);
    QCOMPARE(widths.count(), 1);
    QCOMPARE(widths.last().at(0).toInt(), 133);
    QCOMPARE(table.frozenTableView->columnWidth(0), 133);
    QCOMPARE(table.frozenTableView->width(), 133);
    // Both views share one selection: a keyword chosen in the overlay is the
    // table's row.
    QCOMPARE(table.frozenTableView->selectionModel(), table.selectionModel());
    // Scrolling the table scrolls the overlay with it.
    for (int row = 0; row < 40; ++row)
        model->appendRow({new SummaryTableItem(QStringLiteral("more %1").arg(row)), new SummaryTableItem("3")});
    // The short wait lets the view take in the 40 added rows, so the scroll bar's range allows the
    // value 60.
    QTest::qWait(20);
    table.verticalScrollBar()->setValue(60);
    QCOMPARE(table.frozenTableView->verticalScrollBar()->value(), 60);
}

void TestSummaryWidgets::extraInfoWidthIsReportedOnlyWhenShown_data()
{
    QTest::addColumn<bool>("extraInfoShown");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void TestSummaryWidgets::extraInfoWidthIsReportedOnlyWhenShown()
{
    QFETCH(bool, extraInfoShown);
    // The option is set before the table is built. Only with it on does a width change of column
    // 1, the first column after the keywords, get reported.
    ProgramOptions::instance()->isShowExtraInfoInSummaryTable = extraInfoShown;
    auto model = rankColumn({{"1", false}});
    KeywordsSummaryTable table(model.get());
    QSignalSpy widths(&table, &KeywordsSummaryTable::extraInfoColumnWidthChanged);
    table.setColumnWidth(1, 77);
    QCOMPARE(widths.count(), extraInfoShown ? 1 : 0);
}

void TestSummaryWidgets::overlayShowsOnlyTheKeywordColumnAfterARebuild()
{
    // The model starts with two empty columns. After clear() and six new columns, the overlay must
    // hide columns 1 to 5 again, while the table itself keeps them shown.
    QStandardItemModel model(2, 2);
    KeywordsSummaryTable table(&model);
    table.resize(500, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The owner clears the model and fills it with more columns.
    model.clear();
    model.setColumnCount(6);
    model.setRowCount(3);
    table.resize(520, 220);
    // The wait lets the resize and the rebuilt header take effect before the hidden columns are
    // checked.
    QTest::qWait(20);
    QVERIFY(!table.frozenTableView->isColumnHidden(0));
    for (int column = 1; column < 6; ++column)
        QVERIFY(table.frozenTableView->isColumnHidden(column));
    QVERIFY(!table.isColumnHidden(3));
}

void TestSummaryWidgets::laterModelDoesNotReachTheOverlay()
{
    // The overlay keeps the model it was built with, and setModel changes only the table. The
    // empty model has no columns, so the overlay's width stays 0.
    QStandardItemModel empty;
    auto other = rankColumn({{"1", false}});
    KeywordsSummaryTable table(&empty);
    table.setModel(other.get());
    QCOMPARE(table.frozenTableView->model(), &empty);
    QCOMPARE(table.frozenTableView->width(), 0);
}

void TestSummaryWidgets::leftArrowBringsACellOutFromUnderTheOverlay()
{
    // Twelve columns, 100 + 11 × 80 = 980 px wide in all, cannot fit in a 300 px window, so the
    // table must scroll horizontally.
    QStandardItemModel model(1, 12);
    for (int column = 0; column < 12; ++column)
        model.setItem(0, column, new SummaryTableItem(QString::number(column)));
    KeywordsSummaryTable table(&model);
    table.resize(300, 150);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.setColumnWidth(0, 100);
    for (int column = 1; column < 12; ++column)
        table.setColumnWidth(column, 80);
    table.setCurrentIndex(model.index(0, 11));
    QTest::qWait(20);
    // Scrolled so far that column 5 lies under the overlay.
    table.horizontalScrollBar()->setValue(table.columnViewportPosition(5) + table.horizontalScrollBar()->value() - 40);
    table.setCurrentIndex(model.index(0, 6));
    // Moving left from column 6 makes column 5 current, and the view must then scroll until that
    // column's left edge is no nearer than the overlay's width.
    QTest::keyClick(&table, Qt::Key_Left);
    QCOMPARE(table.currentIndex().column(), 5);
    QVERIFY2(table.visualRect(model.index(0, 5)).left() >= table.frozenTableView->columnWidth(0),
             qPrintable(QString::number(table.visualRect(model.index(0, 5)).left())));
    // The keyword column itself never scrolls the table.
    const int before = table.horizontalScrollBar()->value();
    table.scrollTo(model.index(0, 0));
    QCOMPARE(table.horizontalScrollBar()->value(), before);
}

void TestSummaryWidgets::headerClicksRecordSortKeys()
{
    auto model = rankColumn({{"2", false}, {"1", false}});
    model->setColumnCount(3);
    KeywordsSummaryTable table(model.get());
    table.resize(400, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QHeaderView* header = table.horizontalHeader();
    // Each click lands 5 px inside the section at half the header's height, on the header's
    // viewport, where the mouse events are handled.
    const auto click = [&](int section, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    click(1);
    // After the second plain click on the same section there is still one key, now with order
    // false.
    click(1);
    QCOMPARE(table.sortKeys().size(), 1);
    QCOMPARE(table.sortKeys().at(0).column, 1);
    QCOMPARE(table.sortKeys().at(0).order, false);
    // A Ctrl-click adds a second key instead of replacing the first. findSection(2) returns 1, the
    // place of column 2 among the keys.
    click(2, Qt::ControlModifier);
    QCOMPARE(table.sortKeys().size(), 2);
    QCOMPARE(table.findSection(2), 1);
    // A header press never selects the column.
    QVERIFY(table.selectionModel()->selectedIndexes().isEmpty());
}

// --- The bar ---

QAction* TestSummaryWidgets::periodAction(SummaryInfoBar& bar, const QString& text)
{
    auto* button = bar.findChild<QPushButton*>(QStringLiteral("pushButtonCustomizeDifDays"));
    for (QAction* action : button->menu()->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void TestSummaryWidgets::barShowsTheStoredPeriod_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("text");
    QTest::newRow("last update") << -1 << QStringLiteral("dif: Default(Last Update)");
    QTest::newRow("days") << 14 << QStringLiteral("dif: 14 day(s) ago");
}

void TestSummaryWidgets::barShowsTheStoredPeriod()
{
    QFETCH(int, days);
    QFETCH(QString, text);
    ProgramOptions::instance()->customizedDifDays = days;
    SummaryInfoBar bar;
    QCOMPARE(bar.findChild<QPushButton*>(QStringLiteral("pushButtonCustomizeDifDays"))->text(), text);
    // The bar's height is fixed at 32 whatever period it shows.
    QCOMPARE(bar.height(), 32);
}

void TestSummaryWidgets::periodMenuEmitsTheChosenPeriod_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("answer"); // typed into "Customize Dif Days"; "cancel" cancels
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QString>("text");

    // Each menu entry puts its own wording into the button, "30 Days ago". The stored period ("14
    // day(s) ago") and the customised one ("45 days ago") are worded differently.
    QTest::newRow("30 days") << "30 Days" << QString() << 30 << "dif: 30 Days ago";
    QTest::newRow("7 days") << "7 Days" << QString() << 7 << "dif: 7 Days ago";
    QTest::newRow("last update") << "Default(Last Update)" << QString() << -1 << "dif: Default(Last Update)";
    QTest::newRow("customised") << "Customize Days"
                                << "45" << 45 << "dif: 45 days ago";
    // A cancelled prompt, or a value outside 1 to 365, sends the stored period.
    QTest::newRow("cancelled") << "Customize Days"
                               << "cancel" << 14 << "dif: 14 day(s) ago";
    QTest::newRow("out of range") << "Customize Days"
                                  << "400" << 14 << "dif: 14 day(s) ago";
}

void TestSummaryWidgets::periodMenuEmitsTheChosenPeriod()
{
    QFETCH(QString, entry);
    QFETCH(QString, answer);
    QFETCH(int, emitted);
    QFETCH(QString, text);
    // The stored period is 14, so the cancelled and out-of-range rows emit 14 and show it.
    ProgramOptions::instance()->customizedDifDays = 14;
    SummaryInfoBar bar;
    QSignalSpy periods(&bar, &SummaryInfoBar::difChanged);
    // The answer is queued before trigger() because the prompt opens inside it. Rows without an
    // answer queue nothing, so any prompt they opened would find no answer waiting.
    if (answer == QLatin1String("cancel"))
        ModalSeam::queueAnswer(QMessageBox::Cancel);
    else if (!answer.isEmpty())
        ModalSeam::queueAnswer(answer);
    QAction* action = periodAction(bar, entry);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(periods.count(), 1);
    QCOMPARE(periods.last().at(0).toInt(), emitted);
    QCOMPARE(bar.findChild<QPushButton*>(QStringLiteral("pushButtonCustomizeDifDays"))->text(), text);
    // The prompt's title and text are checked only for rows that answered one.
    if (!answer.isEmpty()) {
        QCOMPARE(ModalSeam::lastCall().title, QStringLiteral("Customize Dif Days"));
        QCOMPARE(ModalSeam::lastCall().text, QStringLiteral("Please enter an integer value between 1 and 365:"));
    }
    // The bar never stores the period itself.
    QCOMPARE(ProgramOptions::instance()->customizedDifDays, 14);
}

void TestSummaryWidgets::barButtonsEmitTheirSignals()
{
    SummaryInfoBar bar;
    QSignalSpy refresh(&bar, &SummaryInfoBar::needRefreshData);
    QSignalSpy print(&bar, &SummaryInfoBar::quickPrint);
    bar.findChild<QPushButton*>(QStringLiteral("pushButtonRefreshData"))->click();
    bar.findChild<QToolButton*>(QStringLiteral("toolButtonQuickPrintProfile"))->click();
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(print.count(), 1);
    // The text is compared after the click, so clicking does not change the button's label.
    QCOMPARE(bar.findChild<QPushButton*>(QStringLiteral("pushButtonRefreshData"))->text(),
             QStringLiteral("Refresh Table"));
}

QTEST_MAIN(TestSummaryWidgets)
#include "tst_summarywidgets.moc"
