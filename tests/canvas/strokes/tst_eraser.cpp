// The soft eraser on the canvas: what it does to each layer kind, to turned
// and mirrored layers, at a colour with alpha, and when it has just been
// chosen.

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "tests/canvas/strokes/strokefixture.h"

#include <QSignalSpy>

namespace {

// Four coloured quadrants, so that a wrong turn or mirror hits a wrong pixel.
QImage quadrants(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    return image;
}

// The alpha of the picture pixel under a canvas point, 0 outside.
int pictureAlpha(const ImageLayer *layer, QPoint canvasPoint)
{
    const QPoint p = layer->mapToImage(canvasPoint);
    return layer->image().rect().contains(p) ? qAlpha(layer->image().pixel(p)) : -1;
}

} // namespace

class TestEraser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachLayerKind_data();
    void eachLayerKind();
    void turnedAndMirroredLayers_data();
    void turnedAndMirroredLayers();
    void colourAlphaLimitsTheEraser();
    void readyWhenChosen();
    void dragErasesAlongTheLine();
    void shownAsHoleWhileErasing();

private:
    StrokeFixture *m_fixture = nullptr;
    PaintCanvas *m_canvas = nullptr;
};

void TestEraser::initTestCase()
{
    m_fixture = new StrokeFixture;
}

void TestEraser::init()
{
    m_canvas = m_fixture->newCanvas();
    m_canvas->setActiveTool(QStringLiteral("eraser"));
    m_canvas->setBrushSize(30);
}

void TestEraser::cleanup()
{
    m_canvas->clearSlide(false);
    delete m_canvas;
    m_canvas = nullptr;
}

void TestEraser::eachLayerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("erased");
    QTest::newRow("picture") << int(ImageLayer::ImageLayerGeneral) << true;
    QTest::newRow("library picture") << int(ImageLayer::ImageLayerGallery) << false;
    QTest::newRow("figure") << int(ImageLayer::ImageLayerShape) << true;
    QTest::newRow("text") << int(ImageLayer::ImageLayerText) << true;
}

void TestEraser::eachLayerKind()
{
    QFETCH(int, kind);
    QFETCH(bool, erased);
    ImageLayer *layer = nullptr;
    QPoint at(400, 300);
    switch (kind) {
    case ImageLayer::ImageLayerGeneral:
        layer = new ImageLayer(filled(200, 200, Qt::red));
        layer->rect().moveTo(300, 200);
        break;
    case ImageLayer::ImageLayerGallery:
        layer = new GalleryLayer({QStringLiteral("/nonexistent/picture.png")}, QSize(320, 180));
        layer->rect().moveTo(240, 210);
        at = QPoint(340, 260); // on the picture, off the play button
        break;
    case ImageLayer::ImageLayerShape:
        layer = new ShapeLayer("rect1", Qt::black, true, QRect(300, 200, 200, 200), QSize(800, 600), 1);
        break;
    default: {
        auto *text = new TextLayer("<p style=\"font-size:60px\">WWWW</p>", QSize(400, 200));
        text->finishDrawing(false);
        text->rect().moveTo(200, 200);
        layer = text;
        at = QPoint(300, 240); // inside the first line box
        break;
    }
    }
    QPointer<ImageLayer> guard(layer);
    m_canvas->loadSlide(LayerList{layer}, QUrl(), 1);
    frameOf(m_canvas); // shown once, as it would be before anyone erases it
    const int before = alphaAt(layer, at);
    const int aside = alphaAt(layer, at + QPoint(20, 0));
    QVERIFY(before > 0);
    const QUuid id = layer->uuid();
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);

    m_fixture->click(at);
    QVERIFY(guard);
    QCOMPARE(m_canvas->layers().size(), 1);
    if (erased) {
        QCOMPARE(alphaAt(layer, at), 0);
        // A soft dab: the full strength in the middle only, nothing beyond its edge.
        QCOMPARE(alphaAt(layer, at + QPoint(20, 0)), aside);
        frameOf(m_canvas);
        QCOMPARE(alphaAt(layer, at), 0);
        QVERIFY(layer->uuid() != id);
        QCOMPARE(history.count(), 1);
    } else {
        // Nothing changed, so there is nothing to undo either.
        QCOMPARE(alphaAt(layer, at), before);
        QCOMPARE(layer->uuid(), id);
        QCOMPARE(history.count(), 0);
    }
    if (kind == ImageLayer::ImageLayerShape) {
        auto *shape = static_cast<ShapeLayer *>(layer);
        QVERIFY(shape->isFrozen());
        // Resized, it stretches the erased picture instead of drawing the figure again.
        shape->rect() = QRectF(300, 200, 400, 400);
        frameOf(m_canvas);
        QCOMPARE(alphaAt(layer, QPoint(500, 400)), 0);
    }
    // No stroke layer is left behind by the eraser.
    QVERIFY(m_canvas->layers().first() == layer);
}

void TestEraser::turnedAndMirroredLayers_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("plain") << 0.0 << false;
    QTest::newRow("mirrored") << 0.0 << true;
    QTest::newRow("turned 90") << 90.0 << false;
    QTest::newRow("mirrored, turned 90") << 90.0 << true;
    QTest::newRow("mirrored, turned 30") << 30.0 << true;
    QTest::newRow("scaled, mirrored, turned -40") << -40.0 << true;
}

// The pixels under the stroke go, not their mirror image.
void TestEraser::turnedAndMirroredLayers()
{
    QFETCH(double, angle);
    QFETCH(bool, mirrored);
    m_canvas->setBrushSize(20);
    auto *layer = new ImageLayer(quadrants(200, 120));
    layer->rect() = QRectF(300, 240, 200, 120);
    if (QTest::currentDataTag() == QByteArray("scaled, mirrored, turned -40"))
        layer->rect() = QRectF(250, 210, 300, 180);
    layer->rotate(angle);
    if (mirrored)
        layer->mirror();
    m_canvas->loadSlide(LayerList{layer}, QUrl(), 1);

    const QPoint hit(430, 320);
    const QPoint reflected(370, 320);
    const QPoint beforeHit = layer->mapToImage(hit);
    const QPoint beforeReflected = layer->mapToImage(reflected);
    QCOMPARE(pictureAlpha(layer, hit), 255);
    QCOMPARE(pictureAlpha(layer, reflected), 255);

    m_fixture->click(hit);
    QVERIFY(qAlpha(layer->image().pixel(beforeHit)) < 30);
    QCOMPARE(qAlpha(layer->image().pixel(beforeReflected)), 255);
    // Nothing else of the picture went: the dab has a radius of 10 canvas
    // pixels, at most 10 picture pixels here.
    const QImage &picture = layer->image();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (QLineF(QPointF(x, y), QPointF(beforeHit)).length() > 12 && qAlpha(picture.pixel(x, y)) != 255)
                QFAIL(qPrintable(QStringLiteral("erased at %1, %2").arg(x).arg(y)));
        }
    }
    // The layer stays where it was.
    QCOMPARE(layer->mapToImage(hit), beforeHit);
}

// At alpha 128 one dab takes half the alpha at its middle; dabs that overlap
// build up to that, never beyond.
void TestEraser::colourAlphaLimitsTheEraser()
{
    auto *layer = new ImageLayer(filled(400, 200, Qt::red));
    layer->rect().moveTo(200, 200);
    m_canvas->loadSlide(LayerList{layer}, QUrl(), 1);
    m_canvas->setColor(QColor(0, 0, 0, 128));
    m_canvas->setActiveTool(QStringLiteral("eraser"));
    m_canvas->setBrushSize(20);

    m_fixture->click(QPoint(250, 250));
    const int middle = alphaAt(layer, QPoint(250, 250));
    QVERIFY2(std::abs(middle - 127) <= 2, qPrintable(QString::number(middle)));
    // Seven pixels out, one dab takes less.
    const int edge = alphaAt(layer, QPoint(257, 250));
    QVERIFY2(edge > 160 && edge < 255, qPrintable(QString::number(edge)));

    // A drag over the same row: overlapping dabs take more at that distance,
    // and still no more than half anywhere.
    m_fixture->drag(QPoint(300, 350), QPoint(500, 350));
    const int along = alphaAt(layer, QPoint(400, 357));
    QVERIFY2(along < edge, qPrintable(QString::number(along)));
    for (int x = 310; x <= 490; x += 20)
        QVERIFY2(alphaAt(layer, QPoint(x, 350)) >= 125, qPrintable(QString::number(x)));
}

// The eraser is ready as soon as it is chosen, at the size set before.
void TestEraser::readyWhenChosen()
{
    // A canvas on which the eraser was never chosen.
    m_canvas->clearSlide(false);
    delete m_canvas;
    m_canvas = m_fixture->newCanvas();
    auto *layer = new ImageLayer(filled(200, 200, Qt::red));
    layer->rect().moveTo(300, 200);
    m_canvas->loadSlide(LayerList{layer}, QUrl(), 1);
    m_canvas->setActiveTool(QStringLiteral("brush"));
    m_canvas->setBrushSize(40);
    m_canvas->setActiveTool(QStringLiteral("eraser"));
    m_fixture->click(QPoint(400, 300));
    QCOMPARE(alphaAt(layer, QPoint(400, 300)), 0);
    // The mask has the size of 40: it reaches 15 pixels out, not 21.
    QVERIFY(alphaAt(layer, QPoint(415, 300)) < 255);
    QCOMPARE(alphaAt(layer, QPoint(421, 300)), 255);

    // A new size while another tool is active is taken when the eraser comes back.
    m_canvas->setActiveTool(QStringLiteral("brush"));
    m_canvas->setBrushSize(10);
    m_canvas->setActiveTool(QStringLiteral("eraser"));
    m_fixture->click(QPoint(350, 250));
    QCOMPARE(alphaAt(layer, QPoint(350, 250)), 0);
    QCOMPARE(alphaAt(layer, QPoint(357, 250)), 255);
}

void TestEraser::dragErasesAlongTheLine()
{
    chooseTestBrush(m_canvas);
    m_canvas->setActiveTool(QStringLiteral("brush"));
    m_fixture->drag(QPoint(100, 300), QPoint(600, 300));
    QCOMPARE(m_canvas->layers().size(), 1);
    QVERIFY(inkAt(m_canvas, QPoint(350, 300)) > 128);

    m_canvas->setActiveTool(QStringLiteral("eraser"));
    m_canvas->setBrushSize(40);
    m_fixture->drag(QPoint(200, 300), QPoint(500, 300));
    for (int x = 200; x <= 500; x += 25)
        QCOMPARE(inkAt(m_canvas, QPoint(x, 300)), 0);
    QVERIFY(inkAt(m_canvas, QPoint(150, 300)) > 128);
    QVERIFY(inkAt(m_canvas, QPoint(560, 300)) > 128);

    m_canvas->historyAction(true);
    QVERIFY(inkAt(m_canvas, QPoint(350, 300)) > 128);
    m_canvas->historyAction(false);
    QCOMPARE(inkAt(m_canvas, QPoint(350, 300)), 0);
}

void TestEraser::shownAsHoleWhileErasing()
{
    auto *layer = new ImageLayer(filled(200, 200, Qt::red));
    layer->rect().moveTo(300, 200);
    m_canvas->loadSlide(LayerList{layer}, QUrl(), 1);
    QTest::mousePress(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, QPoint(350, 300));
    m_fixture->moveMouse(QPoint(350, 300), QPoint(450, 300));
    // Not applied yet, but shown as a hole.
    QCOMPARE(alphaAt(layer, QPoint(400, 300)), 255);
    QCOMPARE(qAlpha(frameOf(m_canvas).pixel(400, 300)), 0);
    QCOMPARE(qAlpha(frameOf(m_canvas).pixel(400, 350)), 255);
    QTest::mouseRelease(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, QPoint(450, 300));
    QCOMPARE(alphaAt(layer, QPoint(400, 300)), 0);
}

QTEST_MAIN(TestEraser)

#include "tst_eraser.moc"
