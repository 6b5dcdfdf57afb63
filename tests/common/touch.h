#pragma once
// Synthetic touch events for tests that drive an item, or a stroke input,
// without a window.

#include <QCoreApplication>
#include <QTest>
#include <QTouchEvent>

namespace testing {

inline QTouchEvent::TouchPoint touchPoint(int id, Qt::TouchPointState state, QPointF at)
{
    QTouchEvent::TouchPoint point(id);
    point.setState(state);
    point.setPos(at);
    point.setScenePos(at);
    point.setScreenPos(at);
    return point;
}

inline Qt::TouchPointStates statesOf(const QList<QTouchEvent::TouchPoint> &points)
{
    Qt::TouchPointStates states;
    for (const QTouchEvent::TouchPoint &p : points)
        states |= p.state();
    return states;
}

inline QTouchDevice *touchDevice()
{
    static QTouchDevice *device = QTest::createTouchDevice();
    return device;
}

// Sends the touch event to an item (or any object) as Qt would.
inline void sendTouch(QObject &receiver, QEvent::Type type, const QList<QTouchEvent::TouchPoint> &points)
{
    QTouchEvent event(type, touchDevice(), Qt::NoModifier, statesOf(points), points);
    QCoreApplication::sendEvent(&receiver, &event);
}

// Hands the touch event straight to a handler's touchEvent().
template <typename Handler>
void feedTouch(Handler &handler, QEvent::Type type, const QList<QTouchEvent::TouchPoint> &points)
{
    QTouchEvent event(type, touchDevice(), Qt::NoModifier, statesOf(points), points);
    handler.touchEvent(&event);
}

} // namespace testing
