// Every brush the palette offers paints along the whole of a steady stroke,
// at the smallest, middle and largest size, slow and fast, as a mouse or a
// finger gives it (constant pressure).
#include "canvas/brush/mphandler.h"
#include "canvas/brush/mpbrushholder.h"
#include "tests/canvas/brush/offeredbrushes.h"

#include <QFile>
#include <QImage>
#include <QtTest>

class TestOfferedBrushes : public QObject
{
    Q_OBJECT

private slots:
    void steadyStrokeMarksItsWholeLength_data();
    void steadyStrokeMarksItsWholeLength();
    void onlyFadingMarksLoseTheirHold_data();
    void onlyFadingMarksLoseTheirHold();
};

void TestOfferedBrushes::steadyStrokeMarksItsWholeLength_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("minSize");
    QTest::addColumn<double>("maxSize");
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("speed");
    for (const OfferedBrush &b : offeredBrushes()) {
        for (double size : {1.0, 50.0, 100.0}) {
            // Pixels a second: a slow line, and a brisk one as on a board.
            for (int speed : {200, 1000}) {
                QTest::addRow("%s size %g at %d px/s", b.type, size, speed)
                    << QString::fromLatin1(b.file) << b.minSize << b.maxSize << size << speed;
            }
        }
    }
}

void TestOfferedBrushes::steadyStrokeMarksItsWholeLength()
{
    QFETCH(QString, file);
    QFETCH(double, minSize);
    QFETCH(double, maxSize);
    QFETCH(double, size);
    QFETCH(int, speed);

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    MPHandler engine(QSize(800, 240));
    engine.loadBrush(f.readAll());
    engine.setBrushColor(Qt::black);
    QVERIFY(engine.setRadiusFromSize(size, minSize, maxSize));

    // 500 px from left to right along y = 120, a point every 8 ms as a mouse
    // gives them, the time of each step given so that the speed is steady.
    const int from = 150, to = 650, y = 120;
    const double dtime = 0.008;
    const double step = speed * dtime;
    engine.startStroke();
    engine.strokeTo(from, y, 1.0);
    for (double x = from + step; x < to; x += step)
        engine.strokeTo(x, y, dtime);
    engine.strokeTo(to, y, dtime);
    const QImage picture = engine.renderImage().convertToFormat(QImage::Format_ARGB32);

    // Every 50 px stretch of the stroke holds ink.
    const int stretch = 50;
    QStringList bare;
    for (int left = from; left < to; left += stretch) {
        bool inked = false;
        for (int x = left; x < left + stretch && !inked; ++x) {
            for (int row = 0; row < picture.height() && !inked; ++row)
                inked = qAlpha(picture.pixel(x, row)) > 8;
        }
        if (!inked)
            bare << QStringLiteral("%1-%2").arg(left).arg(left + stretch);
    }
    QVERIFY2(bare.isEmpty(), qPrintable(QStringLiteral("no ink at x ") + bare.join(QStringLiteral(", "))));
}

void TestOfferedBrushes::onlyFadingMarksLoseTheirHold_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<float>("hold");
    // Leaves fade to nothing at the end of each mark; oil holds its stroke
    // input for ever too, but only for its colour and smudge, and keeps that.
    QTest::newRow("leaves") << ":/brushes/experimental/leaves.myb" << 0.0f;
    QTest::newRow("oil") << ":/brushes/bexa/oil-01-paint.myb" << 10.0f;
    QTest::newRow("spray, a finite hold") << ":/brushes/orvel/spray.myb" << 1.44f;
}

void TestOfferedBrushes::onlyFadingMarksLoseTheirHold()
{
    QFETCH(QString, file);
    QFETCH(float, hold);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    MPHandler engine(QSize(64, 64));
    engine.loadBrush(f.readAll());
    QCOMPARE(engine.getBrushValue(MYPAINT_BRUSH_SETTING_STROKE_HOLDTIME), hold);
}

QTEST_MAIN(TestOfferedBrushes)
#include "tst_offeredbrushes.moc"
