/*
 * Previews a figure while it is dragged and turns it into a shape layer at the end. For
 * point-based shapes, snapToAnchor() moves a point onto another figure and stores the pair in
 * m_figureAnchors, which finishShape() uses to group the new layer with the figures it touches.
 * Pairs are matched by exact equality, so callers must pass on the point as snapToAnchor() changed
 * it. With Shift held, the end turns to a multiple of 45 degrees instead.
 */
#include "canvas/tools/figuretool.h"

#include "canvas/canvashost.h"
#include "canvas/history/actionhistory.h"
#include "canvas/layers/shapelayer.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

bool shiftHeld()
{
    // Asks for the keys held right now; keyboardModifiers() would give the state as of the last
    // event received.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

} // namespace

FigureTool::FigureTool(CanvasHost &host)
    : m_host(host)
    , m_shiftHeld([] { return shiftHeld(); })
{
}

void FigureTool::setSelectedShape(const QString &id)
{
    QString name = id;
    if (!name.isEmpty()) {
        const int suffix = name.lastIndexOf(QLatin1String(".svg"));
        if (suffix >= 0)
            name.truncate(suffix);
        // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole name;
        // "shapes/rect1.svg" becomes "rect1".
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    }
    m_selectedShape = name;
}

void FigureTool::snapToAnchor(QPoint &point)
{
    if (!ShapeLayer::isPointBased(m_selectedShape))
        return;
    QPointer<ImageLayer> winner;
    QPointF best;
    double bestDistance = 0;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_host.layers())) {
        if (!layer || layer->type() != ImageLayer::ImageLayerShape)
            continue;
        QPointF anchor;
        if (!static_cast<ShapeLayer *>(layer.data())->anchorAt(point, anchor))
            continue;
        const double distance = QLineF(QPointF(point), anchor).length();
        // Distances are measured from the unmoved point, which changes only after the loop. On a
        // tie the earlier layer stays the winner.
        if (!winner || distance < bestDistance) {
            winner = layer;
            best = anchor;
            bestDistance = distance;
        }
    }
    if (winner) {
        point = best.toPoint();
        m_figureAnchors.append(qMakePair(winner, point));
    }
}

QPointF FigureTool::snap45(QLineF line) const
{
    QLineF bestLine;
    double bestAngle = 361;
    for (int step = 0; step < 8; ++step) {
        const double radians = qDegreesToRadians(45.0 * step);
        const QLineF direction(line.p1(), line.p1() + QPointF(std::cos(radians), std::sin(radians)) * 10);
        double angle = line.angleTo(direction);
        // Folds the turn into 0 to 180 degrees, so a direction 350 degrees away counts as 10.
        if (angle > 180)
            angle = 360 - angle;
        if (angle < bestAngle) {
            bestAngle = angle;
            bestLine = direction;
        }
    }
    // The snapped line keeps the length of the drag: from (0, 0) to (30, 20) the 45 degree
    // direction is nearest, and the end lands at about (25.5, 25.5).
    bestLine.setLength(line.length());
    return bestLine.p2();
}

bool FigureTool::snapsTo45() const
{
    // An empty function set as the Shift source turns this snapping off.
    return m_shiftHeld && m_shiftHeld() && ShapeLayer::isPointBased(m_selectedShape);
}

void FigureTool::previewShape(QPoint point, QImage &image, QPoint start, const QColor &color)
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    // Source mode replaces pixels, so the transparent fill erases the previous preview; with
    // SourceOver it would change nothing and the previews would pile up.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QPoint end = snapsTo45() ? snap45(QLineF(start, point)).toPoint() : point;
    m_shapeDrawer.drawShape(&painter, m_selectedShape, QRectF(QRect(start, end)), color, m_filledShape, m_lineWidth);
    m_host.repaint();
}

void FigureTool::finishShape(QPoint point, QPoint start, const QColor &color)
{
    QPoint end = point;
    // Shift takes precedence over anchors, since moving the end onto an anchor would break the 45
    // degree angle.
    if (snapsTo45())
        end = snap45(QLineF(start, point)).toPoint();
    else
        snapToAnchor(end);

    LayerList &layers = m_host.layers();
    auto *layer = new ShapeLayer(m_selectedShape, color, m_filledShape, QRect(start, end), m_host.canvasSize(),
                                 m_lineWidth);
    layers.append(layer);

    // A line that starts or ends on another figure's point is linked to it.
    LayerList linked;
    // Walking backwards keeps the remaining indexes valid while takeAt() removes entries, and
    // prepend() restores the order in which the points were snapped.
    for (int i = m_figureAnchors.size() - 1; i >= 0; --i) {
        if (m_figureAnchors.at(i).second == start || m_figureAnchors.at(i).second == end)
            linked.prepend(m_figureAnchors.takeAt(i).first);
    }
    // Figures deleted since they were snapped to have become null pointers and are dropped before
    // the loop below dereferences them.
    linked.removeAll(QPointer<ImageLayer>());
    if (!linked.isEmpty()) {
        LayerList group;
        group.append(layer);
        for (const QPointer<ImageLayer> &other : qAsConst(linked)) {
            group.append(other);
            // Figures already grouped with the touched one join too, so a line between two groups
            // merges them.
            group.append(other->groupMembers());
        }
        group = sortedAlive(group);
        for (const QPointer<ImageLayer> &member : qAsConst(group)) {
            member->addGroup(group);
            member->renewId();
        }
    }
    m_host.repaint();
    // Recorded after the linking, so the new figure and its links share one state.
    m_host.history().addState(layers);
}

void FigureTool::createShapeFromAI(int type, const QVariantList &shape, const QColor &color)
{
    LayerList &layers = m_host.layers();
    if (type == 0 && shape.size() >= 3) {
        QPolygonF polygon;
        // Points beyond the third are kept in the polygon as well.
        for (const QVariant &point : shape)
            polygon.append(point.toPointF());
        auto *layer = new ShapeLayer(QStringLiteral("triangle"), color, m_filledShape,
                                     polygon.boundingRect().toRect(), polygon, m_lineWidth);
        layer->render(m_host.canvasSize());
        layer->updateShapeGeometry();
        layers.append(layer);
    } else if ((type == 1 || type == 2) && shape.size() == 1) {
        const QString name = type == 1 ? QStringLiteral("rect1") : QStringLiteral("ellipse");
        layers.append(new ShapeLayer(name, color, m_filledShape, shape.first().toRectF().toRect(),
                                     m_host.canvasSize(), m_lineWidth));
    }
    m_host.repaint();
    m_host.history().addState(layers);
}
