/*
 * Unit tests for ManhattanStyle, driven by QtTest data tables. Each data-driven test takes a case
 * name, and buildCase turns that name into a small widget tree held by a unique_ptr root. The test
 * then compares the style's answer for the returned widget either with a fixed number or with the
 * answer of the wrapped system style for the same widget. A fresh style wrapping "Windows" is
 * built before every test function and destroyed after it, so polish state never carries from one
 * test to the next. In the data tables, a -1 (or a QSize of (-1, -1)) marks a special expectation,
 * and each test decides what that means.
 */
#include "style/ManhattanStyle.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Builds a small widget tree for a named case and returns the widget under
// test; the tree is owned by root.
QWidget* buildCase(const QString& name, std::unique_ptr<QWidget>& root)
{
    // Replaces root with a fresh QWidget that has the "panelwidget" property set, and returns it.
    // Callers parent the widget under test to it, so that widget is deleted through Qt's
    // parent-child ownership when root is reset.
    const auto panelContainer = [&root] {
        root = std::make_unique<QWidget>();
        root->setProperty("panelwidget", true);
        return root.get();
    };
    // Leaves root empty and returns nullptr, so the tests reach the style's code paths for a null
    // widget.
    if (name == "none") {
        return nullptr;
    }
    if (name == "plain widget") {
        root = std::make_unique<QWidget>();
        return root.get();
    }
    if (name == "toolbar") {
        root = std::make_unique<QToolBar>();
        return root.get();
    }
    if (name == "button in toolbar") {
        root = std::make_unique<QToolBar>();
        // The button is a Qt child of root, so the returned raw pointer is only valid while root
        // lives.
        return new QToolButton(root.get());
    }
    if (name == "child of menubar") {
        root = std::make_unique<QMenuBar>();
        return new QWidget(root.get());
    }
    if (name == "grandchild of panelwidget") {
        // The tested widget sits two levels below the marked container. The data expects it to
        // count as a panel, so the style must look past the direct parent.
        return new QWidget(new QWidget(panelContainer()));
    }
    if (name == "disabled toolbar") {
        root = std::make_unique<QToolBar>();
        // The disable flag is on the tested toolbar itself; panelWidget_data expects false here.
        root->setProperty("_q_custom_style_disabled", true);
        return root.get();
    }
    if (name == "button in toolbar below disabled parent") {
        root = std::make_unique<QWidget>();
        root->setProperty("_q_custom_style_disabled", true);
        // The flag sits on the grandparent of the button. Expecting false shows that the flag is
        // honoured on ancestors, not only on the widget itself.
        return new QToolButton(new QToolBar(root.get()));
    }
    if (name == "disabled but marked panelwidget") {
        root = std::make_unique<QWidget>();
        root->setProperty("_q_custom_style_disabled", true);
        // Both flags sit on one widget; the data expects true, so "panelwidget" takes precedence
        // over the disable flag.
        root->setProperty("panelwidget", true);
        return root.get();
    }
    if (name == "panel tool button") {
        return new QToolButton(panelContainer());
    }
    if (name == "panel line edit") {
        return new QLineEdit(panelContainer());
    }
    if (name == "panel combo box") {
        return new QComboBox(panelContainer());
    }
    if (name == "panel label") {
        return new QLabel(panelContainer());
    }
    if (name == "panel single row") {
        auto* widget = new QWidget(panelContainer());
        widget->setProperty("panelwidget_singlerow", true);
        return widget;
    }
    if (name == "plain tool button") {
        root = std::make_unique<QToolButton>();
        return root.get();
    }
    if (name == "plain line edit") {
        root = std::make_unique<QLineEdit>();
        return root.get();
    }
    if (name == "plain combo box") {
        root = std::make_unique<QComboBox>();
        return root.get();
    }
    if (name == "minisplitter") {
        root = std::make_unique<QSplitter>();
        root->setProperty("minisplitter", true);
        return root.get();
    }
    if (name == "alternate empty") {
        root = std::make_unique<QWidget>();
        root->setProperty("AlternateEmpty", true);
        return root.get();
    }
    // A mistyped case name in a data row aborts the whole test run rather than testing some
    // unrelated widget.
    qFatal("unknown case %s", qPrintable(name));
}

} // namespace

// QtTest calls init before each test slot and cleanup after it. Each xxx_data slot fills a table,
// and the matching xxx slot then runs once per row.
class tst_ManhattanStyle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void baseStyle_data();
    void baseStyle();
    void panelWidget_data();
    void panelWidget();
    void panelPaletteColors();
    void polish_data();
    void polish();
    void unpolishKeepsHoverOnlyWhereGiven();
    void pixelMetric_data();
    void pixelMetric();
    void sizeFromContents_data();
    void sizeFromContents();
    void styleHint_data();
    void styleHint();
    void standardPixmap_data();
    void standardPixmap();
    void standardIcon();
    void passThroughs();

private:
    // The style under test. It is rebuilt for every test function, so widgets polished in one test
    // never share it with another.
    std::unique_ptr<ManhattanStyle> m_style;
};

void tst_ManhattanStyle::init()
{
    // Windows gives non-zero shifts, margins and etching, so that the panel
    // values stand out from the base style's.
    m_style = std::make_unique<ManhattanStyle>(QStringLiteral("Windows"));
}

void tst_ManhattanStyle::cleanup()
{
    // Destroys the style before the next init creates a new one.
    m_style.reset();
}

void tst_ManhattanStyle::baseStyle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("baseClass");
    QTest::newRow("Fusion") << "Fusion"
                            << "QFusionStyle";
    QTest::newRow("Windows") << "Windows"
                             << "QWindowsStyle";
    QTest::newRow("unknown falls back to Fusion") << "NoSuchStyle"
                                                  << "QFusionStyle";
}

// A known name selects that base style. An unknown name must log a warning and fall back to
// Fusion. The ignored message is registered before the constructor runs, because QtTest only
// swallows messages it was told about beforehand and fails the test if the message never appears.
void tst_ManhattanStyle::baseStyle()
{
    QFETCH(QString, name);
    QFETCH(QString, baseClass);
    if (name == "NoSuchStyle") {
        QTest::ignoreMessage(QtWarningMsg, "ManhattanStyle: unknown base style \"NoSuchStyle\", using Fusion");
    }
    ManhattanStyle style(name);
    QVERIFY(style.systemStyle());
    // Compares the meta-object class name, so the row fails if a different QStyle subclass is
    // chosen.
    QCOMPARE(QString::fromLatin1(style.systemStyle()->metaObject()->className()), baseClass);
    // The test expects baseStyle() and systemStyle() to return the same object.
    QCOMPARE(style.baseStyle(), style.systemStyle());
}

void tst_ManhattanStyle::panelWidget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("panel");
    QTest::newRow("no widget") << "none" << false;
    QTest::newRow("plain widget") << "plain widget" << false;
    QTest::newRow("tool bar") << "toolbar" << true;
    QTest::newRow("widget in a tool bar") << "button in toolbar" << true;
    QTest::newRow("child of a menu bar") << "child of menubar" << true;
    QTest::newRow("grandchild of a panelwidget") << "grandchild of panelwidget" << true;
    QTest::newRow("tool bar with style disabled") << "disabled toolbar" << false;
    QTest::newRow("tool bar below a style-disabled parent") << "button in toolbar below disabled parent" << false;
    QTest::newRow("panelwidget wins over disabled") << "disabled but marked panelwidget" << true;
}

// Checks the free function ::panelWidget, and also checks the style's tool bar icon size as a
// visible effect of panel status.
void tst_ManhattanStyle::panelWidget()
{
    QFETCH(QString, name);
    QFETCH(bool, panel);
    std::unique_ptr<QWidget> root;
    QWidget* widget = buildCase(name, root);
    QCOMPARE(::panelWidget(widget), panel);
    // The icon size must be 16 exactly when the widget is a panel. For example, the "toolbar" row
    // needs 16, while the "plain widget" row needs any value other than 16.
    QCOMPARE(m_style->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, widget) == 16, panel);
}

// Text roles are expected to turn white in the Active and Inactive groups, and white with alpha
// 100 in the Disabled group. Other roles are carried over from the palette passed in.
void tst_ManhattanStyle::panelPaletteColors()
{
    QPalette original;
    // An unusual Base colour makes a carried-over value distinguishable from a default one.
    original.setColor(QPalette::Base, QColor(1, 2, 3));
    const QPalette palette = panelPalette(original);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(palette.color(group, QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(palette.color(group, QPalette::ButtonText), QColor(Qt::white));
    }
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(255, 255, 255, 100));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(255, 255, 255, 100));
    QCOMPARE(palette.color(QPalette::Active, QPalette::Base), QColor(1, 2, 3));
}

void tst_ManhattanStyle::polish_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimumHeight");
    QTest::addColumn<int>("maximumHeight");
    QTest::addColumn<int>("hover"); // -1: left to the widget itself
    QTest::addColumn<bool>("panel");
    // For example, a panel tool button must end with minimum height 0, maximum height 56 and hover
    // on. A panel line edit or combo box is capped at 22 instead.
    QTest::newRow("panel tool button") << "panel tool button" << 0 << 56 << 1 << true;
    QTest::newRow("panel line edit") << "panel line edit" << 0 << 22 << 1 << true;
    QTest::newRow("panel combo box") << "panel combo box" << 0 << 22 << 1 << true;
    // A toolbar is pinned to exactly 58 pixels high. Its hover attribute is left unchecked.
    QTest::newRow("tool bar") << "toolbar" << 58 << 58 << -1 << true;
    QTest::newRow("single-row panel") << "panel single row" << 58 << 58 << 0 << true;
    // Widgets outside a panel keep Qt's default maximum height and do not get
    // WA_LayoutUsesWidgetRect.
    QTest::newRow("plain tool button") << "plain tool button" << 0 << QWIDGETSIZE_MAX << 0 << false;
    QTest::newRow("plain combo box") << "plain combo box" << 0 << QWIDGETSIZE_MAX << 0 << false;
}

void tst_ManhattanStyle::polish()
{
    QFETCH(QString, name);
    QFETCH(int, minimumHeight);
    QFETCH(int, maximumHeight);
    QFETCH(int, hover);
    QFETCH(bool, panel);
    std::unique_ptr<QWidget> root;
    QWidget* widget = buildCase(name, root);
    // Calls polish directly, without showing the widget, so only the style's own changes are
    // observed.
    m_style->polish(widget);
    QCOMPARE(widget->minimumHeight(), minimumHeight);
    QCOMPARE(widget->maximumHeight(), maximumHeight);
    // A hover value of -1 skips the check, because that widget's own setting is not pinned down.
    if (hover >= 0) {
        QCOMPARE(widget->testAttribute(Qt::WA_Hover), hover == 1);
    }
    QCOMPARE(widget->testAttribute(Qt::WA_LayoutUsesWidgetRect), panel);
}

// Polishing a panel label must override a palette set earlier. After that, a combo box and a tool
// button in the same panel both gain hover on polish. Unpolish must clear WA_LayoutUsesWidgetRect
// on both, but hover is cleared only on the combo box.
void tst_ManhattanStyle::unpolishKeepsHoverOnlyWhereGiven()
{
    std::unique_ptr<QWidget> root;
    QWidget* label = buildCase("panel label", root);
    // A gray palette is set first, so white text after polish can only have come from the style.
    label->setPalette(QPalette(Qt::gray));
    m_style->polish(label);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));

    // The new widgets are parented to the same panel container, so they count as panel widgets.
    auto* combo = new QComboBox(root.get());
    auto* button = new QToolButton(root.get());
    for (QWidget* widget : {static_cast<QWidget*>(combo), static_cast<QWidget*>(button)}) {
        m_style->polish(widget);
        QVERIFY(widget->testAttribute(Qt::WA_Hover));
        m_style->unpolish(widget);
        QVERIFY(!widget->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    }
    // Checked after the loop, once both widgets have been polished and unpolished.
    QVERIFY(!combo->testAttribute(Qt::WA_Hover));
    QVERIFY(button->testAttribute(Qt::WA_Hover));
}

void tst_ManhattanStyle::pixelMetric_data()
{
    QTest::addColumn<QStyle::PixelMetric>("metric");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected"); // -1: the base style's value
    QTest::newRow("button shift x, panel") << QStyle::PM_ButtonShiftHorizontal << "panel tool button" << 0;
    QTest::newRow("button shift y, panel") << QStyle::PM_ButtonShiftVertical << "panel tool button" << 0;
    QTest::newRow("button shift x, plain") << QStyle::PM_ButtonShiftHorizontal << "plain tool button" << -1;
    QTest::newRow("menu bar panel width") << QStyle::PM_MenuBarPanelWidth << "child of menubar" << 0;
    QTest::newRow("tool bar item spacing") << QStyle::PM_ToolBarItemSpacing << "toolbar" << 0;
    QTest::newRow("tool bar item margin") << QStyle::PM_ToolBarItemMargin << "toolbar" << 0;
    // In a panel, a line edit gets frame width 1, while a combo box keeps the base value. The
    // override therefore depends on the widget type as well as panel status.
    QTest::newRow("frame width, panel line edit") << QStyle::PM_DefaultFrameWidth << "panel line edit" << 1;
    QTest::newRow("frame width, panel combo box") << QStyle::PM_DefaultFrameWidth << "panel combo box" << -1;
    QTest::newRow("frame width, plain line edit") << QStyle::PM_DefaultFrameWidth << "plain line edit" << -1;
    QTest::newRow("menu panel width") << QStyle::PM_MenuPanelWidth << "panel tool button" << 1;
    QTest::newRow("menu bar v margin") << QStyle::PM_MenuBarVMargin << "child of menubar" << 1;
    QTest::newRow("menu bar h margin") << QStyle::PM_MenuBarHMargin << "child of menubar" << 1;
    QTest::newRow("tool bar frame width") << QStyle::PM_ToolBarFrameWidth << "toolbar" << 1;
    QTest::newRow("tool bar frame width, plain") << QStyle::PM_ToolBarFrameWidth << "plain widget" << -1;
    QTest::newRow("splitter width, minisplitter") << QStyle::PM_SplitterWidth << "minisplitter" << 1;
    QTest::newRow("splitter width, plain") << QStyle::PM_SplitterWidth << "plain widget" << -1;
    // With no widget, the minisplitter property cannot be read, so the base value must come back.
    QTest::newRow("splitter width, no widget") << QStyle::PM_SplitterWidth << "none" << -1;
    QTest::newRow("tool bar icon size") << QStyle::PM_ToolBarIconSize << "toolbar" << 16;
    QTest::newRow("tool bar icon size, no widget") << QStyle::PM_ToolBarIconSize << "none" << -1;
    // A metric the style does not override must pass through unchanged even inside a panel.
    QTest::newRow("other metric, panel") << QStyle::PM_SmallIconSize << "toolbar" << -1;
}

void tst_ManhattanStyle::pixelMetric()
{
    QFETCH(QStyle::PixelMetric, metric);
    QFETCH(QString, name);
    QFETCH(int, expected);
    std::unique_ptr<QWidget> root;
    QWidget* widget = buildCase(name, root);
    // The base value is asked with the same widget, so rows marked -1 track whatever the Windows
    // style returns.
    const int baseValue = m_style->systemStyle()->pixelMetric(metric, nullptr, widget);
    QCOMPARE(m_style->pixelMetric(metric, nullptr, widget), expected < 0 ? baseValue : expected);
}

void tst_ManhattanStyle::sizeFromContents_data()
{
    QTest::addColumn<QStyle::ContentsType>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("growth"); // (-1, -1): exactly 1 x 1
    // For this row, the result must be exactly 1 x 1 whatever the base size is.
    QTest::newRow("minisplitter outside any panel") << QStyle::CT_Splitter << "minisplitter" << QSize(-1, -1);
    QTest::newRow("plain splitter handle") << QStyle::CT_Splitter << "plain widget" << QSize(0, 0);
    // A combo box in a panel must be 14 pixels wider than the base style's size, with the same
    // height.
    QTest::newRow("panel combo box") << QStyle::CT_ComboBox << "panel combo box" << QSize(14, 0);
    QTest::newRow("plain combo box") << QStyle::CT_ComboBox << "plain combo box" << QSize(0, 0);
}

void tst_ManhattanStyle::sizeFromContents()
{
    QFETCH(QStyle::ContentsType, type);
    QFETCH(QString, name);
    QFETCH(QSize, growth);
    std::unique_ptr<QWidget> root;
    QWidget* widget = buildCase(name, root);
    QStyleOptionComboBox option; // also a fine plain option for the splitter
    option.rect = QRect(0, 0, 80, 20);
    const QSize contents(40, 16);
    // Both styles get the same option and the 40 x 16 contents, so any difference comes only from
    // the override.
    const QSize baseSize = m_style->systemStyle()->sizeFromContents(type, &option, contents, widget);
    const QSize size = m_style->sizeFromContents(type, &option, contents, widget);
    // For example, if the base style gave 60 x 22 for the panel combo box, the expected size would
    // be 74 x 22.
    QCOMPARE(size, growth == QSize(-1, -1) ? QSize(1, 1) : baseSize + growth);
}

void tst_ManhattanStyle::styleHint_data()
{
    QTest::addColumn<QStyle::StyleHint>("hint");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expected"); // -1: the base style's answer
    // Disabled text in a panel is expected not to be etched (hint value 0).
    QTest::newRow("etching in a panel") << QStyle::SH_EtchDisabledText << "toolbar" << 0;
    QTest::newRow("etching elsewhere") << QStyle::SH_EtchDisabledText << "plain widget" << -1;
    QTest::newRow("alternate empty area")
        << QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea << "alternate empty" << 1;
    QTest::newRow("alternate empty area, plain")
        << QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea << "plain widget" << -1;
}

void tst_ManhattanStyle::styleHint()
{
    QFETCH(QStyle::StyleHint, hint);
    QFETCH(QString, name);
    QFETCH(int, expected);
    std::unique_ptr<QWidget> root;
    QWidget* widget = buildCase(name, root);
    const int baseValue = m_style->systemStyle()->styleHint(hint, nullptr, widget);
    // On rows marked -1, this only requires that the base answer is not itself -1.
    QVERIFY(baseValue != expected); // else the row proves nothing
    QCOMPARE(m_style->styleHint(hint, nullptr, widget), expected < 0 ? baseValue : expected);
}

void tst_ManhattanStyle::standardPixmap_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("pixmap");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own"); // the style's own picture, absent from the resources
    QTest::newRow("close, no widget") << QStyle::SP_TitleBarCloseButton << "none" << true;
    QTest::newRow("extension, no widget") << QStyle::SP_ToolBarHorizontalExtensionButton << "none" << true;
    QTest::newRow("close, panel widget") << QStyle::SP_TitleBarCloseButton << "toolbar" << true;
    QTest::newRow("close, plain widget") << QStyle::SP_TitleBarCloseButton << "plain widget" << false;
    QTest::newRow("extension, plain widget") << QStyle::SP_ToolBarHorizontalExtensionButton << "plain widget" << false;
    QTest::newRow("other, no widget") << QStyle::SP_TitleBarMinButton << "none" << false;
}

void tst_ManhattanStyle::standardPixmap()
{
    QFETCH(QStyle::StandardPixmap, pixmap);
    QFETCH(QString, name);
    QFETCH(bool, own);
    std::unique_ptr<QWidget> root;
    QWidget* widget = buildCase(name, root);
    // Rows marked own expect a null pixmap from standardPixmap. All other rows must match the base
    // style's pixmap.
    const QPixmap result = m_style->standardPixmap(pixmap, nullptr, widget);
    if (own) {
        QVERIFY(result.isNull());
    } else {
        const QPixmap base = m_style->systemStyle()->standardPixmap(pixmap, nullptr, widget);
        // Ensures the base style really has a picture, otherwise comparing two null pixmaps would
        // pass without testing anything.
        QVERIFY(!base.isNull());
        // Comparing images checks the pixel data rather than the pixmap objects.
        QCOMPARE(result.toImage(), base.toImage());
    }
}

void tst_ManhattanStyle::standardIcon()
{
    // With no widget, both the close and the extension icons are expected to be null.
    QVERIFY(m_style->standardIcon(QStyle::SP_TitleBarCloseButton).isNull());
    QVERIFY(m_style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).isNull());
    QWidget plain;
    // With a plain widget, the close icon is expected to be non-null.
    QVERIFY(!m_style->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, &plain).isNull());
    // Icons the style does not override, such as the directory icon, are expected to be non-null.
    QVERIFY(!m_style->standardIcon(QStyle::SP_DirIcon).isNull());
}

void tst_ManhattanStyle::passThroughs()
{
    // Each call here must give exactly the base style's result.
    QStyle* base = m_style->systemStyle();
    QCOMPARE(m_style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::CheckBox, Qt::Vertical),
             base->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::CheckBox, Qt::Vertical));
    QCOMPARE(m_style->standardPalette(), base->standardPalette());

    // A QToolBar counts as a panel widget, so these checks show that panel handling leaves combo
    // box geometry and hit testing unchanged.
    QToolBar toolBar;
    QStyleOptionComboBox option;
    option.rect = QRect(0, 0, 100, 22);
    QCOMPARE(m_style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &toolBar),
             base->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &toolBar));
    // The point (95, 10) lies near the right edge of the 100 x 22 combo box rectangle. Both styles
    // must report the same sub-control there.
    QCOMPARE(m_style->hitTestComplexControl(QStyle::CC_ComboBox, &option, QPoint(95, 10), &toolBar),
             base->hitTestComplexControl(QStyle::CC_ComboBox, &option, QPoint(95, 10), &toolBar));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_ManhattanStyle)
#include "tst_manhattanstyle.moc"
