// The tiled surface under the brush engine, driven with single libmypaint dabs
// so that the painted pixels are known.
#include "tests/common/images.h"
#include "canvas/brush/mpsurface.h"
#include "canvas/brush/mptile.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>
#include <cstring>

extern "C" {
#include <mypaint-surface.h>
}

namespace {

using testing::paintedArea;

// One opaque, hard dab; returns the rectangle libmypaint reports as changed.
QRect dab(MPSurface *s, float x, float y, float radius, QColor c = Qt::red)
{
    // libmypaint expects dabs between a begin and an end call. The end call completes the drawing
    // and fills in the changed rectangle, so pixels should be read only after it.
    mypaint_surface_begin_atomic(s->surface());
    // The four ones are opacity, hardness, the alpha painted towards (0 would erase) and a round
    // aspect ratio. The zeros are angle, alpha lock and colorize.
    mypaint_surface_draw_dab(s->surface(), x, y, radius, float(c.redF()), float(c.greenF()), float(c.blueF()),
                             1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    MyPaintRectangle roi = {0, 0, 0, 0};
    mypaint_surface_end_atomic(s->surface(), &roi);
    return QRect(roi.x, roi.y, roi.width, roi.height);
}

// Bounding rectangle of the pixels with alpha above 0.
bool allZero(const quint16 *p, int n)
{
    // n counts single channel values and not pixels, so a whole tile is 64 * 64 * 4 = 16384.
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// Holds the surface for one test and gives it up when the scope ends, also when a failed check
// returns early. The release goes through libmypaint's reference count and not through delete.
struct SurfaceRef
{
    MPSurface *s;
    explicit SurfaceRef(QSize size) : s(new MPSurface(size)) {}
    ~SurfaceRef() { mypaint_surface_unref(s->surface()); }
    MPSurface *operator->() const { return s; }
};

} // namespace

// Tests the surface from the tile upwards: the grid and its table, the conversion of one tile into
// a picture, then dabs, clearing, resizing and partial rendering. Tile buffers hold four 16-bit
// channels per pixel, red, green, blue and alpha, with colour premultiplied and 32768 as full
// value. Rendered pictures have 8 bits per channel.
class TestMPSurface : public QObject
{
    Q_OBJECT

private slots:
    void grid_data();
    void grid();
    void tileTable();
    void tileCache_data();
    void tileCache();
    void tileCacheState();
    void dabPaintsItsArea();
    void dabsOffTheGridPaintNothing();
    void tilesBeyondTheLimitStayUnpainted();
    void clearKeepsTilesAndSize();
    void resizeKeepsDrawing();
    void renderRectFollowsFullRender();
    void renderRectReplacesForeignImage();
};

void TestMPSurface::grid_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tilesX");
    QTest::addColumn<int>("tilesY");
    // Tile counts round up: 1920 / 64 is exactly 30, while 1080 / 64 = 16.875 needs 17 rows.
    QTest::newRow("full hd") << QSize(1920, 1080) << 30 << 17;
    QTest::newRow("start size") << QSize(100, 100) << 2 << 2;
    QTest::newRow("one tile") << QSize(64, 64) << 1 << 1;
    QTest::newRow("one pixel over") << QSize(65, 1) << 2 << 1;
    QTest::newRow("empty") << QSize(0, 0) << 0 << 0;
    QTest::newRow("negative") << QSize(-5, -70) << 0 << 0;
}

void TestMPSurface::grid()
{
    QFETCH(QSize, size);
    QFETCH(int, tilesX);
    QFETCH(int, tilesY);
    SurfaceRef s(size);
    QCOMPARE(s->tilesX, tilesX);
    QCOMPARE(s->tilesY, tilesY);
    QCOMPARE(s->tiled.tile_size, 64);
    QVERIFY(allZero(s->spareTile, 64 * 64 * 4));
    // Raises each negative side to 0, so (-5, -70) is expected to read back as (0, 0).
    const QSize expected = size.expandedTo(QSize(0, 0));
    QCOMPARE(s->size(), expected);
    const QImage image = s->renderImage();
    // An empty surface renders to a null image, so callers have to be ready for one.
    if (expected.isEmpty())
        QVERIFY(image.isNull());
    else
        QCOMPARE(image.size(), expected);
}

void TestMPSurface::tileTable()
{
    SurfaceRef s(QSize(1920, 1080));
    // The first request for an index creates the tile, and later ones return the same pointer.
    MPTile *t = s->tileAt(QPoint(3, 2));
    QVERIFY(t);
    QCOMPARE(s->tileAt(QPoint(3, 2)), t);
    // The position is the index times 64, here 3 * 64 and 2 * 64. The bounding rectangle is in the
    // tile's own coordinates and so starts at 0, 0.
    QCOMPARE(t->pos(), QPointF(192, 128));
    QCOMPARE(t->boundingRect(), QRectF(0, 0, 64, 64));
    QCOMPARE(t->shape().boundingRect(), QRectF(0, 0, 64, 64));
    QCOMPARE(t->cacheMode(), QGraphicsItem::NoCache);
    // The table takes indexes up to 99 on each axis whatever the grid, which here has only 30 by
    // 17 tiles.
    QVERIFY(s->tileAt(QPoint(99, 99)));
    QVERIFY(!s->tileAt(QPoint(100, 0)));
    QVERIFY(!s->tileAt(QPoint(0, 100)));
    // Only (3, 2) and (99, 99) are stored: neither the repeated request nor the two refused ones
    // add an entry.
    QCOMPARE(s->tiles.size(), 2);
}

void TestMPSurface::tileCache_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("a");
    QTest::addColumn<uint>("pixel");
    QTest::newRow("transparent") << 0 << 0 << 0 << 0 << 0u;
    QTest::newRow("colour without alpha is dropped") << 32768 << 100 << 5 << 0 << 0u;
    QTest::newRow("opaque red") << 32768 << 0 << 0 << 32768 << 0xffff0000u;
    QTest::newRow("opaque white") << 32768 << 32768 << 32768 << 32768 << 0xffffffffu;
    // Channels are scaled by 255 / 32768 and cut off, not rounded: 16384 gives 127.5 and becomes
    // 0x7f.
    QTest::newRow("half red rounds down") << 16384 << 0 << 0 << 16384 << 0x7f7f0000u;
    // The smallest value that still shows: 129 * 255 / 32768 is just above 1, while 128 in the
    // next row stays just below it and becomes 0.
    QTest::newRow("faint blue") << 0 << 0 << 129 << 129 << 0x01000001u;
    QTest::newRow("below one step") << 0 << 0 << 128 << 128 << 0x00000000u;
}

void TestMPSurface::tileCache()
{
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, a);
    QFETCH(uint, pixel);
    MPTile tile;
    quint16 *buf = tile.buffer(false);
    // Row 5, column 7, four values per pixel: (5 * 64 + 7) * 4 = 1308. The picture is read back as
    // pixel(7, 5), column first.
    const int at = (5 * 64 + 7) * 4;
    buf[at] = quint16(r);
    buf[at + 1] = quint16(g);
    buf[at + 2] = quint16(b);
    buf[at + 3] = quint16(a);
    tile.updateCache();
    const QImage image = tile.image();
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(image.size(), QSize(64, 64));
    QCOMPARE(uint(image.pixel(7, 5)), pixel);
    // The neighbouring pixel must stay empty, which catches a wrong stride or offset in the
    // conversion.
    QCOMPARE(uint(image.pixel(8, 5)), 0u);
}

void TestMPSurface::tileCacheState()
{
    MPTile tile;
    QVERIFY(tile.isCacheCurrent());
    // The argument tells whether the caller only reads. Passing true leaves the cache current,
    // while false marks it stale at once, before anything has been written.
    tile.buffer(true);
    QVERIFY(tile.isCacheCurrent());
    quint16 *buf = tile.buffer(false);
    QVERIFY(!tile.isCacheCurrent());
    // Red and alpha of the first pixel, which makes it opaque red.
    buf[0] = buf[3] = 32768;

    // Painting brings a stale cache up to date first.
    QImage target(64, 64, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the target's pixels are read.
        QPainter p(&target);
        tile.paint(&p, nullptr, nullptr);
    }
    QVERIFY(tile.isCacheCurrent());
    QCOMPARE(uint(target.pixel(0, 0)), 0xffff0000u);
    QCOMPARE(uint(tile.image().pixel(0, 0)), 0xffff0000u);

    const QImage before = tile.image();
    tile.clear();
    // Clearing leaves buffer and cached picture in step, so no update is needed before the picture
    // is used.
    QVERIFY(tile.isCacheCurrent());
    QVERIFY(allZero(tile.buffer(true), 64 * 64 * 4));
    QCOMPARE(uint(tile.image().pixel(0, 0)), 0u);
    // A copy taken earlier is not changed behind its holder's back.
    QCOMPARE(uint(before.pixel(0, 0)), 0xffff0000u);
}

void TestMPSurface::dabPaintsItsArea()
{
    SurfaceRef s(QSize(300, 200));
    // Across the corner of four tiles.
    const QRect changed = dab(s.s, 128.f, 64.f, 10.f);
    // A dab of radius 10 around (128, 64) must cover at least 118 to 137 by 54 to 73. The next
    // check allows up to 8 pixels more on each side.
    QVERIFY(changed.contains(QRect(118, 54, 20, 20)));
    QVERIFY(QRect(110, 46, 36, 36).contains(changed));

    const QImage image = s->renderImage();
    QCOMPARE(image.size(), QSize(300, 200));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    const QRgb centre = image.pixel(128, 64);
    QVERIFY2(qAlpha(centre) >= 250 && qRed(centre) >= 250 && qGreen(centre) <= 5 && qBlue(centre) <= 5,
             qPrintable(QString::number(centre, 16)));
    QVERIFY(changed.contains(paintedArea(image)));
    QVERIFY(paintedArea(image).contains(QRect(120, 56, 16, 16)));
    // The dab's centre is the corner where columns 1 and 2 meet rows 0 and 1, so exactly these
    // four tiles are needed and no others may be created.
    QCOMPARE(s->tiles.size(), 4);
    for (const QPoint &index : {QPoint(1, 0), QPoint(2, 0), QPoint(1, 1), QPoint(2, 1)})
        QVERIFY(s->tiles.contains(index));
}

void TestMPSurface::dabsOffTheGridPaintNothing()
{
    SurfaceRef s(QSize(1920, 1080));
    // Wholly right of the surface, left of it, and above it.
    dab(s.s, 1950.f, 500.f, 10.f);
    dab(s.s, -40.f, 300.f, 12.f);
    dab(s.s, 700.f, -30.f, 12.f);
    // Dabs outside the grid may leave no trace in the spare buffer, or later reads outside the
    // grid could pick up their colour.
    QVERIFY(allZero(s->spareTile, 64 * 64 * 4));
    QVERIFY(s->tiles.isEmpty());
    QVERIFY(paintedArea(s->renderImage()).isNull());

    // Colour sampled there sees nothing, not the paint of an earlier dab.
    float r, g, b, a;
    mypaint_surface_get_color(s->surface(), 1950.f, 500.f, 10.f, &r, &g, &b, &a);
    // Only alpha is compared, since colour means nothing where alpha is 0.
    QCOMPARE(a, 0.0f);

    // A dab across the right edge keeps only its part inside.
    dab(s.s, 1915.f, 500.f, 10.f);
    const QRect painted = paintedArea(s->renderImage());
    QVERIFY(!painted.isNull());
    // The dab reaches from 1905 to 1925, and QRect::right() is the last column inside, so the cut
    // falls at 1919.
    QCOMPARE(painted.right(), 1919);
    QVERIFY(allZero(s->spareTile, 64 * 64 * 4));
}

void TestMPSurface::tilesBeyondTheLimitStayUnpainted()
{
    SurfaceRef s(QSize(7000, 100));
    // 7000 / 64 rounds up to 110 columns, more than the 100 the table can hold, so paint is
    // possible only left of x = 6400.
    QCOMPARE(s->tilesX, 110);
    // Covers 6440 to 6460, wholly inside column 100, the first one past the limit.
    dab(s.s, 6450.f, 50.f, 10.f);
    QVERIFY(!s->tiles.contains(QPoint(100, 0)));
    // Sampling there neither fails nor finds paint.
    float r, g, b, a;
    mypaint_surface_get_color(s->surface(), 6450.f, 50.f, 10.f, &r, &g, &b, &a);
    QCOMPARE(a, 0.0f);
    QVERIFY(paintedArea(s->renderImage()).isNull());
    // The grid below the limit still paints.
    dab(s.s, 6390.f, 50.f, 5.f);
    // The dab from 6385 to 6395 lies in column 99, the last one the table accepts.
    QVERIFY(!paintedArea(s->renderImage()).isNull());
}

void TestMPSurface::clearKeepsTilesAndSize()
{
    SurfaceRef s(QSize(500, 400));
    dab(s.s, 100.f, 100.f, 20.f);
    dab(s.s, 400.f, 300.f, 20.f, Qt::blue);
    const int tiles = s->tiles.size();
    QVERIFY(tiles > 0);
    s->clear();
    // The tiles stay in the table and only their contents are zeroed, so tile pointers held
    // elsewhere remain valid.
    QCOMPARE(s->tiles.size(), tiles);
    const QImage image = s->renderImage();
    QCOMPARE(image.size(), QSize(500, 400));
    QVERIFY(paintedArea(image).isNull());
    // qAsConst keeps the loop from detaching the container, and buffer(true) reads without marking
    // the caches stale.
    for (MPTile *t : qAsConst(s->tiles))
        QVERIFY(allZero(t->buffer(true), 64 * 64 * 4));

    // The surface paints again after clearing.
    dab(s.s, 100.f, 100.f, 5.f);
    QVERIFY(!paintedArea(s->renderImage()).isNull());
}

void TestMPSurface::resizeKeepsDrawing()
{
    SurfaceRef s(QSize(100, 100));
    dab(s.s, 50.f, 50.f, 10.f);
    const QImage small = s->renderImage();

    s->resize(QSize(1920, 1080));
    QCOMPARE(s->tilesX, 30);
    QCOMPARE(s->tilesY, 17);
    QImage big = s->renderImage();
    QCOMPARE(big.size(), QSize(1920, 1080));
    // The old drawing must keep its place at the origin, pixel for pixel.
    QCOMPARE(big.copy(0, 0, 100, 100), small);
    QCOMPARE(paintedArea(big), paintedArea(small));

    // The grown grid paints where the old one could not.
    dab(s.s, 1000.f, 1000.f, 10.f);
    QVERIFY(paintedArea(s->renderImage()).contains(QRect(995, 995, 10, 10)));

    // Shrunk again: what lies outside is not drawn any more, nor painted.
    s->resize(QSize(100, 100));
    QCOMPARE(s->renderImage(), small);
    // The tile painted at this spot before the surface shrank must not take new paint or show up
    // in the render.
    dab(s.s, 1000.f, 1000.f, 10.f);
    QCOMPARE(s->renderImage(), small);
}

void TestMPSurface::renderRectFollowsFullRender()
{
    SurfaceRef s(QSize(1920, 1080));
    QImage followed(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    followed.fill(Qt::transparent);
    // A fixed seed gives the same dabs on every run, so a failure can be repeated.
    QRandomGenerator rng(7);
    for (int i = 0; i < 60; ++i) {
        // The range runs about 100 pixels past the edges, so some dabs can fall across the border
        // or wholly outside.
        const float x = float(rng.bounded(-100, 2020));
        const float y = float(rng.bounded(-100, 1180));
        const float radius = float(rng.bounded(1, 40));
        const QColor c = QColor::fromHsv(rng.bounded(360), 255, 255);
        const QRect changed = dab(s.s, x, y, radius, c);
        s->renderRect(followed, changed);
        // Compares after dabs 20, 40 and 60, so an error shows near its cause without a full
        // render for every dab.
        if (i % 20 == 19)
            QCOMPARE(followed, s->renderImage());
    }
    QCOMPARE(followed, s->renderImage());

    // Clearing is followed the same way, through the rectangle of the drawing.
    const QRect all = paintedArea(followed);
    s->clear();
    // Rendering has to write transparent pixels over the old paint. Blending the empty tiles on
    // top would leave the picture as it was.
    s->renderRect(followed, all);
    QVERIFY(paintedArea(followed).isNull());

    // Rectangles off the surface or empty change nothing and do not fail.
    s->renderRect(followed, QRect(-500, -500, 100, 100));
    s->renderRect(followed, QRect(5000, 5000, 10, 10));
    s->renderRect(followed, QRect());
    QVERIFY(paintedArea(followed).isNull());
}

void TestMPSurface::renderRectReplacesForeignImage()
{
    SurfaceRef s(QSize(200, 150));
    dab(s.s, 60.f, 60.f, 15.f);
    QImage null;
    // The small rectangle is overridden here: an image that doesn't match the surface is replaced
    // by a full render, so callers can start from a null one.
    s->renderRect(null, QRect(0, 0, 10, 10));
    QCOMPARE(null, s->renderImage());
    QImage wrongFormat(200, 150, QImage::Format_ARGB32);
    // The size fits and only the format differs. Green left outside the one requested pixel would
    // give away a partial update.
    wrongFormat.fill(Qt::green);
    s->renderRect(wrongFormat, QRect(0, 0, 1, 1));
    // Comparing images includes their format, so this also shows that the result is premultiplied.
    QCOMPARE(wrongFormat, s->renderImage());
}

QTEST_MAIN(TestMPSurface)
#include "tst_mpsurface.moc"
