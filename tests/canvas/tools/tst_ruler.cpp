// The ruler's edge as the stroke input asks it: which presses are near, and
// where they snap, for plain strokes and for the eraser beside the edge.

#include "canvas/tools/ruler.h"

#include <QtTest>

// Drives a Ruler through its setters and asks isNear() and snap() what a press at a given point
// gives. Qt Test runs near() and snap() once per row of the matching _data slot, each time on a
// fresh Ruler starting at (100, 100), so no row depends on another. The last two slots pin what
// the tables can't: that moving the end alone updates the edge, and the order of the
// meta-properties.
class TestRuler : public QObject
{
    Q_OBJECT

private slots:
    void near_data()
    {
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<bool>("near");
        const QPointF flat(660, 100);
        QTest::newRow("below the edge") << flat << QPoint(300, 120) << true;
        QTest::newRow("above the edge") << flat << QPoint(300, 71) << true;
        QTest::newRow("31 below") << flat << QPoint(300, 131) << false;
        // The limit itself is outside: 29 px above passes, 30 px below does not.
        QTest::newRow("30 below") << flat << QPoint(300, 130) << false;
        QTest::newRow("20 beyond the end") << flat << QPoint(680, 100) << true;
        QTest::newRow("40 beyond the end") << flat << QPoint(700, 100) << false;
        QTest::newRow("20 before the start") << flat << QPoint(80, 100) << true;
        QTest::newRow("40 before the start") << flat << QPoint(60, 100) << false;
        // Turned by 45 degrees: the distance is taken across the turned edge.
        const QPointF turned(100 + 400 / std::sqrt(2.0), 100 + 400 / std::sqrt(2.0));
        QTest::newRow("turned, on the edge") << turned << QPoint(241, 241) << true;
        // Straight down, the edge is 40 px away (261 against 221), but across it only 40 / sqrt(2)
        // = 28.3 px, inside the 30.
        QTest::newRow("turned, 28 off") << turned << QPoint(261, 221) << true;
        QTest::newRow("turned, 42 off") << turned << QPoint(271, 211) << false;
        // No length: only points close to the start count.
        QTest::newRow("no length, close") << QPointF(100, 100) << QPoint(110, 110) << true;
        // With start and end equal there is no direction to project on, so the plain distance
        // decides: 14.1 px above, 40 px here.
        QTest::newRow("no length, far") << QPointF(100, 100) << QPoint(100, 140) << false;
    }

    void near()
    {
        QFETCH(QPointF, end);
        QFETCH(QPoint, press);
        QFETCH(bool, near);
        Ruler ruler;
        ruler.setRulerStart(QPointF(100, 100));
        ruler.setRulerEnd(end);
        QCOMPARE(ruler.isNear(press), near);
    }

    void snap_data()
    {
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPointF>("snapped");
        QTest::newRow("onto the edge") << QPointF(660, 100) << 0.0 << QPoint(300, 120) << QPointF(300, 100);
        QTest::newRow("from above") << QPointF(660, 100) << 0.0 << QPoint(300, 80) << QPointF(300, 100);
        // The eraser of size 40 runs with its rim on the edge, off the body.
        QTest::newRow("eraser 40") << QPointF(660, 100) << 40.0 << QPoint(300, 120) << QPointF(300, 80);
        QTest::newRow("upright ruler") << QPointF(100, 660) << 0.0 << QPoint(120, 300) << QPointF(100, 300);
        // Half the thickness, to the left of the direction from start to end: up for a ruler
        // running right, towards larger x for one running down, here 100 + 20 / 2 = 110.
        QTest::newRow("upright, eraser 20") << QPointF(100, 660) << 20.0 << QPoint(120, 300) << QPointF(110, 300);
    }

    void snap()
    {
        QFETCH(QPointF, end);
        QFETCH(double, thickness);
        QFETCH(QPoint, press);
        QFETCH(QPointF, snapped);
        Ruler ruler;
        ruler.setRulerStart(QPointF(100, 100));
        ruler.setRulerEnd(end);
        ruler.setThickness(thickness);
        const QPointF got = ruler.snap(press);
        // Measured as a distance, since projecting may leave rounding errors in the last digits.
        QVERIFY2(QLineF(got, snapped).length() < 1e-9,
                 qPrintable(QStringLiteral("(%1, %2)").arg(got.x()).arg(got.y())));
    }

    // Lengthening without moving: the new part of the edge snaps too.
    void lengthened_edge_snaps()
    {
        Ruler ruler;
        ruler.setRulerStart(QPointF(100, 100));
        ruler.setRulerEnd(QPointF(660, 100));
        QVERIFY(!ruler.isNear(QPoint(900, 110)));
        // The start isn't set again: a change of the end alone must renew whatever the ruler
        // derives from both.
        ruler.setRulerEnd(QPointF(1000, 100));
        QVERIFY(ruler.isNear(QPoint(900, 110)));
        QCOMPARE(ruler.snap(QPoint(900, 110)), QPointF(900, 100));
    }

    void properties_in_order()
    {
        Ruler ruler;
        QVERIFY(!ruler.rulerEnabled());
        QCOMPARE(ruler.thickness(), 0.0);
        const QMetaObject *meta = ruler.metaObject();
        // Skips the properties inherited from QObject, such as objectName.
        const int first = meta->propertyOffset();
        QCOMPARE(meta->propertyCount() - first, 3);
        // Read by index, so reordering or inserting a property breaks this even when the names
        // stay.
        QCOMPARE(QLatin1String(meta->property(first).name()), QLatin1String("rulerEnabled"));
        QCOMPARE(QLatin1String(meta->property(first + 1).name()), QLatin1String("rulerStart"));
        QCOMPARE(QLatin1String(meta->property(first + 2).name()), QLatin1String("rulerEnd"));
    }
};

QTEST_GUILESS_MAIN(TestRuler)
#include "tst_ruler.moc"
