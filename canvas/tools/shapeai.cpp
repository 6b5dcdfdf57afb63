#include "canvas/tools/shapeai.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRectF>
#include <QTouchEvent>

#include <opencv2/imgproc.hpp>

#include <utility>
#include <vector>

ShapeAI::ShapeAI(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

ShapeAI::Recognition ShapeAI::classify(const QVector<QPoint> &stroke)
{
    Recognition result;
    if (stroke.isEmpty())
        return result;

    std::vector<cv::Point> points;
    points.reserve(size_t(stroke.size()));
    for (const QPoint &p : stroke)
        points.emplace_back(p.x(), p.y());

    std::vector<cv::Point> hull;
    cv::convexHull(points, hull, false, true);
    const double perimeter = cv::arcLength(hull, true);
    const double hullArea = cv::contourArea(hull, false);
    const double strokeArea = cv::contourArea(points, false);

    // Too far from its hull (an open curve, a scribble) to be a figure. A hull
    // without area (a straight stroke, a tap) has no ratio and goes on; the
    // comparison is made without dividing by it.
    if (hullArea > 0 && strokeArea < 0.8 * hullArea)
        return result;

    std::vector<cv::Point> approx;
    cv::approxPolyDP(hull, approx, 0.02 * perimeter, true);

    if (approx.size() == 3) {
        result.type = ShapeTriangle;
        for (const cv::Point &corner : approx)
            result.shape.append(QPoint(corner.x, corner.y));
        return result;
    }
    const cv::Rect r = cv::boundingRect(approx);
    result.type = approx.size() < 6 ? ShapeRectangle : ShapeEllipse;
    result.shape.append(QRectF(r.x, r.y, r.width, r.height));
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
    if (stroke.size() > 1)
        recognize(stroke);
    update();
}

void ShapeAI::touchEvent(QTouchEvent *event)
{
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
            if (touchStrokes.contains(id))
                touchStrokes[id].append(point.pos().toPoint());
            break;
        case Qt::TouchPointReleased:
            if (touchStrokes.contains(id))
                recognize(touchStrokes.take(id));
            break;
        default:
            continue;
        }
        update();
    }
}

void ShapeAI::paint(QPainter *painter)
{
    QPen pen = painter->pen();
    pen.setWidth(3);
    painter->setPen(pen);
    auto drawStroke = [painter](const QVector<QPoint> &stroke) {
        for (int i = 1; i < stroke.size(); ++i)
            painter->drawLine(stroke[i - 1], stroke[i]);
    };
    drawStroke(mouseStroke);
    for (const QVector<QPoint> &stroke : qAsConst(touchStrokes))
        drawStroke(stroke);
}
