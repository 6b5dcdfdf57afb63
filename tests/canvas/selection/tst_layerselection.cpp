// The layer selection on its own, over a plain host: selecting by band and
// by click, what QML is told, entering and leaving selection mode, and the
// deletion of the selected layers.

#include "canvas/selection/layerselection.h"
#include "tests/common/fakecanvashost.h"
#include "tests/canvas/selection/selectionfixture.h"

#include <QSignalSpy>
#include <QtTest>

// Each test builds its own host, fills its layers, and sets a LayerSelection over it, so nothing
// carries over between tests. The checks read the selection, the signals it sends, and the host's
// layers, history and count of closes.
class TestLayerSelection : public QObject
{
    Q_OBJECT

private slots:
    void bandAndClickSelect()
    {
        FakeCanvasHost host(QSize(800, 600));
        host.layers() << namedLayer("a", filledPicture(100, 100, Qt::red), QPointF(10, 10))
                      << namedLayer("b", filledPicture(100, 100, Qt::green), QPointF(200, 10))
                      << namedLayer("c", filledPicture(100, 100, Qt::blue), QPointF(500, 400));
        // The band below covers both "a" and "b", so the lock alone keeps "b" out; "c" starts at
        // (500, 400), outside it.
        host.layers().at(1)->setLocking(true);
        LayerSelection selection(host);
        QSignalSpy selected(&selection, &LayerSelection::layersSelected);
        QSignalSpy sizes(&selection, &LayerSelection::selectedLayersSizeChanged);

        // A locked layer is left out of a band.
        selection.selectLayersByRect(QRectF(0, 0, 400, 200), false);
        QCOMPARE(namesOf(selection.layers()), QStringList{"a"});
        QCOMPARE(selected.count(), 1);
        // A single layer's frame is its own rectangle, without an extra pixel.
        QCOMPARE(selected.last().at(0).toRectF(), QRectF(10, 10, 100, 100));
        QCOMPARE(sizes.count(), 1);

        // A click picks the top layer under it alone.
        selection.selectLayersByRect(QRectF(550, 450, 0, 0), false);
        // A rectangle of zero size counts as a click: (550, 450) lies inside "c", and "a" drops
        // out of the selection.
        QCOMPARE(namesOf(selection.layers()), QStringList{"c"});
        selection.selectLayersByRect(QRectF(5, 5, 0, 0), false);
        QVERIFY(selection.layers().isEmpty());
        // A click on empty canvas is announced too, with an empty rectangle.
        QCOMPARE(selected.last().at(0).toRectF(), QRectF(QRect()));
    }

    void modeClosesTheDrawingLayerAndLeavingDrops()
    {
        FakeCanvasHost host(QSize(800, 600));
        host.layers() << namedLayer("a", filledPicture(100, 100, Qt::red), QPointF(10, 10));
        LayerSelection selection(host);
        QSignalSpy mode(&selection, &LayerSelection::selectionModeChanged);

        selection.enterMode();
        // Entering twice sends one mode signal, yet the host is asked to close its drawing layer
        // both times.
        selection.enterMode();
        QVERIFY(selection.mode());
        QCOMPARE(mode.count(), 1);
        QCOMPARE(host.closes, 2);

        selection.selectLayersByRect(QRectF(20, 20, 0, 0), false);
        QCOMPARE(selection.size(), 1);
        selection.leaveMode();
        QVERIFY(!selection.mode());
        QVERIFY(selection.layers().isEmpty());
        QCOMPARE(mode.count(), 2);
        QCOMPARE(mode.last().at(0).toBool(), false);
    }

    void deleteRemovesAndRecords()
    {
        FakeCanvasHost host(QSize(800, 600));
        host.layers() << namedLayer("a", filledPicture(100, 100, Qt::red), QPointF(10, 10))
                      << namedLayer("b", filledPicture(100, 100, Qt::green), QPointF(200, 10));
        // Turns null once the layer object is destroyed, so the test can tell a deleted layer from
        // one merely taken out of the list.
        const QPointer<ImageLayer> a = host.layers().first();
        LayerSelection selection(host);

        // With nothing selected, the call removes no layer and leaves no undo state.
        selection.deleteLayers();
        QCOMPARE(host.layers().size(), 2);
        QVERIFY(!host.history().canUndo());

        selection.selectLayersByRect(QRectF(20, 20, 0, 0), false);
        selection.deleteLayers();
        QVERIFY(a.isNull());
        QCOMPARE(namesOf(host.layers()), QStringList{"b"});
        QVERIFY(selection.layers().isEmpty());
        QVERIFY(host.history().canUndo());
    }
};

QTEST_MAIN(TestLayerSelection)
#include "tst_layerselection.moc"
