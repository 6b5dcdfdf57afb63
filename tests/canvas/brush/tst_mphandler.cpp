// The brush engine front: brushes, colour, the size rule and strokes.
#include "tests/common/images.h"
#include "canvas/brush/mphandler.h"
#include "canvas/brush/mpsurface.h"
#include "tests/canvas/brush/offeredbrushes.h"

#include <QFile>
#include <QtTest>
#include <cmath>

namespace {

using testing::paintedArea;

// Drives MPHandler through its public calls and judges it by its brush values and rendered pixels.
// brushFile() reads a brush from the resources, giving an empty array if it can't be opened, and
// stroke() draws a line while gathering what changed. The order that matters is to load a brush
// first and set the radius afterwards, because loading replaces the radius, while the colour is
// expected to outlast a load. Tests make their own handlers, so no stroke or setting passes from
// one to the next.
QByteArray brushFile(const char *path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Bounding rectangle of the pixels with alpha above 0, and their count.
// A straight stroke of steps equal segments; returns the union of the changed
// rectangles, and keeps followed up to date through them when given.
QRect stroke(MPHandler &h, QPointF from, QPointF to, int steps, QImage *followed = nullptr)
{
    // Starts null, and uniting a null rectangle with another gives the other, so steps that paint
    // nothing don't stretch the result.
    QRect changed;
    h.startStroke();
    // Both ends are included, so there is one point more than steps: 20 steps from x = 100 to 300
    // give 21 points, 10 pixels apart.
    for (int i = 0; i <= steps; ++i) {
        // The cast keeps the division from being done in integers, which would hold every point
        // but the last at the start.
        const QPointF p = from + (to - from) * (double(i) / steps);
        const QRect r = h.strokeTo(p.x(), p.y());
        changed |= r;
        if (followed)
            h.renderRect(*followed, r);
    }
    return changed;
}

} // namespace

class TestMPHandler : public QObject
{
    Q_OBJECT

private slots:
    void colour_data();
    void colour();
    void colourSurvivesBrushChange();
    void unreadableBrushFallsBackToDefaults();
    void radiusForSize_data();
    void radiusForSize();
    void radiusNeedsARange_data();
    void radiusNeedsARange();
    void strokePaintsAlongItsPath_data();
    void strokePaintsAlongItsPath();
    void strokeOffTheSurfacePaintsNothing();
    void clearSurface();
    void setSurfaceSizeKeepsDrawing();
};

// Expected values are fractions: hue of 360, saturation and value of 255. QColor reports hue -1
// for colours without one, hence -1/360 for white, black and grey.
void TestMPHandler::colour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<float>("h");
    QTest::addColumn<float>("s");
    QTest::addColumn<float>("v");
    QTest::newRow("white") << QColor(Qt::white) << float(-1 / 360.0) << 0.0f << 1.0f;
    QTest::newRow("black") << QColor(Qt::black) << float(-1 / 360.0) << 0.0f << 0.0f;
    QTest::newRow("grey") << QColor(128, 128, 128) << float(-1 / 360.0) << 0.0f << float(128 / 255.0);
    QTest::newRow("red") << QColor(Qt::red) << 0.0f << 1.0f << 1.0f;
    QTest::newRow("blue") << QColor(0, 0, 255) << float(240 / 360.0) << 1.0f << 1.0f;
    QTest::newRow("alpha does not reach the brush") << QColor(0, 128, 0, 100) << float(120 / 360.0) << 1.0f
                                                    << float(128 / 255.0);
    // Built from HSV, so the expected values can be read off directly: 30/360, 100/255 and
    // 200/255.
    QTest::newRow("pale orange") << QColor::fromHsv(30, 100, 200) << float(30 / 360.0) << float(100 / 255.0)
                                 << float(200 / 255.0);
}

void TestMPHandler::colour()
{
    QFETCH(QColor, colour);
    QFETCH(float, h);
    QFETCH(float, s);
    QFETCH(float, v);
    MPHandler handler(QSize(100, 100));
    handler.setBrushColor(colour);
    QCOMPARE(handler.getBrushValue(MPHandler::ColorH), h);
    QCOMPARE(handler.getBrushValue(MPHandler::ColorS), s);
    QCOMPARE(handler.getBrushValue(MPHandler::ColorV), v);
}

void TestMPHandler::colourSurvivesBrushChange()
{
    MPHandler handler(QSize(100, 100));
    // A new handler paints opaque black.
    QCOMPARE(handler.getBrushValue(MPHandler::ColorV), 0.0f);
    // Set before the load on purpose. The values compared below would differ if the brush file's
    // own colour, or the black of a new handler, took over.
    handler.setBrushColor(QColor(0, 0, 255));
    handler.loadBrush(brushFile(":/brushes/classic/charcoal.myb"));
    QCOMPARE(handler.getBrushValue(MPHandler::ColorH), float(240 / 360.0));
    QCOMPARE(handler.getBrushValue(MPHandler::ColorS), 1.0f);
    QCOMPARE(handler.getBrushValue(MPHandler::ColorV), 1.0f);
}

void TestMPHandler::unreadableBrushFallsBackToDefaults()
{
    // An untouched handler supplies the default radius, so the test doesn't depend on its actual
    // number.
    MPHandler fresh(QSize(10, 10));
    const float defaultRadius = fresh.getBrushValue(MPHandler::RadiusLogarithmic);

    MPHandler handler(QSize(400, 200));
    handler.setBrushColor(QColor(0, 0, 255));
    handler.loadBrush(brushFile(":/brushes/classic/calligraphy.myb"));
    // Shows that the load took effect. With the default radius still in place, the fallback checks
    // below would prove nothing.
    QVERIFY(handler.getBrushValue(MPHandler::RadiusLogarithmic) != defaultRadius);

    // Through the meta-object, as a connection would call it.
    QVERIFY(QMetaObject::invokeMethod(&handler, "loadBrush", Q_ARG(QByteArray, QByteArray("{ not a brush"))));
    // The failed load must not leave the calligraphy radius behind: the settings go back to the
    // defaults, and only the colour is carried over.
    QCOMPARE(handler.getBrushValue(MPHandler::RadiusLogarithmic), defaultRadius);
    QCOMPARE(handler.getBrushValue(MPHandler::ColorH), float(240 / 360.0));

    // ... and it still draws, in the current colour.
    stroke(handler, QPointF(100, 100), QPointF(300, 100), 20);
    const QImage image = handler.renderImage();
    int count = 0;
    QVERIFY(!paintedArea(image, &count).isNull());
    // The middle of the stroke from (100, 100) to (300, 100). Blue only has to outweigh the other
    // channels, since the default brush need not paint at full strength.
    const QRgb centre = image.pixel(200, 100);
    QVERIFY2(qAlpha(centre) > 0 && qBlue(centre) > qRed(centre) && qBlue(centre) > qGreen(centre),
             qPrintable(QString::number(centre, 16)));

    // Empty data, which brushFile() also gives for an unreadable file, ends in the same defaults
    // as malformed text.
    handler.loadBrush(QByteArray());
    QCOMPARE(handler.getBrushValue(MPHandler::RadiusLogarithmic), defaultRadius);
}

void TestMPHandler::radiusForSize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("minSize");
    QTest::addColumn<double>("maxSize");
    QTest::addColumn<float>("radius");
    QTest::newRow("size 1 is the minimum") << 1.0 << 0.2 << 2.0 << 0.2f;
    QTest::newRow("size 100 is the maximum") << 100.0 << 0.2 << 2.0 << 2.0f;
    // Sizes 1 to 100 make 99 steps, so size 50 lies 49/99 of the way: 0.2 + 0.495 * 1.8 is about
    // 1.09, just short of the middle.
    QTest::newRow("size 50") << 50.0 << 0.2 << 2.0 << float(0.2f + 49.0f / 99.0f * 1.8f);
    QTest::newRow("pen at 50") << 50.0 << 0.15 << 1.0 << float(0.15f + 49.0f / 99.0f * 0.85f);
    QTest::newRow("below 1 is clamped") << 0.0 << 3.0 << 26.0 << 3.0f;
    QTest::newRow("above 100 is clamped") << 250.0 << 3.0 << 26.0 << 26.0f;
    // The ends are not sorted: size 1 gives the first value even when it is the larger, and the
    // next row ends at 0.2.
    QTest::newRow("reversed range") << 1.0 << 2.0 << 0.2 << 2.0f;
    QTest::newRow("reversed range clamped") << 150.0 << 2.0 << 0.2 << 0.2f;
    QTest::newRow("empty range") << 50.0 << 0.0 << 0.0 << 0.0f;
    QTest::newRow("size not a number") << qQNaN() << 0.2 << 2.0 << 0.0f;
}

void TestMPHandler::radiusForSize()
{
    QFETCH(double, size);
    QFETCH(double, minSize);
    QFETCH(double, maxSize);
    QFETCH(float, radius);
    QCOMPARE(MPHandler::radiusForSize(size, minSize, maxSize), radius);
    // A radius of 0 is the answer when there is no usable one, and it has no finite logarithm, so
    // those rows stop at the static function.
    if (radius > 0) {
        MPHandler handler(QSize(10, 10));
        QVERIFY(handler.setRadiusFromSize(size, minSize, maxSize));
        // The brush stores the natural logarithm of the radius: radius 2 is kept as about 0.693.
        QCOMPARE(handler.getBrushValue(MPHandler::RadiusLogarithmic), std::log(radius));
    }
}

// Ranges that can't give a usable radius. The size passed with them is a valid 50, so only the
// range can be the cause of the refusal.
void TestMPHandler::radiusNeedsARange_data()
{
    QTest::addColumn<double>("minSize");
    QTest::addColumn<double>("maxSize");
    QTest::newRow("no brush chosen yet") << 0.0 << 0.0;
    QTest::newRow("negative") << -2.0 << -1.0;
    QTest::newRow("not a number") << qQNaN() << 1.0;
    QTest::newRow("infinite") << 1.0 << qInf();
}

void TestMPHandler::radiusNeedsARange()
{
    QFETCH(double, minSize);
    QFETCH(double, maxSize);
    MPHandler handler(QSize(200, 100));
    const float before = handler.getBrushValue(MPHandler::RadiusLogarithmic);
    // An infinite or NaN starting value would make the later comparison meaningless.
    QVERIFY(std::isfinite(before));
    // The refusal is reported by the return value, and the old radius has to stay untouched.
    QVERIFY(!handler.setRadiusFromSize(50, minSize, maxSize));
    QCOMPARE(handler.getBrushValue(MPHandler::RadiusLogarithmic), before);
    // The brush still paints with the radius it kept.
    stroke(handler, QPointF(50, 50), QPointF(150, 50), 10);
    QVERIFY(!paintedArea(handler.renderImage()).isNull());
}

void TestMPHandler::strokePaintsAlongItsPath_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("minSize");
    QTest::addColumn<double>("maxSize");
    QTest::addColumn<int>("scatter");
    for (const OfferedBrush &b : offeredBrushes()) {
        // How far from the path a brush throws its dabs at size 50.
        int scatter = 60;
        // The spray's random offset, tracking noise and random radius add up
        // to some 100 pixels; how many dabs it throws follows the time between
        // steps, so on a loaded machine the far ones do turn up.
        if (qstrcmp(b.type, "brush_spray") == 0)
            scatter = 100;
        else if (qstrcmp(b.type, "brush_sketch") == 0)
            scatter = 120;
        else if (qstrcmp(b.type, "brush_feathers") == 0)
            scatter = 400;
        // The file goes in as a QByteArray because brushFile() takes a plain C string.
        QTest::newRow(b.type) << QByteArray(b.file) << b.minSize << b.maxSize << scatter;
    }
}

void TestMPHandler::strokePaintsAlongItsPath()
{
    QFETCH(QByteArray, file);
    QFETCH(double, minSize);
    QFETCH(double, maxSize);
    QFETCH(int, scatter);
    const QByteArray json = brushFile(file.constData());
    // Checked here because loadBrush() falls back to the default brush on empty data, and the test
    // would then run on the wrong brush.
    QVERIFY(!json.isEmpty());

    MPHandler handler(QSize(800, 400));
    handler.setBrushColor(Qt::red);
    handler.loadBrush(json);
    // Comes after the load, which would otherwise overwrite it with the radius from the file.
    QVERIFY(handler.setRadiusFromSize(50, minSize, maxSize));

    // Same size and format as a full render, so the two can be compared pixel by pixel at the end.
    // It has to start transparent, since a new QImage holds undefined pixels.
    QImage followed(800, 400, QImage::Format_ARGB32_Premultiplied);
    followed.fill(Qt::transparent);
    const QPointF from(200, 200), to(600, 200);
    // 40 steps over 400 pixels put the points 10 pixels apart, and followed is updated after each
    // of them.
    const QRect changed = stroke(handler, from, to, 40, &followed);
    const QImage image = handler.renderImage();
    QCOMPARE(image.size(), QSize(800, 400));

    int count = 0;
    const QRect painted = paintedArea(image, &count);
    QVERIFY(count > 0);
    // Every painted pixel was reported, so a repaint of the rectangles shows it all.
    QVERIFY(changed.contains(painted));
    // Brushes scatter and smear, but stay near the path, and start where it does.
    const QRect near = QRectF(from, to).toAlignedRect().adjusted(-scatter, -scatter, scatter, scatter);
    // Tests the reported rectangles and not just the paint, so needlessly large reports fail too.
    // With scatter 60 the allowed area runs from 140 to 659 in x and from 140 to 259 in y.
    QVERIFY(near.contains(changed));
    // A square of 20 pixels around the starting point (200, 200).
    QVERIFY(painted.intersects(QRect(190, 190, 20, 20)));
    // Following the changed rectangles gives the same picture as a full render.
    QCOMPARE(followed, image);
}

void TestMPHandler::strokeOffTheSurfacePaintsNothing()
{
    MPHandler handler(QSize(1920, 1080));
    handler.loadBrush(brushFile(":/brushes/classic/charcoal.myb"));
    // Size 100 gives radius 8, while the strokes stay at least 40 pixels outside the surface.
    QVERIFY(handler.setRadiusFromSize(100, 2, 8));
    stroke(handler, QPointF(1960, 100), QPointF(2400, 900), 30);
    // The first stroke ended right of the surface and this one starts left of it. A line joining
    // the two would cross the surface and leave paint.
    stroke(handler, QPointF(-50, -50), QPointF(-300, 900), 30);
    QVERIFY(paintedArea(handler.renderImage()).isNull());
    // Beyond leaving no visible paint, strokes outside must not create tiles, which would take
    // memory for nothing.
    QVERIFY(handler.surface()->tiles.isEmpty());
}

void TestMPHandler::clearSurface()
{
    MPHandler handler(QSize(640, 480));
    handler.loadBrush(brushFile(":/brushes/classic/brush.myb"));
    QVERIFY(handler.setRadiusFromSize(100, 0.15, 1));
    stroke(handler, QPointF(10, 10), QPointF(630, 470), 60);
    // Makes sure there is paint to remove, or the check after clearing would pass on an empty
    // surface.
    QVERIFY(!paintedArea(handler.renderImage()).isNull());
    handler.clearSurface();
    const QImage image = handler.renderImage();
    // Clearing removes the paint but leaves the size alone.
    QCOMPARE(image.size(), QSize(640, 480));
    QVERIFY(paintedArea(image).isNull());
}

void TestMPHandler::setSurfaceSizeKeepsDrawing()
{
    MPHandler handler(QSize(100, 100));
    handler.loadBrush(brushFile(":/brushes/classic/brush.myb"));
    QVERIFY(handler.setRadiusFromSize(100, 0.15, 1));
    stroke(handler, QPointF(10, 50), QPointF(90, 50), 16);
    const QImage before = handler.renderImage();
    QVERIFY(!paintedArea(before).isNull());

    handler.setSurfaceSize(QSize(1920, 1080));
    QCOMPARE(handler.surfaceSize(), QSize(1920, 1080));
    const QImage after = handler.renderImage();
    QCOMPARE(after.size(), QSize(1920, 1080));
    // The surface grows to the right and downwards, so the old drawing keeps its place at the top
    // left.
    QCOMPARE(after.copy(0, 0, 100, 100), before);
    // Equal bounds also mean that the added space is blank.
    QCOMPARE(paintedArea(after), paintedArea(before));

    // Lies wholly in the added space, and (1250, 900) is the middle of the stroke.
    stroke(handler, QPointF(1000, 900), QPointF(1500, 900), 30);
    QVERIFY(paintedArea(handler.renderImage()).contains(QPoint(1250, 900)));
}

QTEST_MAIN(TestMPHandler)
#include "tst_mphandler.moc"
