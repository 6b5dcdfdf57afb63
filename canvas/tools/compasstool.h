#pragma once
// The compass on the canvas: the arc of a drag of its pencil leg drawn with
// the current brush through the stroke input's engine, shown as a picture of
// its own while it is drawn, and committed at the end of the drag into one
// layer that takes every arc of a series of drags.

#include "canvas/layers/imagelayer.h"

#include <QImage>
#include <QPointer>
#include <QPointF>
#include <QRect>

class CanvasHost;
class StrokeInput;

class CompassTool
{
public:
    CompassTool(CanvasHost &host, StrokeInput &strokes);

    // A drag is drawing: its picture is painted over the layers.
    bool drawing() const { return m_drawing; }
    const QImage &image() const { return m_image; }
    // The layer of the current series of drags, null between series.
    ImageLayer *layer() const { return m_layer.data(); }

    // One step of a drag, in canvas coordinates; the first only prepares.
    // Returns the number of brush steps along the arc.
    int paint(QPointF center, QPointF drawPoint, QPointF oldPoint);
    // The end of a drag: its arc goes into the series' layer.
    void stop();
    // The end of a series: its layer is closed and cropped.
    void end();

private:
    CanvasHost &m_host;
    StrokeInput &m_strokes;
    bool m_drawing = false;
    QImage m_image;
    QRect m_dirtyRect;
    QPointer<ImageLayer> m_layer;
};
