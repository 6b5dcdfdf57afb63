// Pictures grabbed from items (web page, camera, screen cutter) become a
// selected layer cropped to what they show.

#include "tests/canvas/selection/selectionfixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

// One grab is made for the whole run and each row crops it anew on its own canvas. The rows differ
// in the part taken, the place it goes to, and mirroring.
class TestSelectionGrab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addScreenshot_data();
    void addScreenshot();

private:
    QQmlEngine m_engine;
    QQuickWindow *m_window = nullptr;
    // Keeps the grab result and its image alive for all the rows.
    QSharedPointer<QQuickItemGrabResult> m_grab;
};

// A 400 x 300 item, transparent but for a red 120 x 90 block at (50, 40).
void TestSelectionGrab::initTestCase()
{
    QQmlComponent component(&m_engine);
    component.setData("import QtQuick 2.15\n"
                      "Item { width: 400; height: 300\n"
                      "  Rectangle { x: 50; y: 40; width: 120; height: 90; color: 'red' } }",
                      QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    m_window = new QQuickWindow;
    m_window->resize(400, 300);
    item->setParentItem(m_window->contentItem());
    m_window->show();
    // An item can be grabbed only within a window that is visible, so the test waits for that
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_grab = item->grabToImage();
    QVERIFY(m_grab);
    // The grab finishes later, in the event loop; the image may be read only after this signal.
    QSignalSpy ready(m_grab.data(), &QQuickItemGrabResult::ready);
    QVERIFY(ready.wait());
    QCOMPARE(m_grab->image().size(), QSize(400, 300));
}

void TestSelectionGrab::cleanupTestCase()
{
    m_grab.reset();
    delete m_window;
}

void TestSelectionGrab::addScreenshot_data()
{
    QTest::addColumn<QRectF>("roi");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QRectF>("rect");

    // The block is 90 high: the crop grows by 5 on every side to reach 100.
    // Centred, a 130 x 100 layer (frame 131 x 101) is moved by (335, 250).
    QTest::newRow("whole grab, centred") << QRectF() << QPoint() << false << QRectF(380, 285, 130, 100);
    // The block lies at (50 - 40, 40 - 30) = (10, 10) in the part taken. The position adds (10,
    // 20) and the margin takes off 5, which gives (15, 25).
    QTest::newRow("part of it, placed") << QRectF(40, 30, 200, 100) << QPoint(10, 20) << false
                                        << QRectF(15, 25, 130, 100);
    // Mirrored within a part 200 wide, the block's span from 50 to 170 becomes 30 to 150. So x is
    // 300 + 30 - 5 = 325, and y is 40 - 5 = 35.
    QTest::newRow("mirrored part") << QRectF(0, 0, 200, 200) << QPoint(300, 0) << true << QRectF(325, 35, 130, 100);
}

void TestSelectionGrab::addScreenshot()
{
    QFETCH(QRectF, roi);
    QFETCH(QPoint, pos);
    QFETCH(bool, mirrored);
    QFETCH(QRectF, rect);
    PaintCanvas *canvas = newCanvas();
    // Starts outside selection mode, so the later check shows that adding the picture enters it.
    canvas->setSelectionMode(false);
    canvas->loadSlide({namedLayer("A", filledPicture(100, 100, Qt::blue), QPointF(0, 0))}, QUrl(), 1);
    canvas->selectLayersByRect(QRectF(50, 50, 0, 0), false);
    QSignalSpy history(canvas, &PaintCanvas::historyChanged);

    canvas->addScreenshot(m_grab.data(), roi, pos, mirrored);
    QCOMPARE(canvas->layers().size(), 2);
    ImageLayer *shot = canvas->layers().last();
    QCOMPARE(shot->rect(), rect);
    QVERIFY(shot->isFinished());
    // The new layer is selected alone; A, clicked before, is not kept.
    QCOMPARE(canvas->selectedLayers(), LayerList{shot});
    QVERIFY(canvas->selectionMode());
    QCOMPARE(history.count(), 1);
    // Red inside, transparent in the margin the crop added.
    QCOMPARE(QColor(shot->image().pixel(65, 50)), QColor(Qt::red));
    QCOMPARE(qAlpha(shot->image().pixel(1, 1)), 0);

    canvas->clearSlide(false);
    delete canvas;
}

QTEST_MAIN(TestSelectionGrab)
#include "tst_selectiongrab.moc"
