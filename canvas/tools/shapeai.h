#pragma once
// The overlay that turns freehand strokes into figures: it collects one
// stroke per mouse gesture or finger, shows it as a plain line while it is
// drawn, and when the stroke ends names the figure its convex hull makes.
// Registered for QML as ShapeAI 1.0 ("ShapeAI"); the main window hands
// shapeCreated to the canvas's createShapeFromAI.

#include <QMap>
#include <QPoint>
#include <QQuickItem>
#include <QVariantList>
#include <QVector>

class ShapeAI : public QQuickItem
{
    Q_OBJECT

public:
    enum ShapeType {
        ShapeNone = -1,
        ShapeTriangle = 0,
        ShapeRectangle = 1,
        ShapeEllipse = 2
    };

    struct Recognition {
        int type = ShapeNone;
        // Three corners (QPoint) for a triangle, one bounding QRectF otherwise.
        QVariantList shape;
    };

    explicit ShapeAI(QQuickItem *parent = nullptr);

    // Classifies a finished stroke and emits shapeCreated when it is a figure.
    void recognize(const QVector<QPoint> &stroke);
    // The classification alone: type ShapeNone when the stroke is no figure.
    static Recognition classify(const QVector<QPoint> &stroke);

signals:
    void shapeCreated(int type, QVariantList shape);

protected:
    // The strokes are drawn as triangles in the scene graph: a painted item
    // would keep a window-sized picture and its texture for a thin line.
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    QVector<QPoint> mouseStroke;
    QMap<int, QVector<QPoint>> touchStrokes;
};
