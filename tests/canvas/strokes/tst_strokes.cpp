// Strokes on the canvas from synthetic mouse and touch events: ink in the
// layers, the layer a stroke goes into, the stroke picture shown while it is
// drawn, several fingers at once, touch and hold, and undo over the strokes.

#include "canvas/layers/gallerylayer.h"
#include "tests/canvas/strokes/strokefixture.h"

#include <QSignalSpy>

class TestStrokes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragLeavesInkLine();
    void clickLeavesDotAndOneState();
    void newStrokeDoesNotJoinThePreviousOne();
    void strokeShownAtColourAlpha();
    void strokeGoesIntoOpenLayer();
    void selectionModeDrawsNothing();
    void rightButtonAsksForColours();
    void unreadableBrushKeepsTheBrush();
    void programBrushesDraw_data();
    void programBrushesDraw();

    void twoFingersTwoStrokes();
    void touchTapLeavesDot();
    void restingFingerDrawsNothing();
    void movingFingerIsNeverHeld();
    void cancelledTouch_data();
    void cancelledTouch();
    void pickerTapLeavesNoContext();

    void undoRedoOverManyStrokes();
    void undoKeepsMirrorAndLock();

private:
    void mouseLine(QPoint from, QPoint to) { m_fixture->drag(from, to); }

    StrokeFixture *m_fixture = nullptr;
    PaintCanvas *m_canvas = nullptr;
};

void TestStrokes::initTestCase()
{
    m_fixture = new StrokeFixture;
}

void TestStrokes::init()
{
    m_canvas = m_fixture->newCanvas();
    chooseTestBrush(m_canvas);
}

void TestStrokes::cleanup()
{
    m_canvas->clearSlide(false);
    delete m_canvas;
    m_canvas = nullptr;
}

void TestStrokes::dragLeavesInkLine()
{
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    mouseLine(QPoint(100, 300), QPoint(500, 300));

    QCOMPARE(m_canvas->layers().size(), 1);
    const ImageLayer *layer = m_canvas->layers().first();
    // A new, open drawing layer as large as the canvas.
    QCOMPARE(layer->type(), int(ImageLayer::ImageLayerGeneral));
    QVERIFY(!layer->isFinished());
    QCOMPARE(layer->rect(), QRectF(0, 0, 800, 600));
    for (int x = 120; x <= 480; x += 40)
        QVERIFY2(alphaAt(layer, QPoint(x, 300)) > 128, qPrintable(QString::number(x)));
    QCOMPARE(alphaAt(layer, QPoint(300, 340)), 0);
    QCOMPARE(alphaAt(layer, QPoint(560, 300)), 0);
    QCOMPARE(history.count(), 1);
    QVERIFY(m_canvas->isHistoryBack());
    QCOMPARE(m_canvas->touchNum(), 0);
}

void TestStrokes::clickLeavesDotAndOneState()
{
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    m_fixture->click(QPoint(200, 200));
    QCOMPARE(history.count(), 1);
    QCOMPARE(m_canvas->layers().size(), 1);
    QVERIFY(alphaAt(m_canvas->layers().first(), QPoint(200, 200)) > 0);
    QCOMPARE(alphaAt(m_canvas->layers().first(), QPoint(240, 200)), 0);

    m_canvas->historyAction(true);
    QVERIFY(m_canvas->layers().isEmpty());
    QVERIFY(!m_canvas->isHistoryBack());
}

// Every stroke starts afresh at its press (a first time step of a second):
// the brush does not draw from where the last stroke ended.
void TestStrokes::newStrokeDoesNotJoinThePreviousOne()
{
    mouseLine(QPoint(100, 100), QPoint(300, 100));
    mouseLine(QPoint(500, 400), QPoint(700, 400));
    QCOMPARE(m_canvas->layers().size(), 1);
    const ImageLayer *layer = m_canvas->layers().first();
    QVERIFY(alphaAt(layer, QPoint(200, 100)) > 128);
    QVERIFY(alphaAt(layer, QPoint(600, 400)) > 128);
    for (int i = 1; i < 10; ++i) {
        const QPoint between = QPoint(300, 100) + (QPoint(500, 400) - QPoint(300, 100)) * i / 10;
        QCOMPARE(alphaAt(layer, between), 0);
    }
}

void TestStrokes::strokeShownAtColourAlpha()
{
    m_canvas->setColor(QColor(0, 0, 255, 128));
    QTest::mousePress(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 300));
    m_fixture->moveMouse(QPoint(100, 300), QPoint(400, 300));
    QVERIFY(m_canvas->layers().isEmpty());
    const int shown = qAlpha(frameOf(m_canvas).pixel(250, 300));
    QVERIFY2(shown > 100 && shown <= 129, qPrintable(QString::number(shown)));
    QTest::mouseRelease(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));

    QCOMPARE(m_canvas->layers().size(), 1);
    const QRgb ink = m_canvas->layers().first()->pixelAt(QPoint(250, 300));
    QVERIFY2(qAlpha(ink) > 100 && qAlpha(ink) <= 129, qPrintable(QString::number(qAlpha(ink))));
    QVERIFY(qBlue(ink) > 100 && qRed(ink) == 0);
    // What was shown while drawing is what the layer shows now.
    QVERIFY(std::abs(qAlpha(frameOf(m_canvas).pixel(250, 300)) - shown) <= 2);
}

void TestStrokes::strokeGoesIntoOpenLayer()
{
    auto *photo = new ImageLayer(filled(200, 100, Qt::red));
    photo->rect().moveTo(300, 250);
    m_canvas->loadSlide(LayerList{photo}, QUrl(), 1);

    // Over a finished picture: a new full-canvas layer above it.
    mouseLine(QPoint(100, 100), QPoint(200, 100));
    QCOMPARE(m_canvas->layers().size(), 2);
    QCOMPARE(m_canvas->layers().first().data(), photo);
    QPointer<ImageLayer> open = m_canvas->layers().last();
    QVERIFY(!open->isFinished());
    QCOMPARE(open->rect(), QRectF(0, 0, 800, 600));
    QCOMPARE(alphaAt(photo, QPoint(310, 260)), 255);
    const QUuid first = open->uuid();

    // The next stroke joins that layer, which gets a new identity.
    mouseLine(QPoint(100, 500), QPoint(200, 500));
    QCOMPARE(m_canvas->layers().size(), 2);
    QCOMPARE(m_canvas->layers().last(), open);
    QVERIFY(open->uuid() != first);
    QVERIFY(alphaAt(open, QPoint(150, 500)) > 128);

    // The same colour again changes nothing; a new colour closes the layer,
    // and the next stroke goes into another one.
    m_canvas->setColor(m_canvas->color());
    QVERIFY(!open->isFinished());
    m_canvas->setColor(Qt::darkGreen);
    QVERIFY(open->isFinished());
    mouseLine(QPoint(600, 100), QPoint(700, 100));
    QCOMPARE(m_canvas->layers().size(), 3);
    QVERIFY(m_canvas->layers().last() != open);
}

void TestStrokes::selectionModeDrawsNothing()
{
    m_canvas->setSelectionMode(true);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QSignalSpy hold(m_canvas, &PaintCanvas::touchHold);
    mouseLine(QPoint(100, 100), QPoint(300, 100));
    QTest::QTouchEventSequence finger = m_fixture->touch();
    finger.press(0, QPoint(100, 300), m_fixture->window()).commit();
    QCOMPARE(m_canvas->touchNum(), 0);
    finger.move(0, QPoint(300, 300), m_fixture->window()).commit();
    finger.release(0, QPoint(300, 300), m_fixture->window()).commit();
    m_fixture->click(QPoint(400, 400), Qt::RightButton);
    QVERIFY(m_canvas->layers().isEmpty());
    QCOMPARE(history.count(), 0);
    QCOMPARE(hold.count(), 0);
}

void TestStrokes::rightButtonAsksForColours()
{
    QSignalSpy hold(m_canvas, &PaintCanvas::touchHold);
    m_fixture->click(QPoint(321, 123), Qt::RightButton);
    QCOMPARE(hold.count(), 1);
    QCOMPARE(hold.first().first().toPointF(), QPointF(321, 123));
    QVERIFY(m_canvas->layers().isEmpty());
}

void TestStrokes::unreadableBrushKeepsTheBrush()
{
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^error load .*nothing\\.myb"));
    m_canvas->setBrushFromFile(QStringLiteral("/nonexistent/nothing.myb"), 50, 50);
    mouseLine(QPoint(100, 300), QPoint(300, 300));
    // Still the brush of radius 5, not one of 50.
    QVERIFY(inkAt(m_canvas, QPoint(200, 300)) > 128);
    QCOMPARE(inkAt(m_canvas, QPoint(200, 330)), 0);
}

// The pencil tool's own brush and the palette's pen, from the program's resources.
void TestStrokes::programBrushesDraw_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("file");
    QTest::newRow("pencil") << QStringLiteral("pencil") << QString();
    QTest::newRow("pen") << QStringLiteral("brush") << QStringLiteral(":/brushes/classic/brush.myb");
}

void TestStrokes::programBrushesDraw()
{
    QFETCH(QString, tool);
    QFETCH(QString, file);
    m_canvas->setActiveTool(tool);
    if (!file.isEmpty())
        m_canvas->setBrushFromFile(file, 0.15, 1);
    m_canvas->setBrushSize(100);
    m_fixture->click(QPoint(300, 300));
    m_fixture->drag(QPoint(100, 100), QPoint(400, 100));
    QVERIFY(inkAt(m_canvas, QPoint(300, 300)) > 0);
    QVERIFY(inkAt(m_canvas, QPoint(150, 100)) > 0);
    QCOMPARE(inkAt(m_canvas, QPoint(300, 200)), 0);
}

// ---------------------------------------------------------------------------
// Touch

void TestStrokes::twoFingersTwoStrokes()
{
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QSignalSpy count(m_canvas, &PaintCanvas::touchNumChanged);
    QSignalSpy moved(m_canvas, &PaintCanvas::touchPosChanged);
    QWindow *w = m_fixture->window();
    QTest::QTouchEventSequence fingers = m_fixture->touch();
    fingers.press(1, QPoint(100, 100), w).press(2, QPoint(100, 400), w).commit();
    QCOMPARE(m_canvas->touchNum(), 2);
    // Contexts by touch id, in ascending order (the window hands out its own ids).
    QVERIFY(m_canvas->touchIdFromIndex(0) >= 0);
    QVERIFY(m_canvas->touchIdFromIndex(0) < m_canvas->touchIdFromIndex(1));
    QCOMPARE(m_canvas->touchIdFromIndex(2), -1);
    // The fingers' steps alternate: each goes to that finger's own engine.
    for (int x = 110; x <= 500; x += 10)
        fingers.move(1, QPoint(x, 100), w).move(2, QPoint(x, 400), w).commit();
    QCOMPARE(history.count(), 0);
    fingers.release(1, QPoint(500, 100), w).stationary(2).commit();
    QCOMPARE(m_canvas->touchNum(), 1);
    QCOMPARE(history.count(), 1);
    fingers.release(2, QPoint(500, 400), w).commit();
    QCOMPARE(m_canvas->touchNum(), 0);
    QCOMPARE(history.count(), 2);
    QCOMPARE(count.count(), 4);
    QCOMPARE(count.last().first().toInt(), 0);
    QVERIFY(moved.count() >= 2 * 40);

    QCOMPARE(m_canvas->layers().size(), 1);
    for (int x = 150; x <= 450; x += 50) {
        QVERIFY(inkAt(m_canvas, QPoint(x, 100)) > 128);
        QVERIFY(inkAt(m_canvas, QPoint(x, 400)) > 128);
        QCOMPARE(inkAt(m_canvas, QPoint(x, 250)), 0);
    }

    // One undo state each.
    m_canvas->historyAction(true);
    QVERIFY(inkAt(m_canvas, QPoint(300, 100)) > 128);
    QCOMPARE(inkAt(m_canvas, QPoint(300, 400)), 0);
    m_canvas->historyAction(true);
    QVERIFY(m_canvas->layers().isEmpty());
}

void TestStrokes::touchTapLeavesDot()
{
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QWindow *w = m_fixture->window();
    QTest::QTouchEventSequence finger = m_fixture->touch();
    finger.press(0, QPoint(250, 250), w).commit(false);
    finger.release(0, QPoint(250, 250), w).commit();
    QCOMPARE(history.count(), 1);
    QVERIFY(inkAt(m_canvas, QPoint(250, 250)) > 0);
    QCOMPARE(m_canvas->touchNum(), 0);

    // The eraser's tap erases one dab.
    m_canvas->setActiveTool(QStringLiteral("eraser"));
    m_canvas->setBrushSize(30);
    finger.press(0, QPoint(250, 250), w).commit(false);
    finger.release(0, QPoint(250, 250), w).commit();
    QCOMPARE(history.count(), 2);
    QCOMPARE(inkAt(m_canvas, QPoint(250, 250)), 0);
}

// A finger that rests asks for the colour selector once, at its press, and
// draws nothing afterwards; its stroke leaves no layer and no undo state.
void TestStrokes::restingFingerDrawsNothing()
{
    QSignalSpy hold(m_canvas, &PaintCanvas::touchHold);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QWindow *w = m_fixture->window();
    QTest::QTouchEventSequence finger = m_fixture->touch();
    finger.press(4, QPoint(300, 200), w).commit();
    QTRY_COMPARE(hold.count(), 1);
    QCOMPARE(hold.first().first().toPointF(), QPointF(300, 200));
    for (int x = 310; x <= 500; x += 10)
        finger.move(4, QPoint(x, 200), w).commit();
    finger.release(4, QPoint(500, 200), w).commit();
    QCOMPARE(hold.count(), 1);
    QVERIFY(m_canvas->layers().isEmpty());
    QCOMPARE(history.count(), 0);
    QVERIFY(!m_canvas->isHistoryBack());
    QCOMPARE(m_canvas->touchNum(), 0);
}

void TestStrokes::movingFingerIsNeverHeld()
{
    QSignalSpy hold(m_canvas, &PaintCanvas::touchHold);
    QWindow *w = m_fixture->window();
    // The first move reaches the canvas before the event loop runs again, so
    // before its timer can fire.
    QTest::QTouchEventSequence finger = m_fixture->touch();
    finger.press(0, QPoint(100, 200), w).commit(false);
    QCOMPARE(m_canvas->strokeInput().pendingHolds(), 1);
    finger.move(0, QPoint(110, 200), w).commit(false);
    // The move took back the pending hold: it can never fire.
    QCOMPARE(m_canvas->strokeInput().pendingHolds(), 0);
    finger.move(0, QPoint(300, 200), w).commit();
    finger.release(0, QPoint(300, 200), w).commit();
    QCOMPARE(hold.count(), 0);
    QVERIFY(inkAt(m_canvas, QPoint(200, 200)) > 128);
}

void TestStrokes::cancelledTouch_data()
{
    QTest::addColumn<bool>("byGrab");
    QTest::addColumn<bool>("moved");
    QTest::newRow("cancel event, finger not moved") << false << false;
    QTest::newRow("cancel event, finger drew") << false << true;
    QTest::newRow("grab lost, finger not moved") << true << false;
    QTest::newRow("grab lost, finger drew") << true << true;
}

// A cancelled touch keeps what it drew and adds nothing when it drew nothing.
void TestStrokes::cancelledTouch()
{
    QFETCH(bool, byGrab);
    QFETCH(bool, moved);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    QWindow *w = m_fixture->window();
    QTest::QTouchEventSequence finger = m_fixture->touch();
    finger.press(0, QPoint(100, 200), w).commit(false);
    if (moved) {
        for (int x = 110; x <= 300; x += 10)
            finger.move(0, QPoint(x, 200), w).commit(false);
    }
    QCOMPARE(m_canvas->touchNum(), 1);
    if (byGrab) {
        m_canvas->ungrabTouchPoints();
    } else {
        QTouchEvent cancel(QEvent::TouchCancel, m_fixture->device());
        QCoreApplication::sendEvent(m_canvas, &cancel);
    }
    QCOMPARE(m_canvas->touchNum(), 0);
    QCOMPARE(history.count(), moved ? 1 : 0);
    QCOMPARE(m_canvas->layers().size(), moved ? 1 : 0);
    if (moved)
        QVERIFY(inkAt(m_canvas, QPoint(200, 200)) > 128);
    // No dot at the press either way: a cancel is not a tap.
    if (!moved)
        QCOMPARE(inkAt(m_canvas, QPoint(100, 200)), 0);
    finger.release(0, QPoint(300, 200), w).commit();
    QCOMPARE(history.count(), moved ? 1 : 0);
}

void TestStrokes::pickerTapLeavesNoContext()
{
    QWindow *w = m_fixture->window();
    for (const char *tool : {"color_picker", "fill"}) {
        m_canvas->setActiveTool(QString::fromLatin1(tool));
        QSignalSpy count(m_canvas, &PaintCanvas::touchNumChanged);
        QTest::QTouchEventSequence finger = m_fixture->touch();
        finger.press(3, QPoint(400, 300), w).commit();
        QCOMPARE(m_canvas->touchNum(), 1);
        finger.move(3, QPoint(420, 300), w).commit();
        finger.release(3, QPoint(420, 300), w).commit();
        QCOMPARE(m_canvas->touchNum(), 0);
        QCOMPARE(count.count(), 2);
    }
}

// ---------------------------------------------------------------------------
// Undo over strokes

void TestStrokes::undoRedoOverManyStrokes()
{
    // 22 dots in a row, one stroke each: 23 states with the empty start, 20 kept.
    auto dot = [](int i) { return QPoint(40 + 30 * i, 100 + (i % 2) * 200); };
    for (int i = 0; i < 22; ++i)
        m_fixture->click(dot(i));
    for (int i = 0; i < 22; ++i)
        QVERIFY(inkAt(m_canvas, dot(i)) > 0);

    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    int undone = 0;
    while (m_canvas->isHistoryBack()) {
        m_canvas->historyAction(true);
        ++undone;
        QVERIFY(undone < 50);
        // Each step takes the newest dot away.
        const int left = 22 - undone;
        QVERIFY2(inkAt(m_canvas, dot(left - 1)) > 0, qPrintable(QString::number(undone)));
        QCOMPARE(inkAt(m_canvas, dot(left)), 0);
    }
    QCOMPARE(undone, 19);
    QCOMPARE(history.count(), 19);
    // The oldest kept state: three dots, in one restored, finished layer.
    QCOMPARE(m_canvas->layers().size(), 1);
    QVERIFY(m_canvas->layers().first()->isFinished());
    m_canvas->historyAction(true);
    QCOMPARE(history.count(), 19);
    QVERIFY(inkAt(m_canvas, dot(2)) > 0);

    int redone = 0;
    while (m_canvas->isHistoryForward()) {
        m_canvas->historyAction(false);
        ++redone;
        QVERIFY(redone < 50);
    }
    QCOMPARE(redone, 19);
    for (int i = 0; i < 22; ++i)
        QVERIFY(inkAt(m_canvas, dot(i)) > 0);

    // A stroke after an undo drops what could be redone.
    m_canvas->historyAction(true);
    m_canvas->historyAction(true);
    QVERIFY(m_canvas->isHistoryForward());
    m_fixture->click(QPoint(700, 500));
    QVERIFY(!m_canvas->isHistoryForward());
    QCOMPARE(inkAt(m_canvas, dot(21)), 0);
    QVERIFY(inkAt(m_canvas, QPoint(700, 500)) > 0);
}

// Undo and redo bring the layers back as they were: grouped, mirrored, locked.
void TestStrokes::undoKeepsMirrorAndLock()
{
    auto *photo = new ImageLayer(filled(200, 100, Qt::red));
    photo->rect().moveTo(300, 250);
    photo->mirror();
    photo->setLocking(true);
    auto *library = new GalleryLayer({QStringLiteral("/nonexistent/picture.png")}, QSize(320, 180));
    library->setLocking(true);
    photo->addGroup({photo, library});
    library->addGroup({photo, library});
    QPointer<ImageLayer> original(photo);
    m_canvas->loadSlide(LayerList{photo, library}, QUrl(), 1);
    mouseLine(QPoint(100, 100), QPoint(200, 100));

    for (bool back : {true, false}) {
        m_canvas->historyAction(back);
        QCOMPARE(m_canvas->layers().size(), back ? 2 : 3);
        // Restored as a new layer, with the flags of the one it replaces.
        QVERIFY(original.isNull());
        const ImageLayer *restored = m_canvas->layers().at(0);
        QVERIFY(restored->isMirrored());
        QVERIFY(restored->locking());
        QCOMPARE(restored->rect(), QRectF(300, 250, 200, 100));
        QVERIFY(m_canvas->layers().at(1)->locking());
        QVERIFY(!m_canvas->layers().at(1)->isMirrored());
        QCOMPARE(m_canvas->layers().at(0)->groupMembers(), LayerList{m_canvas->layers().at(1)});
        QCOMPARE(m_canvas->layers().at(1)->groupMembers(), LayerList{m_canvas->layers().at(0)});
    }
}

QTEST_MAIN(TestStrokes)

#include "tst_strokes.moc"
