#pragma once
// One frame of the canvas painted the way the item paints it, timed.

#include "canvas/paintcanvas.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

// Milliseconds to paint the canvas into target (cleared first).
inline double paintFrameMs(PaintCanvas &canvas, QImage &target)
{
    QElapsedTimer timer;
    timer.start();
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHints(QPainter::SmoothPixmapTransform);
    canvas.paint(&painter);
    painter.end();
    return timer.nsecsElapsed() / 1e6;
}
