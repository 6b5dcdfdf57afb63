/*
 * Draws arcs around a centre with the current brush and gathers the arcs of successive drags in
 * one layer. paint() runs for each step of a drag and builds up m_image, stop() commits that
 * picture through the stroke input, and end() finishes the layer. The layer found by one stop() is
 * handed to the next until end() lets it go.
 */
#include "canvas/tools/compasstool.h"

#include "canvas/brush/mphandler.h"
#include "canvas/canvashost.h"
#include "canvas/input/strokeinput.h"

#include <QLineF>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

CompassTool::CompassTool(CanvasHost &host, StrokeInput &strokes)
    : m_host(host)
    , m_strokes(strokes)
{
}

int CompassTool::paint(QPointF center, QPointF drawPoint, QPointF oldPoint)
{
    MPHandler &engine = m_strokes.engine();
    if (!m_drawing) {
        m_image = QImage(m_host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        m_drawing = true;
        m_dirtyRect = QRect();
        engine.clearSurface();
        engine.startStroke();
        return 0;
    }

    const QLineF toDraw(center, drawPoint);
    const double c = toDraw.angle();
    double d = QLineF(center, oldPoint).angleTo(toDraw);
    // angleTo() gives 0 up to 360, so a larger turn goes the short way round: from 10 to 350
    // degrees gives 340, which becomes -20. At radius 100 that makes 34 brush steps.
    if (d > 180)
        d -= 360;
    const float r = float(toDraw.length());
    QPainterPath path(oldPoint);
    // When the radius has changed since oldPoint, arcTo() first joins oldPoint to the arc's start
    // with a straight line.
    path.arcTo(QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r), c - d, d);
    // One brush step a pixel of arc.
    const int n = std::max(1, int(std::fabs(r * M_PI * d / 180)));
    QRect changed;
    for (int i = 1; i <= n; ++i) {
        const QPointF at = path.pointAtPercent(double(i) / n);
        changed |= engine.strokeTo(at.x(), at.y());
    }
    engine.renderRect(m_image, changed);
    m_dirtyRect |= changed;
    m_host.repaint(changed);
    return n;
}

void CompassTool::stop()
{
    if (!m_layer)
        m_host.closeDrawingLayer();
    MPHandler &engine = m_strokes.engine();
    if (!m_image.isNull())
        engine.renderRect(m_image, m_dirtyRect);
    engine.clearSurface();
    m_drawing = false;

    // Which layer took the arc shows by its new identity; an arc that put no
    // pixel takes none, and no layer or undo state is made for it.
    const LayerList &layers = m_host.layers();
    ImageLayer *top = layers.isEmpty() ? nullptr : layers.last().data();
    const QUuid before = m_layer ? m_layer->uuid() : (top ? top->uuid() : QUuid());
    const int count = layers.size();
    if (!m_image.isNull())
        m_strokes.commitStroke(m_image, m_layer);
    if (!m_layer && layers.size() > 0) {
        ImageLayer *receiver = layers.last().data();
        const bool took = receiver && (layers.size() != count || receiver->uuid() != before);
        // Later drags of the series join the layer that took this arc.
        if (took && !receiver->isFinished())
            m_layer = receiver;
    }
    // With a null picture, another stop() before the next paint() renders and commits nothing.
    m_image = QImage();
    m_dirtyRect = QRect();
}

void CompassTool::end()
{
    // The QPointer reads null if the layer was deleted since the last drag.
    if (m_layer) {
        m_layer->finishDrawing(true);
        m_layer = nullptr;
    }
}
