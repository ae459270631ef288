#pragma once

#include <QProxyStyle>

#include <memory>

class QImage;
class QPalette;
class QWidget;
class QStyleOptionComboBox;
class QStyleOptionToolButton;
class StyleAnimator;
struct ManhattanStyleData;

// Whether the panel look may apply to the widget: false as soon as it or an
// ancestor carries the dynamic property "_q_custom_style_disabled".
bool styleEnabled(const QWidget* widget);
// Whether the widget lies in a tool bar, a menu bar or below a widget marked
// with the dynamic property "panelwidget"; only such widgets get the panel look.
bool panelWidget(const QWidget* widget);
// The palette with white (and translucent white when disabled) window and
// button text, readable on the dark panel gradient.
QPalette panelPalette(const QPalette& oldPalette);

// Nine-patch painter: the margins of the image stay unscaled at the corners
// and edges of rect, the rest is stretched.
void drawCornerImage(const QImage& image, QPainter* painter, QRect rect, int left = 0, int top = 0, int right = 0,
                     int bottom = 0);

// Gives tool bars, menu bars and the widgets inside them a dark gradient
// panel look and leaves every other widget to the wrapped base style. An
// application that wants the look installs it; the program itself does not.
class ManhattanStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // baseStyleName is a QStyleFactory key such as "Fusion" or "Windows".
    explicit ManhattanStyle(const QString& baseStyleName);
    ~ManhattanStyle() override;

    QStyle* systemStyle() const;
    // The running tool-button fades, for inspection only.
    const StyleAnimator& animator() const;

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void polish(QApplication* app) override;
    void unpolish(QApplication* app) override;
    void polish(QPalette& palette) override;
    QPalette standardPalette() const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& pos,
                                     const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap standardPixmap, const QStyleOption* option,
                           const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2, Qt::Orientation orientation,
                      const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode iconMode, const QPixmap& pixmap, const QStyleOption* option) const override;

protected:
    bool event(QEvent* event) override;

private:
    void startToolButtonTransition(const QStyleOption* option, const QWidget* widget) const;
    void drawToolButtonPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawLineEditPanel(const QStyleOption* option, QPainter* painter) const;
    void drawArrow(PrimitiveElement element, const QStyleOption* option, QPainter* painter) const;
    void drawToolBarHandle(const QStyleOption* option, QPainter* painter) const;
    void drawToolBarSeparator(const QStyleOption* option, QPainter* painter) const;

    void drawToolBar(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawMenuBarEmptyArea(const QStyleOption* option, QPainter* painter) const;
    void drawMenuBarItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawSizeGrip(const QStyleOption* option, QPainter* painter) const;
    void drawComboBoxLabel(const QStyleOptionComboBox* option, QPainter* painter, const QWidget* widget) const;
    void drawComboBox(const QStyleOptionComboBox* option, QPainter* painter, const QWidget* widget) const;
    void drawToolButton(const QStyleOptionToolButton* option, QPainter* painter, const QWidget* widget) const;

    std::unique_ptr<ManhattanStyleData> m_d;
};
