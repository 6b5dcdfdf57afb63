#include "canvas/tools/ruler.h"

Ruler::Ruler(QQuickItem *parent)
    : QQuickItem(parent)
{
}

// Snapping along the edge is not wired yet: no point counts as near.
bool Ruler::isNear(const QPoint &point) const
{
    Q_UNUSED(point)
    return false;
}

QPointF Ruler::snap(const QPoint &point) const
{
    return QPointF(point);
}
