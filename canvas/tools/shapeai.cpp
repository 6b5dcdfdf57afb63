/*
 * Collects pointer positions into strokes, one for the mouse and one per touch id, and draws them
 * while they grow. A finished stroke leaves its container first, then passes through recognize and
 * classify, and shapeCreated is emitted if a figure was found. Event handlers change the strokes
 * and call update(), after which updatePaintNode rebuilds the geometry from whatever strokes
 * remain.
 */
#include "canvas/tools/shapeai.h"

#include "canvas/tools/shapefit.h"

#include <QLineF>
#include <QMouseEvent>
#include <QRectF>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QTouchEvent>

#include <utility>

ShapeAI::ShapeAI(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode and no stroke would show.
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

// With a hull area of 1000, a stroke enclosing 790 is rejected and one enclosing 800 goes on. The
// corner count then decides: three make a triangle, any other count below six a rectangle, six or
// more an ellipse.
ShapeAI::Recognition ShapeAI::classify(const QVector<QPoint> &stroke)
{
    Recognition result;
    if (stroke.isEmpty())
        return result;
    const ShapeFit fit = fitShape(stroke);
    if (!fit.found)
        return result;

    // Too far from its hull (an open curve, a scribble) to be a figure. A hull
    // without area (a straight stroke, a tap) has no ratio and goes on; the
    // comparison is made without dividing by it.
    if (fit.hullArea > 0 && fit.strokeArea < 0.8 * fit.hullArea)
        return result;

    if (fit.corners.size() == 3) {
        result.type = ShapeTriangle;
        for (const QPoint &corner : fit.corners)
            result.shape.append(corner);
        return result;
    }
    result.type = fit.corners.size() < 6 ? ShapeRectangle : ShapeEllipse;
    result.shape.append(QRectF(fit.bounds));
    return result;
}

void ShapeAI::recognize(const QVector<QPoint> &stroke)
{
    const Recognition found = classify(stroke);
    if (found.type != ShapeNone)
        emit shapeCreated(found.type, found.shape);
}

void ShapeAI::mousePressEvent(QMouseEvent *event)
{
    mouseStroke.clear();
    mouseStroke.append(event->pos());
    update();
}

void ShapeAI::mouseMoveEvent(QMouseEvent *event)
{
    mouseStroke.append(event->pos());
    update();
}

void ShapeAI::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    // Taken out first: a figure made from it repaints the window at once.
    const QVector<QPoint> stroke = std::exchange(mouseStroke, {});
    // A click without movement leaves a single point and makes no figure.
    if (stroke.size() > 1)
        recognize(stroke);
    update();
}

void ShapeAI::touchEvent(QTouchEvent *event)
{
    // Accepting the touch begin is what makes Qt deliver the later moves and the release to this
    // item.
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        // The fingers were taken away: their strokes make nothing.
        touchStrokes.clear();
        update();
        return;
    }
    for (const QTouchEvent::TouchPoint &point : event->touchPoints()) {
        const int id = point.id();
        switch (point.state()) {
        case Qt::TouchPointPressed:
            touchStrokes[id] = QVector<QPoint>{point.pos().toPoint()};
            break;
        case Qt::TouchPointMoved:
            // After a cancel the id is gone, and operator[] would silently start a new stroke for
            // it, hence the check.
            if (touchStrokes.contains(id))
                touchStrokes[id].append(point.pos().toPoint());
            break;
        case Qt::TouchPointReleased:
            // take() empties the entry before recognize runs, so receivers of shapeCreated no
            // longer find the finished stroke here.
            if (touchStrokes.contains(id))
                recognize(touchStrokes.take(id));
            break;
        default:
            // A stationary finger changes nothing, so this moves on to the next point without
            // asking for a repaint.
            continue;
        }
        update();
    }
}

// Qt calls this with the GUI thread blocked when rendering is threaded, so the strokes can be read
// here without a lock.
QSGNode *ShapeAI::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    constexpr float halfWidth = 1.5f;
    int segments = 0;
    // A stroke of n points has n - 1 segments; qMax keeps an empty stroke from counting as minus
    // one.
    auto count = [&segments](const QVector<QPoint> &stroke) { segments += qMax(0, stroke.size() - 1); };
    count(mouseStroke);
    for (const QVector<QPoint> &stroke : qAsConst(touchStrokes))
        count(stroke);
    // With nothing to draw the old node has to be deleted here, since returning null does not free
    // it.
    if (segments == 0) {
        delete oldNode;
        return nullptr;
    }

    // The cast holds because this method returns no other kind of node.
    auto *node = static_cast<QSGGeometryNode *>(oldNode);
    if (!node) {
        node = new QSGGeometryNode;
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        auto *material = new QSGFlatColorMaterial;
        material->setColor(Qt::black);
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    QSGGeometry *geometry = node->geometry();
    // Two triangles take six vertices per segment, so 10 points need 9 * 6 = 54. addStroke writes
    // through v without a bounds check, so this count must cover the same strokes it walks.
    geometry->allocate(segments * 6);
    QSGGeometry::Point2D *v = geometry->vertexDataAsPoint2D();
    // Each segment is a quad three pixels wide around its line.
    auto addStroke = [&v](const QVector<QPoint> &stroke) {
        for (int i = 1; i < stroke.size(); ++i) {
            const QPointF a = stroke[i - 1], b = stroke[i];
            QLineF normal = QLineF(a, b).normalVector();
            const qreal length = normal.length();
            // Repeated points give a segment of length zero; a fixed offset avoids the division,
            // and the six vertices are still written, so the count stays right.
            const QPointF n = length > 0 ? (normal.p2() - normal.p1()) * (halfWidth / length) : QPointF(halfWidth, 0);
            const QPointF corners[6] = {a + n, a - n, b + n, b + n, a - n, b - n};
            for (const QPointF &p : corners)
                (v++)->set(float(p.x()), float(p.y()));
        }
    };
    addStroke(mouseStroke);
    for (const QVector<QPoint> &stroke : qAsConst(touchStrokes))
        addStroke(stroke);
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
