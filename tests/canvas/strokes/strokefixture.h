#pragma once
// A canvas of 800 x 600 in a shown window, drawn on with synthetic mouse and
// touch events, for the stroke tests. Brush output is not exact: checks on
// pixels use thresholds, never exact values.

#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

// A brush written for the tests: an opaque round dab of radius 5 that
// follows the input exactly. It has no setting that depends on time or speed
// (the program's brushes trail fast input, by how much depends on the time
// between events), so its strokes come out alike however fast the events
// arrive.
inline QString testBrushPath()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.myb"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(R"({"version": 3, "comment": "test brush", "group": "", "parent_brush_name": "", "settings": {
            "opaque": {"base_value": 1.0, "inputs": {}},
            "opaque_multiply": {"base_value": 1.0, "inputs": {}},
            "opaque_linearize": {"base_value": 0.0, "inputs": {}},
            "hardness": {"base_value": 0.9, "inputs": {}},
            "dabs_per_actual_radius": {"base_value": 4.0, "inputs": {}},
            "dabs_per_basic_radius": {"base_value": 0.0, "inputs": {}},
            "dabs_per_second": {"base_value": 0.0, "inputs": {}},
            "slow_tracking": {"base_value": 0.0, "inputs": {}},
            "slow_tracking_per_dab": {"base_value": 0.0, "inputs": {}},
            "tracking_noise": {"base_value": 0.0, "inputs": {}},
            "offset_by_random": {"base_value": 0.0, "inputs": {}},
            "radius_by_random": {"base_value": 0.0, "inputs": {}}
        }})");
    }
    return path;
}

inline void chooseTestBrush(PaintCanvas *canvas)
{
    canvas->setBrushFromFile(testBrushPath(), 5, 5);
}

inline QImage filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

inline int alphaAt(const ImageLayer *layer, QPoint canvasPoint)
{
    return layer ? qAlpha(layer->pixelAt(canvasPoint)) : 0;
}

// The highest alpha of any layer at a canvas point.
inline int inkAt(PaintCanvas *canvas, QPoint p)
{
    int most = 0;
    for (const QPointer<ImageLayer> &layer : canvas->layers())
        most = std::max(most, alphaAt(layer, p));
    return most;
}

// What the item shows, painted the way the item paints a frame.
inline QImage frameOf(PaintCanvas *canvas)
{
    QImage out(canvas->canvasSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    canvas->paint(&painter);
    return out;
}

class StrokeFixture
{
public:
    StrokeFixture()
    {
        // Touch moves reach the items at once instead of being merged until
        // the next frame: the tests decide when the event loop runs.
        qputenv("QML_NO_TOUCH_COMPRESSION", "1");
        static bool registered = false;
        if (!registered) {
            qmlRegisterType<PaintCanvas>("PaintCanvas", 1, 0, "PaintCanvas");
            registered = true;
        }
        m_window.resize(800, 600);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("window not exposed");
        m_device = QTest::createTouchDevice();
    }

    // A canvas as the main window declares it: made by QML, filling the window.
    PaintCanvas *newCanvas()
    {
        QQmlComponent component(&m_engine);
        component.setData("import PaintCanvas 1.0\nPaintCanvas { width: 800; height: 600 }", QUrl());
        auto *canvas = qobject_cast<PaintCanvas *>(component.create());
        if (!canvas)
            qFatal("cannot create the canvas: %s", qPrintable(component.errorString()));
        canvas->setParentItem(m_window.contentItem());
        return canvas;
    }

    QQuickWindow *window() { return &m_window; }
    QTouchDevice *device() { return m_device; }

    // A mouse drag in steps of about 10 pixels.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&m_window, button, Qt::NoModifier, from);
        moveMouse(from, to, button);
        QTest::mouseRelease(&m_window, button, Qt::NoModifier, to);
    }

    void moveMouse(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        const int steps = std::max(1, int(QLineF(from, to).length() / 10));
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = from + (to - from) * i / steps;
            QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(m_window.mapToGlobal(p)), Qt::NoButton, button,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(&m_window, &move);
        }
    }

    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(&m_window, button, Qt::NoModifier, at);
        QTest::mouseRelease(&m_window, button, Qt::NoModifier, at);
    }

    // A touch sequence that sends only on commit(); commit(false) delivers
    // without running the event loop, so no timer can fire in between.
    QTest::QTouchEventSequence touch() { return QTest::touchEvent(&m_window, m_device, false); }

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    QTouchDevice *m_device = nullptr;
};
