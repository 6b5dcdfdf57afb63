// The test maker's wheel: what it adds to the main program's wheel (rebuilt
// at every size, a colour set from outside reported once) and what it keeps.

#include "testmaker/colorwheel/lirracolorwheel.h"

#include <QSignalSpy>
#include <QtTest>

class TestLirraColorWheel : public QObject
{
    Q_OBJECT

private slots:
    void followsSize_data();
    void followsSize();
    void setColorReportsOnce();
};

void TestLirraColorWheel::followsSize_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("ring");
    QTest::newRow("narrower") << QSizeF(280, 320) << 35;
    QTest::newRow("lower") << QSizeF(320, 200) << 40;
    QTest::newRow("wider") << QSizeF(480, 480) << 60;
}

void TestLirraColorWheel::followsSize()
{
    QFETCH(QSizeF, size);
    QFETCH(int, ring);
    LirraColorWheel wheel;
    wheel.setSize(QSizeF(320, 320));
    wheel.componentComplete();
    QCOMPARE(wheel.wheelWidth(), 40);
    const QRect before = wheel.squareRect();
    wheel.setSize(size);
    QCOMPARE(wheel.wheelWidth(), ring);
    // The square is rebuilt for the new size, centred in it.
    const QPointF centre = QRectF(wheel.squareRect()).center();
    QVERIFY(qAbs(centre.x() - size.width() / 2) <= 1 && qAbs(centre.y() - size.height() / 2) <= 1);
    QVERIFY(wheel.squareRect() != before);
}

void TestLirraColorWheel::setColorReportsOnce()
{
    LirraColorWheel wheel;
    wheel.setSize(QSizeF(300, 300));
    wheel.componentComplete();
    QSignalSpy changed(&wheel, &ColorWheel::colorChanged);
    wheel.setColor(QColor(0x05, 0x9e, 0x8f));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QColor>().name(), QStringLiteral("#059e8f"));
    wheel.setColor(QColor(0x05, 0x9e, 0x8f));
    QCOMPARE(changed.count(), 1);
    // Through the property, as QML writes it.
    wheel.setProperty("color", QColor(Qt::red));
    QCOMPARE(changed.count(), 2);
    // A grey still keeps the ring's hue, and the same grey again is no change.
    wheel.setColor(QColor(128, 128, 128));
    QCOMPARE(wheel.color().hue(), 0);
    QCOMPARE(changed.count(), 3);
    wheel.setColor(QColor(128, 128, 128));
    QCOMPARE(changed.count(), 3);
}

QTEST_MAIN(TestLirraColorWheel)
#include "tst_lirracolorwheel.moc"
