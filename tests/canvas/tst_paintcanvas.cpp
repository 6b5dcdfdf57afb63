// The canvas item's own operations, driven from C++: painting a frame,
// showing, clearing and copying slides, and the layers it adds itself.

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "canvas/paintcanvas.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One uniform colour, with its alpha kept, makes the expected value of a painted pixel easy to
// work out. The format has an alpha channel, so a colour such as (0, 0, 255, 128) stays half
// transparent.
QImage picture(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// What the painted item shows: a transparent picture of the item's size.
QImage frame(PaintCanvas &canvas)
{
    QImage out(canvas.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. After this fill, alpha 0 in the result means that
    // nothing was painted there, which many checks rely on.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    canvas.paint(&painter);
    return out;
}

// Moves only the top left corner, so the layer keeps the picture's size. The layer has no parent:
// once it is on the canvas, clearSlide() in cleanup() deletes it, otherwise the test itself has
// to.
ImageLayer *placed(QImage image, QPointF at)
{
    auto *layer = new ImageLayer(image);
    layer->rect().moveTo(at);
    return layer;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot with the same
// name plus _data. Each row gets its own init() and cleanup(), so no canvas, layer or file carries
// over from one row to the next. Helpers must stay outside the slots section, or they would be
// treated as tests.
class TestPaintCanvas : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void completeSetsLimits();
    void paintsLayersBottomFirst();
    void frameMatchesLayerByLayer_data();
    void frameMatchesLayerByLayer();
    void backgroundBehindLayers();
    void unreadableBackground();
    void loadSlideClosesLeftSlide();
    void clearSlide_data();
    void clearSlide();
    void makeLayersCopy();
    void createLayerLike();
    void closeDrawingLayer();
    void selectionMode();
    void selectedShapeName_data();
    void selectedShapeName();
    void snap45_data();
    void snap45();
    void finishShapeLinksTouchedLines();
    void createShapeFromAI_data();
    void createShapeFromAI();
    void addImagesSkipsUnreadable();
    void selectionSizeAndGroups();
    void galleryPlayButton();
    void touchIdFromIndex();

private:
    // Both pointers are valid only between init() and cleanup().
    PaintCanvas *m_canvas = nullptr;
    QTemporaryDir *m_dir = nullptr;
    // The suffix of the name selects the file format, and a folder in the name must already exist.
    // A failed write ends the whole run, because the tests that read the file would prove nothing.
    QString savePicture(const QString &name, const QImage &image)
    {
        const QString path = m_dir->filePath(name);
        if (!image.save(path))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
};

void TestPaintCanvas::init()
{
    m_dir = new QTemporaryDir;
    m_canvas = new PaintCanvas;
    m_canvas->setSize(QSizeF(800, 600));
    // No QML engine creates the item here, so the call it would make is made by hand. The size is
    // set first because the selection limits checked in completeSetsLimits() follow from it.
    m_canvas->componentComplete();
}

void TestPaintCanvas::cleanup()
{
    // Deletes the layers still on the slide, without a history entry. This must come before the
    // canvas is deleted, and the folder goes last, taking its pictures with it.
    m_canvas->clearSlide(false);
    delete m_canvas;
    delete m_dir;
}

void TestPaintCanvas::completeSetsLimits()
{
    // One and a half times the 800 x 600 item: 800 * 1.5 = 1200 and 600 * 1.5 = 900.
    QCOMPARE(m_canvas->maxSelectionSize(), QSizeF(1200, 900));
    QCOMPARE(m_canvas->minSelectionSize(), QSizeF(100, 100));
    QCOMPARE(m_canvas->acceptedMouseButtons(), Qt::LeftButton | Qt::RightButton);
    QVERIFY(m_canvas->whiteboardMode());
    QCOMPARE(m_canvas->lineWidth(), 1);
    QCOMPARE(m_canvas->brushSize(), 50.0);
    QCOMPARE(m_canvas->color(), QColor(Qt::black));
}

void TestPaintCanvas::paintsLayersBottomFirst()
{
    LayerList layers;
    layers << placed(picture(300, 200, Qt::red), QPointF(100, 100));
    layers << placed(picture(100, 100, QColor(0, 0, 255, 128)), QPointF(150, 150));
    auto *turned = placed(picture(200, 20, Qt::green), QPointF(400, 300));
    turned->rotate(90); // a vertical bar centred on (500, 310)
    layers << turned;
    m_canvas->loadSlide(layers, QUrl(), 1);

    const QImage out = frame(*m_canvas);
    QCOMPARE(QColor(out.pixel(120, 120)), QColor(Qt::red));
    // Half-transparent blue over red.
    const QColor mixed = QColor::fromRgba(out.pixel(200, 200));
    // Blue with alpha 128 leaves about 127 of the red and adds about 128 of blue; the limits leave
    // room for rounding. In the opposite order the opaque red would hide the blue completely.
    QVERIFY(mixed.red() > 100 && mixed.red() < 150 && mixed.blue() > 100);
    QCOMPARE(qAlpha(out.pixel(50, 50)), 0);
    // The bar is 20 wide and 200 high after the turn, so it covers about x 490 to 510 and y 210 to
    // 410. This point lies outside the unturned frame, while (590, 310) in the next check lies
    // inside it and must now be empty.
    QCOMPARE(QColor(out.pixel(500, 220)), QColor(Qt::green));
    QCOMPARE(qAlpha(out.pixel(590, 310)), 0);
}

void TestPaintCanvas::frameMatchesLayerByLayer_data()
{
    QTest::addColumn<bool>("coverAll");
    QTest::addColumn<QRect>("clip");
    // A null rectangle means that the painter gets no clip at all.
    QTest::newRow("nothing hidden") << false << QRect();
    QTest::newRow("nothing hidden, part repainted") << false << QRect(130, 70, 333, 411);
    // Large enough to be painted in bands of its own rows.
    QTest::newRow("nothing hidden, large part repainted") << false << QRect(21, 33, 701, 523);
    QTest::newRow("nothing hidden, small part repainted") << false << QRect(300, 200, 96, 96);
    QTest::newRow("a picture covers the item") << true << QRect();
    QTest::newRow("covering picture, part repainted") << true << QRect(130, 70, 333, 411);
}

// However the frame is split up or shortened, it shows what drawing every
// layer in turn shows.
void TestPaintCanvas::frameMatchesLayerByLayer()
{
    QFETCH(bool, coverAll);
    QFETCH(QRect, clip);

    LayerList layers;
    layers << placed(picture(500, 300, QColor(200, 30, 30, 200)), QPointF(30, 40));
    // This layer is as large as the item but has gaps between its stripes, so the layer below must
    // still show through. Size alone does not make a layer a cover.
    QImage stripes(800, 600, QImage::Format_ARGB32_Premultiplied);
    stripes.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the picture is complete before the layer
    // is built from it.
    QPainter(&stripes).fillRect(0, 0, 800, 600, QBrush(QColor(0, 90, 0), Qt::BDiagPattern));
    layers << new ImageLayer(stripes);
    // The opaque picture goes above the first two layers and below the rest. A frame may leave out
    // what it hides, while the reference still draws all of it.
    if (coverAll)
        layers << new ImageLayer(picture(800, 600, QColor(10, 20, 30)));
    auto *turned = placed(picture(300, 200, QColor(0, 0, 255, 160)), QPointF(250, 150));
    turned->rotate(33);
    layers << turned;
    auto *mirrored = placed(picture(120, 80, Qt::yellow), QPointF(600, 450));
    // A fractional size makes the 120 x 80 picture scale by different factors in each direction,
    // on top of the turn and the mirroring that follow.
    mirrored->rect().setSize(QSizeF(170.5, 90.25));
    mirrored->rotate(-12);
    mirrored->mirror();
    layers << mirrored;
    layers << new ShapeLayer("star", Qt::magenta, false, QRect(80, 300, 260, 200), QSize(800, 600), 3);
    m_canvas->loadSlide(layers, QUrl(), 1);

    // Both ways start from the same blank picture, hint and clip, so a difference can only come
    // from how the layers are drawn.
    auto render = [&](bool layerByLayer) {
        QImage out(800, 600, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!clip.isNull())
            painter.setClipRect(clip);
        if (layerByLayer) {
            // The list runs from bottom to top, so drawing in list order is the plain definition
            // of the right result.
            for (const QPointer<ImageLayer> &layer : layers)
                layer->draw(&painter);
        } else {
            m_canvas->paint(&painter);
        }
        return out;
    };
    // The reference first: the frame leaves turned layers' copies behind.
    const QImage reference = render(true);
    const QImage frameImage = render(false);
    // Rows painted apart may round the edge of a turned picture the other way;
    // anything more than a few such pixels is a fault.
    int differing = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const QRgb a = frameImage.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            // The largest difference among the four channels decides, so an error in alpha alone
            // counts too.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            // A difference of 1 is put down to rounding in blending and is not counted.
            differing += d > 1 ? 1 : 0;
        }
    }
    QVERIFY2(differing <= 12, qPrintable(QString("%1 pixels differ").arg(differing)));
}

void TestPaintCanvas::backgroundBehindLayers()
{
    // 400 x 100 scales to 800 x 200 and is centred: rows 200 to 399.
    const QUrl url = QUrl::fromLocalFile(savePicture("bg.png", picture(400, 100, Qt::yellow)));
    LayerList layers;
    // The red square covers rows 250 to 349, inside the band of the background, so its check at
    // (50, 300) fails if the background is painted on top.
    layers << placed(picture(100, 100, Qt::red), QPointF(0, 250));
    QSignalSpy set(m_canvas, &PaintCanvas::backgroundImageSet);
    m_canvas->loadSlide(layers, url, 3);
    QCOMPARE(set.count(), 1);
    QCOMPARE(set.first().first().toUrl(), url);
    QCOMPARE(m_canvas->backgroundImage(), url);

    QImage out = frame(*m_canvas);
    QCOMPARE(QColor(out.pixel(50, 300)), QColor(Qt::red));
    QCOMPARE(QColor(out.pixel(400, 300)), QColor(Qt::yellow));
    QCOMPARE(QColor(out.pixel(400, 201)), QColor(Qt::yellow));
    // Rows 198 and 401 lie just outside the band. The background keeps its aspect ratio and leaves
    // the rest of the item transparent.
    QCOMPARE(qAlpha(out.pixel(400, 198)), 0);
    QCOMPARE(qAlpha(out.pixel(400, 401)), 0);

    // Leaving whiteboard mode hides the background without dropping it: it returns below when the
    // mode is switched on again, with no new call to set it.
    m_canvas->setWhiteboardMode(false);
    out = frame(*m_canvas);
    QCOMPARE(qAlpha(out.pixel(400, 300)), 0);
    QCOMPARE(QColor(out.pixel(50, 300)), QColor(Qt::red));
    m_canvas->setWhiteboardMode(true);
    QCOMPARE(QColor(frame(*m_canvas).pixel(400, 300)), QColor(Qt::yellow));

    // An empty address removes the background, unlike an unreadable one, which
    // setBackgroundImage() refuses.
    m_canvas->setBackgroundImage(QUrl());
    QVERIFY(m_canvas->backgroundImage().isEmpty());
    QCOMPARE(qAlpha(frame(*m_canvas).pixel(400, 300)), 0);
}

void TestPaintCanvas::unreadableBackground()
{
    // 80 x 60 has the item's aspect ratio, so it fills all 800 x 600 pixels and the centre pixel
    // is enough to recognise it.
    const QUrl good = QUrl::fromLocalFile(savePicture("bg.png", picture(80, 60, Qt::yellow)));
    const QUrl broken = QUrl::fromLocalFile(m_dir->filePath("missing.png"));
    m_canvas->setBackgroundImage(good);
    // Created after the good picture is set, so the final count of 0 covers just the two failed
    // attempts.
    QSignalSpy set(m_canvas, &PaintCanvas::backgroundImageSet);

    // The panel's picture cannot be read: the background stays as it was.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Cannot read background picture"));
    m_canvas->setBackgroundImage(broken);
    QCOMPARE(m_canvas->backgroundImage(), good);
    QCOMPARE(QColor(frame(*m_canvas).pixel(400, 300)), QColor(Qt::yellow));

    // A slide whose background cannot be read shows none, and keeps no other slide's.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Cannot read background picture"));
    m_canvas->loadSlide(LayerList(), broken, 2);
    QVERIFY(m_canvas->backgroundImage().isEmpty());
    QVERIFY(m_canvas->background().isNull());
    QCOMPARE(set.count(), 0);
}

void TestPaintCanvas::loadSlideClosesLeftSlide()
{
    // A layer made from a size alone starts unfinished, ready for strokes. Loading another slide
    // has to close it, since the canvas no longer shows it.
    auto *open = new ImageLayer(QSize(800, 600));
    open->image().setPixel(400, 300, qRgba(0, 0, 0, 255));
    LayerList first{open};
    m_canvas->loadSlide(first, QUrl(), 1);
    QVERIFY(!open->isFinished());

    auto *other = placed(picture(10, 10, Qt::red), QPointF(5, 5));
    LayerList second{other};
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    m_canvas->loadSlide(second, QUrl(), 2);
    QVERIFY(open->isFinished());
    // Closing cuts the layer down to its painted part. The single pixel at (400, 300) keeps 50
    // pixels on each side: 400 - 50 = 350, 300 - 50 = 250 and 1 + 2 * 50 = 101. The larger stroke
    // in closeDrawingLayer() gets no such margin.
    QCOMPARE(open->rect(), QRectF(350, 250, 101, 101));
    QVERIFY(history.count() >= 1);
    // The new slide starts with nothing to undo or redo.
    QVERIFY(!m_canvas->isHistoryBack());
    QVERIFY(!m_canvas->isHistoryForward());
    QCOMPARE(m_canvas->layers(), second);
    // loadSlide() does not delete the layers of the slide it leaves, so this one is still the
    // test's to delete. The layer on the second slide goes in cleanup().
    delete open;
}

void TestPaintCanvas::clearSlide_data()
{
    QTest::addColumn<bool>("addToHistory");
    QTest::addColumn<bool>("selecting");
    QTest::newRow("recorded") << true << false;
    QTest::newRow("not recorded") << false << false;
    QTest::newRow("in selection mode") << true << true;
}

void TestPaintCanvas::clearSlide()
{
    QFETCH(bool, addToHistory);
    QFETCH(bool, selecting);
    // A QPointer becomes null when its object is destroyed, so the isNull() checks below prove
    // that the layers were deleted and not merely taken off the list.
    QPointer<ImageLayer> a = placed(picture(10, 10, Qt::red), QPointF());
    QPointer<ImageLayer> b = new ShapeLayer("rect1", Qt::black, true, QRect(10, 10, 50, 50), QSize(800, 600), 1);
    m_canvas->loadSlide(LayerList{a, b}, QUrl(), 1);
    m_canvas->setSelectionMode(selecting);

    // The spies start after the mode is set, so signals from entering selection mode are not
    // counted.
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QSignalSpy selected(m_canvas, &PaintCanvas::layersSelected);
    // The recorded case calls by name and without an argument, as QML can. It therefore also
    // checks that the method is invokable and that its default is to record.
    if (addToHistory)
        QVERIFY(QMetaObject::invokeMethod(m_canvas, "clearSlide"));
    else
        m_canvas->clearSlide(false);
    QVERIFY(a.isNull());
    QVERIFY(b.isNull());
    QVERIFY(m_canvas->layers().isEmpty());
    QCOMPARE(history.count(), addToHistory ? 1 : 0);
    // While selecting, clearing reports the now empty selection once; outside selection mode it
    // reports nothing.
    QCOMPARE(selected.count(), selecting ? 1 : 0);
    if (selecting)
        QCOMPARE(selected.first().first().toRectF(), QRectF(QRect()));
    QCOMPARE(ImageLayer::opaqueBounds(frame(*m_canvas)), QRect());
}

void TestPaintCanvas::makeLayersCopy()
{
    auto *plain = placed(picture(50, 40, Qt::red), QPointF(10, 20));
    plain->rotate(30);
    plain->setLocking(true);
    plain->mirror();
    auto *figure = new ShapeLayer("arrow1", Qt::blue, false, QRect(QPoint(100, 100), QPoint(300, 200)), QSize(800, 600), 2);
    // Moved after it was built, so a copy that used only the original corners would end up 50
    // pixels off in both directions.
    figure->rect().translate(50, 50);
    const QString file = savePicture("g.png", picture(64, 36, Qt::green));
    auto *gallery = new GalleryLayer({file}, QSize(320, 180));
    auto *text = new TextLayer("<p>abc</p>", QSize(200, 80));
    text->finishDrawing(false);
    // The list passed in contains the layer itself, but groupMembers() later returns just the
    // other one.
    plain->addGroup({plain, figure});
    figure->addGroup({figure, plain});
    LayerList layers{plain, figure, gallery, text};
    m_canvas->loadSlide(layers, QUrl(), 1);

    QScopedPointer<ImageLayer> kept(new ImageLayer(QSize(1, 1)));
    QPointer<ImageLayer> keptGuard(kept.data());
    // The list starts with an unrelated layer, so the size of 4 below shows that the copies
    // replace the old content and are not added to it.
    LayerList copies{kept.data()};
    m_canvas->makeLayersCopy(copies);
    QVERIFY(keptGuard); // the list was emptied, its layer not deleted
    QCOMPARE(copies.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(copies[i] != layers[i]);
        QCOMPARE(copies[i]->type(), layers[i]->type());
        QCOMPARE(copies[i]->rect(), layers[i]->rect());
        QCOMPARE(copies[i]->angle(), layers[i]->angle());
        QCOMPARE(copies[i]->image(), layers[i]->image());
        QVERIFY(copies[i]->isFinished());
        QCOMPARE(copies[i]->isMirrored(), layers[i]->isMirrored());
        QCOMPARE(copies[i]->locking(), layers[i]->locking());
    }
    // The links between copies lead to the matching copies. If they still led to the originals,
    // moving a pasted group could act on the wrong layers.
    QCOMPARE(copies[0]->groupMembers(), LayerList{copies[1]});
    QCOMPARE(copies[1]->groupMembers(), LayerList{copies[0]});
    QVERIFY(copies[2]->groupMembers().isEmpty());
    QCOMPARE(static_cast<GalleryLayer *>(copies[2].data())->files(), QStringList{file});
    QCOMPARE(static_cast<TextLayer *>(copies[3].data())->html(), text->html());
    // The copied figure lies where the moved original lies.
    QCOMPARE(static_cast<ShapeLayer *>(copies[1].data())->points(), figure->points());
    // The originals keep their own links.
    QCOMPARE(plain->groupMembers(), LayerList{figure});
    QCOMPARE(m_canvas->layers(), layers);
    // The caller owns the copies. The kept layer is no longer in the list, so its scoped pointer
    // remains the only one to delete it.
    qDeleteAll(copies);
}

void TestPaintCanvas::createLayerLike()
{
    auto *figure = new ShapeLayer("circle", Qt::blue, true, QRect(100, 100, 80, 80), QSize(800, 600), 2);
    figure->freeze();
    QScopedPointer<ImageLayer> plain(placed(picture(30, 30, Qt::red), QPointF(5, 5)));
    // The caller owns the new layer, hence the scoped pointers. A shape gives a shape with the
    // same line width and frozen state.
    QScopedPointer<ImageLayer> shapeLike(m_canvas->createLayerLike(figure));
    QScopedPointer<ImageLayer> plainLike(m_canvas->createLayerLike(plain.data()));
    QCOMPARE(shapeLike->type(), int(ImageLayer::ImageLayerShape));
    QVERIFY(static_cast<ShapeLayer *>(shapeLike.data())->isFrozen());
    QCOMPARE(static_cast<ShapeLayer *>(shapeLike.data())->lineWidth(), 2);
    QCOMPARE(plainLike->type(), int(ImageLayer::ImageLayerGeneral));
    // Any size of the source is ignored for a plain layer: 30 x 30 gives an open drawing layer as
    // large as the canvas.
    QCOMPARE(plainLike->imageSize(), QSize(800, 600));
    QVERIFY(!plainLike->isFinished());
    QVERIFY(m_canvas->createLayerLike(nullptr).isNull());
    // This layer was never put on the canvas, so cleanup() would not reach it.
    delete figure;
}

void TestPaintCanvas::closeDrawingLayer()
{
    auto *finishedLayer = placed(picture(10, 10, Qt::red), QPointF(3, 3));
    m_canvas->loadSlide(LayerList{finishedLayer}, QUrl(), 1);
    // Adds an open layer of canvas size on top, leaving the finished one below it.
    m_canvas->addDrawingLayer();
    QCOMPARE(m_canvas->layers().size(), 2);
    ImageLayer *open = m_canvas->layers().last();
    QVERIFY(!open->isFinished());
    QCOMPARE(open->imageSize(), QSize(800, 600));
    QPainter(&open->image()).fillRect(100, 100, 150, 120, Qt::black);
    const QUuid id = open->uuid();

    m_canvas->closeDrawingLayer();
    QVERIFY(open->isFinished());
    QCOMPARE(open->rect(), QRectF(100, 100, 150, 120));
    // Closing changes the layer's picture and rectangle, and it also gets a new id.
    QVERIFY(open->uuid() != id);

    const QRectF r = finishedLayer->rect();
    // The top layer is finished by now, so a second call has nothing to close and must not touch
    // the layer below either.
    m_canvas->closeDrawingLayer();
    QCOMPARE(finishedLayer->rect(), r);
}

void TestPaintCanvas::selectionMode()
{
    auto *open = new ImageLayer(QSize(800, 600));
    open->image().setPixel(10, 10, qRgba(0, 0, 0, 255));
    m_canvas->loadSlide(LayerList{open}, QUrl(), 1);
    QSignalSpy changed(m_canvas, &PaintCanvas::selectionModeChanged);
    QSignalSpy selected(m_canvas, &PaintCanvas::layersSelected);

    m_canvas->setSelectionMode(true);
    QVERIFY(open->isFinished()); // strokes after this go into a new layer
    m_canvas->setSelectionMode(true);
    // Setting the mode it already has emits nothing.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(selected.count(), 0);

    m_canvas->setSelectionMode(false);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().first().toBool(), false);
    // Leaving the mode reports an empty selection with angle 0, even though nothing was selected.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(0).toRectF(), QRectF(QRect()));
    QCOMPARE(selected.first().at(1).toDouble(), 0.0);
}

void TestPaintCanvas::selectedShapeName_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    // The folder and the suffix are both dropped, so a palette address, a local path and a plain
    // name can all lead to the same kind of shape name.
    QTest::newRow("palette path") << "qrc:/files/palette/shapes/arrow2.svg" << "arrow2";
    QTest::newRow("local file") << "/some/dir/circle.svg" << "circle";
    QTest::newRow("plain name") << "rect1" << "rect1";
    QTest::newRow("no suffix, folder") << "shapes/star" << "star";
    QTest::newRow("empty") << "" << "";
}

void TestPaintCanvas::selectedShapeName()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    // Set through the property system, as QML does; the call returns false if the property is not
    // declared.
    QVERIFY(m_canvas->setProperty("selectedShape", id));
    QCOMPARE(m_canvas->selectedShape(), name);
}

void TestPaintCanvas::snap45_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPoint>("snapped");
    // The line keeps its length while its angle goes to the nearest multiple of 45 degrees. (100,
    // 37) is at about 20 degrees with length 106.6, which gives (107, 0). (100, 60) is at about 31
    // degrees with length 116.6, and 116.6 / 1.414 gives 82 on each axis.
    QTest::newRow("near 0 degrees") << QPointF(100, 37) << QPoint(107, 0);
    QTest::newRow("near 45 degrees") << QPointF(100, 60) << QPoint(82, 82);
    QTest::newRow("straight up") << QPointF(3, -50) << QPoint(0, -50);
    QTest::newRow("down-left") << QPointF(-70, 75) << QPoint(-73, 73);
}

void TestPaintCanvas::snap45()
{
    QFETCH(QPointF, end);
    QFETCH(QPoint, snapped);
    QCOMPARE(m_canvas->snap45(QLineF(QPointF(0, 0), end)).toPoint(), snapped);
}

void TestPaintCanvas::finishShapeLinksTouchedLines()
{
    m_canvas->setSelectedShape("qrc:/files/palette/shapes/line.svg");
    m_canvas->setLineWidth(3);
    // The end point comes first and the start point second: this line runs from (100, 100) to
    // (300, 100).
    m_canvas->finishShape(QPoint(300, 100), QPoint(100, 100));
    QCOMPARE(m_canvas->layers().size(), 1);
    auto *first = static_cast<ShapeLayer *>(m_canvas->layers().first().data());
    QCOMPARE(first->lineWidth(), 3);

    // A second line started next to the first one's end starts exactly on it.
    QPoint start(304, 96);
    // Changes the point in place. It is 4 pixels off the anchor on each axis, close enough to be
    // pulled onto it.
    m_canvas->snapToAnchor(start);
    QCOMPARE(start, QPoint(300, 100));
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    m_canvas->finishShape(QPoint(300, 300), start);
    // Adding the line and linking it to the first one count as a single change.
    QCOMPARE(history.count(), 1);
    QCOMPARE(m_canvas->layers().size(), 2);
    auto *second = static_cast<ShapeLayer *>(m_canvas->layers().last().data());
    QCOMPARE(second->points().first(), QPointF(300, 100));
    QCOMPARE(first->groupMembers(), LayerList{second});
    QCOMPARE(second->groupMembers(), LayerList{first});

    // Not point-based: no snapping.
    m_canvas->setSelectedShape("rect1");
    QPoint p(304, 96);
    m_canvas->snapToAnchor(p);
    QCOMPARE(p, QPoint(304, 96));
}

void TestPaintCanvas::createShapeFromAI_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantList>("shape");
    QTest::addColumn<QString>("name");

    // Type 0 takes three corner points, while types 1 and 2 take exactly one rectangle. Lists of
    // any other length tried here give no layer.
    QTest::newRow("triangle") << 0 << QVariantList{QPoint(100, 300), QPoint(200, 100), QPoint(300, 300)} << "triangle";
    QTest::newRow("rectangle") << 1 << QVariantList{QRectF(100, 100, 200, 150)} << "rect1";
    QTest::newRow("ellipse") << 2 << QVariantList{QRectF(100, 100, 200, 150)} << "ellipse";
    QTest::newRow("rectangle, two entries") << 1 << QVariantList{QRectF(1, 1, 5, 5), QRectF(2, 2, 5, 5)} << "";
    QTest::newRow("triangle, two points") << 0 << QVariantList{QPoint(1, 1), QPoint(50, 50)} << "";
}

void TestPaintCanvas::createShapeFromAI()
{
    QFETCH(int, type);
    QFETCH(QVariantList, shape);
    QFETCH(QString, name);
    m_canvas->setColor(Qt::red);
    m_canvas->setFilledShape(true);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    m_canvas->createShapeFromAI(type, shape);
    // Checked before the rejected rows return, so the signal comes once even when no layer is
    // created.
    QCOMPARE(history.count(), 1);
    if (name.isEmpty()) {
        QVERIFY(m_canvas->layers().isEmpty());
        return;
    }
    QCOMPARE(m_canvas->layers().size(), 1);
    auto *layer = static_cast<ShapeLayer *>(m_canvas->layers().first().data());
    QCOMPARE(layer->name(), name);
    QCOMPARE(layer->color(), QColor(Qt::red));
    QVERIFY(layer->isFilled());
    // (200, 200) lies inside all three shapes. In the triangle, for example, that row runs from x
    // 150 to 250.
    QCOMPARE(QColor(frame(*m_canvas).pixel(200, 200)), QColor(Qt::red));
    if (type == 0) {
        // Resizing keeps the corners: the triangle's points follow.
        layer->rect().setSize(layer->rect().size() * 2);
        frame(*m_canvas);
        QCOMPARE(layer->points().size(), 3);
    }
}

void TestPaintCanvas::addImagesSkipsUnreadable()
{
    // Saving a picture does not create folders, so this has to come first.
    QDir(m_dir->path()).mkdir("pics");
    savePicture("pics/a.png", picture(400, 300, Qt::red));
    savePicture("pics/b.jpg", picture(50, 80, Qt::blue));
    QFile notes(m_dir->filePath("pics/notes.txt")); // not a picture name: left out
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    const QString big = savePicture("big.png", picture(1600, 600, Qt::green));
    QFile broken(m_dir->filePath("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    QSignalSpy mode(m_canvas, &PaintCanvas::selectionModeChanged);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    // Besides hiding the message, this makes the test fail if the message does not appear. It must
    // be registered before the call that logs it.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Cannot read picture .*broken.png"));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Cannot read picture .*missing.png"));
    m_canvas->addImages({QUrl::fromLocalFile(m_dir->filePath("pics")), QUrl::fromLocalFile(broken.fileName()),
                         QUrl::fromLocalFile(m_dir->filePath("missing.png")), QUrl::fromLocalFile(big)});

    // The folder gives two pictures, the broken and the missing file none, and the big one the
    // third. A failure in the middle does not stop those after it.
    QCOMPARE(m_canvas->layers().size(), 3);
    // Each added picture signals on its own, while the mode below changes just once for the whole
    // batch.
    QCOMPARE(history.count(), 3);
    QVERIFY(m_canvas->selectionMode());
    QCOMPARE(mode.count(), 1);
    QCOMPARE(m_canvas->selectedLayersSize(), 3);
    for (const QPointer<ImageLayer> &layer : m_canvas->layers()) {
        QVERIFY(!layer->image().isNull());
        QVERIFY(layer->isFinished());
        // Centred on the canvas.
        QCOMPARE(layer->rect().center().toPoint(), QPoint(400, 300));
    }
    // Too wide for the canvas: scaled to fit, aspect kept.
    QCOMPARE(m_canvas->layers().last()->rect().size(), QSizeF(800, 300));
}

void TestPaintCanvas::selectionSizeAndGroups()
{
    savePicture("a.png", picture(400, 300, Qt::red));
    savePicture("b.png", picture(50, 80, Qt::blue));
    QSignalSpy selected(m_canvas, &PaintCanvas::layersSelected);
    QSignalSpy groupState(m_canvas, &PaintCanvas::layerGroupStateChanged);
    m_canvas->addImages({QUrl::fromLocalFile(m_dir->filePath("a.png")), QUrl::fromLocalFile(m_dir->filePath("b.png"))});

    // The union is the larger, centred picture's frame: 401 x 301 at (200, 150).
    QCOMPARE(selected.last().at(0).toRectF(), QRectF(200, 150, 401, 301));
    QCOMPARE(selected.last().at(1).toDouble(), 0.0);
    // The frame may shrink until its smallest layer reaches 100 pixels.
    QCOMPARE(m_canvas->minSelectionSize(), QSizeF(100 / (50.0 / 400), 100 / (80.0 / 300)));
    QVERIFY(groupState.count() >= 1);
    QCOMPARE(m_canvas->layerGroupState(), int(PaintCanvas::LayerGroupUngrouped));
    QVERIFY(!m_canvas->selectedLayersIsLock());

    // A copy of the list, so it stays at these two layers when another one is appended to the
    // canvas below.
    LayerList both = m_canvas->layers();
    for (const QPointer<ImageLayer> &layer : both)
        layer->addGroup(both);
    QCOMPARE(m_canvas->layerGroupState(), int(PaintCanvas::LayerGroupGrouped));
    // One locked layer is enough for the whole selection to count as locked.
    both.first()->setLocking(true);
    QVERIFY(m_canvas->selectedLayersIsLock());
    QVERIFY(!m_canvas->isSelectedGalleryLayer());
    QVERIFY(!m_canvas->isSelectedSquareShape());
    QVERIFY(!m_canvas->isSelectedTextLayer());
    // With several layers selected, this gives the picture of the first.
    QCOMPARE(m_canvas->selectedLayer(), both.first()->image());

    // A click on the selection itself is not covered; a layer on top covers it.
    QVERIFY(!m_canvas->hasLayersAboveSelection(QPointF(400, 300)));
    // Appending to the canvas's own list puts the layer on top without selecting it. It covers x
    // 350 to 449 and y 250 to 349, so (400, 300) is covered and (210, 160) is not.
    m_canvas->layers().append(placed(picture(100, 100, Qt::black), QPointF(350, 250)));
    QVERIFY(m_canvas->hasLayersAboveSelection(QPointF(400, 300)));
    QVERIFY(!m_canvas->hasLayersAboveSelection(QPointF(210, 160)));
}

void TestPaintCanvas::galleryPlayButton()
{
    const QString file = savePicture("g.png", picture(64, 36, Qt::green));
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    m_canvas->addGallery({QUrl::fromLocalFile(file)});
    QCOMPARE(history.count(), 1);
    QCOMPARE(m_canvas->layers().size(), 1);
    // Adding a library layer switches to selection mode but leaves the layer itself unselected,
    // unlike addImages().
    QCOMPARE(m_canvas->selectedLayersSize(), 0);
    QVERIFY(m_canvas->selectionMode());
    auto *gallery = static_cast<GalleryLayer *>(m_canvas->layers().first().data());
    // Centred on the item: (800 - 320) / 2 = 240 and (600 - 180) / 2 = 210.
    QCOMPARE(gallery->rect(), QRectF(240, 210, 320, 180));
    QVERIFY(gallery->isPlayButtonVisible());
    // The 40 x 40 button sits at the layer's centre (400, 300), so it starts at 400 - 20 and 300 -
    // 20. An index without a library layer gives an empty rectangle.
    QCOMPARE(m_canvas->getGalleryPlayButtonRect(0), QRectF(380, 280, 40, 40));
    QCOMPARE(m_canvas->getGalleryPlayButtonRect(1), QRectF());
    QCOMPARE(m_canvas->getGalleryFiles(0), QStringList{file});
    QVERIFY(m_canvas->getGalleryFiles(5).isEmpty());

    // The id is the layer's index in the list, and -1 means no button was hit. (300, 300) is on
    // the layer but left of the button.
    QCOMPARE(m_canvas->getPressedGalleryPlayButtonId(400, 300), 0);
    QCOMPARE(m_canvas->getPressedGalleryPlayButtonId(300, 300), -1);
    // A picture lying over the button covers it; one beside it does not.
    m_canvas->layers().append(placed(picture(30, 30, Qt::black), QPointF(100, 100)));
    QCOMPARE(m_canvas->getPressedGalleryPlayButtonId(400, 300), 0);
    // This one spans x 390 to 419 and y 290 to 319, so it lies over the pressed point.
    m_canvas->layers().append(placed(picture(30, 30, Qt::black), QPointF(390, 290)));
    QCOMPARE(m_canvas->getPressedGalleryPlayButtonId(400, 300), -1);

    m_canvas->pressGalleryPlayButton(0, true);
    QCOMPARE(gallery->playButtonScale(), 0.8);
    m_canvas->pressGalleryPlayButton(0, false);
    QCOMPARE(gallery->playButtonScale(), 1.0);
    m_canvas->pressGalleryPlayButton(2, true); // not a library layer: nothing

    // An empty folder gives no library layer at all.
    QDir(m_dir->path()).mkdir("empty");
    QTest::ignoreMessage(QtInfoMsg, "No pictures for a library layer");
    m_canvas->addGallery({QUrl::fromLocalFile(m_dir->filePath("empty"))});
    // Still the library layer and the two pictures laid over it.
    QCOMPARE(m_canvas->layers().size(), 3);
}

void TestPaintCanvas::touchIdFromIndex()
{
    // Without touches no index is valid, and both a negative index and the first one give -1.
    QCOMPARE(m_canvas->touchNum(), 0);
    QCOMPARE(m_canvas->touchIdFromIndex(-1), -1);
    QCOMPARE(m_canvas->touchIdFromIndex(0), -1);
}

// Creates the application object that the canvas item needs and runs the slots. The class is
// declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestPaintCanvas)
#include "tst_paintcanvas.moc"
