#pragma once
// Paints the named figures of the figure panel, and lines and arrows
// through a list of points.

#include <QColor>
#include <QObject>
#include <QPolygonF>
#include <QRectF>

class QPainter;

class ShapeDrawer : public QObject
{
    Q_OBJECT

public:
    explicit ShapeDrawer(QObject *parent = nullptr);
    // Held by value by every figure layer and the canvas; it has no state.
    ShapeDrawer(const ShapeDrawer &) : QObject() {}
    ShapeDrawer &operator=(const ShapeDrawer &) { return *this; }

    void drawShape(QPainter *painter, const QString &name, const QRectF &rect, const QColor &color,
                   bool filled, int width) const;
    void drawLine(QPainter *painter, const QString &name, const QPolygonF &points, const QColor &color,
                  bool filled, int width) const;
    static QPolygonF arrowHead(const QPointF &from, const QPointF &tip, int size);
};
