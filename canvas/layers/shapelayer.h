#pragma once
// A figure layer: a named figure that is drawn again from its geometry
// whenever the layer's size changes, until a pixel tool freezes it.

#include "canvas/layers/imagelayer.h"
#include "canvas/figures/shapedrawer.h"

#include <QColor>
#include <QPolygonF>

class ShapeLayer : public ImageLayer
{
    Q_OBJECT

public:
    // Rebuilds an existing figure; the caller sets picture, rect and angle
    // and then calls updateGeometry().
    ShapeLayer(const QString &name, const QColor &color, bool filled, const QRect &rect,
               const QPolygonF &points, int lineWidth);
    // A new figure drawn into the given rectangle of a canvas of canvasSize.
    ShapeLayer(const QString &name, const QColor &color, bool filled, const QRect &rect,
               const QSize &canvasSize, int lineWidth);

    QString name() const { return m_name; }
    QColor color() const { return m_color; }
    bool isFilled() const { return m_filled; }
    bool isFrozen() const { return m_frozen; }
    bool isPointBased() const { return m_pointBased; }
    // The figure's rectangle and points in canvas coordinates, following the
    // layer wherever it was moved or scaled since.
    QRectF shapeRect() const;
    QPolygonF points() const;
    int lineWidth() const { return m_lineWidth; }

    void freeze() { m_frozen = true; }
    void updateGeometry();
    void render(const QSize &canvasSize);
    void rerender();
    bool anchorAt(const QPoint &pos, QPointF &anchor) const;

    // Follows a move or a new size of the layer; draws the figure again after a new size.
    void prepare();
    void draw(QPainter *painter) override;

    static bool isPointBased(const QString &name);
    // The widest pen kept. The margin rule divides by 1 - 2e/100 (e = half the
    // width, in per cent): at 99 that is 0, and long before it the picture
    // grows many times over. The palette offers 1 to 5.
    static constexpr int maxLineWidth = 20;
    static int boundedLineWidth(int lineWidth);

private:
    void followRect() const;
    void paintFigure(QPainter *painter);

    ShapeDrawer m_drawer;
    QString m_name;
    QColor m_color;
    bool m_filled = false;
    bool m_frozen = false;
    mutable QRectF m_shapeRect;
    QRectF m_lastRect;
    mutable QPolygonF m_points;
    QPolygonF m_normPoints;
    bool m_pointBased = false;
    double m_centerXFraction = 0.5;
    double m_centerYFraction = 0.5;
    double m_widthFraction = 1.0;
    double m_heightFraction = 1.0;
    int m_lineWidth = 1;
    // rect() as it was when m_shapeRect and m_points were last brought in line with it.
    mutable QRectF m_geometryRect;
    // False on a rebuilt figure until the caller has placed it (updateGeometry).
    bool m_geometryKnown = false;
};
