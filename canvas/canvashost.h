#pragma once
// What the canvas's collaborators (stroke input, layer selection, the tools)
// need of the canvas: the layers of the slide on show, the undo history, the
// size and repaints. The canvas item implements it; tests can give a plain one.

#include "canvas/layers/imagelayer.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>

class ActionHistory;

class CanvasHost
{
public:
    virtual LayerList &layers() = 0;
    virtual ActionHistory &history() = 0;
    // The size in whole pixels, and as the item has it.
    virtual QSize canvasSize() const = 0;
    virtual QSizeF itemSize() const = 0;
    // A null area repaints the whole canvas.
    virtual void repaint(const QRect &area = QRect()) = 0;
    // Closes the open drawing layer (and the compass's).
    virtual void closeDrawingLayer() = 0;
    // Layers are selected and moved instead of drawn on.
    virtual bool selectionMode() const = 0;
    // The tools that take a press instead of a stroke.
    virtual void fillAt(QPoint point) = 0;
    virtual void pickColor(QPoint point) = 0;
    // What the canvas shows now (its layers and, on the whiteboard, the
    // background) as a picture of its size.
    virtual QImage renderCanvas() = 0;

protected:
    ~CanvasHost() = default;
};
