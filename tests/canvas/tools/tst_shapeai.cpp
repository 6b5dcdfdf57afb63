// Shape recognition: freehand point sets and the figures they give, the
// overlay's mouse and per-finger strokes, and the figure layers made of them.

#include "tests/common/touch.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/tools/figuretool.h"
#include "canvas/tools/shapeai.h"
#include "tests/common/fakecanvashost.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTouchDevice>
#include <QTouchEvent>
#include <QtMath>
#include <QtTest>

#include <cfenv>
#include <cmath>

namespace {

using Stroke = QVector<QPoint>;

// A wobble of up to 2 px, the same on every run.
QPoint wobbly(double x, double y, int i)
{
    // Rounded after the offset, and the index alone decides the shift. Index 0 is already off: sin
    // 0 is 0 but cos 0 is 1, which turns (100, 100) into (100, 102).
    return QPoint(qRound(x + 2 * std::sin(i * 1.7)), qRound(y + 2 * std::cos(i * 2.3)));
}

// A closed polyline through the corners, with n points a side.
Stroke polygon(const QVector<QPointF> &corners, int n = 25)
{
    Stroke stroke;
    // Counts over all sides, so the wobble runs on through the corners instead of starting afresh
    // at each.
    int i = 0;
    for (int c = 0; c < corners.size(); ++c) {
        const QPointF a = corners[c];
        const QPointF b = corners[(c + 1) % corners.size()];
        // Stops one step short of b, which the next side begins with, so no corner is doubled:
        // four corners give 4 * 25 = 100 points.
        for (int k = 0; k < n; ++k, ++i) {
            const QPointF p = a + (b - a) * (double(k) / n);
            stroke.append(wobbly(p.x(), p.y(), i));
        }
    }
    return stroke;
}

// An arc of an ellipse about (cx, cy) from one angle to another, in degrees.
Stroke arc(double cx, double cy, double rx, double ry, double from, double to, int n = 120)
{
    Stroke stroke;
    for (int i = 0; i <= n; ++i) {
        // Both ends are included, making n + 1 points. When from is greater than to, the arc runs
        // backwards, as the inner half of the C does from 315 to 45.
        const double a = qDegreesToRadians(from + (to - from) * i / n);
        stroke.append(wobbly(cx + rx * std::cos(a), cy + ry * std::sin(a), i));
    }
    return stroke;
}

Stroke line(QPoint a, QPoint b, int n = 40)
{
    // Has no wobble, and multiplies before dividing so that only the last step rounds: 300 px in
    // 40 steps puts the first step at 7.5, rounded to 8.
    Stroke stroke;
    for (int i = 0; i <= n; ++i)
        stroke.append(a + (b - a) * i / n);
    return stroke;
}

void sendMouse(QQuickItem &item, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // Local and screen position are the same, and sendEvent() delivers at once, so signals can be
    // counted right after the call.
    QMouseEvent event(type, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &event);
}

using testing::sendTouch;
using testing::touchPoint;

} // namespace

// Tests three stages of the same path: classify() on bare point sets, the overlay's events that
// collect such points and end in shapeCreated, and that signal handed on to a FigureTool which
// adds the layer. The later stages build on the first, so a change to classify() can show in all
// of them.
class TestShapeAI : public QObject
{
    Q_OBJECT

private slots:
    void recognizes_data();
    void recognizes();
    void triangleGivesItsHullCorners();
    void mouseStrokeIsRecognizedOnRelease();
    void fingersAreRecognizedEachOnItsRelease();
    void cancelledFingersMakeNothing();
    void recognizedFiguresTakeTheToolSettings_data();
    void recognizedFiguresTakeTheToolSettings();
};

void TestShapeAI::recognizes_data()
{
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<int>("type");
    // Rectangles and ellipses: the box as drawn, first and last pixel included.
    QTest::addColumn<QRect>("bounds");

    QTest::newRow("triangle") << polygon({{100, 300}, {200, 100}, {300, 300}}) << int(ShapeAI::ShapeTriangle) << QRect();
    QTest::newRow("square") << polygon({{100, 100}, {300, 100}, {300, 300}, {100, 300}})
                            << int(ShapeAI::ShapeRectangle) << QRect(QPoint(100, 100), QPoint(300, 300));
    QTest::newRow("wide rectangle") << polygon({{50, 200}, {450, 200}, {450, 260}, {50, 260}})
                                    << int(ShapeAI::ShapeRectangle) << QRect(QPoint(50, 200), QPoint(450, 260));
    QTest::newRow("circle") << arc(200, 200, 100, 100, 0, 360) << int(ShapeAI::ShapeEllipse)
                            << QRect(QPoint(100, 100), QPoint(300, 300));
    QTest::newRow("ellipse") << arc(300, 200, 200, 80, 0, 360) << int(ShapeAI::ShapeEllipse)
                             << QRect(QPoint(100, 120), QPoint(500, 280));
    // The letter traced round: out along the back, in along the inside.
    QTest::newRow("open C") << (arc(200, 200, 100, 100, 45, 315) + arc(200, 200, 60, 60, 315, 45))
                            << int(ShapeAI::ShapeNone) << QRect();
    // The hull of these points is the full 400 by 100 rectangle, so it can't decide alone: the
    // crossing path inside it has to rule the rectangle out.
    QTest::newRow("zigzag") << Stroke{{0, 0}, {100, 100}, {200, 0}, {300, 100}, {400, 0}, {400, 100}, {0, 100}}
                            << int(ShapeAI::ShapeNone) << QRect();
    // No height is still one row of pixels: top and bottom are both 80.
    QTest::newRow("straight line") << line(QPoint(50, 80), QPoint(350, 80)) << int(ShapeAI::ShapeRectangle)
                                   << QRect(QPoint(50, 80), QPoint(350, 80));
    // 100 steps of (2, 1) hit whole pixels, so the points are exactly collinear and the hull has
    // no area.
    QTest::newRow("slanted line") << line(QPoint(50, 50), QPoint(250, 150), 100) << int(ShapeAI::ShapeRectangle)
                                  << QRect(QPoint(50, 50), QPoint(250, 150));
    QTest::newRow("two points") << Stroke{{10, 10}, {60, 10}} << int(ShapeAI::ShapeRectangle)
                                << QRect(QPoint(10, 10), QPoint(60, 10));
    QTest::newRow("tap") << Stroke{{70, 40}} << int(ShapeAI::ShapeRectangle) << QRect(70, 40, 1, 1);
    QTest::newRow("tap, repeated") << Stroke{{70, 40}, {70, 40}, {70, 40}} << int(ShapeAI::ShapeRectangle)
                                   << QRect(70, 40, 1, 1);
    QTest::newRow("nothing") << Stroke{} << int(ShapeAI::ShapeNone) << QRect();
}

void TestShapeAI::recognizes()
{
    QFETCH(Stroke, stroke);
    QFETCH(int, type);
    QFETCH(QRect, bounds);
    // The flags are sticky and may be left over from earlier code, so they are cleared just before
    // the call and read right after it.
    std::feclearexcept(FE_ALL_EXCEPT);
    const ShapeAI::Recognition found = ShapeAI::classify(stroke);
    // Lines and taps have hulls without area: nothing is divided by it.
    QVERIFY(!std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    QCOMPARE(found.type, type);
    if (type == ShapeAI::ShapeNone) {
        QVERIFY(found.shape.isEmpty());
    } else if (type == ShapeAI::ShapeTriangle) {
        QCOMPARE(found.shape.size(), 3);
    } else {
        QCOMPARE(found.shape.size(), 1);
        // Converted to QRect so that right() and bottom() mean the last pixel on both sides: a
        // width of 201 from 100 ends at 300.
        const QRect r = found.shape.first().toRectF().toRect();
        // A wobbly outline: its box is the drawn one within the 2 px wobble.
        QVERIFY2(std::abs(r.left() - bounds.left()) <= 2 && std::abs(r.top() - bounds.top()) <= 2
                     && std::abs(r.right() - bounds.right()) <= 2 && std::abs(r.bottom() - bounds.bottom()) <= 2,
                 qPrintable(QStringLiteral("box %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }
}

void TestShapeAI::triangleGivesItsHullCorners()
{
    const ShapeAI::Recognition found = ShapeAI::classify(polygon({{100, 300}, {200, 100}, {300, 300}}));
    QCOMPARE(found.type, int(ShapeAI::ShapeTriangle));
    const QVector<QPoint> drawn{{100, 300}, {200, 100}, {300, 300}};
    for (const QVariant &corner : found.shape) {
        const QPoint p = corner.toPoint();
        // The order of the corners is left open: each one found has to lie by some drawn corner,
        // within 4 px counted along both axes, the wobble's 2 px on each.
        bool near = false;
        for (const QPoint &d : drawn)
            near = near || (p - d).manhattanLength() <= 4;
        QVERIFY2(near, qPrintable(QStringLiteral("corner %1,%2").arg(p.x()).arg(p.y())));
    }
}

void TestShapeAI::mouseStrokeIsRecognizedOnRelease()
{
    ShapeAI overlay;
    QSignalSpy created(&overlay, &ShapeAI::shapeCreated);
    const Stroke square = polygon({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    sendMouse(overlay, QEvent::MouseButtonPress, square.first());
    for (int i = 1; i < square.size(); ++i)
        sendMouse(overlay, QEvent::MouseMove, square[i]);
    QCOMPARE(created.count(), 0);
    sendMouse(overlay, QEvent::MouseButtonRelease, square.last());
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().at(0).toInt(), int(ShapeAI::ShapeRectangle));

    // A click alone is one point: no figure.
    sendMouse(overlay, QEvent::MouseButtonPress, QPoint(20, 20));
    // classify() makes a one-pixel rectangle of a single point, so the overlay has to hold a click
    // back before a signal goes out.
    sendMouse(overlay, QEvent::MouseButtonRelease, QPoint(20, 20));
    QCOMPARE(created.count(), 1);

    // The press starts a new stroke: nothing of the last one is left.
    sendMouse(overlay, QEvent::MouseButtonPress, QPoint(500, 500));
    sendMouse(overlay, QEvent::MouseMove, QPoint(560, 500));
    sendMouse(overlay, QEvent::MouseButtonRelease, QPoint(560, 500));
    QCOMPARE(created.count(), 2);
    // From 500 to 560 inclusive is 61 pixels. Points left from the square would pull the box back
    // to about 100.
    QCOMPARE(created.last().at(1).toList().first().toRectF(), QRectF(500, 500, 61, 1));
}

void TestShapeAI::fingersAreRecognizedEachOnItsRelease()
{
    ShapeAI overlay;
    QSignalSpy created(&overlay, &ShapeAI::shapeCreated);
    const Stroke triangle = polygon({{100, 300}, {200, 100}, {300, 300}});
    // arc() returns n + 1 points, so one less is asked for: 74 steps give the 75 points of the
    // triangle. The loop below needs equal sizes, as one index serves both.
    const Stroke circle = arc(600, 300, 100, 100, 0, 360, triangle.size() - 1);
    QCOMPARE(circle.size(), triangle.size());

    sendTouch(overlay, QEvent::TouchBegin,
              {touchPoint(1, Qt::TouchPointPressed, triangle[0]), touchPoint(2, Qt::TouchPointPressed, circle[0])});
    // Both fingers move in each event, so points gathered without regard to the id would mix the
    // two outlines.
    for (int i = 1; i < triangle.size(); ++i) {
        sendTouch(overlay, QEvent::TouchUpdate,
                  {touchPoint(1, Qt::TouchPointMoved, triangle[i]), touchPoint(2, Qt::TouchPointMoved, circle[i])});
    }
    // The circle's finger lifts first; the triangle's goes on.
    sendTouch(overlay, QEvent::TouchUpdate,
              {touchPoint(1, Qt::TouchPointStationary, triangle.last()),
               touchPoint(2, Qt::TouchPointReleased, circle.last())});
    // A lifted finger is finished within an update; TouchEnd comes only with the last one.
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.at(0).at(0).toInt(), int(ShapeAI::ShapeEllipse));
    sendTouch(overlay, QEvent::TouchEnd, {touchPoint(1, Qt::TouchPointReleased, triangle.last())});
    QCOMPARE(created.count(), 2);
    QCOMPARE(created.at(1).at(0).toInt(), int(ShapeAI::ShapeTriangle));

    // A tap of one finger is a one-pixel rectangle.
    sendTouch(overlay, QEvent::TouchBegin, {touchPoint(3, Qt::TouchPointPressed, QPointF(40.4, 50.6))});
    sendTouch(overlay, QEvent::TouchEnd, {touchPoint(3, Qt::TouchPointReleased, QPointF(40.4, 50.6))});
    QCOMPARE(created.count(), 3);
    // Positions round to the nearest pixel, 40.4 to 40 and 50.6 to 51. Unlike a mouse click, a
    // finger's single point does give a figure.
    QCOMPARE(created.at(2).at(1).toList().first().toRectF(), QRectF(40, 51, 1, 1));

    // A finger moving without a press of its own draws nothing.
    sendTouch(overlay, QEvent::TouchUpdate, {touchPoint(9, Qt::TouchPointMoved, QPointF(5, 5))});
    sendTouch(overlay, QEvent::TouchEnd, {touchPoint(9, Qt::TouchPointReleased, QPointF(6, 6))});
    QCOMPARE(created.count(), 3);
}

void TestShapeAI::cancelledFingersMakeNothing()
{
    ShapeAI overlay;
    QSignalSpy created(&overlay, &ShapeAI::shapeCreated);
    sendTouch(overlay, QEvent::TouchBegin, {touchPoint(1, Qt::TouchPointPressed, QPointF(10, 10))});
    sendTouch(overlay, QEvent::TouchUpdate, {touchPoint(1, Qt::TouchPointMoved, QPointF(90, 10))});
    // The cancel carries no points here, so the strokes have to be dropped without going by ids.
    sendTouch(overlay, QEvent::TouchCancel, {});
    // Would give a rectangle from 10 to 90 if the stroke had outlived the cancel.
    sendTouch(overlay, QEvent::TouchEnd, {touchPoint(1, Qt::TouchPointReleased, QPointF(90, 10))});
    QCOMPARE(created.count(), 0);
}

void TestShapeAI::recognizedFiguresTakeTheToolSettings_data()
{
    QTest::addColumn<Stroke>("stroke");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("filled");
    QTest::newRow("triangle, outline") << polygon({{100, 250}, {200, 50}, {300, 250}}) << "triangle" << false;
    QTest::newRow("rectangle, filled") << polygon({{100, 50}, {300, 50}, {300, 250}, {100, 250}}) << "rect1" << true;
    QTest::newRow("ellipse, outline") << arc(200, 150, 100, 80, 0, 360) << "ellipse" << false;
}

// The overlay's figure handed to the figure tool, as the main window does.
void TestShapeAI::recognizedFiguresTakeTheToolSettings()
{
    QFETCH(Stroke, stroke);
    QFETCH(QString, name);
    QFETCH(bool, filled);
    // Declared in this order so that the overlay, and with it the connection, goes before the tool
    // and host that the lambda leads to.
    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    tool.setFilledShape(filled);
    tool.setLineWidth(4);
    ShapeAI overlay;
    const QColor color(10, 160, 30, 200);
    // The signal carries type and shape only; the colour is added here. The call is direct within
    // one thread, so the layer exists once recognize() returns.
    connect(&overlay, &ShapeAI::shapeCreated, &overlay,
            [&](int type, const QVariantList &shape) { tool.createShapeFromAI(type, shape, color); });
    overlay.recognize(stroke);
    QCOMPARE(host.layers().size(), 1);
    QVERIFY(host.history().canUndo());
    // The cast is unchecked. It relies on the size check above, which leaves the slot on failure,
    // and on the figure tool adding a ShapeLayer.
    auto *layer = static_cast<ShapeLayer *>(host.layers().first().data());
    QCOMPARE(layer->name(), name);
    QCOMPARE(layer->color(), color);
    QCOMPARE(layer->isFilled(), filled);
    QCOMPARE(layer->lineWidth(), 4);
    if (name == QLatin1String("triangle")) {
        // Point-based: its corners follow the layer when it is resized.
        QVERIFY(layer->isPointBased());
        const QPolygonF before = layer->points();
        QCOMPARE(before.size(), 3);
        const QRectF r = layer->rect();
        // rect() hands out a reference, so this assignment resizes the layer itself. The top left
        // stays and both sides double.
        layer->rect() = QRectF(r.topLeft(), r.size() * 2);
        const QPolygonF after = layer->points();
        QCOMPARE(after.size(), 3);
        // 1.9 leaves a margin below the exact factor of 2.
        QVERIFY(after.boundingRect().width() > 1.9 * before.boundingRect().width());
    }
}

QTEST_MAIN(TestShapeAI)
#include "tst_shapeai.moc"
