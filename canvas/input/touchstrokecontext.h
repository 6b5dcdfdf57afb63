#pragma once
// The stroke of one finger on the canvas: its own picture, brush engine and
// touch-and-hold timer.

#include "canvas/brush/mphandler.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSharedPointer>
#include <QTimer>

struct TouchStrokeContext
{
    explicit TouchStrokeContext(const QSize &canvasSize);

    QImage image;
    QPoint point;
    QPoint startPoint;
    QRect dirtyRect;
    QTimer holdTimer;
    bool held = false;
    bool rulerSnap = false;
    QSharedPointer<MPHandler> engine;
};
