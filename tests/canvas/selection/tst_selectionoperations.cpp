// What the layer frame and the layer menu do with the selection: moving,
// scaling and turning it with one undo state per gesture, reordering,
// duplicating, mirroring, deleting, the picture editor's hand-back, the text
// window's road, and the magnifier's pointer.

#include "tests/canvas/selection/selectionfixture.h"

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Paints the canvas into a transparent picture of its own size, so a test can read what would be
// shown without opening a window.
QImage frameOf(PaintCanvas &canvas)
{
    QImage out(canvas.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    canvas.paint(&painter);
    return out;
}

// A rectangle of zero size acts as a click at the point. With multi set, the layer hit is added to
// the selection instead of replacing it.
void selectAt(PaintCanvas &canvas, QPointF point, bool multi = false)
{
    canvas.selectLayersByRect(QRectF(point, QSizeF(0, 0)), multi);
}

bool whole(qreal v)
{
    return v == std::floor(v);
}

// Records the mouse events the canvas gets instead of drawing.
class MouseRecorder : public PaintCanvas
{
public:
    // Holds copies of the event's values, because the event itself does not outlive its handler.
    struct Seen {
        QEvent::Type type;
        QPointF pos;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
    };
    QVector<Seen> seen;

protected:
    // None of the three overrides calls the base class, so the canvas neither draws nor selects
    // while it records.
    void mousePressEvent(QMouseEvent *event) override { record(event); }
    void mouseMoveEvent(QMouseEvent *event) override { record(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { record(event); }

private:
    void record(QMouseEvent *event) { seen.append({event->type(), event->localPos(), event->button(), event->buttons()}); }
};

} // namespace

// Each test starts on a new empty canvas in selection mode, shows a few layers, selects some of
// them and runs one operation. Signal spies are mostly set up after the selection, so that their
// counts belong to the operation alone. A layer's uuid tells whether its content counts as
// changed: transforms, mirroring and edits renew it, reordering does not.
class TestSelectionOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneStatePerTransform_data();
    void oneStatePerTransform();
    void singleLayerSnapsToPixels();
    void severalLayersKeepTheirPlaces();
    void turningSeveralLayers();
    void reorder_data();
    void reorder();
    void duplicateOffsets_data();
    void duplicateOffsets();
    void duplicateKeepsGroupsAmongCopies();
    void duplicateGalleryLayerMovesPlayButton();
    void mirror();
    void deleteSelection();
    void emptySelectionChangesNothing();
    void replaceSelectedLayer_data();
    void replaceSelectedLayer();
    void textLayerRoad();
    void emptiedTextLayerRemoved();
    void loupeFeedsMouseHandlers_data();
    void loupeFeedsMouseHandlers();

private:
    // Loads the layers as a slide of the canvas, from where cleanup() clears them. A test should
    // not delete them itself.
    void show(const LayerList &layers) { m_canvas->loadSlide(layers, QUrl(), 1); }
    PaintCanvas *m_canvas = nullptr;
};

void TestSelectionOperations::init()
{
    m_canvas = newCanvas();
}

void TestSelectionOperations::cleanup()
{
    // The slide is cleared while the canvas still exists; then the canvas itself goes.
    m_canvas->clearSlide(false);
    delete m_canvas;
}

void TestSelectionOperations::oneStatePerTransform_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("turn");
    QTest::newRow("drag") << true << false;
    QTest::newRow("rotation handle") << false << true;
    // A pinch turns and moves in the same step, and the whole gesture still has to end as one undo
    // state.
    QTest::newRow("pinch") << true << true;
}

void TestSelectionOperations::oneStatePerTransform()
{
    QFETCH(bool, move);
    QFETCH(bool, turn);
    show({namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(100, 100)),
          namedLayer("C", filledPicture(100, 100, Qt::green), QPointF(300, 100))});
    m_canvas->selectLayersByRect(QRectF(50, 50, 400, 200), false);
    QCOMPARE(m_canvas->selectedLayersSize(), 2);
    ImageLayer *a = layerNamed(*m_canvas, "A");
    const QUuid before = a->uuid();
    const QRectF start = a->rect();
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);

    m_canvas->endTransform(); // nothing moved yet
    QCOMPARE(history.count(), 0);
    // Two layers spanning x from 100 to 400 have a frame of 301 x 101, one pixel more than their
    // extent. The frame passed back has to start from that size, or the first step would scale the
    // layers as well.
    QRectF frame(100, 100, 301, 101);
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 3 degrees, or of (7, 5) pixels, or both, as a pointer would send them
        // during a single gesture.
        if (turn)
            m_canvas->rotateSelectedLayersRect(3, frame.center());
        if (move) {
            frame.translate(7, 5);
            m_canvas->updateSelectedLayersRect(frame);
        }
    }
    // During the gesture nothing is recorded and the layer keeps its uuid, although it has already
    // moved or turned.
    QCOMPARE(history.count(), 0);
    QCOMPARE(a->uuid(), before);
    // Guards the check above: without a visible change, the missing undo state would prove
    // nothing. A drag changes the rectangle, the rotation handle the angle.
    QVERIFY(a->rect() != start || !qFuzzyIsNull(a->angle()));

    m_canvas->endTransform();
    QCOMPARE(history.count(), 1);
    // The new uuid arrives together with the undo state, at the end of the gesture.
    QVERIFY(a->uuid() != before);
    // Ending again without a further change must add no second state.
    m_canvas->endTransform();
    QCOMPARE(history.count(), 1);
}

void TestSelectionOperations::singleLayerSnapsToPixels()
{
    show({namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(100, 100))});
    selectAt(*m_canvas, QPointF(150, 150));
    // Fractions as a scaled view would pass them. The corner is rounded to the nearest pixel, 10.4
    // to 10 and 20.6 to 21, and the width and height have to come out whole too.
    m_canvas->updateSelectedLayersRect(QRectF(10.4, 20.6, 100.2, 50.2));
    const QRectF r = layerNamed(*m_canvas, "A")->rect();
    QVERIFY2(whole(r.x()) && whole(r.y()) && whole(r.width()) && whole(r.height()),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    QCOMPARE(r.topLeft(), QPointF(10, 21));
}

void TestSelectionOperations::severalLayersKeepTheirPlaces()
{
    show({namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(100, 100)),
          namedLayer("C", filledPicture(100, 100, Qt::green), QPointF(300, 100))});
    QSignalSpy frames(m_canvas, &PaintCanvas::layersSelected);
    m_canvas->selectLayersByRect(QRectF(50, 50, 400, 200), false);
    // The frame of several layers is one pixel wider and higher than their extent: 300 x 100
    // becomes 301 x 101.
    QCOMPARE(frames.last().at(0).toRectF(), QRectF(100, 100, 301, 101));

    // Twice the size, pinned at the top-left corner.
    m_canvas->updateSelectedLayersRect(QRectF(100, 100, 602, 202));
    QCOMPARE(layerNamed(*m_canvas, "A")->rect(), QRectF(100, 100, 200, 200));
    // The distance from the frame's corner grows with the sizes: C was 200 to the right of it, so
    // it now lies at 100 + 2 * 200 = 500.
    QCOMPARE(layerNamed(*m_canvas, "C")->rect(), QRectF(500, 100, 200, 200));
    // A move alone keeps the sizes.
    m_canvas->updateSelectedLayersRect(QRectF(150, 130, 602, 202));
    // The frame keeps its size of 602 x 202, so both layers just shift by (50, 30).
    QCOMPARE(layerNamed(*m_canvas, "A")->rect(), QRectF(150, 130, 200, 200));
    QCOMPARE(layerNamed(*m_canvas, "C")->rect(), QRectF(550, 130, 200, 200));
}

void TestSelectionOperations::turningSeveralLayers()
{
    show({namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(100, 100)),
          namedLayer("C", filledPicture(100, 100, Qt::green), QPointF(300, 100))});
    m_canvas->selectLayersByRect(QRectF(50, 50, 400, 200), false);
    // A quarter turn clockwise about the frame's centre (250.5, 150.5).
    m_canvas->rotateSelectedLayersRect(45, QPointF(250.5, 150.5));
    // Turns add up: two calls of 45 degrees give the 90 checked below.
    m_canvas->rotateSelectedLayersRect(45, QPointF(250.5, 150.5));
    const ImageLayer *a = layerNamed(*m_canvas, "A");
    const ImageLayer *c = layerNamed(*m_canvas, "C");
    QCOMPARE(a->angle(), 90.0);
    QCOMPARE(c->angle(), 90.0);
    // A's centre (150, 150) lies (-100.5, -0.5) from the pivot. A quarter turn clockwise, with y
    // pointing down, makes that (0.5, -100.5), so the centre lands on (251, 50). In the same way C
    // goes from (99.5, -0.5) to (0.5, 99.5), which is (251, 250). The tolerance covers
    // floating-point error.
    QVERIFY(QLineF(a->rect().center(), QPointF(251, 50)).length() < 1e-9);
    QVERIFY(QLineF(c->rect().center(), QPointF(251, 250)).length() < 1e-9);
    // The turn is kept in the angle; the rectangle stays unrotated and keeps its size.
    QCOMPARE(a->rect().size(), QSizeF(100, 100));
}

void TestSelectionOperations::reorder_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("toFront");
    QTest::addColumn<QStringList>("order");

    // The result is that of moving the layers one after another: B to the end gives A C D B, then
    // C to the end gives A D B C.
    QTest::newRow("two to the front keep their order") << QStringList{"B", "C"} << true
                                                       << QStringList{"A", "D", "B", "C"};
    // Taken one by one to the bottom, A goes first and B then slips under it, so the pair ends up
    // reversed. The next row shows the same for two layers that are not neighbours.
    QTest::newRow("two to the back turn round") << QStringList{"A", "B"} << false << QStringList{"B", "A", "C", "D"};
    QTest::newRow("apart to the back") << QStringList{"B", "D"} << false << QStringList{"D", "B", "A", "C"};
    // The order does not change in this row and the next, yet the test expects one undo state from
    // them as from the others.
    QTest::newRow("top to the front stays") << QStringList{"D"} << true << QStringList{"A", "B", "C", "D"};
    QTest::newRow("bottom to the back stays") << QStringList{"A"} << false << QStringList{"A", "B", "C", "D"};
}

void TestSelectionOperations::reorder()
{
    QFETCH(QStringList, selected);
    QFETCH(bool, toFront);
    QFETCH(QStringList, order);
    // Four layers side by side, so each can be clicked on its own.
    LayerList layers;
    const QStringList names{"A", "B", "C", "D"};
    for (int i = 0; i < names.size(); ++i)
        layers << namedLayer(names.at(i), filledPicture(100, 100, Qt::red), QPointF(50 + 150 * i, 100));
    show(layers);
    // Each layer is 100 wide and starts at 50 + 150 * i, so a click at 100 + 150 * i hits its
    // middle and no other layer. The clicks add up to the selection.
    for (const QString &name : selected)
        selectAt(*m_canvas, QPointF(100 + 150 * names.indexOf(name), 150), true);
    QCOMPARE(namesOf(m_canvas->selectedLayers()), selected);
    // Taken before the move: reordering must keep every layer's uuid, as the content does not
    // change.
    QList<QUuid> ids;
    for (const QPointer<ImageLayer> &layer : m_canvas->layers())
        ids << layer->uuid();
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);

    m_canvas->selectedLayersChangeZ(toFront);
    QCOMPARE(namesOf(m_canvas->layers()), order);
    // The selection keeps the order in which the layers were clicked, whatever their new places in
    // the stack.
    QCOMPARE(namesOf(m_canvas->selectedLayers()), selected);
    QCOMPARE(history.count(), 1);
    for (const QPointer<ImageLayer> &layer : m_canvas->layers())
        QVERIFY(ids.contains(layer->uuid()));
}

void TestSelectionOperations::duplicateOffsets_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QPointF>("offset");
    // A 100 x 80 layer has a 101 x 81 frame: a quarter is 25.25 by 20.25.
    QTest::newRow("top left") << QPointF(100, 100) << QPointF(25.25, 20.25);
    QTest::newRow("top right") << QPointF(500, 100) << QPointF(-25.25, 20.25);
    QTest::newRow("bottom left") << QPointF(100, 400) << QPointF(25.25, -20.25);
    QTest::newRow("bottom right") << QPointF(500, 400) << QPointF(-25.25, -20.25);
    // With its corner exactly on the canvas's centre, the layer is treated like one at the bottom
    // right, and the copy goes up and left.
    QTest::newRow("on the middle lines") << QPointF(400, 300) << QPointF(-25.25, -20.25);
}

void TestSelectionOperations::duplicateOffsets()
{
    QFETCH(QPointF, at);
    QFETCH(QPointF, offset);
    ImageLayer *source = namedLayer("S", filledPicture(100, 80, Qt::red), at);
    // The source is mirrored so that the test can see what becomes of the flag: the copy has an
    // equal picture but is not marked as mirrored.
    source->mirror();
    // The layers below and above the source show where the copy goes: directly over its source at
    // index 2, not on top of the stack.
    show({namedLayer("Under", filledPicture(10, 10, Qt::blue), QPointF(0, 0)), source,
          namedLayer("Over", filledPicture(10, 10, Qt::blue), QPointF(780, 580))});
    selectAt(*m_canvas, at + QPointF(50, 40));
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QSignalSpy frames(m_canvas, &PaintCanvas::layersSelected);

    m_canvas->duplicateSelectedLayers();
    QCOMPARE(m_canvas->layers().size(), 4);
    QCOMPARE(m_canvas->layers().at(1).data(), source);
    ImageLayer *copy = m_canvas->layers().at(2);
    QCOMPARE(m_canvas->selectedLayers(), LayerList{copy});
    QCOMPARE(copy->rect(), source->rect().translated(offset));
    QCOMPARE(copy->image(), source->image());
    QVERIFY(!copy->isMirrored());
    QVERIFY(copy->uuid() != source->uuid());
    QCOMPARE(history.count(), 1);
    // The frame announced last is the copy's, since the selection has passed from the source to
    // it.
    QCOMPARE(frames.last().at(0).toRectF(), copy->rect());
}

void TestSelectionOperations::duplicateKeepsGroupsAmongCopies()
{
    ImageLayer *g1 = namedLayer("G1", filledPicture(80, 80, Qt::yellow), QPointF(100, 100));
    ImageLayer *g2 = namedLayer("G2", filledPicture(80, 80, Qt::yellow), QPointF(200, 100));
    ImageLayer *x = namedLayer("X", filledPicture(80, 80, Qt::yellow), QPointF(300, 100));
    g2->rotate(30);
    linkGroup({g1, g2});
    // G2 is now linked to G1 and to X, but G1 and X are not linked to each other.
    linkGroup({g2, x});
    show({g1, g2, x});
    selectAt(*m_canvas, QPointF(120, 120));
    // A click on G1 selects its direct members and goes no further, so X stays out although G2 is
    // linked to it.
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"G1", "G2"}));

    m_canvas->duplicateSelectedLayers();
    const LayerList layers = m_canvas->layers();
    QCOMPARE(layers.size(), 5);
    // Each copy stands right over its source, so the order is G1, copy, G2, copy, X.
    ImageLayer *c1 = layers.at(1);
    ImageLayer *c2 = layers.at(3);
    QCOMPARE(layers.at(2).data(), g2);
    QCOMPARE(m_canvas->selectedLayers(), (LayerList{c1, c2}));
    QCOMPARE(c1->groupMembers(), LayerList{c2});
    // The copy of G2 is linked neither to X, which was not copied, nor to the source G1.
    QCOMPARE(c2->groupMembers(), LayerList{c1});
    QCOMPARE(c2->angle(), 30.0);
    QCOMPARE(m_canvas->layerGroupState(), int(PaintCanvas::LayerGroupGrouped));
    // The sources keep their own links.
    QCOMPARE(g2->groupMembers().size(), 2);
}

void TestSelectionOperations::duplicateGalleryLayerMovesPlayButton()
{
    // The file does not exist and need not: the test compares the list of files and the button,
    // not the picture.
    auto *gallery = new GalleryLayer({QStringLiteral("/no/such/picture.png")}, QSize(320, 180));
    gallery->rect().moveTo(100, 100);
    show({gallery});
    selectAt(*m_canvas, gallery->rect().center());
    // The button is hidden while the gallery is selected. Duplicating passes the selection on, so
    // the source shows its button again and the copy hides its own.
    QVERIFY(!gallery->isPlayButtonVisible());

    m_canvas->duplicateSelectedLayers();
    auto *copy = static_cast<GalleryLayer *>(m_canvas->layers().at(1).data());
    QCOMPARE(copy->files(), gallery->files());
    QVERIFY(gallery->isPlayButtonVisible());
    QVERIFY(!copy->isPlayButtonVisible());
}

void TestSelectionOperations::mirror()
{
    show({namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(100, 100)),
          namedLayer("C", filledPicture(100, 100, Qt::green), QPointF(300, 100))});
    m_canvas->selectLayersByRect(QRectF(50, 50, 400, 200), false);
    ImageLayer *a = layerNamed(*m_canvas, "A");
    const QUuid before = a->uuid();
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);

    m_canvas->mirrorSelectedLayers();
    QVERIFY(a->isMirrored() && layerNamed(*m_canvas, "C")->isMirrored());
    // Mirroring counts as a change of content, so the layer gets a new uuid.
    QVERIFY(a->uuid() != before);
    QCOMPARE(history.count(), 1);
    QCOMPARE(m_canvas->selectedLayersSize(), 2);
    m_canvas->mirrorSelectedLayers();
    // A second call undoes the effect but is still an action of its own, with its own undo state.
    QVERIFY(!a->isMirrored());
    QCOMPARE(history.count(), 2);
}

void TestSelectionOperations::deleteSelection()
{
    ImageLayer *a = namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(50, 100));
    ImageLayer *b = namedLayer("B", filledPicture(100, 100, Qt::red), QPointF(200, 100));
    ImageLayer *c = namedLayer("C", filledPicture(100, 100, Qt::red), QPointF(350, 100));
    ImageLayer *d = namedLayer("D", filledPicture(100, 100, Qt::red), QPointF(500, 100));
    show({a, b, c, d});
    // These pointers turn null when the layers are destroyed, which tells deletion from mere
    // removal from the list.
    QPointer<ImageLayer> gone1 = b;
    QPointer<ImageLayer> gone2 = c;
    selectAt(*m_canvas, QPointF(250, 150));
    // B spans x from 200 to 300 and C from 350 to 450; the second click adds C to B.
    selectAt(*m_canvas, QPointF(400, 150), true);
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"B", "C"}));
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QSignalSpy frames(m_canvas, &PaintCanvas::layersSelected);
    QSignalSpy sizes(m_canvas, &PaintCanvas::selectedLayersSizeChanged);

    m_canvas->deleteSelectedLayers();
    QCOMPARE(namesOf(m_canvas->layers()), (QStringList{"A", "D"}));
    QVERIFY(gone1.isNull() && gone2.isNull());
    QCOMPARE(m_canvas->selectedLayersSize(), 0);
    // Two layers go, but the empty frame is announced once and one undo state is recorded.
    QCOMPARE(frames.count(), 1);
    QCOMPARE(frames.last().at(0).toRectF(), QRectF(QRect()));
    // QML's Delete key reads the count: a stale one would skip "Очистить все?".
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(history.count(), 1);

    // Undo brings all four back as new layers with fresh identities.
    QPointer<ImageLayer> keptA = a;
    QPointer<ImageLayer> keptD = d;
    // Copied before the undo, because that destroys A and D; their pointers must not be used after
    // it.
    const QList<QUuid> before{a->uuid(), d->uuid()};
    // True steps back in the history, false steps forward.
    m_canvas->historyAction(true);
    QCOMPARE(m_canvas->layers().size(), 4);
    QVERIFY(keptA.isNull() && keptD.isNull());
    for (const QPointer<ImageLayer> &layer : m_canvas->layers())
        QVERIFY(!before.contains(layer->uuid()));
}

void TestSelectionOperations::emptySelectionChangesNothing()
{
    // A layer is there but not selected, so an operation that fell back on some layer of the
    // canvas would show in the checks below.
    show({namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(100, 100))});
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    m_canvas->deleteSelectedLayers();
    m_canvas->selectedLayersChangeZ(true);
    m_canvas->duplicateSelectedLayers();
    m_canvas->mirrorSelectedLayers();
    m_canvas->updateSelectedLayersRect(QRectF(0, 0, 50, 50));
    m_canvas->rotateSelectedLayersRect(10, QPointF(0, 0));
    m_canvas->endTransform();
    m_canvas->replaceSelectedLayer(filledPicture(10, 10, Qt::blue));
    m_canvas->selectedLayersDoubleClick();
    QCOMPARE(history.count(), 0);
    QCOMPARE(m_canvas->layers().size(), 1);
    // A keeps its place and size although a new frame and a turn were passed in.
    QCOMPARE(layerNamed(*m_canvas, "A")->rect(), QRectF(100, 100, 100, 100));
    QVERIFY(!layerNamed(*m_canvas, "A")->isMirrored());
}

void TestSelectionOperations::replaceSelectedLayer_data()
{
    QTest::addColumn<bool>("figure");
    QTest::newRow("picture layer") << false;
    QTest::newRow("figure layer") << true;
}

void TestSelectionOperations::replaceSelectedLayer()
{
    QFETCH(bool, figure);
    // The cast gives both branches of the conditional the same type. The figure is blue like the
    // picture, so red can come only from the edit.
    ImageLayer *layer = figure
        ? static_cast<ImageLayer *>(new ShapeLayer(QStringLiteral("rect1"), Qt::blue, true, QRect(100, 100, 200, 150),
                                                   m_canvas->canvasSize(), 1))
        : namedLayer("P", filledPicture(200, 150, Qt::blue), QPointF(100, 100));
    show({layer});
    selectAt(*m_canvas, layer->rect().center());
    QCOMPARE(m_canvas->selectedLayersSize(), 1);
    // The picture handed to the editor. Its size need not be known here, as the edited one is
    // measured from it.
    const QImage original = m_canvas->selectedLayer();
    const QRectF before = layer->rect();
    const QUuid id = layer->uuid();
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QSignalSpy frames(m_canvas, &PaintCanvas::layersSelected);

    // The editor hands back a red picture twice as wide.
    const QImage edited = filledPicture(original.width() * 2, original.height(), Qt::red);
    m_canvas->replaceSelectedLayer(edited);
    // The corner stays and the layer grows with the picture: twice the width, the same height.
    QCOMPARE(layer->rect().topLeft(), before.topLeft());
    QCOMPARE(layer->rect().size(), QSizeF(before.width() * 2, before.height()));
    QVERIFY(layer->uuid() != id);
    QCOMPARE(history.count(), 1);
    QCOMPARE(frames.last().at(0).toRectF(), layer->rect());
    // A figure has to be frozen after the edit; if it were drawn from its shape again, the blue
    // would return over the red.
    if (figure)
        QVERIFY(static_cast<ShapeLayer *>(layer)->isFrozen());

    // The edit survives the next frames and a resize.
    QCOMPARE(QColor(frameOf(*m_canvas).pixel(layer->rect().center().toPoint())), QColor(Qt::red));
    // The new rectangle runs from 50 to 350 both ways, so its centre is the pixel (200, 200) read
    // below.
    m_canvas->updateSelectedLayersRect(QRectF(50, 50, 300, 300));
    m_canvas->endTransform();
    QCOMPARE(QColor(frameOf(*m_canvas).pixel(200, 200)), QColor(Qt::red));
    // A resize changes the rectangle on the canvas, while the stored picture keeps its own size.
    QCOMPARE(layer->image().size(), edited.size());

    // The first step takes back the resize, the second the replacement. The layer is then read
    // from the canvas again, because undo puts new objects in the place of the old ones.
    m_canvas->historyAction(true);
    m_canvas->historyAction(true);
    QCOMPARE(m_canvas->layers().first()->image().size(), original.size());
    // One step forward restores the replacement but not the resize.
    m_canvas->historyAction(false);
    QCOMPARE(m_canvas->layers().first()->image(), edited);
}

void TestSelectionOperations::textLayerRoad()
{
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QSignalSpy windows(m_canvas, &PaintCanvas::showTextWindow);
    const QString first = QStringLiteral("<p>Первый</p>");
    m_canvas->setSelectionMode(false);

    // A new text: its height is cut to the canvas.
    m_canvas->addTextLayer(first, QRectF(100, 50, 300.4, 800), QString());
    QCOMPARE(m_canvas->layers().size(), 1);
    auto *text = static_cast<TextLayer *>(m_canvas->layers().first().data());
    QCOMPARE(text->type(), int(ImageLayer::ImageLayerText));
    // The height of 800 is limited to the canvas's 600, whatever the top edge at 50, and the width
    // of 300.4 becomes 300.
    QCOMPARE(text->rect(), QRectF(100, 50, 300, 600));
    QVERIFY(text->isFinished());
    QVERIFY(m_canvas->selectionMode());
    QCOMPARE(m_canvas->selectedLayers(), LayerList{text});
    QCOMPARE(history.count(), 1);

    // A double click hands it to the text window and hides it meanwhile.
    m_canvas->selectedLayersDoubleClick();
    QVERIFY(!text->isShown());
    QCOMPARE(m_canvas->selectedLayersSize(), 0);
    QCOMPARE(windows.count(), 1);
    // The signal carries the html, the layer's id and its rectangle. The id is what the text
    // window has to pass back for the edit to find its layer.
    const QString id = windows.last().at(1).toString();
    QCOMPARE(id, text->uuid().toString());
    QCOMPARE(windows.last().at(0).toString(), first);
    QCOMPARE(windows.last().at(2).toRectF(), text->rect());

    // The edited text comes back into the same layer.
    const QString second = QStringLiteral("<p>Второй</p>");
    m_canvas->addTextLayer(second, QRectF(120, 60, 200, 100), id);
    QCOMPARE(m_canvas->layers().size(), 1);
    QCOMPARE(text->html(), second);
    QCOMPARE(text->rect(), QRectF(120, 60, 200, 100));
    QVERIFY(text->isShown());
    // The edit renews the uuid, so the id held by the window is used up. That is why the next call
    // with it matches nothing.
    QVERIFY(text->uuid().toString() != id);
    QCOMPARE(m_canvas->selectedLayers(), LayerList{text});
    QCOMPARE(history.count(), 2);

    // An id that matches nothing makes a new layer.
    m_canvas->addTextLayer(first, QRectF(10, 10, 100, 100), id);
    QCOMPARE(m_canvas->layers().size(), 2);
    QCOMPARE(m_canvas->selectedLayersSize(), 1);
    QVERIFY(m_canvas->selectedLayers().first().data() != text);

    // A double click on anything but one text layer does nothing.
    m_canvas->selectLayersByRect(QRectF(0, 0, 800, 600), false);
    // The band over the whole canvas takes in both text layers, so the double click has no single
    // text to open.
    m_canvas->selectedLayersDoubleClick();
    QCOMPARE(windows.count(), 1);

    // The first step back removes the second layer, the next one restores the text as it was
    // before the edit.
    m_canvas->historyAction(true);
    m_canvas->historyAction(true);
    QCOMPARE(m_canvas->layers().size(), 1);
    QCOMPARE(static_cast<TextLayer *>(m_canvas->layers().first().data())->html(), first);
}

void TestSelectionOperations::emptiedTextLayerRemoved()
{
    m_canvas->addTextLayer(QStringLiteral("<p>Текст</p>"), QRectF(100, 50, 200, 100), QString());
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    // Put there by hand: the undo step before the removal holds only the text.
    auto *plain = new ImageLayer(picture);
    plain->finishDrawing(false);
    // Appending to the list directly bypasses the history, so no state is recorded for this layer.
    m_canvas->layers().append(plain);
    QSignalSpy windows(m_canvas, &PaintCanvas::showTextWindow);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    // The band is one pixel larger than the text on every side, so it encloses the text as a
    // whole.
    m_canvas->selectLayersByRect(QRectF(99, 49, 202, 102), false);
    m_canvas->selectedLayersDoubleClick();
    QCOMPARE(windows.count(), 1);
    const QString id = windows.last().at(1).toString();

    // Ids of nothing, or of a layer that is no text, change nothing.
    m_canvas->removeTextLayer(QUuid::createUuid().toString());
    // The id belongs to a real layer, but a picture: removal must check the type as well as the
    // id.
    m_canvas->removeTextLayer(plain->uuid().toString());
    QCOMPARE(m_canvas->layers().size(), 2);
    QCOMPARE(history.count(), 0);

    // The emptied text is gone, in one undo step; undo brings it back shown.
    m_canvas->removeTextLayer(id);
    QCOMPARE(m_canvas->layers().size(), 1);
    QCOMPARE(m_canvas->layers().first().data(), plain);
    QCOMPARE(history.count(), 1);
    m_canvas->historyAction(true);
    // Looked up again, since undo builds new layers. The text was hidden for its window when it
    // was removed, yet it has to come back visible.
    auto *back = static_cast<TextLayer *>(m_canvas->layers().first().data());
    QCOMPARE(back->type(), int(ImageLayer::ImageLayerText));
    QVERIFY(back->isShown());
    QCOMPARE(back->html(), QStringLiteral("<p>Текст</p>"));
}

void TestSelectionOperations::loupeFeedsMouseHandlers_data()
{
    QTest::addColumn<QPointF>("fraction");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("buttons");

    const int left = Qt::LeftButton;
    // Fractions are measured within the area at (100, 200), 100 wide and 200 high: (0.5, 0.25)
    // gives (100 + 50, 200 + 50) = (150, 250).
    QTest::newRow("press") << QPointF(0.5, 0.25) << 0 << int(QEvent::MouseButtonPress) << QPointF(150, 250) << left
                           << left;
    // As in Qt's own move events, no button caused the event, while the left one is reported as
    // held down.
    QTest::newRow("move") << QPointF(0, 1) << 1 << int(QEvent::MouseMove) << QPointF(100, 400) << int(Qt::NoButton)
                          << left;
    // On release the left button is the cause and is no longer among those held.
    QTest::newRow("release") << QPointF(1, 0) << 2 << int(QEvent::MouseButtonRelease) << QPointF(200, 200) << left
                             << int(Qt::NoButton);
    // Fractions outside 0 to 1 are limited first: (1.5, -0.5) becomes (1, 0), the top-right corner
    // of the area.
    QTest::newRow("clamped into the area") << QPointF(1.5, -0.5) << 1 << int(QEvent::MouseMove)
                                           << QPointF(200, 200) << int(Qt::NoButton) << left;
    // An event type of -1 tells the test to expect no event at all; the remaining columns are then
    // not read.
    QTest::newRow("other types do nothing") << QPointF(0.5, 0.5) << 3 << -1 << QPointF() << 0 << 0;
}

void TestSelectionOperations::loupeFeedsMouseHandlers()
{
    QFETCH(QPointF, fraction);
    QFETCH(int, type);
    QFETCH(int, eventType);
    QFETCH(QPointF, point);
    QFETCH(int, button);
    QFETCH(int, buttons);
    // A canvas of its own rather than m_canvas, because the recorder has to override the protected
    // mouse handlers.
    MouseRecorder canvas;
    canvas.setSize(QSizeF(800, 600));
    canvas.loupeMouseEvent(fraction.x(), fraction.y(), type, QRectF(100, 200, 100, 200));
    if (eventType < 0) {
        QVERIFY(canvas.seen.isEmpty());
        return;
    }
    // One call must lead to exactly one event, handed to the handler before the call returns, as
    // the test does not run the event loop.
    QCOMPARE(canvas.seen.size(), 1);
    QCOMPARE(int(canvas.seen.first().type), eventType);
    QCOMPARE(canvas.seen.first().pos, point);
    QCOMPARE(int(canvas.seen.first().button), button);
    QCOMPARE(int(canvas.seen.first().buttons), buttons);
}

QTEST_MAIN(TestSelectionOperations)
#include "tst_selectionoperations.moc"
