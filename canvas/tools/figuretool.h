#pragma once
// The figure tool: the chosen shape, its fill and line width; the preview of a
// figure being drawn, the finished figure layer with its links to the figures
// its ends snapped to, and the figures made from recognised strokes.
//
// The pattern of every canvas tool: a class of its own under canvas/tools/,
// made with the CanvasHost it works on, held by value by PaintCanvas, which
// forwards its QML calls to it; the stroke input calls the tools that take
// the pointer.

#include "canvas/figures/shapedrawer.h"
#include "canvas/layers/imagelayer.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QVariantList>

#include <functional>

class CanvasHost;

class FigureTool
{
public:
    explicit FigureTool(CanvasHost &host);

    QString selectedShape() const { return m_selectedShape; }
    // Takes a shape file name or path; keeps the bare shape name.
    void setSelectedShape(const QString &id);
    bool filledShape() const { return m_filledShape; }
    void setFilledShape(bool fill) { m_filledShape = fill; }
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int lineWidth) { m_lineWidth = lineWidth; }

    // Moves point onto the nearest point of a figure, for lines only, and
    // remembers the figure for the link made when the line is finished.
    void snapToAnchor(QPoint &point);
    // Forgets the snapped ends of the press that ended.
    void clearAnchors() { m_figureAnchors.clear(); }
    QPointF snap45(QLineF line) const;
    // Where the tool learns that Shift is held; the keyboard by default.
    void setShiftSource(std::function<bool()> shiftHeld) { m_shiftHeld = std::move(shiftHeld); }
    void previewShape(QPoint point, QImage &image, QPoint start, const QColor &color);
    void finishShape(QPoint point, QPoint start, const QColor &color);
    void createShapeFromAI(int type, const QVariantList &shape, const QColor &color);

private:
    // Shift turns lines to the nearest 45 degrees.
    bool snapsTo45() const;

    CanvasHost &m_host;
    QString m_selectedShape;
    bool m_filledShape = false;
    int m_lineWidth = 1;
    ShapeDrawer m_shapeDrawer;
    QList<QPair<QPointer<ImageLayer>, QPoint>> m_figureAnchors;
    std::function<bool()> m_shiftHeld;
};
