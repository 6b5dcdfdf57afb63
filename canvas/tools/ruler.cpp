#include "canvas/tools/ruler.h"

#include <QLineF>

#include <cmath>

namespace {

// How far from the edge, and beyond its ends, a press still counts as near.
constexpr double nearDistance = 30;

} // namespace

Ruler::Ruler(QQuickItem *parent)
    : QQuickItem(parent)
{
}

// Only the top edge counts: the body below it is where the ruler is held.
bool Ruler::isNear(const QPoint &point) const
{
    const QPointF p(point);
    const QPointF edge = m_rulerEnd - m_rulerStart;
    const double length = std::hypot(edge.x(), edge.y());
    const double toStart = QLineF(p, m_rulerStart).length();
    const double toEnd = QLineF(p, m_rulerEnd).length();
    double distance = toStart;
    if (length > 0) {
        const QPointF d = p - m_rulerStart;
        distance = std::fabs(edge.x() * d.y() - edge.y() * d.x()) / length;
    }
    return distance < nearDistance && toStart < length + nearDistance && toEnd < length + nearDistance;
}

// The edge moved off the body by half the thickness, so that a wide eraser
// runs with its rim on the edge.
QPointF Ruler::snap(const QPoint &point) const
{
    const QPointF edge = m_rulerEnd - m_rulerStart;
    const double length = std::hypot(edge.x(), edge.y());
    if (length <= 0)
        return QPointF(point);
    const QPointF unit = edge / length;
    const QPointF normal(unit.y(), -unit.x());
    const QPointF origin = m_rulerStart + normal * (m_thickness / 2);
    const QPointF d = QPointF(point) - origin;
    const double along = d.x() * unit.x() + d.y() * unit.y();
    return origin + unit * along;
}
