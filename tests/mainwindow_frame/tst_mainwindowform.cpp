// The main window's designer form on a plain QMainWindow: window properties,
// the 88 actions, the 17 menus, the central widgets, the bars, the form's own
// connections and its translation.

#include "app/KeywordDetailModel.h"
#include "app/ProfileTreeModel.h"
#include "app/ProfileTreeView.h"
#include "app/RankTableView.h"
#include "tests/mainwindow_frame/FormTable.h"

#include "ui_MainWindow.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>

namespace {

// Renders both icons at 16 by 16 and converts them to ARGB32, so a difference in pixel format
// alone cannot make equal pictures unequal. A resource that fails to load yields false, so a
// missing file never passes as a match for an empty icon.
bool sameIcon(const QIcon& icon, const QString& resource)
{
    const QImage shown = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = QIcon(resource).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    return !expected.isNull() && shown == expected;
}

// Names one menu entry: a separator becomes "-", a submenu entry takes its menu's object name, and
// any other entry takes the action's object name. This lets namesOf turn a menu's contents into a
// list that compares against a plain string list.
QString nameOf(QAction* action)
{
    if (action->isSeparator())
        return QStringLiteral("-");
    if (action->menu())
        return action->menu()->objectName();
    return action->objectName();
}

QStringList namesOf(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* action : actions)
        names << nameOf(action);
    return names;
}

// Translates every text of the main window's context: shortcuts get an extra
// Alt, everything else a marker in front.
class MarkingTranslator : public QTranslator
{
public:
    // QTranslator reports itself empty when it has no loaded file. This translator loads none but
    // answers from code, so it reports itself non-empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string means "no translation", and QCoreApplication then keeps the source text.
        // Other contexts and empty sources therefore pass through unchanged.
        if (qstrcmp(context, "MainWindow") != 0 || !source || !*source)
            return QString();
        const QString text = QString::fromUtf8(source);
        // The New Profile shortcut gets an extra Alt instead of the marker, because "[de] Ctrl+N"
        // would not read as a key sequence. translatedBeforeSetup checks for Ctrl+Alt+N.
        if (text == QLatin1String("Ctrl+N"))
            return QStringLiteral("Ctrl+Alt+N");
        return QStringLiteral("[de] ") + text;
    }
};

// Each test gets a fresh window with the form set up in the constructor. The ui members point at
// children that the window owns, so they are valid only while the window lives.
struct FormFixture
{
    QMainWindow window;
    Ui_MainWindow ui;
    FormFixture() { ui.setupUi(&window); }
};

} // namespace

class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void windowProperties();
    void objectNameKeptWhenSet();
    void actions_data();
    void actions();
    void actionsAreTheWindowsChildrenInOrder();
    void menus_data();
    void menus();
    void menuBarOrder();
    void centralWidgets();
    void chartRangeButtons_data();
    void chartRangeButtons();
    void barsStartEmpty();
    void formConnections();
    void translatedBeforeSetup();
};

void TestMainWindowForm::windowProperties()
{
    FormFixture f;
    // setupUi names the window only when it has no name yet; objectNameKeptWhenSet covers the case
    // where a name was set before.
    QCOMPARE(f.window.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(f.window.size(), QSize(710, 470));
    QCOMPARE(f.window.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(f.window.contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(sameIcon(f.window.windowIcon(), QStringLiteral(":/Quorvaneer.png")));
    QVERIFY(!f.window.autoFillBackground());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Quorvane"));
    // The form's central widget, menu bar and status bar must be the ones actually installed on
    // the window, not just created.
    QCOMPARE(f.window.centralWidget(), f.ui.centralWidget);
    QCOMPARE(f.window.menuBar(), f.ui.menuBar);
    QCOMPARE(f.window.statusBar(), f.ui.statusBar);
}

void TestMainWindowForm::objectNameKeptWhenSet()
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("Elsewhere"));
    Ui_MainWindow ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), QStringLiteral("Elsewhere"));
}

void TestMainWindowForm::actions_data()
{
    QTest::addColumn<int>("row");
    // One row per entry of FormTable::kActions, named by its object name, so a failing row names
    // the action.
    for (int i = 0; i < int(std::size(FormTable::kActions)); ++i)
        QTest::newRow(FormTable::kActions[i].name) << i;
}

void TestMainWindowForm::actions()
{
    QFETCH(int, row);
    const FormTable::Action& expected = FormTable::kActions[row];
    FormFixture f;
    // FindDirectChildrenOnly requires each action to be parented to the window itself, not to a
    // menu or toolbar.
    auto* action = f.window.findChild<QAction*>(QString::fromLatin1(expected.name), Qt::FindDirectChildrenOnly);
    QVERIFY(action);
    QCOMPARE(action->text(), QString::fromUtf8(expected.text));
    QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(expected.shortcut)));
    // The icon field is dereferenced, so it must never be null in the table; an empty string there
    // means the action must have no icon.
    if (*expected.icon)
        QVERIFY2(sameIcon(action->icon(), QString::fromLatin1(expected.icon)), expected.icon);
    else
        QVERIFY(action->icon().isNull());
    // A null toolTip or iconText leaves that property unchecked, while a null statusTip or
    // whatsThis must match an empty string.
    if (expected.toolTip)
        QCOMPARE(action->toolTip(), QString::fromUtf8(expected.toolTip));
    QCOMPARE(action->statusTip(), QString::fromUtf8(expected.statusTip ? expected.statusTip : ""));
    QCOMPARE(action->whatsThis(), QString::fromUtf8(expected.whatsThis ? expected.whatsThis : ""));
    if (expected.iconText)
        QCOMPARE(action->iconText(), QString::fromUtf8(expected.iconText));
    QCOMPARE(action->isCheckable(), bool(expected.flags & FormTable::Checkable));
    QCOMPARE(action->isChecked(), bool(expected.flags & FormTable::Checked));
    QCOMPARE(action->isVisible(), !(expected.flags & FormTable::Hidden));
    // IconInMenu is only checked when the flag is set; a missing flag does not require the icon to
    // be hidden.
    if (expected.flags & FormTable::IconInMenu)
        QVERIFY(action->isIconVisibleInMenu());
}

void TestMainWindowForm::actionsAreTheWindowsChildrenInOrder()
{
    FormFixture f;
    QStringList names;
    // findChildren returns the window's children in creation order, so this compares the form's
    // order of creation.
    for (QAction* action : f.window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        names << action->objectName();
    QStringList expected;
    for (const auto& action : FormTable::kActions)
        expected << QString::fromLatin1(action.name);
    // Only the first entries, as many as the table holds, are compared, so actions created after
    // the table's are allowed. Fewer children makes mid return a shorter list, and the comparison
    // fails.
    QCOMPARE(names.mid(0, expected.size()), expected);
}

void TestMainWindowForm::menus_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < FormTable::menus().size(); ++i)
        QTest::newRow(FormTable::menus().at(i).name) << i;
}

void TestMainWindowForm::menus()
{
    QFETCH(int, row);
    const FormTable::Menu& expected = FormTable::menus().at(row);
    FormFixture f;
    auto* menu = f.window.findChild<QMenu*>(QString::fromLatin1(expected.name));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString::fromUtf8(expected.title));
    // Entries are compared by name through namesOf, so separators and submenus are checked in
    // place along with ordinary actions.
    QCOMPARE(namesOf(menu->actions()), expected.items);
    if (*expected.icon)
        QVERIFY(sameIcon(menu->icon(), QString::fromLatin1(expected.icon)));
    else
        QVERIFY(menu->icon().isNull());
}

void TestMainWindowForm::menuBarOrder()
{
    FormFixture f;
    // The menu bar's entries must appear in exactly the order given in FormTable::kMenuBar.
    QCOMPARE(namesOf(f.ui.menuBar->actions()), FormTable::kMenuBar);
    QCOMPARE(f.ui.menu_Help->actions().first()->text(), QStringLiteral("Help Center"));
    // isDefaultUp false means the menus drop downward from the bar.
    QVERIFY(!f.ui.menuBar->isDefaultUp());
    QCOMPARE(f.ui.menuBar->contextMenuPolicy(), Qt::CustomContextMenu);
    // The submenus hang below the menus the form names as their parents.
    QCOMPARE(f.ui.menu_Report_Export->parent(), f.ui.menu_Tools);
    QCOMPARE(f.ui.menu_Community->parent(), f.ui.menu_Help);
    QCOMPARE(f.ui.menuExport_Rank_Data->parent(), f.ui.menuExport);
}

void TestMainWindowForm::centralWidgets()
{
    FormFixture f;
    // The splitters hold the two halves and the detail parts in order.
    QCOMPARE(f.ui.splitter_2->widget(0), f.ui.frameProject);
    QCOMPARE(f.ui.splitter_2->widget(1), f.ui.frameDetailView);
    QCOMPARE(f.ui.splitter->orientation(), Qt::Vertical);
    QVERIFY(!f.ui.splitter->childrenCollapsible());
    QCOMPARE(f.ui.splitter->widget(0), f.ui.tableWidgetDetail);
    QCOMPARE(f.ui.splitter->widget(1), f.ui.graphFrame);
    // The margins are left, top, right and bottom, so the bottom edge has no margin.
    QCOMPARE(f.ui.verticalLayout_6->contentsMargins(), QMargins(6, 6, 6, 0));

    QVERIFY(qobject_cast<ProfileTreeView*>(f.ui.treeWidgetKeyword));
    // The header comes with the tree's model.
    ProfileTreeModel model(nullptr, nullptr);
    f.ui.treeWidgetKeyword->setProfileModel(&model);
    QCOMPARE(f.ui.treeWidgetKeyword->header()->count(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Profile List"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Extra Info"));
    QCOMPARE(f.ui.treeWidgetKeyword->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(f.ui.treeWidgetKeyword->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(f.ui.treeWidgetKeyword->contextMenuPolicy(), Qt::CustomContextMenu);

    QVERIFY(qobject_cast<RankTableView*>(f.ui.tableWidgetDetail));
    // The detail table's header comes with its model.
    KeywordDetailModel detail(nullptr, nullptr);
    f.ui.tableWidgetDetail->setModel(&detail);
    // Eight sections come from KeywordDetailModel; the loop below checks each title by column.
    QCOMPARE(f.ui.tableWidgetDetail->horizontalHeader()->count(), 8);
    const QStringList headers = {"Search Engine", "Area",   "Current Rank", "Previous Rank",
                                 "Change",        "Best",   "Update Time",  "URL"};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(detail.headerData(column, Qt::Horizontal).toString(), headers.at(column));
    // Both headers are hidden even though the model supplies the titles.
    QVERIFY(f.ui.tableWidgetDetail->horizontalHeader()->isHidden());
    QVERIFY(f.ui.tableWidgetDetail->verticalHeader()->isHidden());
    QVERIFY(!f.ui.tableWidgetDetail->tabKeyNavigation());
    QVERIFY(f.ui.tableWidgetDetail->hasMouseTracking());
    QCOMPARE(f.ui.tableWidgetDetail->minimumHeight(), 200);

    QCOMPARE(f.ui.labelProfileCategory->text(), QStringLiteral("Category:"));
    QCOMPARE(f.ui.labelProfileCategory->styleSheet(), QStringLiteral("background-color: #CDDCEF;"));
    QCOMPARE(f.ui.pushButtonManageProfileCategory->text(), QStringLiteral("Manage"));
    QVERIFY(!f.ui.labelQuickFilterIcon->pixmap().isNull());
    QCOMPARE(f.ui.lineEditKeywordsQuickFilter->toolTip(), QStringLiteral("Quick filter for keywords"));
    QCOMPARE(f.ui.toolButtonCollapseList->toolTip(), QStringLiteral("Collapse profile list "));
    QCOMPARE(f.ui.toolButtonCollapseList->statusTip(), QStringLiteral("Collapse profile list"));
    // These are two-chord sequences: Ctrl+C followed by Ctrl+C collapses the list, and Ctrl+C
    // followed by Ctrl+E expands it.
    QCOMPARE(f.ui.toolButtonCollapseList->shortcut(), QKeySequence(QStringLiteral("Ctrl+C, Ctrl+C")));
    QCOMPARE(f.ui.toolButtonExpandList->shortcut(), QKeySequence(QStringLiteral("Ctrl+C, Ctrl+E")));
    QCOMPARE(f.ui.toolButtonCollapseList->focusPolicy(), Qt::NoFocus);
    QVERIFY(sameIcon(f.ui.toolButtonExpandList->icon(), QStringLiteral(":/expand.png")));

    QCOMPARE(f.ui.tabWidget->currentIndex(), 0);
    QCOMPARE(f.ui.tabWidget->tabText(0), QStringLiteral("Updating Progress"));
    QCOMPARE(f.ui.tabWidget->maximumHeight(), 150);
    QCOMPARE(f.ui.labelKeyCheckProcess->text(), QStringLiteral("Thank you for using Quorvane!"));
    // The progress bar's range is 1 to 100 and it starts at 1, and "%p%" shows the value as a
    // percentage.
    QCOMPARE(f.ui.progressBarKeyCheck->minimum(), 1);
    QCOMPARE(f.ui.progressBarKeyCheck->maximum(), 100);
    QCOMPARE(f.ui.progressBarKeyCheck->value(), 1);
    QCOMPARE(f.ui.progressBarKeyCheck->format(), QStringLiteral("%p%"));
    QCOMPARE(f.ui.pushButtonCancelUpdateProfiles->text(), QStringLiteral("Cancel"));
    QVERIFY(f.ui.pushButtonCancelUpdateProfiles->icon().isNull());

    // Only the start and end of the group's style sheet are pinned, so rules in between can change
    // without failing this test.
    QVERIFY(
        f.ui.groupBoxChartButton->styleSheet().startsWith(QStringLiteral("QToolButton{border: 1px solid #8f8f91;")));
    QVERIFY(f.ui.groupBoxChartButton->styleSheet().endsWith(QStringLiteral("stop: 1 #f6f7fa);}\n")));
    QVERIFY(sameIcon(f.ui.toolButtonQuickKeywordPrint->icon(), QStringLiteral(":/pdf.png")));
    QVERIFY(f.ui.toolButtonQuickKeywordPrint->toolTip().startsWith(QStringLiteral("Quick Report: generate a WYSIWYG")));
    QTextDocument range;
    // The label holds rich text; loading it into a QTextDocument strips the markup, leaving
    // "Range: " with its trailing space.
    range.setHtml(f.ui.labelRange->text());
    QCOMPARE(range.toPlainText(), QStringLiteral("Range: "));
}

void TestMainWindowForm::chartRangeButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    // Each range button uses one sentence as its tooltip, status tip and what's-this text.
    QTest::newRow("7d") << "toolButtonSevenDays"
                        << "7d"
                        << "Display weekly chart";
    QTest::newRow("1m") << "toolButtonOneMonth"
                        << "1m"
                        << "Display monthly chart";
    QTest::newRow("3m") << "toolButtonThreeMonths"
                        << "3m"
                        << "Display three months chart";
    QTest::newRow("6m") << "toolButtonSixMonths"
                        << "6m"
                        << "Display six months chart";
    QTest::newRow("1y") << "toolButtonOneYear"
                        << "1y"
                        << "Display one year chart";
}

void TestMainWindowForm::chartRangeButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    FormFixture f;
    auto* button = f.window.findChild<QToolButton*>(name);
    QVERIFY(button);
    // Each button must sit directly inside groupBoxChartButton.
    QCOMPARE(button->parentWidget(), f.ui.groupBoxChartButton);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->toolTip(), tip);
    QCOMPARE(button->statusTip(), tip);
    QCOMPARE(button->whatsThis(), tip);
    QVERIFY(button->icon().isNull());
}

void TestMainWindowForm::barsStartEmpty()
{
    FormFixture f;
    const QList<QAction*> tools = f.ui.mainToolBar->actions();
    // The form places only a separator on the toolbar; the toolbar must not move or float and must
    // sit in the top area.
    QCOMPARE(tools.size(), 1);
    QVERIFY(tools.first()->isSeparator());
    QCOMPARE(f.ui.mainToolBar->iconSize(), QSize(32, 32));
    QCOMPARE(f.ui.mainToolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(!f.ui.mainToolBar->isMovable());
    QVERIFY(!f.ui.mainToolBar->isFloatable());
    QCOMPARE(f.window.toolBarArea(f.ui.mainToolBar), Qt::TopToolBarArea);
    QCOMPARE(f.ui.mainToolBar->windowTitle(), QStringLiteral("ToolBar"));
    // The status bar may hold at most one direct child widget, and no push button anywhere below
    // it.
    QVERIFY(f.ui.statusBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() <= 1);
    QVERIFY(f.ui.statusBar->findChildren<QPushButton*>().isEmpty());
}

void TestMainWindowForm::formConnections()
{
    FormFixture f;
    QStandardItemModel rows;
    auto* profile = new QStandardItem(QStringLiteral("example.com"));
    auto* group = new QStandardItem(QStringLiteral("group"));
    group->appendRow(new QStandardItem(QStringLiteral("keyword")));
    profile->appendRow(group);
    // A three-level tree (profile, group, keyword) lets the test tell collapsing all levels from
    // collapsing only the top level.
    rows.appendRow(profile);
    QTreeView* tree = f.ui.treeWidgetKeyword;
    tree->setModel(&rows);
    tree->expandAll();
    // Both the profile and the group must close, so the button acts on the whole tree, not just
    // the top level; the expand button below must reopen both.
    f.ui.toolButtonCollapseList->click();
    QVERIFY(!tree->isExpanded(profile->index()));
    QVERIFY(!tree->isExpanded(group->index()));
    f.ui.toolButtonExpandList->click();
    QVERIFY(tree->isExpanded(profile->index()));
    QVERIFY(tree->isExpanded(group->index()));

    // A widget counts as visible only when its window is shown, so the window is shown before the
    // toolbar's visibility is checked.
    f.window.show();
    QVERIFY(f.ui.mainToolBar->isVisible());
    // The action starts checked; each trigger toggles it, and the toolbar's visibility must follow
    // the check state both ways.
    f.ui.action_Toolbar->trigger();
    QVERIFY(!f.ui.action_Toolbar->isChecked());
    QVERIFY(!f.ui.mainToolBar->isVisible());
    f.ui.action_Toolbar->trigger();
    QVERIFY(f.ui.mainToolBar->isVisible());
}

void TestMainWindowForm::translatedBeforeSetup()
{
    MarkingTranslator translator;
    // The translator is installed before FormFixture, so that setupUi translates the form's texts
    // while it is active.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    FormFixture f;
    // The tree's header asks for its texts whenever it is drawn.
    const QString treeHeader = ProfileTreeModel(nullptr, nullptr).headerData(0, Qt::Horizontal).toString();
    const QString detailHeader = KeywordDetailModel(nullptr, nullptr).headerData(7, Qt::Horizontal).toString();
    QCoreApplication::removeTranslator(&translator);
    // Each text the form translates must carry the marker, including the window title, an action,
    // a menu title, a label, a tab and a range button.
    QCOMPARE(f.window.windowTitle(), QStringLiteral("[de] Quorvane"));
    QCOMPARE(f.ui.action_New_Project->text(), QStringLiteral("[de] &New Profile"));
    QCOMPARE(f.ui.action_New_Project->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    QCOMPARE(f.ui.menu_File->title(), QStringLiteral("[de] &Profile"));
    QCOMPARE(f.ui.labelProfileCategory->text(), QStringLiteral("[de] Category:"));
    QCOMPARE(treeHeader, QStringLiteral("[de] Profile List"));
    QCOMPARE(detailHeader, QStringLiteral("[de] URL"));
    QCOMPARE(f.ui.tabWidget->tabText(0), QStringLiteral("[de] Updating Progress"));
    QCOMPARE(f.ui.toolButtonSevenDays->text(), QStringLiteral("[de] 7d"));
}

QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
