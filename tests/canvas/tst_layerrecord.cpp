// The data-stream record of one layer: its layout, the round trip of every
// kind, the gate of older figure records, and records that are damaged.

#include "tests/common/images.h"
#include "canvas/layers/layerrecord.h"
#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "workspace/text/richtextbound.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>

#include <limits>
#include <memory>

namespace {

using testing::samePixels;

// Ellipse and line overlap, are half transparent and antialiased, so the picture has many partial
// alpha values and a lost or wrongly multiplied alpha channel shows up in samePixels().
QImage sample(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // QImage(w, h, format) leaves its pixels uninitialised; without this fill two calls with the
    // same size could differ.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 30, 40, 120));
    p.drawEllipse(QRectF(2, 2, w - 4, h - 4));
    p.setPen(QPen(QColor(0, 0, 255, 200), 3));
    p.drawLine(0, 0, w, h);
    return image;
}

// Writes the layer through its stream operator, type number first. The stream version is pinned
// because Qt encodes colours, pictures and other types by it.
QByteArray recordOf(const ImageLayer *layer)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_5_15);
    s << layer;
    return bytes;
}

// The caller owns the stream; QDataStream cannot be copied, hence the pointer. It keeps its own
// implicitly shared copy of the bytes, so a temporary such as recordOf()'s result may be passed.
QDataStream *reader(const QByteArray &bytes)
{
    auto *s = new QDataStream(bytes);
    s->setVersion(QDataStream::Qt_5_15);
    return s;
}

// Reads a whole record the way the project reader does.
std::unique_ptr<ImageLayer> readBack(const QByteArray &bytes, int version = 20103)
{
    // The steps must run in this order, since each continues from the stream position or the
    // record fields the one before left. The first that fails ends the read with null. Bytes left
    // over after the record are not looked at.
    std::unique_ptr<QDataStream> s(reader(bytes));
    LayerRecord record;
    if (!layerrecord::readKind(*s, version, record) || !layerrecord::readTail(*s, record)
        || !layerrecord::decodePicture(record))
        return nullptr;
    return std::unique_ptr<ImageLayer>(layerrecord::createLayer(record));
}

// Big-endian serves two uses: the length and size fields of PNG chunks, and the integers of a
// QDataStream, whose default byte order is the same. be32(1) gives 00 00 00 01.
QByteArray be32(quint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

// A PNG of the chunk layout Qt writes, with a made-up header and data.
QByteArray fakePng(quint32 width, quint32 height, int idatBytes)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr = be32(width) + be32(height);
    // Bit depth 8 and colour type 6 (RGBA), then three zero bytes for compression, filter and
    // interlace. With the two sizes this makes 4 + 4 + 1 + 1 + 3 = 13 bytes, the length written
    // for IHDR below.
    ihdr += char(8);
    ihdr += char(6);
    ihdr += QByteArray(3, 0);
    png += be32(13) + "IHDR" + ihdr + be32(0);
    // The checksums are zero rather than computed, and the data is no deflate stream. Code that
    // steps from chunk to chunk by length gets through; a real decode fails.
    png += be32(quint32(idatBytes)) + "IDAT" + QByteArray(idatBytes, 0) + be32(0);
    png += be32(0) + "IEND" + be32(0);
    return png;
}

// Builds a general layer's record around a picture field given as raw bytes, so a test can supply
// one that Qt would never write. Before it stand 44 bytes: 4 for the type, 32 for the rectangle's
// four doubles and 8 for the angle.
QByteArray generalRecordWithPicture(const QByteArray &pictureField)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << qint32(0) << QRectF(0, 0, 10, 10) << 0.0;
    bytes += pictureField;
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order declared here; a slot ending in _data fills the
// table for the slot of the same name without the suffix. The class has no members, so no test
// depends on what another left behind.
class TestLayerRecord : public QObject
{
    Q_OBJECT

private slots:
    void generalLayout();
    void figureLayout();
    void roundTrip_data();
    void roundTrip();
    void figureNotRenderedUntilResized();
    void olderFigureRecord();
    void tailIntoOwnLayer();
    void encodeMatchesQtOperator();
    void damaged_data();
    void damaged();
    void cutAnywhere();
    void hugeBoxesCostNothingUntilDrawn();
    void oversizedPictureLeftOut_data();
    void oversizedPictureLeftOut();
    void textShowsStoredPictureUntilResized();
    void storedTextNestingIsBounded();
    void encodedBytesFollowThePicture();
};

// Reads the record with Qt's own operators instead of layerrecord, so a change of layout made
// alike in writer and reader is still caught. atEnd() proves that no further field follows the
// picture.
void TestLayerRecord::generalLayout()
{
    ImageLayer layer(sample(40, 30));
    layer.rect() = QRectF(10.5, 20, 80, 60);
    layer.rotate(15);
    std::unique_ptr<QDataStream> s(reader(recordOf(&layer)));
    qint32 type = -1;
    QRectF rect;
    double angle = 0;
    QImage picture;
    *s >> type >> rect >> angle >> picture;
    QCOMPARE(s->status(), QDataStream::Ok);
    QVERIFY(s->atEnd());
    QCOMPARE(type, 0);
    QCOMPARE(rect, QRectF(10.5, 20, 80, 60));
    QCOMPARE(angle, 15.0);
    QVERIFY(samePixels(picture, layer.image()));
}

// The figure's own fields lie between the type and the rectangle, angle and picture that end a
// general record too.
void TestLayerRecord::figureLayout()
{
    ShapeLayer shape("line", QColor(10, 20, 30, 40), false, QRect(100, 100, 200, 50), QSize(640, 360), 3);
    std::unique_ptr<QDataStream> s(reader(recordOf(&shape)));
    qint32 type = -1, lineWidth = 0;
    QString name;
    QColor color;
    // Both start as the opposite of what the record holds, so a value that was never read cannot
    // pass.
    bool filled = true, frozen = true;
    QRect shapeRect;
    QPolygonF points;
    *s >> type >> name >> color >> filled >> shapeRect >> frozen >> points >> lineWidth;
    QRectF rect;
    double angle;
    QImage picture;
    *s >> rect >> angle >> picture;
    QCOMPARE(s->status(), QDataStream::Ok);
    QVERIFY(s->atEnd());
    QCOMPARE(type, 2);
    QCOMPARE(name, QStringLiteral("line"));
    QCOMPARE(color, QColor(10, 20, 30, 40));
    QVERIFY(!filled);
    QVERIFY(!frozen);
    QCOMPARE(shapeRect, QRect(100, 100, 200, 50));
    // QRect's right and bottom edges are inclusive: 100 + 200 - 1 = 299 and 100 + 50 - 1 = 149.
    QCOMPARE(points, QPolygonF(QVector<QPointF>{QPointF(100, 100), QPointF(299, 149)}));
    QCOMPARE(lineWidth, 3);
    QCOMPARE(rect, shape.rect());
}

// The kind selects a case in roundTrip(). 0 to 3 equal the type number in the record; 4 is a
// frozen figure, stored as type 2, and 5 a general layer built from an invalid size.
void TestLayerRecord::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("angle");
    QTest::newRow("general, turned") << 0 << 30.0;
    QTest::newRow("library") << 1 << 0.0;
    QTest::newRow("figure by points") << 2 << -45.0;
    QTest::newRow("figure in a box, frozen") << 4 << 0.0;
    QTest::newRow("text") << 3 << 10.0;
    QTest::newRow("general, null picture") << 5 << 0.0;
}

void TestLayerRecord::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(double, angle);
    std::unique_ptr<ImageLayer> layer;
    switch (kind) {
    case 0:
        layer.reset(new ImageLayer(sample(120, 80)));
        break;
    case 1:
        layer.reset(new GalleryLayer({"/nowhere/a.png", "/nowhere/b.png"}, QSize(320, 180)));
        break;
    case 2:
        layer.reset(new ShapeLayer("arrow1", QColor(0, 128, 0), false, QRect(50, 60, 300, 120), QSize(640, 360), 4));
        break;
    case 3:
        layer.reset(new TextLayer("<p><b>Урок</b> 1</p>", QSize(300, 100)));
        break;
    case 4: {
        // Held by its own type until freeze() has been called; then the base class pointer takes
        // ownership.
        auto *shape = new ShapeLayer("rect1", QColor(255, 0, 0, 100), true, QRect(10, 10, 200, 150), QSize(640, 360), 2);
        shape->freeze();
        layer.reset(shape);
        break;
    }
    case 5:
        layer.reset(new ImageLayer(QSize()));
        break;
    }
    // Moved and turned after construction, so the values compared below must come from the record
    // and not from the defaults of a newly made layer.
    layer->rect().translate(33, 44);
    layer->rotate(angle);

    const std::unique_ptr<ImageLayer> back = readBack(recordOf(layer.get()));
    QVERIFY(back);
    QCOMPARE(back->type(), layer->type());
    QCOMPARE(back->rect(), layer->rect());
    QCOMPARE(back->angle(), angle);
    QCOMPARE(back->image().isNull(), layer->image().isNull());
    QVERIFY(samePixels(back->image(), layer->image()));
    QVERIFY(back->isFinished());
    // A layer's identity is not part of the record: the layer read back gets a uuid of its own.
    QVERIFY(back->uuid() != layer->uuid());
    // The casts check that the concrete class came back, not just the type number, and give access
    // to the fields only that class has. General layers skip all three blocks.
    if (auto *g = qobject_cast<GalleryLayer *>(layer.get())) {
        auto *gb = qobject_cast<GalleryLayer *>(back.get());
        QVERIFY(gb);
        QCOMPARE(gb->files(), g->files());
        QCOMPARE(gb->size(), g->size());
    }
    if (auto *f = qobject_cast<ShapeLayer *>(layer.get())) {
        auto *fb = qobject_cast<ShapeLayer *>(back.get());
        QVERIFY(fb);
        QCOMPARE(fb->name(), f->name());
        QCOMPARE(fb->color(), f->color());
        QCOMPARE(fb->isFilled(), f->isFilled());
        QCOMPARE(fb->isFrozen(), f->isFrozen());
        QCOMPARE(fb->lineWidth(), f->lineWidth());
        QCOMPARE(fb->points(), f->points());
        // The record stores the box as a QRect of integers, so only the rounded boxes can be
        // expected to agree.
        QCOMPARE(fb->shapeRect().toRect(), f->shapeRect().toRect());
    }
    if (auto *t = qobject_cast<TextLayer *>(layer.get())) {
        auto *tb = qobject_cast<TextLayer *>(back.get());
        QVERIFY(tb);
        QCOMPARE(tb->html(), t->html());
    }
}

// The stored picture must survive a move and be replaced at the first draw after a resize, except
// in a frozen figure, which keeps it whatever its size.
void TestLayerRecord::figureNotRenderedUntilResized()
{
    for (bool frozen : {false, true}) {
        ShapeLayer shape("circle", Qt::blue, false, QRect(100, 100, 120, 120), QSize(640, 360), 2);
        if (frozen)
            shape.freeze();
        // A picture the figure itself would never draw: a re-render shows at once.
        shape.image().fill(Qt::green);
        const std::unique_ptr<ImageLayer> back = readBack(recordOf(&shape));
        QVERIFY(back);
        QImage canvas(640, 360, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        back->rect().translate(20, 0); // a move
        back->draw(&painter);
        QCOMPARE(QColor(back->image().pixel(5, 5)), QColor(Qt::green));
        back->rect().setWidth(back->rect().width() * 2); // a resize
        back->draw(&painter);
        // The comparison is true while the green picture is still there, which is expected exactly
        // when the figure is frozen. fromRgba() keeps the alpha, so a transparent pixel cannot
        // pass for opaque green.
        QCOMPARE(QColor::fromRgba(back->image().pixel(5, 5)) == QColor(Qt::green), frozen);
    }
}

void TestLayerRecord::olderFigureRecord()
{
    // A figure as files before 1.0.6 store it: no points, no line width.
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s << qint32(2) << QString("line") << QColor(Qt::red) << false << QRect(0, 0, 100, 40) << true;
        s << QRectF(5, 6, 100, 40) << 12.0 << sample(100, 40);
    }
    // 10005 is just below 10006, the first version whose figure records are read with points and
    // line width. The two absent fields come out as no points and a width of 1.
    const std::unique_ptr<ImageLayer> back = readBack(bytes, 10005);
    QVERIFY(back);
    auto *shape = qobject_cast<ShapeLayer *>(back.get());
    QVERIFY(shape);
    QVERIFY(shape->points().isEmpty());
    QCOMPARE(shape->lineWidth(), 1);
    QVERIFY(shape->isFrozen());
    QCOMPARE(shape->rect(), QRectF(5, 6, 100, 40));
    QCOMPARE(shape->angle(), 12.0);
    // The same bytes read as a newer record run into the tail and fail.
    QVERIFY(!readBack(bytes, 10006));
}

// Streaming into an existing layer reads only the rectangle, angle and picture, so the type has to
// be taken off the stream first. The rectangle and picture are replaced, while the angle is added:
// 5 + 20 = 25.
void TestLayerRecord::tailIntoOwnLayer()
{
    ImageLayer layer(sample(50, 50));
    layer.rect() = QRectF(1, 2, 3, 4);
    layer.rotate(20);
    QByteArray bytes = recordOf(&layer);
    std::unique_ptr<QDataStream> s(reader(bytes));
    qint32 type;
    *s >> type;
    ImageLayer target(QSize(640, 360));
    target.rotate(5); // the read angle is added
    *s >> &target;
    QCOMPARE(s->status(), QDataStream::Ok);
    QCOMPARE(target.rect(), QRectF(1, 2, 3, 4));
    QCOMPARE(target.angle(), 25.0);
    QVERIFY(samePixels(target.image(), layer.image()));

    // A damaged tail leaves the layer as it was.
    std::unique_ptr<QDataStream> cut(reader(bytes.left(bytes.size() - 20)));
    *cut >> type;
    ImageLayer untouched(QSize(10, 10));
    *cut >> &untouched;
    QVERIFY(cut->status() != QDataStream::Ok);
    // The cut of 20 bytes falls inside the picture, so the rectangle and angle were still
    // readable. That they were not applied shows the tail is taken as a whole or not at all.
    QCOMPARE(untouched.rect(), QRectF(0, 0, 10, 10));
    QCOMPARE(untouched.image().size(), QSize(10, 10));
}

// encodePicture() must give byte for byte what QDataStream writes for a QImage, including the
// short form of a null picture, or records written through it would differ from those of the Qt
// operator.
void TestLayerRecord::encodeMatchesQtOperator()
{
    for (const QImage &image : {sample(64, 48), QImage()}) {
        QByteArray expected;
        QDataStream s(&expected, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_5_15);
        s << image;
        QCOMPARE(layerrecord::encodePicture(image, QDataStream::Qt_5_15), expected);
    }
}

void TestLayerRecord::damaged_data()
{
    // Whole records, each with one field out of bounds, beside the same
    // records with that field sound.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sound");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto record = [](auto write) {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        write(s);
        return bytes;
    };
    // The null picture keeps the end of these records sound and small, so the verdict depends on
    // the field under test.
    auto tail = [](QDataStream &s) { s << QRectF(0, 0, 10, 10) << 0.0 << QImage(); };
    auto library = [&](QSize box) {
        return record([&](QDataStream &s) {
            s << qint32(1) << qint32(1) << QString("a.png") << box;
            tail(s);
        });
    };
    auto text = [&](QSize size) {
        return record([&](QDataStream &s) {
            s << qint32(3) << QString("x") << size;
            tail(s);
        });
    };
    // The colour is written by hand, as a spec byte and five 16-bit values in QColor's stream
    // layout, because a QColor object cannot be given a spec that does not exist.
    auto figure = [&](QRect box, qint8 spec, quint32 points) {
        return record([&](QDataStream &s) {
            s << qint32(2) << QString("line") << spec << quint16(0xffff) << quint16(0) << quint16(0) << quint16(0)
              << quint16(0) << false << box << false << points;
            // At most two points are written whatever count is claimed, so a count of 0xffffffff
            // stands in front of 32 bytes of points.
            for (quint32 i = 0; i < qMin(points, 2u); ++i)
                s << QPointF(i, i);
            s << qint32(1);
            tail(s);
        });
    };
    auto general = [&](QRectF rect, double angle) {
        return record([&](QDataStream &s) { s << qint32(0) << rect << angle << QImage(); });
    };
    QTest::newRow("type 0") << record([&](QDataStream &s) { s << qint32(0); tail(s); }) << true;
    QTest::newRow("type 4") << record([&](QDataStream &s) { s << qint32(4); tail(s); }) << false;
    QTest::newRow("type -1") << record([&](QDataStream &s) { s << qint32(-1); tail(s); }) << false;
    QTest::newRow("negative file count") << record([&](QDataStream &s) {
        s << qint32(1) << qint32(-3) << QSize(320, 180);
        tail(s);
    }) << false;
    // Claims 2147483647 names and holds one. The read has to end when the data runs out, and must
    // not reserve room for the claimed count first.
    QTest::newRow("file count beyond data") << record([&](QDataStream &s) {
        s << qint32(1) << qint32(0x7fffffff) << QString("a");
    }) << false;
    QTest::newRow("library box 320 x 180") << library(QSize(320, 180)) << true;
    QTest::newRow("library box 100000 x 100000") << library(QSize(100000, 100000)) << false;
    QTest::newRow("library box of negative width") << library(QSize(-5, 10)) << false;
    QTest::newRow("text picture 300 x 100") << text(QSize(300, 100)) << true;
    // 256 million pixels are refused, while hugeBoxesCostNothingUntilDrawn() needs 16384 x 8192,
    // about 134 million, to be accepted: the limit has to stay between the two.
    QTest::newRow("text picture 16000 x 16000") << text(QSize(16000, 16000)) << false;
    QTest::newRow("figure") << figure(QRect(0, 0, 50, 50), 1, 2) << true;
    QTest::newRow("figure box 50000 x 50000") << figure(QRect(0, 0, 50000, 50000), 1, 2) << false;
    // QColor's specs run from 0 (invalid) to 5 (extended RGB). The rows try a number far outside,
    // one below and the first one above; HSV and extended RGB, further down, must still be read.
    QTest::newRow("colour of no spec") << figure(QRect(0, 0, 50, 50), 42, 2) << false;
    QTest::newRow("colour of spec -1") << figure(QRect(0, 0, 50, 50), -1, 2) << false;
    QTest::newRow("colour of spec 6") << figure(QRect(0, 0, 50, 50), 6, 2) << false;
    QTest::newRow("colour in HSV") << figure(QRect(0, 0, 50, 50), 2, 2) << true;
    QTest::newRow("colour of extended RGB") << figure(QRect(0, 0, 50, 50), 5, 2) << true;
    // Coordinates whose width does not fit an int.
    QTest::newRow("figure box wider than an int") << figure(QRect(QPoint(-2147483000, 0), QPoint(2147483000, 50)), 1, 2)
                                                  << false;
    // The width is 10 - 50 + 1 = -39, which a figure may have though a library box may not. So the
    // row above must not be computed in an int: its width of 4294966001 would wrap to -1295 and
    // look like a box of this accepted sort.
    QTest::newRow("figure box of negative width") << figure(QRect(QPoint(50, 0), QPoint(10, 50)), 1, 2) << true;
    // The right edge, 2000000049, still fits an int, so it is the position that is refused here
    // and not an overflow.
    QTest::newRow("figure box far off the canvas") << figure(QRect(2000000000, 0, 50, 50), 1, 2) << false;
    QTest::newRow("point count beyond data") << figure(QRect(0, 0, 50, 50), 1, 0xffffffff) << false;
    // A negative position and an angle of more than a full turn are both valid.
    QTest::newRow("rectangle") << general(QRectF(-20, 5, 800, 600), 725) << true;
    QTest::newRow("not a number in the rectangle") << general(QRectF(nan, 0, 10, 10), 0) << false;
    QTest::newRow("infinite angle") << general(QRectF(0, 0, 10, 10), inf) << false;
    QTest::newRow("rectangle beyond any canvas") << general(QRectF(0, 0, 1e9, 1e9), 0) << false;
    // 19 is the value of QDataStream::Qt_5_15, the version readBack() reads with.
    QTest::newRow("picture") << generalRecordWithPicture(layerrecord::encodePicture(sample(8, 8), 19)) << true;
    // The leading 1 is the mark Qt writes before a picture that is not null; the PNG signature is
    // expected right after it.
    QTest::newRow("picture that is no PNG") << generalRecordWithPicture(be32(1) + QByteArray("GIF89a.........."))
                                            << false;
    // 8000 x 4000 fits the limits, but a few bytes cannot hold its pixels.
    QTest::newRow("picture too large for its data") << generalRecordWithPicture(be32(1) + fakePng(8000, 4000, 64))
                                                    << false;
    QTest::newRow("picture of width 0") << generalRecordWithPicture(be32(1) + fakePng(0, 10, 100)) << false;
    // 2147483632 fits an int, but with the 8 bytes of signature and the chunk's own 12 bytes of
    // length, name and checksum it comes to 2147483652, which does not. A bounds check that adds
    // these up in an int would overflow.
    QTest::newRow("chunk length beyond data") << generalRecordWithPicture(
        be32(1) + QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(0x7ffffff0) + "IHDR") << false;
    // The size gives no reason to refuse this one: 4 x 4 pixels need 68 bytes, and 20 bytes of
    // deflate data could hold up to 20640. Only the decoding itself can fail.
    QTest::newRow("PNG that does not decode") << generalRecordWithPicture(be32(1) + fakePng(4, 4, 20)) << false;
}

// Only the outcome of the whole read is compared; which of readBack()'s three steps refused a
// record is not told apart.
void TestLayerRecord::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sound);
    QCOMPARE(bool(readBack(bytes)), sound);
}

void TestLayerRecord::cutAnywhere()
{
    ShapeLayer shape("line", Qt::red, false, QRect(0, 0, 120, 60), QSize(320, 180), 2);
    GalleryLayer gallery({"/a.png"}, QSize(32, 18));
    TextLayer text("<p>x</p>", QSize(40, 20));
    for (const ImageLayer *layer : {static_cast<const ImageLayer *>(&shape), static_cast<const ImageLayer *>(&gallery),
                                    static_cast<const ImageLayer *>(&text)}) {
        const QByteArray bytes = recordOf(layer);
        // The full record has to be readable first, or the loop below would pass for a record that
        // fails at any length.
        QVERIFY(readBack(bytes));
        // Runs from the empty record to one byte short of the whole. Even the last byte counts,
        // since it belongs to the checksum that closes the PNG.
        for (int n = 0; n < bytes.size(); ++n) {
            if (readBack(bytes.left(n)))
                QFAIL(qPrintable(QStringLiteral("record of type %1 read from %2 of %3 bytes")
                                     .arg(layer->type()).arg(n).arg(bytes.size())));
        }
    }
}

void TestLayerRecord::oversizedPictureLeftOut_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("kept");
    // Taken from the reader's own constants, so the rows move with the limits. The division rounds
    // down: that many full rows never exceed the pixel limit, and one more always does.
    const int side = picturereader::maxSide;
    const int pixels = int(picturereader::maxPixels);
    QTest::newRow("at the pixel limit") << side << pixels / side << true;
    QTest::newRow("one row beyond it") << side << pixels / side + 1 << false;
    QTest::newRow("at the side limit") << side << 1 << true;
    QTest::newRow("one beyond the side limit") << side + 1 << 1 << false;
    // 10000000000 pixels do not fit 32 bits; a product taken there would wrap to 1410065408.
    QTest::newRow("100000 x 100000") << 100000 << 100000 << false;
}

// A picture beyond the limits is walked past undecoded: the layer is read
// without it and the stream stays in step for what follows.
void TestLayerRecord::oversizedPictureLeftOut()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, kept);
    // Enough data for the deflate bound where it applies; never decoded here.
    const int idat = kept ? int((qint64(width) * 4 + 1) * height / 1032) + 16 : 100;
    // For a kept picture the data size follows from deflate's best ratio, 1032 to 1, over rows of
    // 4 bytes a pixel plus a filter byte. 8000 x 4000 would give 32001 * 4000 / 1032 + 16 = 124050
    // bytes; the 16 makes up for rounding down.
    QByteArray bytes = generalRecordWithPicture(be32(1) + fakePng(quint32(width), quint32(height), idat));
    // The number 42, standing for whatever follows the layer in a project. The length is given
    // because the literal starts with a zero byte and would otherwise be taken as empty.
    bytes += QByteArray("\0\0\0\x2a", 4);
    std::unique_ptr<QDataStream> s(reader(bytes));
    LayerRecord record;
    QVERIFY(layerrecord::readKind(*s, 20103, record));
    // Succeeds for a refused picture too: leaving it out is no read error, and only the record's
    // flags tell of it. decodePicture() is not called, as the made-up data would not decode.
    QVERIFY(layerrecord::readTail(*s, record));
    QCOMPARE(record.hasPicture, kept);
    QCOMPARE(record.refused, !kept);
    QCOMPARE(record.encodedPicture.isEmpty(), !kept);
    qint32 after = 0;
    *s >> after;
    QCOMPARE(after, 42);
    QCOMPARE(s->status(), QDataStream::Ok);
    if (!kept) {
        std::unique_ptr<ImageLayer> layer(layerrecord::createLayer(record));
        QVERIFY(layer->image().isNull());
        QCOMPARE(layer->rect(), record.rect);
    }
}

// Figure and text records with a box at the size limit and a small stored
// picture: the box alone must not make a picture of its size.
void TestLayerRecord::hugeBoxesCostNothingUntilDrawn()
{
    const QByteArray picture = layerrecord::encodePicture(sample(8, 8), 19);
    QVector<QByteArray> records;
    // Ten figures and ten texts, all kept alive in the vector below, so that the cost of each
    // layer adds up.
    for (int i = 0; i < 10; ++i) {
        QByteArray figure;
        QDataStream f(&figure, QIODevice::WriteOnly);
        f << qint32(2) << QString("rect1") << QColor(Qt::red) << false << QRect(0, 0, 16384, 8192) << false
          << QPolygonF() << qint32(1) << QRectF(0, 0, 16384, 8192) << 0.0;
        records << figure + picture;
        QByteArray text;
        QDataStream t(&text, QIODevice::WriteOnly);
        t << qint32(3) << QString("<p>x</p>") << QSize(16384, 8192) << QRectF(0, 0, 16384, 8192) << 0.0;
        records << text + picture;
    }
    // ru_maxrss is the peak of the whole process and does not fall when memory is freed, so a
    // large picture made and dropped again during the reads can still raise it.
    rusage before {};
    QCOMPARE(getrusage(RUSAGE_SELF, &before), 0);
    std::vector<std::unique_ptr<ImageLayer>> layers;
    for (const QByteArray &record : qAsConst(records)) {
        layers.push_back(readBack(record));
        QVERIFY(layers.back());
        QCOMPARE(layers.back()->imageSize(), QSize(8, 8));
    }
    rusage after {};
    // On Linux the value is in kilobytes, so the bound below is 200 MB for all twenty layers, less
    // than half of one picture of 16384 x 8192 x 4 bytes.
    QCOMPARE(getrusage(RUSAGE_SELF, &after), 0);
    // One picture of the box would be 512 MB.
    QVERIFY2(after.ru_maxrss - before.ru_maxrss < 200 * 1024, qPrintable(QString::number(after.ru_maxrss - before.ru_maxrss)));
    QVERIFY(samePixels(layers.front()->image(), sample(8, 8)));
}

void TestLayerRecord::textShowsStoredPictureUntilResized()
{
    TextLayer text("<p>x</p>", QSize(40, 20));
    QImage stored(40, 20, QImage::Format_ARGB32_Premultiplied);
    stored.fill(Qt::red);
    // Solid red is nothing the text would render to, so any layout done too early shows in the
    // pixels.
    text.setImage(stored);
    std::unique_ptr<ImageLayer> back = readBack(recordOf(&text));
    QVERIFY(back);
    QImage frame(100, 100, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        back->prepareDraw();
        back->draw(&painter);
    }
    QVERIFY(samePixels(back->image(), stored));
    QCOMPARE(QColor(frame.pixel(10, 10)), QColor(Qt::red));
    // A new size renders the text again.
    back->rect().setWidth(80);
    // The layer is rendered anew here, before drawing, and not at the moment the rectangle changes
    // hands; the height stays 20 as only the width was set.
    back->prepareDraw();
    QCOMPARE(back->imageSize(), QSize(80, 20));
    QVERIFY(QColor(back->image().pixel(5, 5)) != QColor(Qt::red));
}

// A text layer of a file is laid out again at every resize: what it holds
// is read with its nesting bounded, and the resize lays it out at once.
void TestLayerRecord::storedTextNestingIsBounded()
{
    // Few enough levels that the layer written here is made in no time.
    TextLayer text(QString("<table><tr><td>").repeated(6) + "x", QSize(40, 20));
    std::unique_ptr<ImageLayer> back = readBack(recordOf(&text));
    auto *read = qobject_cast<TextLayer *>(back.get());
    // qobject_cast passes null through, so this one check covers both a failed read and a layer of
    // another class.
    QVERIFY(read);
    // Six nested tables were written; the levels beyond the limit are dropped on reading, but the
    // text inside the innermost one is kept.
    QCOMPARE(read->html().count("<table>"), richtext::kMaxTableDepth);
    QVERIFY(read->html().endsWith("x"));
    read->rect().setWidth(80);
    read->prepareDraw();
    QCOMPARE(read->imageSize(), QSize(80, 20));
}

// A layer read from a record writes the record's own picture bytes again
// until its picture changes, also bytes Qt's encoder would not produce.
void TestLayerRecord::encodedBytesFollowThePicture()
{
    // Sixteen bits a pixel with values such as 5007, which is no multiple of 257 and so has no
    // exact 8-bit equal. A picture reduced to 8 bits and encoded again could not give the same
    // bytes. The largest value, 55063, still fits.
    QImage deep(12, 10, QImage::Format_Grayscale16);
    for (int y = 0; y < deep.height(); ++y) {
        for (int x = 0; x < deep.width(); ++x)
            reinterpret_cast<quint16 *>(deep.scanLine(y))[x] = quint16(x * 5000 + y * 7);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(deep.save(&buffer, "png"));
    const QByteArray record = generalRecordWithPicture(be32(1) + png);
    std::unique_ptr<ImageLayer> layer = readBack(record);
    QVERIFY(layer);
    QVERIFY(layer->hasEncodedPicture());
    QCOMPARE(recordOf(layer.get()), record);
    // Returns true as long as the record's bytes stand for the picture. Neither the written record
    // nor the reported size may change through the call.
    QVERIFY(layer->holdEncoded());
    QCOMPARE(recordOf(layer.get()), record);
    QCOMPARE(layer->imageSize(), QSize(12, 10));
    // Drawn again from the bytes when needed; a change writes the new picture.
    layer->image().setPixel(0, 0, qRgba(255, 0, 0, 255));
    QVERIFY(!layer->hasEncodedPicture());
    QVERIFY(!layer->holdEncoded());
    const QByteArray changed = recordOf(layer.get());
    QVERIFY(changed != record);
    // The rectangle and angle are still those of the original record, so only the picture field
    // differs, and it is what encodePicture() makes of the changed picture.
    QCOMPARE(changed, generalRecordWithPicture(layerrecord::encodePicture(layer->image(), 19)));
}

// QTEST_MAIN creates the application object that fonts and text layout need. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestLayerRecord)
#include "tst_layerrecord.moc"
