// The colour wheel: ring width, hue at the ring's quarters, the square's
// corners, drags held inside the square, what is ignored, the signals in
// their order, colours set from outside, and the composed picture.

#include "workspace/colorwheel/colorwheel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <QtTest>

#include <memory>

namespace {

// Reaches the wheel's mouse handlers without a window.
class Wheel : public ColorWheel
{
public:
    explicit Wheel(qreal side)
    {
        setSize(QSizeF(side, side));
        componentComplete();
    }

    bool press(QPointF p) { return send(QEvent::MouseButtonPress, p, Qt::LeftButton); }
    void move(QPointF p, Qt::MouseButtons buttons = Qt::LeftButton) { send(QEvent::MouseMove, p, buttons); }
    void release(QPointF p) { send(QEvent::MouseButtonRelease, p, Qt::NoButton); }

    // The middle of the ring at an angle, counter-clockwise from 3 o'clock.
    QPointF onRing(qreal degrees) const
    {
        const qreal r = width() * 0.5 - wheelWidth() / 2.0;
        return QPointF(width() * 0.5 + r * qCos(qDegreesToRadians(degrees)),
                       height() * 0.5 - r * qSin(qDegreesToRadians(degrees)));
    }
    // A point of the turned square: (0, -1) its top corner, (1, 0) its right one.
    QPointF inSquare(qreal x, qreal y, qreal inset = 3) const
    {
        const QPointF c = squareRect().center();
        const qreal reach = squareRect().width() / M_SQRT2 - inset;
        return c + QPointF(x * reach, y * reach);
    }

private:
    bool send(QEvent::Type type, QPointF p, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, p, p, p, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        event.setAccepted(false);
        if (type == QEvent::MouseButtonPress)
            mousePressEvent(&event);
        else if (type == QEvent::MouseMove)
            mouseMoveEvent(&event);
        else
            mouseReleaseEvent(&event);
        return event.isAccepted();
    }
};

// Every signal of the wheel in order, with the colour's hue, saturation and value.
struct Recorder
{
    explicit Recorder(ColorWheel *wheel)
    {
        QObject::connect(wheel, &ColorWheel::colorChanged, [this](QColor c) { log << "changed"; last = c; });
        QObject::connect(wheel, &ColorWheel::colorSelected, [this](QColor c) { log << "selected"; last = c; });
    }
    QStringList log;
    QColor last;
};

} // namespace

class TestColorWheel : public QObject
{
    Q_OBJECT

private slots:
    void ringWidth_data();
    void ringWidth();
    void hueAtQuarters_data();
    void hueAtQuarters();
    void pressOutsideDisc();
    void squareCorners_data();
    void squareCorners();
    void dragHeldInSquare();
    void signalOrder();
    void greyPicksGreysUntilHue();
    void setColorRules();
    void picture();
};

void TestColorWheel::ringWidth_data()
{
    QTest::addColumn<qreal>("side");
    QTest::addColumn<int>("ring");
    QTest::newRow("280") << 280.0 << 35;
    QTest::newRow("320") << 320.0 << 40;
}

void TestColorWheel::ringWidth()
{
    QFETCH(qreal, side);
    QFETCH(int, ring);
    Wheel wheel(side);
    QCOMPARE(wheel.wheelWidth(), ring);
    // The square stays inside the white disc once turned.
    const qreal inner = side / 2 - ring;
    QVERIFY(wheel.squareRect().width() / M_SQRT2 < inner + 1);
}

void TestColorWheel::hueAtQuarters_data()
{
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<int>("hue");
    QTest::newRow("3 o'clock") << 0.0 << 0;
    QTest::newRow("12 o'clock") << 90.0 << 90;
    QTest::newRow("9 o'clock") << 180.0 << 180;
    QTest::newRow("6 o'clock") << 270.0 << 270;
    QTest::newRow("past 5 o'clock") << 300.0 << 300;
}

void TestColorWheel::hueAtQuarters()
{
    QFETCH(qreal, angle);
    QFETCH(int, hue);
    Wheel wheel(320);
    wheel.setColor(QColor::fromHsv(40, 200, 180));
    QVERIFY(wheel.press(wheel.onRing(angle)));
    QVERIFY(qAbs(wheel.color().hue() - hue) <= 1 || qAbs(wheel.color().hue() - hue) >= 359);
    // The other components stay.
    QCOMPARE(wheel.color().hsvSaturation(), 200);
    QCOMPARE(wheel.color().value(), 180);
}

void TestColorWheel::pressOutsideDisc()
{
    Wheel wheel(320);
    wheel.setColor(Qt::red);
    Recorder rec(&wheel);
    // Just beyond W / 2 + 2 from the centre, and at the item's corner.
    const QPointF centre = wheel.wheelRect().center();
    QVERIFY(!wheel.press(centre + QPointF(0, -(160 + 3.5))));
    QVERIFY(!wheel.press(QPointF(2, 2)));
    // Within the margin of 2 it is taken.
    QVERIFY(wheel.press(centre + QPointF(0, -(160 + 1.5))));
    QCOMPARE(rec.log, QStringList{"changed"});
}

void TestColorWheel::squareCorners_data()
{
    QTest::addColumn<QPointF>("corner");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("value");
    QTest::newRow("top: white") << QPointF(0, -1) << 0 << 255;
    QTest::newRow("right: pure hue") << QPointF(1, 0) << 255 << 255;
    QTest::newRow("bottom: black") << QPointF(0, 1) << 255 << 0;
    QTest::newRow("left: black") << QPointF(-1, 0) << 0 << 0;
}

void TestColorWheel::squareCorners()
{
    QFETCH(QPointF, corner);
    QFETCH(int, saturation);
    QFETCH(int, value);
    Wheel wheel(320);
    wheel.setColor(QColor::fromHsv(200, 128, 128));
    QVERIFY(wheel.press(wheel.inSquare(corner.x(), corner.y())));
    QCOMPARE(wheel.color().hue(), 200);
    QVERIFY2(qAbs(wheel.color().value() - value) <= 8, qPrintable(QString::number(wheel.color().value())));
    if (value > 0) // black has no saturation to speak of
        QVERIFY2(qAbs(wheel.color().hsvSaturation() - saturation) <= 8,
                 qPrintable(QString::number(wheel.color().hsvSaturation())));
}

void TestColorWheel::dragHeldInSquare()
{
    Wheel wheel(320);
    wheel.setColor(QColor::fromHsv(120, 128, 128));
    QVERIFY(wheel.press(wheel.inSquare(0, 0)));
    // Far beyond the right corner: the pure hue, not beyond.
    wheel.move(wheel.inSquare(4, 0));
    QCOMPARE(wheel.color().hsvSaturation(), 255);
    QCOMPARE(wheel.color().value(), 255);
    // Far above the top corner: white.
    wheel.move(wheel.inSquare(0, -4));
    QCOMPARE(wheel.color().hsvSaturation(), 0);
    QCOMPARE(wheel.color().value(), 255);
    // A drag out onto the ring picks no hue: it stays at the square's
    // nearest edge, here the black bottom corner.
    wheel.move(wheel.onRing(270));
    QCOMPARE(wheel.color().hue(), 120);
    QCOMPARE(wheel.color().value(), 0);
    // Moves without a held button do nothing.
    wheel.move(wheel.inSquare(0, -0.9), Qt::NoButton);
    QCOMPARE(wheel.color().value(), 0);
    wheel.release(wheel.inSquare(0, 0));

    // A drag that starts on the ring stays a hue drag across the square.
    QVERIFY(wheel.press(wheel.onRing(0)));
    wheel.move(wheel.inSquare(-0.5, 0));
    QVERIFY(qAbs(wheel.color().hue() - 180) <= 1);
    QCOMPARE(wheel.color().value(), 0);
}

void TestColorWheel::signalOrder()
{
    Wheel wheel(320);
    wheel.setColor(Qt::red);
    Recorder rec(&wheel);
    wheel.press(wheel.inSquare(0, 0));
    QCOMPARE(rec.log, (QStringList{"changed", "changed"}));
    wheel.move(wheel.inSquare(0.2, 0));
    QCOMPARE(rec.log.size(), 4);
    wheel.release(wheel.inSquare(0.2, 0));
    QCOMPARE(rec.log.last(), QStringLiteral("selected"));
    QCOMPARE(rec.last, wheel.color());

    rec.log.clear();
    wheel.press(wheel.onRing(45));
    wheel.move(wheel.onRing(50));
    wheel.release(wheel.onRing(50));
    QCOMPARE(rec.log, (QStringList{"changed", "changed", "selected"}));

    // A release after a press that changed nothing, or no press at all.
    rec.log.clear();
    wheel.press(QPointF(1, 1));
    wheel.release(QPointF(1, 1));
    QCOMPARE(rec.log, QStringList{"selected"});
}

void TestColorWheel::greyPicksGreysUntilHue()
{
    Wheel wheel(320);
    QCOMPARE(wheel.color(), QColor(Qt::black).toHsv());
    wheel.press(wheel.inSquare(1, 0));
    wheel.release(wheel.inSquare(1, 0));
    const QColor grey = wheel.color().toRgb();
    QCOMPARE(grey.red(), grey.green());
    QCOMPARE(grey.green(), grey.blue());
    QVERIFY(grey.red() > 240);
    wheel.press(wheel.onRing(90));
    wheel.release(wheel.onRing(90));
    wheel.press(wheel.inSquare(1, 0));
    QCOMPARE(wheel.color().hue(), 90);
    QVERIFY(wheel.color().hsvSaturation() > 240);
}

void TestColorWheel::setColorRules()
{
    Wheel wheel(320);
    Recorder rec(&wheel);
    wheel.setColor(QColor::fromHsv(210, 200, 200));
    // A grey keeps the ring's hue, with its own value and alpha.
    wheel.setColor(QColor(128, 128, 128, 100));
    QCOMPARE(wheel.color().hue(), 210);
    QCOMPARE(wheel.color().value(), 128);
    QCOMPARE(wheel.color().hsvSaturation(), 0);
    QCOMPARE(wheel.color().alpha(), 100);
    // Colours set from outside are not reported.
    wheel.setColor(Qt::green);
    QCOMPARE(wheel.color(), QColor(Qt::green).toHsv());
    QCOMPARE(wheel.property("color").value<QColor>(), QColor(Qt::green).toHsv());
    QCOMPARE(rec.log, QStringList());
}

void TestColorWheel::picture()
{
    Wheel wheel(320);
    wheel.setColor(Qt::blue);
    QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    wheel.paint(&painter);
    painter.end();
    auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
    };
    // Ring hues counter-clockwise from red at 3 o'clock.
    QVERIFY(near(image.pixelColor(wheel.onRing(30).toPoint()), QColor::fromHsv(30, 255, 255)));
    QVERIFY(near(image.pixelColor(wheel.onRing(150).toPoint()), QColor::fromHsv(150, 255, 255)));
    // The square stands on a corner: white at the top, the hue at the right,
    // black at the bottom; the white disc around it; nothing outside the ring.
    QVERIFY(near(image.pixelColor(wheel.inSquare(0, -1, 12).toPoint()), Qt::white));
    QVERIFY(near(image.pixelColor(wheel.inSquare(1, 0, 16).toPoint()), Qt::blue));
    QVERIFY(near(image.pixelColor(wheel.inSquare(0, 1, 12).toPoint()), Qt::black));
    QCOMPARE(image.pixelColor(wheel.inSquare(-0.7, -0.7, 0).toPoint()), QColor(Qt::white));
    QCOMPARE(qAlpha(image.pixel(3, 3)), 0);
}

QTEST_MAIN(TestColorWheel)
#include "tst_colorwheel.moc"
