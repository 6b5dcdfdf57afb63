// The scan-line fill and its erasing form on pictures, and the canvas's fill
// and colour picker over a plain canvas host: the layer under the press, or
// a new cropped layer bounded by the lines of every layer.

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/tools/filltool.h"
#include "canvas/tools/floodfill.h"
#include "tests/common/fakecanvashost.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QRgb red = qRgba(255, 0, 0, 255);

// A transparent picture with a closed ring drawn on it.
QImage ring(QSize size, QRect box, QColor color = Qt::black, int width = 4)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.drawEllipse(box);
    return picture;
}

int countPixels(const QImage &picture, QRgb value)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) == value;
    return n;
}

// A GIF of one frame, written here: 8-bit codes, a clear code every 200
// pixels keeps them 9 bits wide, so no compression table is needed.
QByteArray gifOf(const QImage &indexed)
{
    QByteArray out("GIF89a");
    auto word = [&](int v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    word(indexed.width());
    word(indexed.height());
    out.append(char(0xf7)).append(char(0)).append(char(0));
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < indexed.colorCount() ? indexed.color(i) : 0;
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    out.append(',');
    word(0);
    word(0);
    word(indexed.width());
    word(indexed.height());
    out.append(char(0)).append(char(8));
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 9;
        while (count >= 8) {
            data.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    int run = 0;
    code(256);
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x) {
            if (run++ == 200) {
                code(256);
                run = 1;
            }
            code(indexed.pixelIndex(x, y));
        }
    }
    code(257);
    if (count > 0)
        data.append(char(bits & 0xff));
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        out.append(char(block.size())).append(block);
    }
    out.append(char(0)).append(';');
    return out;
}

} // namespace

class TestFloodFill : public QObject
{
    Q_OBJECT

private slots:
    void tolerance_data()
    {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("matches");
        QTest::newRow("49 in every channel at 100") << qRgba(149, 149, 149, 249) << 100 << true;
        QTest::newRow("51 in every channel at 100") << qRgba(151, 151, 151, 251) << 100 << false;
        QTest::newRow("50 in every channel at 100") << qRgba(50, 50, 50, 150) << 100 << true;
        QTest::newRow("100 in one channel at 100") << qRgba(200, 100, 100, 200) << 100 << true;
        QTest::newRow("101 in alpha at 100") << qRgba(100, 100, 100, 99) << 100 << false;
        QTest::newRow("equal at 0") << qRgba(100, 100, 100, 200) << 0 << true;
        QTest::newRow("1 in one channel at 1") << qRgba(100, 101, 100, 200) << 1 << true;
        QTest::newRow("1 in two channels at 1") << qRgba(101, 101, 100, 200) << 1 << false;
        QTest::newRow("2 in one channel at 1") << qRgba(100, 100, 98, 200) << 1 << false;
    }

    void tolerance()
    {
        QFETCH(QRgb, pixel);
        QFETCH(int, threshold);
        QFETCH(bool, matches);
        const QRgb seed = qRgba(100, 100, 100, 200);
        QHash<QRgb, bool> cache;
        QCOMPARE(FloodFill::colorMatches(pixel, seed, threshold * threshold, &cache), matches);
        // The answer is kept and given again from the cache.
        if (pixel != seed) {
            QCOMPARE(cache.value(pixel, !matches), matches);
            QCOMPARE(FloodFill::colorMatches(pixel, seed, threshold * threshold, &cache), matches);
        }
    }

    // Inside a closed outline only; the outline, the outside and the corners stay.
    void fills_closed_outline()
    {
        QImage picture = ring(QSize(200, 160), QRect(40, 30, 120, 100));
        FloodFill::floodFill(picture, &picture, QPoint(100, 80), red, 100);
        QCOMPARE(picture.pixel(100, 80), red);
        QCOMPARE(picture.pixel(60, 80), red);
        QCOMPARE(picture.pixel(5, 5), 0u);
        QCOMPARE(picture.pixel(195, 150), 0u);
        QCOMPARE(qAlpha(picture.pixel(40, 80)), 255); // the outline
        QVERIFY(picture.pixel(40, 80) != red);
        // Four-connected: nothing leaks through the antialiased ring.
        QCOMPARE(picture.pixel(20, 80), 0u);
    }

    void whole_blank_picture_and_transparent_colour()
    {
        QImage picture(64, 48, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QImage copy = picture;
        FloodFill::floodFill(picture, &picture, QPoint(10, 10), red, 100);
        QCOMPARE(countPixels(picture, red), 64 * 48);
        // A colour without alpha fills nothing.
        FloodFill::floodFill(copy, &copy, QPoint(10, 10), 0, 100);
        QCOMPARE(countPixels(copy, 0), 64 * 48);
        QRect bounds(1, 1, 1, 1);
        FloodFill::regionMask(copy, QPoint(3, 3), 0, 100, &bounds);
        QVERIFY(bounds.isEmpty());
    }

    // The source is left alone when the target is another picture.
    void paints_on_another_target()
    {
        const QImage source = ring(QSize(100, 100), QRect(20, 20, 60, 60));
        QImage target(100, 100, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        FloodFill::floodFill(source, &target, QPoint(50, 50), red, 100);
        QCOMPARE(target.pixel(50, 50), red);
        QCOMPARE(target.pixel(2, 2), 0u);
        QCOMPARE(source.pixel(50, 50), 0u);
    }

    // The picture editor's colour removal: the region becomes fully transparent.
    void erase_region()
    {
        QImage picture(80, 60, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(30, 120, 200));
        {
            QPainter painter(&picture);
            painter.fillRect(QRect(0, 0, 40, 60), QColor(36, 126, 206)); // within 15
            painter.fillRect(QRect(60, 0, 20, 60), QColor(200, 30, 30));
        }
        FloodFill::floodErase(picture, &picture, QPoint(50, 30), 0xff006400, 15);
        QCOMPARE(picture.pixel(50, 30), 0u);
        QCOMPARE(picture.pixel(5, 30), 0u);
        QCOMPARE(picture.pixel(70, 30), QColor(200, 30, 30).rgba());
    }

    // Pictures from files keep their own pixel formats: a JPEG's noise lies
    // within the tolerance, a GIF's palette is read as colours.
    void pictures_from_files_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpeg") << QByteArray("JPG");
        QTest::newRow("gif") << QByteArray("GIF");
    }

    void pictures_from_files()
    {
        QFETCH(QByteArray, format);
        QImage drawn(120, 90, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.setPen(QPen(Qt::black, 6));
            painter.drawRect(QRect(20, 15, 80, 60));
        }
        QByteArray bytes;
        if (format == "GIF") {
            bytes = gifOf(drawn.convertToFormat(QImage::Format_Indexed8, {qRgb(255, 255, 255), qRgb(0, 0, 0)}));
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(drawn.save(&buffer, format.constData(), 80));
        }
        QImage read;
        QVERIFY(read.loadFromData(bytes, format.constData()));
        QCOMPARE(read.size(), drawn.size());

        // Straight on the picture as read, and through a layer as the canvas holds it.
        QImage target(read.size(), QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        FloodFill::floodFill(read, &target, QPoint(60, 45), red, 100);
        QCOMPARE(target.pixel(60, 45), red);
        QCOMPARE(target.pixel(30, 25), red);
        QCOMPARE(target.pixel(5, 5), 0u);

        FakeCanvasHost host(read.size());
        host.layers().append(new ImageLayer(read));
        FillTool(host).fillAt(QPoint(60, 45), QColor(red));
        const QImage &layer = host.layers().last()->image();
        QCOMPARE(host.layers().size(), 1);
        QCOMPARE(layer.pixel(60, 45), red);
        QCOMPARE(layer.pixel(5, 5), qRgba(255, 255, 255, 255));
    }

    // --- The canvas's fill over a plain host -------------------------------

    void fill_on_layer_under_press()
    {
        FakeCanvasHost host(QSize(300, 200));
        auto *below = new ImageLayer(ring(QSize(300, 200), QRect(20, 20, 260, 160), Qt::blue));
        auto *outline = new ImageLayer(ring(QSize(200, 150), QRect(20, 20, 160, 110)));
        outline->rect().moveTopLeft(QPointF(50, 25));
        host.layers() << below << outline;
        host.history().addState(host.layers());
        const QUuid before = outline->uuid();
        const QImage belowBefore = below->image();

        // A press on the outline's own ring: the ring turns red on that layer only.
        FillTool fill(host);
        fill.fillAt(QPoint(50 + 20, 25 + 75), QColor(red));
        QCOMPARE(host.layers().size(), 2);
        QVERIFY(outline->uuid() != before);
        QCOMPARE(outline->image().pixel(20, 75), red);
        QCOMPARE(outline->image().pixel(100, 75), 0u); // the inside is another region
        QCOMPARE(below->image(), belowBefore);
        QVERIFY(host.history().canUndo());
        QVERIFY(!host.repaints.isEmpty());
        QCOMPARE(host.repaints.last(), outline->boundingRect());
    }

    // Empty space inside rings drawn on several layers: one new cropped layer.
    void fill_empty_space_over_several_layers()
    {
        FakeCanvasHost host(QSize(400, 300));
        // Each layer holds one half of the outline.
        QImage left = ring(QSize(400, 300), QRect(100, 50, 200, 200));
        QImage right = left.copy();
        {
            QPainter p(&left);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(QRect(200, 0, 200, 300), Qt::transparent);
            QPainter q(&right);
            q.setCompositionMode(QPainter::CompositionMode_Clear);
            q.fillRect(QRect(0, 0, 200, 300), Qt::transparent);
        }
        host.layers() << new ImageLayer(left) << new ImageLayer(right);
        FillTool(host).fillAt(QPoint(200, 150), QColor(red));

        QCOMPARE(host.layers().size(), 3);
        ImageLayer *filled = host.layers().last();
        QVERIFY(filled->isFinished());
        const QRect box = filled->rect().toRect();
        QVERIFY2(QRect(100, 50, 201, 201).contains(box), qPrintable(QStringLiteral("%1 %2 %3 %4")
                     .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        QVERIFY(box.width() > 180 && box.height() > 180);
        QCOMPARE(filled->pixelAt(QPoint(200, 150)), red);
        QCOMPARE(filled->pixelAt(QPoint(120, 70)), 0u); // outside the ring, inside the box
        QVERIFY(host.history().canUndo());
        QCOMPARE(host.closes, 1);

        // A press outside the rings fills the outside: the new layer covers the canvas' edge.
        FillTool(host).fillAt(QPoint(5, 5), QColor(Qt::green));
        QCOMPARE(host.layers().size(), 4);
        QCOMPARE(host.layers().last()->rect().toRect(), QRect(0, 0, 400, 300));
    }

    // Two presses back to back each fill into their own layer, at once.
    void back_to_back_fills()
    {
        FakeCanvasHost host(QSize(200, 100));
        QImage wall(200, 100, QImage::Format_ARGB32_Premultiplied);
        wall.fill(Qt::transparent);
        QPainter(&wall).fillRect(QRect(98, 0, 4, 100), Qt::black);
        host.layers() << new ImageLayer(wall);
        FillTool fill(host);
        fill.fillAt(QPoint(20, 50), QColor(red));
        fill.fillAt(QPoint(180, 50), QColor(Qt::blue));
        QCOMPARE(host.layers().size(), 3);
        QCOMPARE(host.layers().at(1)->pixelAt(QPoint(20, 50)), red);
        QCOMPARE(host.layers().at(1)->pixelAt(QPoint(180, 50)), 0u);
        QCOMPARE(host.layers().at(2)->pixelAt(QPoint(180, 50)), QColor(Qt::blue).rgba());
    }

    void transparent_fill_adds_nothing()
    {
        FakeCanvasHost host(QSize(100, 100));
        FillTool(host).fillAt(QPoint(50, 50), QColor(0, 0, 0, 0));
        QCOMPARE(host.layers().size(), 0);
        QVERIFY(!host.history().canUndo());
    }

    // A filled figure is frozen, and only exactly its colour is taken.
    void fill_freezes_figure()
    {
        FakeCanvasHost host(QSize(300, 200));
        auto *figure = new ShapeLayer(QStringLiteral("rect1"), Qt::black, true, QRect(50, 50, 100, 80), host.canvasSize(), 1);
        host.layers() << figure;
        QVERIFY(!figure->isFrozen());
        figure->prepareDraw();
        const QPoint inside(100, 90);
        QVERIFY(qAlpha(figure->pixelAt(inside)) > 0);
        FillTool(host).fillAt(inside, QColor(red));
        QVERIFY(figure->isFrozen());
        QCOMPARE(figure->pixelAt(inside), red);
        // Resizing now stretches the filled picture instead of drawing the figure again.
        figure->rect() = QRectF(50, 50, 200, 160);
        figure->prepareDraw();
        QCOMPARE(figure->pixelAt(QPoint(150, 130)), red);
    }

    void library_picture_is_not_filled()
    {
        FakeCanvasHost host(QSize(200, 200));
        QImage photo(100, 100, QImage::Format_ARGB32_Premultiplied);
        photo.fill(Qt::white);
        auto *gallery = new GalleryLayer(QStringList(), QSize(200, 200));
        gallery->setImage(photo);
        gallery->rect() = QRectF(0, 0, 100, 100);
        host.layers() << gallery;
        const QUuid id = gallery->uuid();
        FillTool(host).fillAt(QPoint(50, 50), QColor(red));
        QCOMPARE(gallery->uuid(), id);
        QCOMPARE(host.layers().size(), 1);
        QVERIFY(!host.history().canUndo());
    }

    // The picker gives a half-transparent stroke's own colour, not its premultiplied value.
    void picker_unpremultiplies()
    {
        FakeCanvasHost host(QSize(100, 100));
        QImage stroke(100, 100, QImage::Format_ARGB32_Premultiplied);
        stroke.fill(Qt::transparent);
        stroke.setPixel(30, 30, qPremultiply(qRgba(200, 100, 50, 128)));
        QImage top(100, 100, QImage::Format_ARGB32_Premultiplied);
        top.fill(Qt::transparent);
        top.setPixel(60, 60, qRgba(10, 20, 30, 255));
        host.layers() << new ImageLayer(stroke) << new ImageLayer(top);
        FillTool picker(host);
        QColor picked;
        QVERIFY(picker.pickColor(QPoint(30, 30), &picked));
        QCOMPARE(picked.alpha(), 128);
        QVERIFY(qAbs(picked.red() - 200) <= 1 && qAbs(picked.green() - 100) <= 1 && qAbs(picked.blue() - 50) <= 1);
        QVERIFY(picker.pickColor(QPoint(60, 60), &picked));
        QCOMPARE(picked, QColor(10, 20, 30));
        picked = Qt::magenta;
        QVERIFY(!picker.pickColor(QPoint(90, 10), &picked));
        QCOMPARE(picked, QColor(Qt::magenta));
    }
};

QTEST_MAIN(TestFloodFill)
#include "tst_floodfill.moc"
