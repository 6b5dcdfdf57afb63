#pragma once
// The fill and the colour picker on the canvas: a press fills the region
// around it on the layer under it, or, over empty space, the region that the
// visible lines of every layer bound into a new cropped layer; the picker
// reads the colour of the top visible pixel.

#include <QColor>
#include <QPoint>

class CanvasHost;

class FillTool
{
public:
    explicit FillTool(CanvasHost &host);

    void fillAt(QPoint point, const QColor &color);
    // The colour of the top visible pixel at point, un-premultiplied;
    // false where no layer shows a pixel.
    bool pickColor(QPoint point, QColor *color) const;

    // Tolerances of the fill on pictures (and on what the canvas shows), and on figures.
    static constexpr int pictureTolerance = 100;
    static constexpr int figureTolerance = 1;

private:
    CanvasHost &m_host;
};
