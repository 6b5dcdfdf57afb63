/*
 * Holds the ruler's edge as two points, with a thickness and an enabled flag, and answers from
 * them whether a point is close and where it lands along the edge. Neither answer reads the
 * enabled flag, so callers check rulerEnabled themselves.
 */
#pragma once
// The ruler's top edge as the canvas sees it: strokes that start near it
// are drawn along it.

#include <QPointF>
#include <QQuickItem>

class Ruler : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool rulerEnabled READ rulerEnabled WRITE setRulerEnabled)
    Q_PROPERTY(QPointF rulerStart READ rulerStart WRITE setRulerStart)
    Q_PROPERTY(QPointF rulerEnd READ rulerEnd WRITE setRulerEnd)

public:
    explicit Ruler(QQuickItem *parent = nullptr);

    bool rulerEnabled() const { return m_rulerEnabled; }
    void setRulerEnabled(bool enabled) { m_rulerEnabled = enabled; }
    QPointF rulerStart() const { return m_rulerStart; }
    void setRulerStart(const QPointF &start) { m_rulerStart = start; }
    QPointF rulerEnd() const { return m_rulerEnd; }
    void setRulerEnd(const QPointF &end) { m_rulerEnd = end; }
    double thickness() const { return m_thickness; }
    // Not a QML property, so it is set from C++; at 0 snap projects onto the edge itself.
    void setThickness(double thickness) { m_thickness = thickness; }

    bool isNear(const QPoint &point) const;
    QPointF snap(const QPoint &point) const;

private:
    bool m_rulerEnabled = false;
    double m_thickness = 0;
    QPointF m_rulerEnd;
    QPointF m_rulerStart;
};
