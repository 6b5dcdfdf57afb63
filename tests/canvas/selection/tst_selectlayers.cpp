// Selecting layers by click and rubber band: Control, locked layers, groups,
// the group state the layer menu reads, grouping and locking.

#include "tests/canvas/selection/selectionfixture.h"

#include "canvas/layers/gallerylayer.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {

// One call of selectLayersByRect as the rubber band makes it.
struct Pick {
    // An empty rect stands for a click at its top left corner; one with a size is a dragged band.
    QRectF rect;
    // Does for one call what a held Control key does: the pick adds to the selection instead of
    // replacing it.
    bool multi = false;
};
using Picks = QVector<Pick>;

Pick click(qreal x, qreal y) { return {QRectF(x, y, 0, 0), false}; }
Pick ctrlClick(qreal x, qreal y) { return {QRectF(x, y, 0, 0), true}; }
Pick band(qreal x, qreal y, qreal w, qreal h) { return {QRectF(x, y, w, h), false}; }
Pick ctrlBand(qreal x, qreal y, qreal w, qreal h) { return {QRectF(x, y, w, h), true}; }

} // namespace

// QTest::addColumn and QFETCH pass Picks through QMetaType, which needs this before their first
// use. It specialises a global template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Picks)

class TestSelectLayers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup round each data row as well as each plain test, so no
    // selection, lock or undo state carries over from one row to the next.
    void init();
    void cleanup();

    void select_data();
    void select();
    void controlKeyAddsToSelection();
    void groupState_data();
    void groupState();
    void locking_data();
    void locking();
    void lockedGroupIsPickedWhole();
    void groupAndUngroup();
    void undoChangesOnlyWhatItRecorded_data();
    void undoChangesOnlyWhatItRecorded();
    void leavingSelectionModeKeepsTheOrder();
    void playButtonHiddenWhileSelected();

private:
    void pick(const Picks &picks);
    PaintCanvas *m_canvas = nullptr;
};

// A and B overlap, B's top-left quarter is transparent; L is locked; G1 and
// G2 are one group; H2 is in a group with H1 and in another with H3.
void TestSelectLayers::init()
{
    // The coordinates in the tests below all depend on this layout; moving or resizing a layer
    // here means checking every pick and band again.
    m_canvas = newCanvas();
    // B covers 200 to 400 on both axes and its hole 200 to 300, which is also the part that lies
    // over A. A point such as 250,250 is therefore inside both rectangles but on a visible pixel
    // of A only.
    QImage holed = filledPicture(200, 200, Qt::blue);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            holed.setPixel(x, y, 0);
    LayerList layers;
    layers << namedLayer("A", filledPicture(200, 200, Qt::red), QPointF(100, 100));
    layers << namedLayer("B", holed, QPointF(200, 200));
    layers << namedLayer("C", filledPicture(100, 100, Qt::green), QPointF(500, 100));
    layers << namedLayer("L", filledPicture(100, 100, Qt::black), QPointF(500, 350));
    layers << namedLayer("G1", filledPicture(80, 80, Qt::yellow), QPointF(100, 480));
    layers << namedLayer("G2", filledPicture(80, 80, Qt::yellow), QPointF(200, 480));
    layers << namedLayer("H1", filledPicture(40, 40, Qt::cyan), QPointF(650, 480));
    layers << namedLayer("H2", filledPicture(40, 40, Qt::cyan), QPointF(700, 480));
    layers << namedLayer("H3", filledPicture(40, 40, Qt::cyan), QPointF(750, 480));
    // Locks and groups go by index in the order of the appends above: 3 is L, 4 and 5 are G1 and
    // G2, 6 to 8 are H1 to H3. A layer inserted earlier shifts them all.
    layers.at(3)->setLocking(true);
    linkGroup({layers.at(4), layers.at(5)});
    linkGroup({layers.at(6), layers.at(7)});
    linkGroup({layers.at(7), layers.at(8)});
    m_canvas->loadSlide(layers, QUrl(), 1);
}

void TestSelectLayers::cleanup()
{
    m_canvas->clearSlide(false);
    delete m_canvas;
}

void TestSelectLayers::pick(const Picks &picks)
{
    // Each pick starts from the selection the one before it left, so the order within a row
    // matters.
    for (const Pick &p : picks)
        m_canvas->selectLayersByRect(p.rect, p.multi);
}

void TestSelectLayers::select_data()
{
    QTest::addColumn<Picks>("picks");
    // The names are expected in a fixed order, not in the order of picking: C picked first and A
    // added later still reads A, C.
    QTest::addColumn<QStringList>("selected");

    QTest::newRow("click takes the top layer") << Picks{click(350, 350)} << QStringList{"B"};
    QTest::newRow("click passes a transparent pixel") << Picks{click(250, 250)} << QStringList{"A"};
    // 450,50 is a free spot: A ends at x 300, B begins at y 200 and C begins at x 500. Later tests
    // use it to clear the selection.
    QTest::newRow("click on empty canvas clears") << Picks{click(150, 150), click(450, 50)} << QStringList{};
    QTest::newRow("ctrl click on empty canvas keeps") << Picks{click(150, 150), ctrlClick(450, 50)} << QStringList{"A"};
    QTest::newRow("ctrl click adds") << Picks{click(550, 150), ctrlClick(150, 150)} << QStringList{"A", "C"};
    QTest::newRow("ctrl click on the selection keeps it once") << Picks{click(150, 150), ctrlClick(160, 160)}
                                                               << QStringList{"A"};
    QTest::newRow("plain click replaces") << Picks{click(150, 150), click(550, 150)} << QStringList{"C"};
    QTest::newRow("locked layer alone by click") << Picks{click(150, 150), click(550, 400)} << QStringList{"L"};
    QTest::newRow("ctrl click on a locked layer adds nothing") << Picks{click(150, 150), ctrlClick(550, 400)}
                                                               << QStringList{"A"};
    // The rule works both ways: a locked layer can't join a selection, and nothing can join a
    // selection that is locked.
    QTest::newRow("ctrl click beside a locked selection adds nothing") << Picks{click(550, 400), ctrlClick(150, 150)}
                                                                       << QStringList{"L"};
    // The band reaches from 90,90 to 610,460. L, at 500,350 to 600,450, is wholly inside too and
    // is left out only for its lock; the groups start at y 480, below the band.
    QTest::newRow("band takes the unlocked layers inside") << Picks{band(90, 90, 520, 370)}
                                                           << QStringList{"A", "B", "C"};
    // The band ends at 340 on both axes: A, ending at 300, fits, while B runs on to 400 and is
    // only partly covered.
    QTest::newRow("band needs the whole content inside") << Picks{band(90, 90, 250, 250)} << QStringList{"A"};
    QTest::newRow("band replaces the selection") << Picks{click(550, 150), band(90, 90, 250, 250)}
                                                 << QStringList{"A"};
    QTest::newRow("band never takes a locked layer") << Picks{band(490, 340, 120, 120)} << QStringList{};
    // Only the corner 150,150 counts, and it hits A. Read as a band, the rect would reach 750,550
    // and enclose H1 and H2, which the expected list doesn't have.
    QTest::newRow("ctrl band is a click at its corner") << Picks{click(550, 150), ctrlBand(150, 150, 600, 400)}
                                                        << QStringList{"A", "C"};
    QTest::newRow("click on a member takes the group") << Picks{click(120, 500)} << QStringList{"G1", "G2"};
    // The band ends at x 190, so it holds G1 (100 to 180) but not G2, which starts at 200 and
    // comes in through the group.
    QTest::newRow("band over a member takes the group") << Picks{band(90, 470, 100, 100)} << QStringList{"G1", "G2"};
    // The click hits H1, which brings its own member H2. H3 is a member of H2 only, so it stays
    // out.
    QTest::newRow("members of members are not followed") << Picks{click(660, 490)} << QStringList{"H1", "H2"};
    QTest::newRow("a member of two groups brings both") << Picks{click(710, 490)} << QStringList{"H1", "H2", "H3"};
}

void TestSelectLayers::select()
{
    QFETCH(Picks, picks);
    QFETCH(QStringList, selected);
    // Both spies must exist before the picks, or the signals to be counted would be missed.
    QSignalSpy frames(m_canvas, &PaintCanvas::layersSelected);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    pick(picks);
    QCOMPARE(namesOf(m_canvas->selectedLayers()), selected);
    QCOMPARE(m_canvas->selectedLayersSize(), selected.size());
    // One signal for each pick, even when it leaves the selection unchanged or empty. This also
    // guarantees that frames.last() below has an entry, as every row has at least one pick.
    QCOMPARE(frames.count(), picks.size());
    // Selecting is no undo state.
    QCOMPARE(history.count(), 0);

    // The frame goes round the selection: a single layer's own rectangle, or
    // the union of several, unturned.
    const QRectF frame = frames.last().at(0).toRectF();
    if (selected.isEmpty()) {
        QCOMPARE(frame.width(), 0.0);
    } else if (selected.size() == 1) {
        QCOMPARE(frame, layerNamed(*m_canvas, selected.first())->rect());
    } else {
        // Starts as a null rect, which QRect's union ignores, so the first layer's bounds are
        // taken as they are.
        QRect united;
        for (const QString &name : selected)
            united |= layerNamed(*m_canvas, name)->boundingRect();
        QCOMPARE(frame, QRectF(united));
    }
}

void TestSelectLayers::controlKeyAddsToSelection()
{
    // Serves only as a receiver for the key events; the canvas isn't shown in it.
    QWindow window;
    m_canvas->selectLayersByRect(QRectF(150, 150, 0, 0), false);
    QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
    // Makes sure the simulated press has reached the application state. Otherwise a failure
    // further down could be mistaken for one in the canvas.
    QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::ControlModifier);
    // multi is false here as in the first call, so only the held key can make this pick add C to
    // A.
    m_canvas->selectLayersByRect(QRectF(550, 150, 0, 0), false);
    QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"A", "C"}));

    // With the key released the same kind of call replaces the selection again.
    m_canvas->selectLayersByRect(QRectF(350, 350, 0, 0), false);
    QCOMPARE(namesOf(m_canvas->selectedLayers()), QStringList{"B"});
}

void TestSelectLayers::groupState_data()
{
    QTest::addColumn<Picks>("picks");
    // Held as int, because QCOMPARE wants the same type on both sides and the state is compared as
    // an int.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("locked");

    // No pick at all: checks the state of a freshly loaded slide, with no signal expected.
    QTest::newRow("nothing") << Picks{} << int(PaintCanvas::LayerGroupDisabled) << false;
    QTest::newRow("one layer") << Picks{click(150, 150)} << int(PaintCanvas::LayerGroupDisabled) << false;
    QTest::newRow("one locked layer") << Picks{click(550, 400)} << int(PaintCanvas::LayerGroupDisabled) << true;
    QTest::newRow("two loose layers") << Picks{click(150, 150), ctrlClick(550, 150)}
                                      << int(PaintCanvas::LayerGroupUngrouped) << false;
    QTest::newRow("one group") << Picks{click(120, 500)} << int(PaintCanvas::LayerGroupGrouped) << false;
    // The selection is G1, G2 and A. It contains a group but isn't one as a whole, so it counts as
    // ungrouped and can be grouped again.
    QTest::newRow("a group and one more") << Picks{click(120, 500), ctrlClick(150, 150)}
                                          << int(PaintCanvas::LayerGroupUngrouped) << false;
    // H1 and H2 are members of each other, but H2 also belongs with H3, which isn't selected.
    QTest::newRow("part of a chain") << Picks{click(660, 490)} << int(PaintCanvas::LayerGroupUngrouped) << false;
    // All three are selected, yet H1 and H3 are not members of each other, so this is no single
    // group either.
    QTest::newRow("whole chain") << Picks{click(710, 490)} << int(PaintCanvas::LayerGroupUngrouped) << false;
}

void TestSelectLayers::groupState()
{
    QFETCH(Picks, picks);
    QFETCH(int, state);
    QFETCH(bool, locked);
    QSignalSpy stateChanged(m_canvas, &PaintCanvas::layerGroupStateChanged);
    pick(picks);
    QCOMPARE(m_canvas->layerGroupState(), state);
    QCOMPARE(m_canvas->selectedLayersIsLock(), locked);
    // The signal comes with every pick, not just on a change: the row with one layer is disabled
    // before and after and still counts one.
    QCOMPARE(stateChanged.count(), picks.size());
}

void TestSelectLayers::locking_data()
{
    QTest::addColumn<Picks>("picks");
    // Locking takes a single layer or one whole group; several layers that don't form one group
    // are refused.
    QTest::addColumn<bool>("refused");

    QTest::newRow("one layer") << Picks{click(150, 150)} << false;
    QTest::newRow("one group") << Picks{click(120, 500)} << false;
    QTest::newRow("two loose layers") << Picks{click(150, 150), ctrlClick(550, 150)} << true;
    QTest::newRow("a group and one more") << Picks{click(120, 500), ctrlClick(150, 150)} << true;
}

void TestSelectLayers::locking()
{
    QFETCH(Picks, picks);
    QFETCH(bool, refused);
    pick(picks);
    // Taken before locking, so the checks below look at the same layers whatever happens to the
    // selection.
    const LayerList selected = m_canvas->selectedLayers();
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);

    // Has to be set up before the call that logs. It also works as a check: Qt Test fails the test
    // if this exact text never arrives.
    if (refused)
        QTest::ignoreMessage(QtInfoMsg, "Попытка заблокировать не группу");
    m_canvas->lockingSelectedLayers(true);
    for (const QPointer<ImageLayer> &layer : selected)
        QCOMPARE(layer->locking(), !refused);
    QCOMPARE(m_canvas->selectedLayersIsLock(), !refused);
    // A lock is an undo state; a refused one is none.
    QCOMPARE(history.count(), refused ? 0 : 1);
    // Locking what is locked already records nothing more.
    m_canvas->lockingSelectedLayers(true);
    // Holds for the refused rows as well: a second refusal still leaves the history at 0.
    QCOMPARE(history.count(), refused ? 0 : 1);

    if (!refused) {
        m_canvas->lockingSelectedLayers(false);
        for (const QPointer<ImageLayer> &layer : selected)
            QVERIFY(!layer->locking());
    }
}

void TestSelectLayers::lockedGroupIsPickedWhole()
{
    // One click takes both G1 and G2, so the lock below applies to the pair.
    pick({click(120, 500)});
    m_canvas->lockingSelectedLayers(true);

    // The band, 90 to 290 by 470 to 570, encloses both members; they are skipped because they are
    // locked, not because they don't fit.
    pick({band(90, 470, 200, 100)});
    QCOMPARE(namesOf(m_canvas->selectedLayers()), QStringList{});
    pick({click(220, 500)});
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"G1", "G2"}));
    QVERIFY(m_canvas->selectedLayersIsLock());
    pick({ctrlClick(150, 150)});
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"G1", "G2"}));
}

void TestSelectLayers::groupAndUngroup()
{
    ImageLayer *a = layerNamed(*m_canvas, "A");
    ImageLayer *c = layerNamed(*m_canvas, "C");
    // Kept to show that grouping gives the layer a new uuid; an id stored before grouping no
    // longer matches it.
    const QUuid aId = a->uuid();
    pick({click(150, 150), ctrlClick(550, 150)});
    // Created after the picks, so the counts below start at zero and cover only the grouping
    // calls.
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QSignalSpy stateChanged(m_canvas, &PaintCanvas::layerGroupStateChanged);

    m_canvas->setLayerGroupState(PaintCanvas::LayerGroupGrouped);
    QCOMPARE(m_canvas->layerGroupState(), int(PaintCanvas::LayerGroupGrouped));
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"A", "C"}));
    QVERIFY(a->uuid() != aId);
    QCOMPARE(history.count(), 1);
    QCOMPARE(stateChanged.count(), 1);
    pick({click(550, 150)});
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"A", "C"}));

    m_canvas->setLayerGroupState(PaintCanvas::LayerGroupUngrouped);
    QCOMPARE(m_canvas->layerGroupState(), int(PaintCanvas::LayerGroupUngrouped));
    // Reading through a and c is possible because grouping changes the layers in place; after an
    // undo these pointers couldn't be used, as the layers are rebuilt.
    QVERIFY(a->groupMembers().isEmpty() && c->groupMembers().isEmpty());
    QCOMPARE(history.count(), 2);

    // Grouping a group with one more layer nests it; ungrouping undoes only that.
    pick({click(120, 500), ctrlClick(150, 150)});
    m_canvas->setLayerGroupState(PaintCanvas::LayerGroupGrouped);
    pick({click(150, 150)});
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"A", "G1", "G2"}));
    // Unlike the H chain, all three are members of one outer group here, so the inner group G1 +
    // G2 doesn't stop the state from being grouped.
    QCOMPARE(m_canvas->layerGroupState(), int(PaintCanvas::LayerGroupGrouped));
    m_canvas->setLayerGroupState(PaintCanvas::LayerGroupUngrouped);
    pick({click(150, 150)});
    QCOMPARE(namesOf(m_canvas->selectedLayers()), QStringList{"A"});
    // The inner group has survived the ungrouping: clicking G2 still brings G1.
    pick({click(220, 500)});
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"G1", "G2"}));
}

namespace {

// Returns the first layer whose top left corner is at that point, or null. It works only while the
// layers sought haven't moved and no two share a corner.
ImageLayer *layerAt(PaintCanvas &canvas, QPointF topLeft)
{
    for (const QPointer<ImageLayer> &layer : canvas.layers()) {
        // The list holds QPointers, which turn null when their layer is deleted.
        if (layer && layer->rect().topLeft() == topLeft)
            return layer;
    }
    return nullptr;
}

// What the group G1 + G2 is, and whether C is there: found by place, since
// undo and redo rebuild the layers.
struct Look {
    bool locked;
    bool grouped;
    bool hasC;
    bool operator==(const Look &o) const { return locked == o.locked && grouped == o.grouped && hasC == o.hasC; }
};

Look lookOf(PaintCanvas &canvas)
{
    ImageLayer *g1 = layerAt(canvas, QPointF(100, 480));
    ImageLayer *g2 = layerAt(canvas, QPointF(200, 480));
    // If either layer is missing, both flags are false rather than a null pointer being read.
    return {g1 && g2 && g1->locking() && g2->locking(), g1 && g2 && g1->groupMembers().contains(g2),
            layerAt(canvas, QPointF(500, 100)) != nullptr};
}

// QCOMPARE finds this by argument lookup and prints both sides with it when they differ. The
// returned array is allocated by QTest::toString and belongs to the caller.
char *toString(const Look &l)
{
    return QTest::toString(QStringLiteral("locked %1, grouped %2, C %3").arg(l.locked).arg(l.grouped).arg(l.hasC));
}

} // namespace

// A lock, unlock, group or ungroup is an undo state of its own: undoing or
// redoing the other changes, before or after it, leaves it as it is.
void TestSelectLayers::undoChangesOnlyWhatItRecorded_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changeFirst");
    // Every change is tried in both orders against the same unrelated edit, which gives eight
    // rows.
    for (const char *change : {"lock", "unlock", "group", "ungroup"}) {
        QTest::addRow("%s, then C deleted", change) << QString::fromLatin1(change) << true;
        QTest::addRow("C deleted, then %s", change) << QString::fromLatin1(change) << false;
    }
}

void TestSelectLayers::undoChangesOnlyWhatItRecorded()
{
    QFETCH(QString, change);
    QFETCH(bool, changeFirst);
    // The group G1 + G2 starts locked for an unlock, loose for a group.
    if (change == QLatin1String("unlock")) {
        pick({click(120, 500)});
        m_canvas->lockingSelectedLayers(true);
    } else if (change == QLatin1String("group")) {
        pick({click(120, 500)});
        m_canvas->setLayerGroupState(PaintCanvas::LayerGroupUngrouped);
    }
    // Clears the selection left by the preparation, so that all rows start alike.
    m_canvas->selectLayersByRect(QRectF(450, 50, 0, 0), false);
    // Taken after the preparation: for "unlock" it is locked and grouped, for "group" neither, for
    // the other two grouped only.
    const Look before = lookOf(*m_canvas);

    auto doChange = [&] {
        // Loose layers need a pick each, the second with Control; in the other cases G1 and G2 are
        // still grouped and one click takes both.
        if (change == QLatin1String("group"))
            pick({click(120, 500), ctrlClick(220, 500)});
        else
            pick({click(120, 500)});
        if (change == QLatin1String("lock") || change == QLatin1String("unlock"))
            m_canvas->lockingSelectedLayers(change == QLatin1String("lock"));
        else
            m_canvas->setLayerGroupState(change == QLatin1String("group") ? PaintCanvas::LayerGroupGrouped
                                                                         : PaintCanvas::LayerGroupUngrouped);
        m_canvas->selectLayersByRect(QRectF(450, 50, 0, 0), false);
    };
    auto deleteC = [&] {
        pick({click(550, 150)});
        m_canvas->deleteSelectedLayers();
    };
    // For "lock", before is unlocked and grouped, giving locked and grouped. For "unlock", before
    // is already locked, so the first term gives false. For "ungroup" the second term turns false
    // while the lock stays off.
    const Look changed{!before.locked && change == QLatin1String("lock"),
                       change == QLatin1String("group") || (before.grouped && change != QLatin1String("ungroup")),
                       true};
    // Guards the test itself: if the change altered nothing, the comparisons after undo and redo
    // would prove nothing.
    QCOMPARE(changed.locked != before.locked || changed.grouped != before.grouped, true);

    if (changeFirst) {
        doChange();
        deleteC();
        QCOMPARE(lookOf(*m_canvas), (Look{changed.locked, changed.grouped, false}));
        // true undoes and false redoes.
        m_canvas->historyAction(true); // C back; the change stays
        QCOMPARE(lookOf(*m_canvas), changed);
        m_canvas->historyAction(true); // the change undone
        QCOMPARE(lookOf(*m_canvas), before);
        m_canvas->historyAction(false);
        QCOMPARE(lookOf(*m_canvas), changed);
        m_canvas->historyAction(false);
        QCOMPARE(lookOf(*m_canvas), (Look{changed.locked, changed.grouped, false}));
    } else {
        deleteC();
        doChange();
        QCOMPARE(lookOf(*m_canvas), (Look{changed.locked, changed.grouped, false}));
        m_canvas->historyAction(true); // the change undone; C stays deleted
        QCOMPARE(lookOf(*m_canvas), (Look{before.locked, before.grouped, false}));
        m_canvas->historyAction(true); // C back, as it was before the change
        QCOMPARE(lookOf(*m_canvas), before);
        // Two redos run forward in the recorded order, first the deletion of C and then the
        // change.
        m_canvas->historyAction(false);
        m_canvas->historyAction(false);
        QCOMPARE(lookOf(*m_canvas), (Look{changed.locked, changed.grouped, false}));
    }
}

// Nothing reorders the layers when selection mode ends, with the selected
// layers overlapping, moved or not.
void TestSelectLayers::leavingSelectionModeKeepsTheOrder()
{
    // A copy, so later reordering in the canvas can't alter it.
    const LayerList order = m_canvas->layers();
    // A and B share the area from 200 to 300, so a swap of the two would be visible.
    pick({click(150, 150), ctrlClick(350, 350)});
    QCOMPARE(namesOf(m_canvas->selectedLayers()), (QStringList{"A", "B"}));
    m_canvas->setSelectionMode(false);
    QCOMPARE(m_canvas->layers(), order);

    m_canvas->setSelectionMode(true);
    QSignalSpy selected(m_canvas, &PaintCanvas::layersSelected);
    pick({click(150, 150), ctrlClick(350, 350)});
    // The frame the canvas last reported is the starting point of the move; shifting it by 30,20
    // moves both layers.
    const QRectF frame = selected.last().at(0).toRectF();
    m_canvas->updateSelectedLayersRect(frame.translated(30, 20));
    m_canvas->endTransform();
    m_canvas->setSelectionMode(false);
    QCOMPARE(namesOf(m_canvas->layers()), namesOf(order));
    // Undoes the move, which puts A and B back at the corners where layerAt looks for them.
    m_canvas->historyAction(true);
    ImageLayer *a = layerAt(*m_canvas, QPointF(100, 100));
    ImageLayer *b = layerAt(*m_canvas, QPointF(200, 200));
    QVERIFY(a && b);
    QVERIFY(m_canvas->layers().indexOf(a) < m_canvas->layers().indexOf(b));
}

void TestSelectLayers::playButtonHiddenWhileSelected()
{
    auto *gallery = new GalleryLayer({QStringLiteral("/no/such/picture.png")}, QSize(320, 180));
    // rect() gives access to the layer's own rectangle, so this moves the layer. At x 300 to 620
    // it stays clear of the point 150,150 used below to deselect it.
    gallery->rect().moveTo(300, 0);
    m_canvas->layers().append(gallery);
    const QRectF button = gallery->playButtonRect();
    const QPoint centre = button.center().toPoint();
    // The id returned for a play button is the layer's index in the list; the gallery was appended
    // last. -1 means no button was hit.
    const int index = m_canvas->layers().size() - 1;
    QCOMPARE(m_canvas->getPressedGalleryPlayButtonId(centre.x(), centre.y()), index);

    // The same point that just hit the button now selects the layer, after which the hidden button
    // can't be hit.
    pick({click(centre.x(), centre.y())});
    QVERIFY(m_canvas->isSelectedGalleryLayer());
    QVERIFY(!gallery->isPlayButtonVisible());
    QCOMPARE(m_canvas->getPressedGalleryPlayButtonId(centre.x(), centre.y()), -1);

    pick({click(150, 150)});
    QVERIFY(!m_canvas->isSelectedGalleryLayer());
    QVERIFY(gallery->isPlayButtonVisible());
}

// Supplies main() with the application object. The moc include that follows is needed because a
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestSelectLayers)
#include "tst_selectlayers.moc"
