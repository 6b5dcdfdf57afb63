// The undo history of the layer list: states, sharing of unchanged
// snapshots, the 20-state limit, the redo tail, groups and what a snapshot
// keeps of its layer.

#include "canvas/history/actionhistory.h"
#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/layercopy.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Fills the whole image, so a picture made here is opaque everywhere unless the colour itself has
// alpha.
QImage picture(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A layer kind the program does not know.
class StrangeLayer : public ImageLayer
{
public:
    // Passes for a plain picture in all but its type: 7 is none of the kinds named in
    // snapshotKeepsTheLayer(), which expects its snapshot to come back as ImageLayerGeneral.
    explicit StrangeLayer(const QImage &image)
        : ImageLayer(image)
    {
        setType(7);
    }
};

// Steps back once and returns the state arrived at. An empty list has two meanings, the empty
// slide or nothing left to undo, and only ok tells them apart. Callers that don't need the
// difference may leave ok null.
LayerList undo(ActionHistory &history, bool *ok = nullptr)
{
    LayerList out;
    const bool done = history.historyAction(true, out);
    if (ok)
        *ok = done;
    return out;
}

// The counterpart of undo(): passing false to historyAction() steps forward. An empty list with ok
// false means that the current state is already the newest.
LayerList redo(ActionHistory &history, bool *ok = nullptr)
{
    LayerList out;
    const bool done = history.historyAction(false, out);
    if (ok)
        *ok = done;
    return out;
}

} // namespace

// Each test builds its own ActionHistory on the stack and compares what it hands out with the
// layers in m_live. The class carries Q_OBJECT inside a .cpp file, so the .moc include at the end
// is needed for the meta object.
class TestActionHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshHistory();
    void limitOfTwentyStates_data();
    void limitOfTwentyStates();
    void unchangedLayersShareSnapshots();
    void newStateDropsRedoTail();
    void clearLeavesNoState();
    void groupsFollowTheSnapshots();
    void snapshotKeepsTheLayer_data();
    void snapshotKeepsTheLayer();
    void openDrawingLayerIsKeptCropped();
    void snapshotIsNotTouchedByLaterChanges();
    void signals_();
    void sharedPicturesStayWithTheirState_data();
    void sharedPicturesStayWithTheirState();
    void stateCostsWhatItsChangeCovered();

private:
    // The layers a test edits, owned by the test. Every layer made for a test goes in here or has
    // another owner, since cleanup() deletes only what this list holds.
    LayerList m_live;
};

void TestActionHistory::init()
{
    m_live.clear();
}

// QtTest calls this after every data row as well as after every plain test. The test's history, a
// local variable, is gone by then. Snapshots are never put in m_live, so only live layers are
// deleted here.
void TestActionHistory::cleanup()
{
    qDeleteAll(m_live);
    m_live.clear();
}

// A new history already holds one state, the empty slide, without any addState(). That is why
// nothing can be undone at first, yet a single addState() is enough to make canUndo() true.
void TestActionHistory::freshHistory()
{
    ActionHistory history;
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());
    bool ok = true;
    QVERIFY(undo(history, &ok).isEmpty());
    QVERIFY(!ok);
    QVERIFY(redo(history, &ok).isEmpty());
    QVERIFY(!ok);

    m_live << new ImageLayer(picture(10, 10, Qt::red));
    history.addState(m_live);
    QVERIFY(history.canUndo());
    QVERIFY(!history.canRedo());
    // The first change can be undone to the empty slide.
    QVERIFY(undo(history, &ok).isEmpty());
    QVERIFY(ok);
    QVERIFY(!history.canUndo());
    QVERIFY(history.canRedo());
    const LayerList back = redo(history, &ok);
    QVERIFY(ok);
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first()->uuid(), m_live.first()->uuid());
}

void TestActionHistory::limitOfTwentyStates_data()
{
    // With the empty start, n calls make n + 1 states, of which 20 stay. For 25 calls that is 26
    // states: the empty one and those with 1 to 5 layers go, so the oldest kept has 6 layers. In
    // general firstKept is added - 19.
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("firstKept"); // the number of layers in the oldest kept state
    // The empty starting state counts as the first; it goes with the 20th addState.
    QTest::newRow("19 added") << 19 << 0;
    QTest::newRow("20 added") << 20 << 1;
    QTest::newRow("25 added") << 25 << 6;
}

void TestActionHistory::limitOfTwentyStates()
{
    QFETCH(int, added);
    QFETCH(int, firstKept);
    ActionHistory history;
    for (int i = 0; i < added; ++i) {
        // Each round adds one more layer, so the size of a state tells which call made it.
        m_live << new ImageLayer(picture(10, 10, QColor::fromHsv(i * 10, 255, 255)));
        history.addState(m_live);
    }
    int undone = 0;
    LayerList state;
    for (;;) {
        bool ok = false;
        LayerList out = undo(history, &ok);
        if (!ok)
            break;
        // Assigned only after a successful step, so when the loop ends state holds the oldest
        // state and not the empty list of the failed call.
        state = out;
        ++undone;
        // Ends the test should historyAction() keep reporting success, which would otherwise loop
        // forever.
        QVERIFY(undone < 100);
    }
    // Twenty states have 19 steps between them. Even the row with 19 calls fills the history,
    // thanks to the empty start.
    QCOMPARE(undone, ActionHistory::MaxStates - 1);
    QCOMPARE(state.size(), firstKept);
    for (int i = 0; i < state.size(); ++i)
        QCOMPARE(state[i]->uuid(), m_live[i]->uuid());
    QVERIFY(!history.canUndo());

    // And all the way forward again, to the live list.
    int redone = 0;
    for (;;) {
        bool ok = false;
        LayerList out = redo(history, &ok);
        if (!ok)
            break;
        state = out;
        ++redone;
        QVERIFY(redone < 100);
    }
    QCOMPARE(redone, ActionHistory::MaxStates - 1);
    QCOMPARE(state.size(), m_live.size());
    QVERIFY(!history.canRedo());
}

void TestActionHistory::unchangedLayersShareSnapshots()
{
    ActionHistory history;
    auto *kept = new ImageLayer(picture(100, 100, Qt::blue));
    auto *changed = new ImageLayer(QSize(200, 100));
    m_live << kept << changed;
    // The edit goes straight into the live picture; the history learns of it only at the next
    // addState().
    changed->image().setPixel(5, 5, qRgba(255, 0, 0, 255));
    history.addState(m_live);
    // 22 more states: the unchanged layer is copied once, even past the limit.
    for (int i = 0; i < 22; ++i) {
        changed->image().setPixel(10 + i, 50, qRgba(0, 0, 0, 255));
        // A changed layer gets a new id before the state is added. The other layer keeps its id
        // throughout, and its snapshot is expected to be shared.
        changed->renewId();
        history.addState(m_live);
    }

    // Every state, newest first.
    QList<LayerList> states;
    LayerList out;
    // historyAction() hands out the state it moves to, never the one it is on. One step back and
    // one forward again is therefore the way to read the newest state.
    QVERIFY(history.historyAction(true, out));
    out.clear();
    QVERIFY(history.historyAction(false, out));
    states << out;
    for (;;) {
        LayerList state;
        if (!history.historyAction(true, state))
            break;
        states << state;
    }
    QCOMPARE(states.size(), ActionHistory::MaxStates);

    // Sets of pointers count distinct objects: one snapshot of the unchanged layer must serve all
    // 20 states, while the edited layer needs a separate one in each.
    QSet<ImageLayer *> keptSnapshots;
    QSet<ImageLayer *> changedSnapshots;
    for (const LayerList &state : qAsConst(states)) {
        QCOMPARE(state.size(), 2);
        QVERIFY(state[0] != kept);
        QCOMPARE(state[0]->uuid(), kept->uuid());
        keptSnapshots.insert(state[0]);
        changedSnapshots.insert(state[1]);
    }
    QCOMPARE(keptSnapshots.size(), 1);
    QCOMPARE(changedSnapshots.size(), ActionHistory::MaxStates);

    // Each snapshot holds the picture as it was: the oldest kept state is the
    // fourth change, with three dots on the line.
    const ImageLayer *oldest = states.last()[1];
    // The edited layer was made from a size alone and is still open, so its snapshot may hold just
    // the drawn part. Canvas points are shifted by the snapshot's corner, and points outside its
    // picture count as transparent.
    const QPoint offset = oldest->rect().topLeft().toPoint();
    auto alphaAt = [&](int x, int y) {
        const QPoint p = QPoint(x, y) - offset;
        return oldest->image().rect().contains(p) ? qAlpha(oldest->image().pixel(p)) : 0;
    };
    // 24 states were made: the empty start, the first call and 22 rounds. The four oldest are
    // gone, the last of them from i = 1, so the oldest left is from i = 2: dots at x = 10, 11 and
    // 12, none at 13.
    QCOMPARE(alphaAt(5, 5), 255);
    QCOMPARE(alphaAt(12, 50), 255);
    QCOMPARE(alphaAt(13, 50), 0);
}

void TestActionHistory::newStateDropsRedoTail()
{
    ActionHistory history;
    for (int i = 0; i < 4; ++i) {
        m_live << new ImageLayer(picture(10, 10, Qt::red));
        history.addState(m_live);
    }
    // Five states exist, with 0 to 4 layers. Two steps back make the one with two layers current
    // and leave two states to redo.
    undo(history);
    undo(history);
    QVERIFY(history.canRedo());

    // The new state follows the state that was current (two layers).
    auto *other = new ImageLayer(picture(10, 10, Qt::green));
    LayerList now{m_live[0], m_live[1], other};
    // Put in m_live only so that cleanup() deletes it. The state itself is made from now, because
    // m_live still holds the two layers that were undone.
    m_live << other;
    history.addState(now);
    QVERIFY(!history.canRedo());
    bool ok = true;
    QVERIFY(redo(history, &ok).isEmpty());
    QVERIFY(!ok);
    const LayerList before = undo(history, &ok);
    QVERIFY(ok);
    QCOMPARE(before.size(), 2);
    QCOMPARE(before[1]->uuid(), m_live[1]->uuid());
    const LayerList after = redo(history, &ok);
    QVERIFY(ok);
    QCOMPARE(after.size(), 3);
    QCOMPARE(after[2]->uuid(), other->uuid());
    // The snapshots of the two unchanged layers are shared with the state before.
    QCOMPARE(after[0].data(), undo(history)[0].data());
}

// Clearing differs from a fresh history: not even the empty slide remains. The first addState()
// afterwards becomes the oldest state and can't be undone, so a slide just shown can't be undone
// to an empty one.
void TestActionHistory::clearLeavesNoState()
{
    ActionHistory history;
    m_live << new ImageLayer(picture(10, 10, Qt::red));
    history.addState(m_live);
    history.addState(m_live);
    QSignalSpy changed(&history, &ActionHistory::historyChanged);
    history.clear();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());
    bool ok = true;
    undo(history, &ok);
    QVERIFY(!ok);
    redo(history, &ok);
    QVERIFY(!ok);
    // Still one signal, from clear() itself: an undo or redo that fails must not report a change.
    QCOMPARE(changed.count(), 1);

    // A slide shown: one state, nothing to undo.
    history.addState(m_live);
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());
    undo(history, &ok);
    QVERIFY(!ok);
}

void TestActionHistory::groupsFollowTheSnapshots()
{
    ActionHistory history;
    auto *a = new ImageLayer(picture(10, 10, Qt::red));
    auto *b = new ImageLayer(picture(10, 10, Qt::green));
    auto *c = new ImageLayer(picture(10, 10, Qt::blue));
    m_live << a << b << c;
    // A group is passed with the layer itself in it, while groupMembers() returns only the others,
    // as the comparisons below show.
    a->addGroup({a, b});
    b->addGroup({a, b});
    // c is grouped with a layer that is not in the list.
    QScopedPointer<ImageLayer> outside(new ImageLayer(picture(10, 10, Qt::black)));
    c->addGroup({c, outside.data()});
    history.addState(m_live);
    // Undo returns the state before the current one, so the same list is added twice to read the
    // first state back.
    history.addState(m_live);

    const LayerList state = undo(history);
    QCOMPARE(state.size(), 3);
    QCOMPARE(state[0]->groupMembers(), LayerList{state[1]});
    QCOMPARE(state[1]->groupMembers(), LayerList{state[0]});
    QVERIFY(state[2]->groupMembers().isEmpty());
    // Snapshots link to snapshots, never to the live layers.
    QCOMPARE(state[0]->groups().size(), 1);
    QCOMPARE(state[0]->groups().first(), LayerList{state[1]});
}

void TestActionHistory::snapshotKeepsTheLayer_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<bool>("locked");
    QTest::newRow("picture") << int(ImageLayer::ImageLayerGeneral) << false << false;
    QTest::newRow("picture mirrored and locked") << int(ImageLayer::ImageLayerGeneral) << true << true;
    QTest::newRow("library") << int(ImageLayer::ImageLayerGallery) << false << true;
    QTest::newRow("figure") << int(ImageLayer::ImageLayerShape) << true << false;
    QTest::newRow("text") << int(ImageLayer::ImageLayerText) << false << true;
    QTest::newRow("unknown kind") << 7 << true << false;
}

void TestActionHistory::snapshotKeepsTheLayer()
{
    QFETCH(int, kind);
    QFETCH(bool, mirrored);
    QFETCH(bool, locked);
    ImageLayer *layer = nullptr;
    switch (kind) {
    case ImageLayer::ImageLayerGeneral:
        layer = new ImageLayer(picture(120, 80, Qt::red));
        break;
    case ImageLayer::ImageLayerGallery:
        layer = new GalleryLayer({QStringLiteral("/nonexistent/picture.png")}, QSize(320, 180));
        break;
    case ImageLayer::ImageLayerShape: {
        auto *shape = new ShapeLayer("arrow1", Qt::blue, false, QRect(QPoint(100, 100), QPoint(300, 200)), QSize(800, 600), 2);
        shape->freeze();
        layer = shape;
        break;
    }
    case ImageLayer::ImageLayerText: {
        auto *text = new TextLayer("<p>abc</p>", QSize(200, 80));
        text->finishDrawing(false);
        layer = text;
        break;
    }
    default:
        layer = new StrangeLayer(picture(60, 40, Qt::green));
        break;
    }
    m_live << layer;
    // The shift and the turn give rectangle and angle values that a newly made layer doesn't have,
    // so a snapshot that lost them would fail the comparisons below.
    layer->rect().translate(33, 44);
    layer->rotate(30);
    if (mirrored)
        layer->mirror();
    layer->setLocking(locked);

    ActionHistory history;
    history.setCanvasSize(QSize(800, 600));
    history.addState(m_live);
    // An empty state on top, so that one undo brings back the state with the layer.
    history.addState(LayerList());
    const LayerList state = undo(history);
    QCOMPARE(state.size(), 1);
    const ImageLayer *snapshot = state.first();
    QVERIFY(snapshot != layer);
    // A kind that is not known is kept as a plain picture; the other kinds must keep their type.
    QCOMPARE(snapshot->type(), kind == 7 ? int(ImageLayer::ImageLayerGeneral) : kind);
    QCOMPARE(snapshot->uuid(), layer->uuid());
    QCOMPARE(snapshot->rect(), layer->rect());
    QCOMPARE(snapshot->angle(), layer->angle());
    QCOMPARE(snapshot->image(), layer->image());
    QCOMPARE(snapshot->isFinished(), layer->isFinished());
    QCOMPARE(snapshot->isMirrored(), mirrored);
    QCOMPARE(snapshot->locking(), locked);
    if (kind == ImageLayer::ImageLayerShape) {
        // The cast relies on the type check above: a failed QCOMPARE leaves the function, so this
        // line is reached only when the snapshot reports the figure type.
        const auto *shape = static_cast<const ShapeLayer *>(snapshot);
        QVERIFY(shape->isFrozen());
        QCOMPARE(shape->name(), QStringLiteral("arrow1"));
        QCOMPARE(shape->lineWidth(), 2);
        QCOMPARE(shape->points(), static_cast<ShapeLayer *>(layer)->points());
    } else if (kind == ImageLayer::ImageLayerText) {
        QCOMPARE(static_cast<const TextLayer *>(snapshot)->html(), static_cast<TextLayer *>(layer)->html());
    } else if (kind == ImageLayer::ImageLayerGallery) {
        QCOMPARE(static_cast<const GalleryLayer *>(snapshot)->files(), static_cast<GalleryLayer *>(layer)->files());
    }
}

// An open drawing layer comes back from undo cropped to what was drawn; its
// snapshot already holds only that part.
void TestActionHistory::openDrawingLayerIsKeptCropped()
{
    ActionHistory history;
    history.setCanvasSize(QSize(800, 600));
    auto *open = new ImageLayer(QSize(800, 600));
    m_live << open;
    for (int x = 200; x < 400; ++x)
        open->image().setPixel(x, 300, qRgba(0, 0, 0, 255));
    history.addState(m_live);
    history.addState(LayerList());
    const LayerList state = undo(history);
    QCOMPARE(state.size(), 1);
    QCOMPARE(state.first()->uuid(), open->uuid());
    QVERIFY(state.first()->isFinished());
    // 200 x 1 grows to 100 pixels on its short side: 50 on every side.
    QCOMPARE(state.first()->rect(), QRectF(150, 250, 300, 101));
    QCOMPARE(state.first()->imageSize(), QSize(300, 101));
    // Pixel 50, 50 of the cropped picture is canvas point 200, 300, the first one drawn. Its left
    // neighbour, canvas point 199, 300, was never touched.
    QCOMPARE(qAlpha(state.first()->image().pixel(50, 50)), 255);
    QCOMPARE(qAlpha(state.first()->image().pixel(49, 50)), 0);
    // The live layer is left as it is.
    QVERIFY(!open->isFinished());
    QCOMPARE(open->rect(), QRectF(0, 0, 800, 600));
}

void TestActionHistory::snapshotIsNotTouchedByLaterChanges()
{
    ActionHistory history;
    auto *layer = new ImageLayer(picture(50, 50, Qt::red));
    m_live << layer;
    history.addState(m_live);
    // Picture and rectangle change while the first snapshot already exists. The new id then makes
    // the layer count as changed, so that the second state doesn't reuse that snapshot.
    layer->image().fill(Qt::green);
    layer->rect().moveTo(100, 100);
    layer->renewId();
    history.addState(m_live);
    const LayerList state = undo(history);
    QCOMPARE(QColor(state.first()->image().pixel(10, 10)), QColor(Qt::red));
    QCOMPARE(state.first()->rect(), QRectF(0, 0, 50, 50));
}

// The underscore is needed because signals is a macro in Qt. The list added here is empty, yet it
// counts as a state of its own after the empty start and can be undone.
void TestActionHistory::signals_()
{
    ActionHistory history;
    QSignalSpy changed(&history, &ActionHistory::historyChanged);
    history.addState(m_live);
    QCOMPARE(changed.count(), 1);
    LayerList out;
    QVERIFY(history.historyAction(true, out));
    QCOMPARE(changed.count(), 2);
    QVERIFY(!history.historyAction(true, out));
    QCOMPARE(changed.count(), 2);
    QVERIFY(history.historyAction(false, out));
    QCOMPARE(changed.count(), 3);
}

// Edits, undos and redos as the canvas makes them (a restore replaces the
// live layers by copies of the snapshots); every state must show the
// pictures it was given, however the states share their parts.
void TestActionHistory::sharedPicturesStayWithTheirState_data()
{
    QTest::addColumn<QString>("steps"); // e: edit, u: undo, r: redo
    QTest::addColumn<bool>("open");     // the edits go into an open drawing layer
    QTest::newRow("edit, undo, edit again") << "eeue" << false;
    QTest::newRow("undo twice, edit") << "eeeuue" << false;
    QTest::newRow("undo, redo, edit") << "eeure" << false;
    QTest::newRow("undo to the first, edit twice") << "eeuuee" << false;
    QTest::newRow("no undo before the first") << "euuuurr" << false;
    // Start list and 25 edits make 27 states with the empty one, cut to 20, so the index is 19.
    // Three undos lead to 16, the edit to 17, three undos to 14 and two redos to 16.
    QTest::newRow("past the limit") << QString(25, 'e') + "uuue" + QString(3, 'u') + "rr" << false;
    QTest::newRow("open layer: edit, undo, edit again") << "eeueee" << true;
    QTest::newRow("open layer past the limit") << QString(24, 'e') + "uuee" << true;
}

// Runs the steps on the history and on a simple model side by side: expected lists what each state
// must show, and index is the model's current state. After each successful undo or redo, and once
// more over all states at the end, the two are compared.
void TestActionHistory::sharedPicturesStayWithTheirState()
{
    QFETCH(QString, steps);
    QFETCH(bool, open);
    const QSize canvas(300, 200);
    ActionHistory history;
    history.setCanvasSize(canvas);
    m_live << new ImageLayer(picture(120, 90, Qt::blue));
    if (open)
        m_live << new ImageLayer(canvas);
    else
        m_live << new ImageLayer(picture(300, 200, QColor(200, 200, 0, 128)));

    // What each state must show: every layer's picture, rectangle and flag.
    struct Shown {
        QList<QImage> pictures;
        QList<QRectF> rects;
    };
    // Records what a restore would show. It works on finished copies, so an open live layer stays
    // open, and live layers and snapshots pass through the same steps and can be compared exactly.
    // QImage::copy() gives the record its own pixels, out of reach of later edits.
    const auto shown = [](const LayerList &layers) {
        Shown s;
        for (const QPointer<ImageLayer> &layer : layers) {
            ImageLayer *copy = copyLayer(layer, QSize(300, 200));
            copy->finishDrawing(!layer->isFinished());
            s.pictures << copy->image().copy();
            s.rects << copy->rect();
            delete copy;
        }
        return s;
    };
    // A fresh history starts with the empty slide.
    QVector<Shown> expected{Shown(), shown(m_live)};
    int index = 1;
    history.addState(m_live);
    // A failed check in here returns from the lambda only, not from the test. Callers that must
    // stop have to ask QTest::currentTestFailed() afterwards.
    const auto check = [&](const LayerList &state, int at) {
        const Shown s = shown(state);
        QCOMPARE(s.pictures.size(), expected[at].pictures.size());
        for (int i = 0; i < s.pictures.size(); ++i) {
            QCOMPARE(s.rects[i], expected[at].rects[i]);
            QVERIFY2(s.pictures[i] == expected[at].pictures[i], qPrintable(QStringLiteral("state %1, layer %2").arg(at).arg(i)));
        }
    };

    // Gives each mark its own place and colour, so that two states are not mistaken for one
    // another: mark 1 lies at 37, 23 and mark 2 at 74, 46.
    int edit = 0;
    for (const QChar step : steps) {
        if (step == 'e') {
            // The top layer takes a mark; an open one stays open.
            ImageLayer *top = m_live.last();
            if (!top->isFinished() || !open) {
                QPainter p(&top->image());
                p.fillRect(QRect((edit * 37) % 250, (edit * 23) % 150, 30, 12), QColor::fromHsv(edit * 29 % 360, 255, 255));
            } else {
                // Reached in the open rows once an undo or redo has replaced the open layer by a
                // finished copy: the next edit then starts a new drawing layer, as large as the
                // canvas.
                auto *layer = new ImageLayer(canvas);
                QPainter p(&layer->image());
                p.fillRect(QRect((edit * 37) % 250, (edit * 23) % 150, 30, 12), Qt::red);
                m_live << layer;
            }
            ++edit;
            top->renewId();
            history.addState(m_live);
            // The model drops its redo tail as the history must. In "eeue" the undo goes from
            // index 3 to 2; resizing to 3 entries removes the undone one, and the new edit becomes
            // entry 3 again.
            expected.resize(index + 1);
            expected << shown(m_live);
            while (expected.size() > ActionHistory::MaxStates)
                expected.removeFirst();
            index = expected.size() - 1;
            continue;
        }
        const bool back = step == 'u';
        LayerList state;
        const bool ok = history.historyAction(back, state);
        // A step must fail exactly at the ends of the model, and then leaves index and the live
        // layers as they are.
        QCOMPARE(ok, back ? index > 0 : index < expected.size() - 1);
        if (!ok)
            continue;
        index += back ? -1 : 1;
        check(state, index);
        if (QTest::currentTestFailed())
            return;
        // The canvas's restore: copies of the snapshots become the live layers.
        LayerList restored;
        for (const QPointer<ImageLayer> &snapshot : qAsConst(state)) {
            ImageLayer *copy = copyLayer(snapshot, canvas);
            copy->finishDrawing(!snapshot->isFinished());
            restored << copy;
        }
        // Only the live layers are deleted. The snapshots in state belong to the history, which
        // hands out the same objects again on later steps.
        qDeleteAll(m_live);
        m_live = restored;
    }

    // Every state still holds its pictures, from the newest back to the oldest.
    LayerList state;
    // Goes to the newest state first, so that the loop after it passes through every state down to
    // the oldest.
    while (history.historyAction(false, state)) {
        ++index;
        check(state, index);
        state.clear();
    }
    state.clear();
    while (history.historyAction(true, state)) {
        --index;
        check(state, index);
        if (QTest::currentTestFailed())
            return;
        state.clear();
    }
    // The history must run out of undo steps just when the model reaches its oldest entry, so both
    // hold the same number of states.
    QCOMPARE(index, 0);
}

// Sixteen calls and the empty start make 17 states, below the limit, so none is dropped and the
// total covers all the edits.
void TestActionHistory::stateCostsWhatItsChangeCovered()
{
    ActionHistory history;
    history.setCanvasSize(QSize(512, 512));
    m_live << new ImageLayer(picture(512, 512, Qt::white));
    history.addState(m_live);
    for (int i = 0; i < 15; ++i) {
        QPainter p(&m_live.first()->image());
        p.fillRect(QRect(30 * i, 20 * i, 20, 20), Qt::black);
        // The painter would live until the end of the loop body, so it is ended by hand before the
        // history reads the picture.
        p.end();
        m_live.first()->renewId();
        history.addState(m_live);
    }
    // The first state's whole picture, and a few tiles for each edit; without
    // sharing the states would hold 15 pictures of 1 MB.
    const qint64 picture = 512 * 512 * 4;
    // The bound is 2,097,152 bytes. After the first whole picture that leaves 1,048,576 for 15
    // edits, about 69,900 each, where one more full copy per edit would take fifteen times as
    // much.
    QVERIFY2(history.pictureBytes() < 2 * picture, qPrintable(QString::number(history.pictureBytes())));
}

QTEST_MAIN(TestActionHistory)

#include "tst_actionhistory.moc"
