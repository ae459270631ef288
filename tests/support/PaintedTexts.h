#pragma once

// A paint device that keeps the texts painted on it, in the order they are
// painted and each with the box it takes, and paints nothing else: what a
// user reads on a widget or a picture, a cut text as cut ("..."). Header
// only: the test links the widgets.
//
//   const QStringList shown = PaintedTexts::of(view->viewport());
//
//   PaintedTexts page(QSize(800, 350));
//   QPainter painter(&page);
//   scene->render(&painter);
//   for (const PaintedTexts::Text& text : page.texts()) ...

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <climits>

class PaintedTexts : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QRectF box;
    };

    explicit PaintedTexts(const QSize& size) : m_size(size) {}

    // The texts the widget paints, its children's included.
    static QStringList of(QWidget* widget)
    {
        PaintedTexts device(widget->size());
        widget->render(&device);
        return device.strings();
    }

    QList<Text> texts() const { return m_engine.texts; }
    QStringList strings() const
    {
        QStringList strings;
        for (const Text& text : m_engine.texts)
            strings.append(text.text);
        return strings;
    }

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // A screen of 96 dots per inch, like the windows'.
        constexpr int dpi = 96;
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / (dpi * 10);
        case PdmHeightMM:
            return m_size.height() * 254 / (dpi * 10);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Recorder : public QPaintEngine
    {
    public:
        Recorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            texts.append({item.text(), m_transform.mapRect(box)});
        }
        // Everything else leaves no trace.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

        QList<Text> texts;

    private:
        QTransform m_transform;
    };

    QSize m_size;
    mutable Recorder m_engine;
};
