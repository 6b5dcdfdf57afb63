// Geometry, painting, groups and identity of the general, library and text layers.

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/imagelayer.h"
#include "canvas/layers/picturereader.h"
#include "canvas/layers/textlayer.h"
#include "tests/common/hostilepictures.h"

#include <QPainter>
#include <QTextDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// fill() converts the colour to the image's own format, so one helper serves the premultiplied,
// straight-alpha and opaque rows. The default is the format the layers store.
QImage filled(int w, int h, QColor color, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    // A QImage made from a size starts with undefined pixels, so it has to be filled before
    // anything reads it.
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

// Four coloured quadrants, so that a wrong rotation or mirror shows as a wrong colour.
QImage quadrants(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    // The second half takes w - w / 2 instead of w / 2, so an odd size leaves no unpainted strip:
    // a width of 5 splits into 2 and 3.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return image;
}

// Renders the layer the way a canvas would, on a transparent ground with its top-left at canvas
// point (0, 0). Pixel coordinates in the result are therefore canvas coordinates, and alpha 0
// means that the layer painted nothing there.
QImage canvasImage(ImageLayer &layer, QSize size = QSize(400, 400))
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    layer.draw(&p);
    return out;
}


} // namespace

// Qt Test runs the private slots in declaration order. A slot with a _data companion runs once for
// each row the companion adds, and QFETCH picks the values by column name, so names and types must
// match on both sides. The class has no fields: each test builds its own layers, and no state
// passes from one to the next.
class TestImageLayer : public QObject
{
    Q_OBJECT

private slots:
    void constructorFromImage_data();
    void constructorFromImage();
    void constructorFromSize();
    void mapToImage_data();
    void mapToImage();
    void drawMatchesPixelAt_data();
    void drawMatchesPixelAt();
    void turnedLayerFollowsChanges();
    void isOpaqueAt_data();
    void isOpaqueAt();
    void boundingRect_data();
    void boundingRect();
    void cropToContent_data();
    void cropToContent();
    void finishDrawing();
    void isInsideRect_data();
    void isInsideRect();
    void replaceImage();
    void identity();
    void lockingSignal();
    void groups();
    void groupsIgnoreDeletedLayers();
    void galleryLayer();
    void galleryLayerDraw();
    void galleryLayerMissingFile();
    void galleryLayerBoundedRead_data();
    void galleryLayerBoundedRead();
    void textLayer();
    void textLayerInAHugeBox();
    void textLayerKeepsTheLinesOfItsWidth_data();
    void textLayerKeepsTheLinesOfItsWidth();
};

// One row for each kind of conversion the constructor faces: none, multiplying by alpha, adding an
// alpha channel, and resolving a colour table. The sources are all 30 x 20, which the test relies
// on for its expected rect.
void TestImageLayer::constructorFromImage_data()
{
    QTest::addColumn<QImage>("source");
    QTest::newRow("premultiplied") << filled(30, 20, QColor(10, 20, 30, 128));
    QTest::newRow("straight alpha") << filled(30, 20, QColor(10, 20, 30, 128), QImage::Format_ARGB32);
    QTest::newRow("no alpha") << filled(30, 20, QColor(10, 20, 30), QImage::Format_RGB888);
    QTest::newRow("indexed") << filled(30, 20, Qt::red).convertToFormat(QImage::Format_Indexed8);
}

void TestImageLayer::constructorFromImage()
{
    QFETCH(QImage, source);
    ImageLayer layer(source);
    QCOMPARE(layer.image().format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(layer.rect(), QRectF(0, 0, 30, 20));
    QVERIFY(layer.isFinished());
    QCOMPARE(layer.type(), int(ImageLayer::ImageLayerGeneral));
    QCOMPARE(layer.angle(), 0.0);
    QVERIFY(!layer.isMirrored());
    QVERIFY(!layer.locking());
    QVERIFY(!layer.uuid().isNull());
    // The expected pixel goes through the same conversion as the layer's picture, so any rounding
    // from premultiplying is equal on both sides.
    QCOMPARE(QColor::fromRgba(layer.image().pixel(5, 5)).rgba(),
             QColor::fromRgba(source.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(5, 5)).rgba());

    // The layer owns its picture: painting on the source leaves it alone.
    const QRgb before = layer.image().pixel(0, 0);
    // QImage shares its data until one side writes. The premultiplied row matters most here, since
    // it needs no conversion that would separate the two images anyway.
    source.fill(Qt::white);
    QCOMPARE(layer.image().pixel(0, 0), before);
}

void TestImageLayer::constructorFromSize()
{
    // A layer made from a size is a blank sheet still to be drawn on. That is why it starts
    // unfinished, unlike one made from a picture.
    ImageLayer layer(QSize(64, 48));
    QVERIFY(!layer.isFinished());
    QCOMPARE(layer.rect(), QRectF(0, 0, 64, 48));
    QCOMPARE(layer.image().format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(layer.imageSize(), QSize(64, 48));
    // Null bounds show that the new buffer was cleared to alpha 0 and not left with undefined
    // pixels.
    QCOMPARE(ImageLayer::opaqueBounds(layer.image()), QRect());
}

// Each row gives a canvas point and the picture pixel under it. The mapping has to undo the
// layer's position, scale, rotation and mirroring, and points off the picture come back as
// coordinates outside it, not clamped to its edge.
void TestImageLayer::mapToImage_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QPoint>("canvasPoint");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("plain") << QRectF(100, 50, 200, 100) << QSize(200, 100) << 0.0 << false << QPoint(110, 60) << QPoint(10, 10);
    // The offset from the layer's corner is divided by the scale: (300 - 100) / 2 = 100 and (150 -
    // 50) / 2 = 50.
    QTest::newRow("scaled up 2x") << QRectF(100, 50, 400, 200) << QSize(200, 100) << 0.0 << false << QPoint(300, 150) << QPoint(100, 50);
    QTest::newRow("scaled down") << QRectF(0, 0, 100, 50) << QSize(200, 100) << 0.0 << false << QPoint(99, 49) << QPoint(198, 98);
    // Rotation by 90 degrees clockwise about the centre (200, 100): the
    // picture's top-left corner lies at the canvas's top-right of the turned rect.
    QTest::newRow("rotated 90") << QRectF(100, 50, 200, 100) << QSize(200, 100) << 90.0 << false << QPoint(249, 1) << QPoint(1, 1);
    // A half turn about the centre (200, 100) takes (290, 140) to (110, 60), which is 10 pixels in
    // from the corner (100, 50) both ways.
    QTest::newRow("rotated 180") << QRectF(100, 50, 200, 100) << QSize(200, 100) << 180.0 << false << QPoint(290, 140) << QPoint(10, 10);
    QTest::newRow("mirrored") << QRectF(100, 50, 200, 100) << QSize(200, 100) << 0.0 << true << QPoint(290, 60) << QPoint(10, 10);
    // Turning (249, 199) back by 90 degrees about (200, 100) gives (299, 51), picture point (199,
    // 1). Mirroring then makes x 200 - 199 = 1. The order counts: the rotation is undone first,
    // then the mirroring.
    QTest::newRow("mirrored and rotated 90") << QRectF(100, 50, 200, 100) << QSize(200, 100) << 90.0 << true << QPoint(249, 199) << QPoint(1, 1);
    // The result must stay negative, because drawMatchesPixelAt passes such points to
    // QImage::valid() to tell a miss from a hit.
    QTest::newRow("left of layer") << QRectF(100, 50, 200, 100) << QSize(200, 100) << 0.0 << false << QPoint(99, 60) << QPoint(-1, 10);
    // One canvas pixel left of a layer enlarged ten times must not hit pixel 0.
    QTest::newRow("left of enlarged layer") << QRectF(100, 50, 2000, 1000) << QSize(200, 100) << 0.0 << false << QPoint(99, 60) << QPoint(-1, 1);
}

void TestImageLayer::mapToImage()
{
    QFETCH(QRectF, rect);
    QFETCH(QSize, imageSize);
    QFETCH(double, angle);
    QFETCH(bool, mirrored);
    QFETCH(QPoint, canvasPoint);
    QFETCH(QPoint, expected);

    ImageLayer layer(imageSize);
    // rect() hands out a reference, so this places and scales the layer in one step while the
    // picture keeps imageSize pixels.
    layer.rect() = rect;
    layer.rotate(angle);
    if (mirrored)
        layer.mirror();
    QCOMPARE(layer.mapToImage(canvasPoint), expected);
}

// The picture is 200 x 120 in all rows. The scaled row enlarges it 1.5 times both ways, and the
// slanted rows cover angles at which picture and canvas pixels do not line up.
void TestImageLayer::drawMatchesPixelAt_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("mirrored");

    QTest::newRow("plain") << QRectF(100, 100, 200, 120) << 0.0 << false;
    QTest::newRow("scaled") << QRectF(50, 80, 300, 180) << 0.0 << false;
    QTest::newRow("rotated 90") << QRectF(100, 100, 200, 120) << 90.0 << false;
    QTest::newRow("rotated -30") << QRectF(100, 100, 200, 120) << -30.0 << false;
    QTest::newRow("mirrored") << QRectF(100, 100, 200, 120) << 0.0 << true;
    QTest::newRow("mirrored rotated 45") << QRectF(100, 100, 200, 120) << 45.0 << true;
}

// What a click hits (pixelAt) must be what the user sees there (draw).
void TestImageLayer::drawMatchesPixelAt()
{
    QFETCH(QRectF, rect);
    QFETCH(double, angle);
    QFETCH(bool, mirrored);

    ImageLayer layer(quadrants(200, 120));
    layer.rect() = rect;
    layer.rotate(angle);
    if (mirrored)
        layer.mirror();
    const QImage out = canvasImage(layer);

    int checked = 0;
    // Steps of 7 from different starts give a 57 x 57 grid over the canvas, dense enough to meet
    // all four quadrants without comparing each pixel.
    for (int y = 2; y < 400; y += 7) {
        for (int x = 3; x < 400; x += 7) {
            const QPoint p(x, y);
            const QPoint ip = layer.mapToImage(p);
            // Stay clear of the quadrant borders and the layer's edge, where smoothing blends.
            const int bx = int(rect.width() / 200 * 4) + 3;
            // The margin bx grows with the scale: 7 picture pixels at width 200, 9 at width 300.
            // For size 200 and bx 7 this skips 0 to 6, 94 to 106 and 194 upwards.
            auto nearBorder = [&](int v, int size) { return std::abs(v - size / 2) < bx || v < bx || v > size - bx; };
            if (!layer.image().valid(ip)) {
                // Points that miss the picture by more than the margin must be fully transparent
                // on the canvas. Those closer to the edge are left unjudged, as smoothing may tint
                // them.
                if (ip.x() < -bx || ip.y() < -bx || ip.x() > 200 + bx || ip.y() > 120 + bx)
                    QCOMPARE(qAlpha(out.pixel(p)), 0);
                continue;
            }
            if (nearBorder(ip.x(), 200) || nearBorder(ip.y(), 120))
                continue;
            // QColor built from a QRgb ignores alpha, so a transparent pixel turns into opaque
            // black. No quadrant is black, so a spot that was not painted still fails the
            // comparison.
            QCOMPARE(QColor(out.pixel(p)), QColor(layer.pixelAt(p)));
            ++checked;
        }
    }
    // Without this the test would pass even if the mapping sent nearly every point off the picture
    // or into the skipped margins.
    QVERIFY(checked > 200);
}

// A turned layer keeps a turned copy for the canvas's frames; every change
// of picture, place or angle must show at once all the same.
void TestImageLayer::turnedLayerFollowsChanges()
{
    ImageLayer layer(filled(160, 100, Qt::red));
    layer.rect().moveTo(100, 100);
    layer.rotate(30);
    const QRect visible(0, 0, 400, 400);
    // Paints one canvas frame. With prepare set, prepareDraw() runs first and gets the same render
    // hints as the painter, so the direct path and the prepared path can be compared pixel by
    // pixel.
    auto frame = [&](bool prepare) {
        QImage out(400, 400, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (prepare)
            layer.prepareDraw(p.renderHints(), visible);
        layer.draw(&p);
        return out;
    };
    // Taken before any prepareDraw(), this is the reference. The next two frames, one preparing
    // and one drawing after preparation, must equal it exactly.
    const QImage direct = frame(false);
    QCOMPARE(frame(true), direct);
    QCOMPARE(frame(false), direct);

    // The fill goes through the reference from image(), with no call that tells the layer of the
    // change. The first frame afterwards skips prepareDraw(), so a stale turned copy would still
    // show red at the centre (180, 150).
    layer.image().fill(Qt::green);
    QCOMPARE(QColor(frame(false).pixel(180, 150)), QColor(Qt::green));
    QCOMPARE(QColor(frame(true).pixel(180, 150)), QColor(Qt::green));

    // The centre moves from (180, 150) to (280, 150). Canvas point (120, 150) lay inside the
    // turned layer before the move and lies outside it now, so a copy drawn at the old place would
    // be noticed.
    layer.rect().translate(100, 0);
    QCOMPARE(qAlpha(frame(false).pixel(120, 150)), 0);
    QCOMPARE(QColor(frame(false).pixel(280, 150)), QColor(Qt::green));

    // rotate() adds to the current angle, so -30 brings the layer back to 0. Its top edge is then
    // level at y = 100, with (201, 101) just inside and (201, 99) just outside.
    layer.rotate(-30);
    const QImage flat = frame(true);
    QCOMPARE(QColor(flat.pixel(201, 101)), QColor(Qt::green));
    QCOMPARE(qAlpha(flat.pixel(201, 99)), 0);

    // A painter that scales (printing) never gets the copy.
    layer.rotate(45);
    frame(true);
    QImage big(800, 800, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Under this scale the layer's centre (280, 150) lands on device pixel (560, 300), hence the
    // doubled coordinates in the check.
    p.scale(2, 2);
    layer.draw(&p);
    p.end();
    QCOMPARE(QColor(big.pixel(2 * 280, 2 * 150)), QColor(Qt::green));
}

// Any alpha above 0 counts as a hit, even 1. Colour bits under alpha 0 do not, which the row with
// 0x00FFFFFF shows. Points beyond the layer miss on either side.
void TestImageLayer::isOpaqueAt_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QPoint>("canvasPoint");
    QTest::addColumn<bool>("opaque");

    QTest::newRow("alpha 1") << qRgba(1, 0, 0, 1) << QPoint(15, 15) << true;
    QTest::newRow("alpha 255") << qRgba(200, 10, 10, 255) << QPoint(15, 15) << true;
    QTest::newRow("alpha 0, colour bits set") << QRgb(0x00FFFFFF) << QPoint(15, 15) << false;
    QTest::newRow("alpha 0") << QRgb(0) << QPoint(15, 15) << false;
    QTest::newRow("outside") << qRgba(200, 10, 10, 255) << QPoint(55, 15) << false;
    QTest::newRow("negative") << qRgba(200, 10, 10, 255) << QPoint(-1, 15) << false;
}

void TestImageLayer::isOpaqueAt()
{
    QFETCH(QRgb, pixel);
    QFETCH(QPoint, canvasPoint);
    QFETCH(bool, opaque);

    ImageLayer layer(QSize(40, 40));
    layer.rect().moveTo(10, 10);
    // With the layer moved to (10, 10), picture pixel (5, 5) is canvas point (15, 15), the one
    // place where the rows can find the pixel set here.
    layer.image().setPixel(5, 5, pixel);
    QCOMPARE(layer.isOpaqueAt(canvasPoint), opaque);
    // pixelAt() returns the stored value unchanged, even with alpha 0, and gives 0 for points
    // outside the picture.
    QCOMPARE(layer.pixelAt(canvasPoint), canvasPoint == QPoint(15, 15) ? pixel : 0u);
}

void TestImageLayer::boundingRect_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QRect>("expected");

    // The corners run to x + width and y + height, so the frame is one pixel
    // larger than the layer; the selection's minimum size allows for that.
    QTest::newRow("plain") << QRectF(10, 20, 200, 100) << 0.0 << false << QRect(10, 20, 201, 101);
    QTest::newRow("mirrored") << QRectF(10, 20, 200, 100) << 0.0 << true << QRect(10, 20, 201, 101);
    // The centre (200, 150) stays put while the sides swap: x runs from 150 to 250 and y from 50
    // to 250. Counting both ends gives 101 x 201.
    QTest::newRow("rotated 90") << QRectF(100, 100, 200, 100) << 90.0 << false << QRect(150, 50, 101, 201);
    QTest::newRow("rotated 180") << QRectF(100, 100, 200, 100) << 180.0 << false << QRect(100, 100, 201, 101);
    // The half diagonal is about 70.7, so the corners reach from 79.3 to 220.7 around the centre
    // 150. The expected frame covers 79 to 221, which is 143 pixels.
    QTest::newRow("rotated 45") << QRectF(100, 100, 100, 100) << 45.0 << false << QRect(79, 79, 143, 143);
}

void TestImageLayer::boundingRect()
{
    QFETCH(QRectF, rect);
    QFETCH(double, angle);
    QFETCH(bool, mirrored);
    QFETCH(QRect, expected);

    ImageLayer layer(QSize(200, 100));
    layer.rect() = rect;
    layer.rotate(angle);
    if (mirrored)
        layer.mirror();
    QCOMPARE(layer.boundingRect(), expected);
}

// If the shorter side of the content is below 100, half the shortfall is added on all four sides.
// Both dimensions grow alike, so a long side that needed no room gets the margin too.
void TestImageLayer::cropToContent_data()
{
    QTest::addColumn<QRect>("content");
    QTest::addColumn<QRectF>("expected");

    // Without content the calculation starts from an empty rect at the origin: (100 - 0) / 2 = 50
    // on each side gives 100 x 100 at (-50, -50).
    QTest::newRow("nothing drawn") << QRect() << QRectF(-50, -50, 100, 100);
    // (100 - 30) / 2 = 35, so x goes from 300 to 265 and the width to 30 + 70 = 100, while y goes
    // from 100 to 65 and the height to 200 + 70 = 270.
    QTest::newRow("30 x 200 grows by 35") << QRect(300, 100, 30, 200) << QRectF(265, 65, 100, 270);
    QTest::newRow("120 x 150 kept") << QRect(40, 60, 120, 150) << QRectF(40, 60, 120, 150);
    // The margin of 45 may reach past the old sheet, so the new rect can have a negative origin
    // and be larger than the content's surroundings ever were.
    QTest::newRow("at the corner") << QRect(0, 0, 10, 300) << QRectF(-45, -45, 100, 390);
}

void TestImageLayer::cropToContent()
{
    QFETCH(QRect, content);
    QFETCH(QRectF, expected);

    ImageLayer layer(QSize(640, 480));
    if (!content.isEmpty()) {
        QPainter p(&layer.image());
        p.fillRect(content, QColor(0, 128, 0, 100));
    }
    const QUuid before = layer.uuid();
    layer.cropToContent();
    QCOMPARE(layer.rect(), expected);
    // Picture and rect have the same size after the crop, so the layer is shown unscaled.
    QCOMPARE(layer.imageSize(), expected.toRect().size());
    // Cropping changes the picture, so the id is renewed in all rows, including the one where
    // nothing was drawn.
    QVERIFY(layer.uuid() != before);
    // The drawn pixels stay where they were on the canvas.
    if (!content.isEmpty()) {
        const QPoint inside = content.center();
        QCOMPARE(qAlpha(layer.pixelAt(inside)), 100);
        // opaqueBounds() answers in picture coordinates. Adding the new top-left turns them back
        // into canvas coordinates, where they must equal the rect that was painted.
        QCOMPARE(ImageLayer::opaqueBounds(layer.image()).translated(expected.topLeft().toPoint()), content);
    } else {
        QCOMPARE(ImageLayer::opaqueBounds(layer.image()), QRect());
    }
}

void TestImageLayer::finishDrawing()
{
    ImageLayer kept(QSize(300, 300));
    kept.image().setPixel(150, 150, qRgba(0, 0, 0, 255));
    QUuid id = kept.uuid();
    // With false the layer is just marked as finished: size, place and id all stay.
    kept.finishDrawing(false);
    QVERIFY(kept.isFinished());
    QCOMPARE(kept.rect(), QRectF(0, 0, 300, 300));
    QCOMPARE(kept.uuid(), id);

    ImageLayer cropped(QSize(300, 300));
    cropped.image().setPixel(150, 150, qRgba(0, 0, 0, 255));
    cropped.finishDrawing(true);
    QVERIFY(cropped.isFinished());
    // The content is a single pixel at (150, 150). Half the shortfall is 49.5, taken as 50, so the
    // rect starts at 100 and is 1 + 2 * 50 = 101 wide.
    QCOMPARE(cropped.rect(), QRectF(100, 100, 101, 101));

    // A finished layer is left as it is.
    id = cropped.uuid();
    cropped.finishDrawing(true);
    QCOMPARE(cropped.rect(), QRectF(100, 100, 101, 101));
    // The id is the telling check here, because another crop would renew it even if it arrived at
    // the same rect.
    QCOMPARE(cropped.uuid(), id);
}

void TestImageLayer::isInsideRect_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QRectF>("band");
    QTest::addColumn<bool>("inside");

    // A 100 x 100 picture with content only in its middle 40 x 40.
    QTest::newRow("band around content") << QRectF(100, 100, 100, 100) << 0.0 << QRectF(125, 125, 50, 50) << true;
    QTest::newRow("band cuts content") << QRectF(100, 100, 100, 100) << 0.0 << QRectF(135, 125, 50, 50) << false;
    // Content spans 130 to 170 on the canvas and the band 129 to 171, so the band holds it
    // although the layer's own rect reaches 29 pixels further out on each side.
    QTest::newRow("transparent margin outside") << QRectF(100, 100, 100, 100) << 0.0 << QRectF(129, 129, 42, 42) << true;
    // Enlarged twice, the content runs from 100 + 60 = 160 to 100 + 140 = 240. The band from 155
    // to 245 holds it; the one in the next row, 165 to 235, does not.
    QTest::newRow("scaled 2x") << QRectF(100, 100, 200, 200) << 0.0 << QRectF(155, 155, 90, 90) << true;
    QTest::newRow("scaled 2x, band too small") << QRectF(100, 100, 200, 200) << 0.0 << QRectF(165, 165, 70, 70) << false;
    // Turned by 45 degrees the 40 x 40 content reaches 28.3 from the centre 150, so from 121.7 to
    // 178.3. A band from 120 to 180 holds that, one from 125 to 175 cuts the corners.
    QTest::newRow("rotated 45") << QRectF(100, 100, 100, 100) << 45.0 << QRectF(120, 120, 60, 60) << true;
    QTest::newRow("rotated 45, tight band") << QRectF(100, 100, 100, 100) << 45.0 << QRectF(125, 125, 50, 50) << false;
}

void TestImageLayer::isInsideRect()
{
    QFETCH(QRectF, rect);
    QFETCH(double, angle);
    QFETCH(QRectF, band);
    QFETCH(bool, inside);

    ImageLayer layer(QSize(100, 100));
    // The painter is a temporary that ends with this statement, so nothing is still painting on
    // the picture when the layer is queried.
    QPainter(&layer.image()).fillRect(30, 30, 40, 40, Qt::black);
    layer.rect() = rect;
    layer.rotate(angle);
    QCOMPARE(layer.isInsideRect(band), inside);

    ImageLayer empty(QSize(100, 100));
    empty.rect() = rect;
    // A layer with no drawn pixel is never selected by a band, however large the band is.
    QVERIFY(!empty.isInsideRect(QRectF(0, 0, 1000, 1000)));
}

void TestImageLayer::replaceImage()
{
    ImageLayer layer(filled(100, 50, Qt::red));
    layer.rect() = QRectF(20, 30, 200, 150); // 2 x 3 times enlarged
    const QUuid id = layer.uuid();
    layer.replaceImage(filled(60, 40, QColor(0, 0, 255, 128), QImage::Format_ARGB32));
    // replaceImage() keeps the top-left and the scale of each axis: 60 * 2 = 120 and 40 * 3 = 120.
    QCOMPARE(layer.rect(), QRectF(20, 30, 120, 120));
    QCOMPARE(layer.image().format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(layer.imageSize(), QSize(60, 40));
    QCOMPARE(layer.uuid(), id); // the canvas renews it

    layer.setImage(filled(10, 10, Qt::green, QImage::Format_RGB888));
    QCOMPARE(layer.image().format(), QImage::Format_ARGB32_Premultiplied);
    // setImage() swaps the pixels alone. The rect stays, so the 10 x 10 picture is now stretched
    // over 120 x 120.
    QCOMPARE(layer.rect(), QRectF(20, 30, 120, 120));

    // The extra parentheses make this an object; without them C++ would read the line as a
    // function declaration.
    ImageLayer empty((QImage()));
    empty.rect().moveTo(5, 5);
    empty.replaceImage(filled(30, 10, Qt::red));
    // An empty picture has no scale to carry over, as that would mean dividing by zero, so the
    // rect takes the new picture's own size.
    QCOMPARE(empty.rect(), QRectF(5, 5, 30, 10));
}

// The id stands for what the picture looks like. Turning, moving, locking and finishing without a
// crop keep it, while each mirror() and renewId() replace it.
void TestImageLayer::identity()
{
    ImageLayer a(QSize(10, 10));
    ImageLayer b(QSize(10, 10));
    QVERIFY(a.uuid() != b.uuid());

    const QUuid first = a.uuid();
    a.rotate(30);
    a.rect().translate(10, 10);
    a.setLocking(true);
    a.finishDrawing(false);
    QCOMPARE(a.uuid(), first);

    a.mirror();
    const QUuid second = a.uuid();
    QVERIFY(a.isMirrored());
    a.mirror();
    QVERIFY(!a.isMirrored());
    // Mirroring twice restores the orientation but not the id, so an id cannot be used to
    // recognise that a layer is back in an earlier state.
    QVERIFY(a.uuid() != second);
    QVERIFY(second != first);

    const QUuid third = a.uuid();
    a.renewId();
    QVERIFY(a.uuid() != third);
}

void TestImageLayer::lockingSignal()
{
    ImageLayer layer(QSize(10, 10));
    QSignalSpy spy(&layer, &ImageLayer::lockingChanged);
    layer.setLocking(false);
    layer.setLocking(true);
    layer.setLocking(true);
    // The signal comes with every setLocking() call, changed or not: the first call repeats the
    // initial false and the third repeats true. Slots connected to it must cope with repeats.
    QCOMPARE(spy.count(), 3);
    QVERIFY(layer.locking());
    // setProperty() returns true for a property declared in the class and false when it merely
    // adds a dynamic one, so this also proves that "locking" is writable through the meta-object.
    QVERIFY(layer.setProperty("locking", false));
    QVERIFY(!layer.locking());
    QCOMPARE(spy.count(), 4);
}

void TestImageLayer::groups()
{
    auto *a = new ImageLayer(QSize(1, 1));
    auto *b = new ImageLayer(QSize(1, 1));
    auto *c = new ImageLayer(QSize(1, 1));
    auto *d = new ImageLayer(QSize(1, 1));
    // groupMembers() returns its layers ordered by address, which changes from run to run, so the
    // expected lists are sorted the same way. std::less is used because plain < on unrelated
    // pointers has no guaranteed order.
    auto sorted = [](LayerList list) {
        std::sort(list.begin(), list.end(), [](const QPointer<ImageLayer> &x, const QPointer<ImageLayer> &y) {
            return std::less<ImageLayer *>()(x.data(), y.data());
        });
        return list;
    };

    // An empty list adds no group at all, unlike a list whose layers are all known already, which
    // adds an empty one further down.
    a->addGroup({});
    QVERIFY(a->groups().isEmpty());

    a->addGroup({a, b, c});
    QCOMPARE(a->groups().size(), 1);
    // A group keeps the order in which the layers were passed and leaves out the layer it belongs
    // to.
    QCOMPARE(a->groups().first(), LayerList({b, c}));
    QCOMPARE(a->groupMembers(), sorted({b, c}));

    // Existing members and the layer itself are skipped; the rest forms a new group.
    a->addGroup({c, d, a, b});
    QCOMPARE(a->groups().size(), 2);
    QCOMPARE(a->groups().last(), LayerList({d}));
    QCOMPARE(a->groupMembers(), sorted({b, c, d}));

    // Only known layers: an empty group is pushed, and ungrouping removes just it.
    a->addGroup({a, b});
    QCOMPARE(a->groups().size(), 3);
    QVERIFY(a->groups().last().isEmpty());
    // Each addGroup() with a non-empty list can thus be undone by one removeLastGroup(), even when
    // it linked nothing new.
    a->removeLastGroup();
    QCOMPARE(a->groups().size(), 2);
    QCOMPARE(a->groupMembers(), sorted({b, c, d}));

    a->removeLastGroup();
    QCOMPARE(a->groupMembers(), sorted({b, c}));
    a->removeLastGroup();
    QVERIFY(a->groupMembers().isEmpty());
    // Ungrouping with no group left does nothing.
    a->removeLastGroup();
    QVERIFY(a->groups().isEmpty());

    qDeleteAll(QList<ImageLayer *>{a, b, c, d});
}

void TestImageLayer::groupsIgnoreDeletedLayers()
{
    ImageLayer a(QSize(1, 1));
    auto *b = new ImageLayer(QSize(1, 1));
    ImageLayer c(QSize(1, 1));
    a.addGroup({b, &c});
    // The links are QPointers, so deleting b turns its entry into null and leaves no dangling
    // address. Code that walks groupMembers() must therefore expect null entries.
    delete b;
    QCOMPARE(a.groupMembers().size(), 2); // a null link stays until ungrouped
    QVERIFY(a.groupMembers().contains(&c));
    QPointer<ImageLayer> gone;
    a.addGroup({gone, &c});
    QCOMPARE(a.groups().size(), 2);
    // The null pointer is dropped and c is already a member, so the new group is empty.
    QVERIFY(a.groups().last().isEmpty());
}

void TestImageLayer::galleryLayer()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(filled(200, 100, Qt::green, QImage::Format_RGB32).save(file));

    GalleryLayer layer({file, QStringLiteral("/nowhere/else.png")}, QSize(320, 180));
    QCOMPARE(layer.type(), int(ImageLayer::ImageLayerGallery));
    QVERIFY(layer.isFinished());
    QCOMPARE(layer.files().size(), 2);
    QCOMPARE(layer.size(), QSize(320, 180));
    QCOMPARE(layer.rect(), QRectF(0, 0, 320, 180));
    // The smaller factor decides: 320 / 200 = 1.6 against 180 / 100 = 1.8, so the picture becomes
    // 320 x 160. Small pictures are enlarged as well.
    QCOMPARE(layer.imageSize(), QSize(320, 160)); // kept aspect within the box
    QCOMPARE(layer.image().format(), QImage::Format_ARGB32_Premultiplied);

    // The play button sits at the centre at its own size.
    layer.rect().moveTo(100, 50);
    // The box centre is (100 + 160, 50 + 90) = (260, 140), and half of the 40 pixel button is
    // taken off each way.
    QCOMPARE(layer.playButtonRect(), QRectF(240, 120, 40, 40));
    QVERIFY(layer.isPlayButtonAt(240, 120));
    QVERIFY(layer.isPlayButtonAt(279, 159));
    // The right edge is exclusive: 279 is the last column that hits and 280 already misses.
    QVERIFY(!layer.isPlayButtonAt(280, 140));
    layer.setPlayButtonVisible(false);
    // A hidden button cannot be hit, even at its centre.
    QVERIFY(!layer.isPlayButtonAt(260, 140));
    layer.setPlayButtonVisible(true);
    layer.setPlayButtonPressed(true);
    QCOMPARE(layer.playButtonScale(), 0.8);
    layer.setPlayButtonPressed(false);
    QCOMPARE(layer.playButtonScale(), 1.0);
}

void TestImageLayer::galleryLayerDraw()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(filled(200, 100, Qt::green, QImage::Format_RGB32).save(file));
    GalleryLayer layer({file}, QSize(320, 180));
    layer.rect().moveTo(40, 60);

    QImage out = canvasImage(layer, QSize(400, 300));
    // Letter-boxed: picture 320 x 160 centred in the 320 x 180 box.
    QCOMPARE(QColor(out.pixel(60, 75)), QColor(Qt::green));
    // The box starts at y = 60 and the picture 10 pixels lower at 70, so y = 65 lies in the upper
    // bar, which stays transparent.
    QCOMPARE(qAlpha(out.pixel(60, 65)), 0);
    QCOMPARE(QColor(out.pixel(200, 150)), QColor(Qt::red)); // play button
    // The button is neither rotated nor mirrored with the layer.
    layer.rotate(90);
    layer.mirror();
    out = canvasImage(layer, QSize(400, 300));
    // The button covers 180 to 220 by 130 to 170 around the centre (200, 150). The two probes lie
    // 2 pixels inside opposite corners.
    QCOMPARE(QColor(out.pixel(182, 132)), QColor(Qt::red));
    QCOMPARE(QColor(out.pixel(218, 168)), QColor(Qt::red));

    layer.setPlayButtonVisible(false);
    out = canvasImage(layer, QSize(400, 300));
    QCOMPARE(QColor(out.pixel(200, 150)), QColor(Qt::green));

    // Pressed, it shrinks to 0.8 about the centre.
    layer.setPlayButtonVisible(true);
    layer.setPlayButtonPressed(true);
    out = canvasImage(layer, QSize(400, 300));
    // Scaled to 0.8 the button is 32 wide and spans 184 to 216, so 185 still meets it and 182
    // shows the picture behind.
    QCOMPARE(QColor(out.pixel(185, 150)), QColor(Qt::red));
    QCOMPARE(QColor(out.pixel(182, 150)), QColor(Qt::green));
}

void TestImageLayer::galleryLayerMissingFile()
{
    GalleryLayer layer({QStringLiteral("/nowhere/missing.png")}, QSize(320, 180));
    // The no-file picture (160 x 90, blue) scaled into the box.
    QCOMPARE(layer.imageSize(), QSize(320, 180));
    QCOMPARE(QColor(layer.image().pixel(100, 100)), QColor(Qt::blue));

    // An empty file list is allowed and gets a picture of the box's size too.
    GalleryLayer none(QStringList(), QSize(320, 180));
    QCOMPARE(none.imageSize(), QSize(320, 180));
}

void TestImageLayer::textLayer()
{
    TextLayer layer(QStringLiteral("<p style=\"font-size:30px\">Привет, класс</p>"), QSize(300, 120));
    QCOMPARE(layer.type(), int(ImageLayer::ImageLayerText));
    QVERIFY(!layer.isFinished());
    QVERIFY(layer.isShown());
    QCOMPARE(layer.imageSize(), QSize(300, 120));
    const QRect ink = ImageLayer::opaqueBounds(layer.image());
    QVERIFY(!ink.isEmpty());
    // The line box is hit even between the letters.
    QVERIFY(layer.isOpaqueAt(QPoint(ink.left() + 1, ink.center().y())));
    QVERIFY(!layer.isOpaqueAt(QPoint(290, 115)));

    layer.rect().moveTo(50, 50);
    const QImage shown = canvasImage(layer);
    QVERIFY(!ImageLayer::opaqueBounds(shown).isEmpty());

    layer.setShown(false);
    QCOMPARE(ImageLayer::opaqueBounds(canvasImage(layer)), QRect());
    layer.setShown(true);
    QCOMPARE(canvasImage(layer), shown);

    // A move keeps the picture; a new size renders the text again at that size.
    const qint64 key = layer.image().cacheKey();
    layer.rect().moveTo(60, 60);
    canvasImage(layer);
    QCOMPARE(layer.image().cacheKey(), key);
    // The size changes through the reference from rect(), which gives the layer no notice. The
    // draw that follows is what has to bring the picture in line with the new box.
    layer.rect().setSize(QSizeF(150, 300));
    canvasImage(layer);
    QCOMPARE(layer.imageSize(), QSize(150, 300));
    // Narrower, the words wrap onto more lines.
    QVERIFY(ImageLayer::opaqueBounds(layer.image()).height() > ink.height());

    const QString before = layer.html();
    layer.setHtml(QStringLiteral("<b>x</b>"));
    QVERIFY(layer.html() != before);
}

// A stored box far beyond the picture limit renders within it, stretched
// over the box when drawn, with the text still there.
void TestImageLayer::textLayerInAHugeBox()
{
    TextLayer layer(QStringLiteral("<p style=\"font-size:400px\">Привет</p>"), QSize(16000, 12000));
    // Guards the test itself: if the limit rose above 16000 x 12000 = 192,000,000 pixels, the
    // checks below would prove nothing.
    QVERIFY(layer.rect().width() * layer.rect().height() > picturereader::maxPixels);
    layer.render();
    const QSize size = layer.imageSize();
    QVERIFY2(qint64(size.width()) * size.height() <= picturereader::maxPixels,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    // Both sides must shrink by the same factor, or the text would look squashed once the picture
    // is stretched back over the box.
    QVERIFY(qAbs(double(size.width()) / size.height() - 16000.0 / 12000.0) < 0.01);
    QVERIFY(!ImageLayer::opaqueBounds(layer.image()).isEmpty());
}

void TestImageLayer::textLayerKeepsTheLinesOfItsWidth_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("lines");
    // Paragraphs are separate blocks, so the expected line count equals their number as long as no
    // line wraps.
    const QString big = QStringLiteral("<p style=\"font-family:'Calibri'; font-size:72pt\">%1</p>");
    QTest::newRow("short word") << big.arg("Да") << 1;
    QTest::newRow("one word") << big.arg("один") << 1;
    QTest::newRow("two words") << big.arg("Привет класс") << 1;
    QTest::newRow("two paragraphs") << big.arg("Привет класс") + big.arg("123") << 2;
}

// A text layer as wide as its text shows all of it, on the text's own lines,
// from its top-left corner: the width the text window measured is enough.
void TestImageLayer::textLayerKeepsTheLinesOfItsWidth()
{
    QFETCH(QString, html);
    QFETCH(int, lines);
    QTextDocument reference;
    TextLayer::configureTextDocument(reference);
    reference.setHtml(html);
    // The width is rounded up, because a fraction of a pixel too little would make the last word
    // wrap.
    const QSize size(int(std::ceil(reference.idealWidth())), int(std::ceil(reference.size().height())));
    reference.setTextWidth(size.width());
    // Confirms that the reference itself does not wrap at the rounded width, before its pixels are
    // used as the measure.
    QCOMPARE(reference.lineCount(), lines);
    QImage expected(size, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    reference.drawContents(&painter);
    painter.end();

    TextLayer layer(html, size);
    QCOMPARE(layer.imageSize(), size);
    const QImage &picture = layer.image();
    // Every pixel of the text is there (the almost clear line background aside).
    int missing = 0, ink = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Half opacity is the threshold on both sides, so faint smoothed edges do not count as
            // ink. Extra pixels in the layer's picture are not held against it.
            const bool wanted = qAlpha(expected.pixel(x, y)) >= 128;
            ink += wanted ? 1 : 0;
            missing += wanted && qAlpha(picture.pixel(x, y)) < 128 ? 1 : 0;
        }
    // Without ink in the reference, zero missing pixels would mean nothing.
    QVERIFY(ink > 0);
    QVERIFY2(missing == 0, qPrintable(QStringLiteral("%1 of %2 text pixels missing").arg(missing).arg(ink)));
}

// Creates the application object before running the slots, which fonts and text layout need.
QTEST_MAIN(TestImageLayer)
void TestImageLayer::galleryLayerBoundedRead_data()
{
    // "read" is the size the decoded picture must have, and "placeholder" tells whether the blue
    // no-file picture is expected in its place.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("read");
    QTest::addColumn<bool>("placeholder");
    QTest::newRow("GIF of 11585 x 11585") << testing::gifDeclaring(11585, 11585) << "gif" << QSize(320, 180) << QSize(320, 180)
                                          << true;
    // 16384 x 2048 is 33,554,432 pixels and still accepted. Fitted to the box it shrinks by 51.2,
    // giving 320 x 40. One more row of pixels and the file is refused.
    QTest::newRow("GIF at the pixel limit") << testing::gifDeclaring(16384, 2048) << "gif" << QSize(320, 180)
                                            << QSize(320, 40) << false;
    QTest::newRow("GIF one row beyond it") << testing::gifDeclaring(16384, 2049) << "gif" << QSize(320, 180)
                                           << QSize(320, 180) << true;
    // The same declared size that rules out a GIF is fine for an SVG, which is drawn straight at
    // the size wanted: a square fitted into 320 x 180 is 180 x 180.
    QTest::newRow("SVG of 11585 x 11585") << testing::svgDeclaring(11585, 11585) << "svg" << QSize(320, 180) << QSize(180, 180)
                                          << false;
    // Drawn into its box, but not decoded beyond what one picture may hold.
    QTest::newRow("SVG in a huge box") << testing::svgDeclaring(100, 100) << "svg" << QSize(16384, 8192) << QSize(5792, 5792)
                                       << false;
    // The placeholder of a huge empty box stays small: it is stretched when drawn.
    QTest::newRow("no file, huge box") << QByteArray() << "png" << QSize(16384, 8192) << QSize(640, 360) << true;
}

// A library layer reads its first picture when first drawn, through the
// bounded reader, at most at its box's size.
void TestImageLayer::galleryLayerBoundedRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, suffix);
    QFETCH(QSize, box);
    QFETCH(QSize, read);
    QFETCH(bool, placeholder);
    QTemporaryDir dir;
    QString path = dir.filePath("picture." + suffix);
    if (!file.isEmpty()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    } else {
        path = "/nowhere/missing.png";
    }
    GalleryLayer layer({path}, box);
    // Building the layer does not read the file yet; the picture is still pending until image() is
    // called.
    QVERIFY(layer.isPicturePending());
    // Asked while nobody has fetched the picture, the size must already agree with what image()
    // returns below.
    QCOMPARE(layer.imageSize(), read);
    const QImage picture = layer.image();
    QVERIFY(!layer.isPicturePending());
    QCOMPARE(picture.size(), read);
    // The path is kept even when the file could not be read and the placeholder stands in for it.
    QCOMPARE(layer.files(), QStringList{path});
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    // The centre pixel tells the cases apart: blue means the placeholder, any other colour means
    // the file's own picture.
    QCOMPARE(middle == QColor(Qt::blue), placeholder);
}

#include "tst_imagelayer.moc"
