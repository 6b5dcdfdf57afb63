// The fill, the colour picker, the compass, the ruler and the backgrounds on
// the canvas item itself, in a shown window, with a test brush.

#include "canvas/background/slidebackground.h"
#include "canvas/input/strokeinput.h"
#include "canvas/tools/compasstool.h"
#include "canvas/tools/figuretool.h"
#include "canvas/tools/ruler.h"
#include "tests/canvas/strokes/strokefixture.h"
#include "tests/common/fakecanvashost.h"

#include <QtTest>

namespace {

// A transparent full-canvas picture with a closed black ring.
QImage ringPicture(QSize size, QRect box)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawEllipse(box);
    return picture;
}

// Points of a circle about center, from angle from to angle to (degrees,
// counter-clockwise on screen as QLineF counts).
QPointF onCircle(QPointF center, double radius, double degrees)
{
    const double r = qDegreesToRadians(degrees);
    return center + QPointF(radius * std::cos(r), -radius * std::sin(r));
}

} // namespace

class TestCanvasTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qmlRegisterType<Ruler>("CppRuler", 1, 0, "CppRuler");
        m_fixture.reset(new StrokeFixture);
    }

    void init()
    {
        QQmlComponent component(&m_engine);
        component.setData("import PaintCanvas 1.0\nimport CppRuler 1.0\n"
                          "PaintCanvas { width: 800; height: 600\n"
                          "  CppRuler { objectName: \"cppruler\" } }",
                          QUrl());
        m_canvas = qobject_cast<PaintCanvas *>(component.create());
        QVERIFY2(m_canvas, qPrintable(component.errorString()));
        m_canvas->setParentItem(m_fixture->window()->contentItem());
        m_ruler = m_canvas->findChild<Ruler *>(QStringLiteral("cppruler"));
        QVERIFY(m_ruler);
        m_run.reset(new QTemporaryDir);
        m_canvas->setTempDirectory(m_run->path());
        m_canvas->loadSlide(LayerList(), QUrl(), 7);
        chooseTestBrush(m_canvas);
        m_canvas->setBrushSize(50);
    }

    void cleanup()
    {
        m_canvas->clearSlide(false);
        delete m_canvas;
        m_canvas = nullptr;
    }

    // --- Fill and picker ----------------------------------------------------

    void fill_inside_ring_by_mouse()
    {
        m_canvas->loadSlide({new ImageLayer(ringPicture(QSize(800, 600), QRect(200, 150, 300, 200)))}, QUrl(), 7);
        m_canvas->setColor(QColor(255, 0, 0, 255));
        m_canvas->setActiveTool(QStringLiteral("fill"));
        QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
        m_fixture->click(QPoint(350, 250));
        // The fill is in its layer as soon as the press is handled.
        QCOMPARE(m_canvas->layers().size(), 2);
        ImageLayer *filled = m_canvas->layers().last();
        QVERIFY(filled->isFinished());
        QCOMPARE(filled->pixelAt(QPoint(350, 250)), qRgba(255, 0, 0, 255));
        QCOMPARE(filled->pixelAt(QPoint(100, 100)), 0u);
        QCOMPARE(history.count(), 1);
        // Undo takes the fill away, and nothing comes back later: no hold is
        // pending and all the work the click queued has been run.
        m_canvas->historyAction(true);
        QCOMPARE(m_canvas->layers().size(), 1);
        QCOMPARE(m_canvas->strokeInput().pendingHolds(), 0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_canvas->layers().size(), 1);
    }

    // On the whiteboard the background's lines bound the fill too.
    void fill_follows_background_lines()
    {
        m_canvas->setBackground(3, QColor("yellow"));
        m_canvas->setColor(Qt::blue);
        m_canvas->fillAt(QPoint(50, 48));
        QCOMPARE(m_canvas->layers().size(), 1);
        ImageLayer *filled = m_canvas->layers().last();
        QCOMPARE(filled->pixelAt(QPoint(50, 48)), QColor(Qt::blue).rgba());
        QCOMPARE(filled->pixelAt(QPoint(700, 40)), QColor(Qt::blue).rgba());
        QCOMPARE(filled->pixelAt(QPoint(50, 20)), 0u);
        QCOMPARE(filled->pixelAt(QPoint(50, 80)), 0u);

        // Off the whiteboard the background is not shown, so it bounds nothing.
        m_canvas->setWhiteboardMode(false);
        m_canvas->clearSlide(false);
        m_canvas->fillAt(QPoint(50, 48));
        QCOMPARE(m_canvas->layers().size(), 1);
        QCOMPARE(m_canvas->layers().last()->rect().toRect(), QRect(0, 0, 800, 600));
    }

    // The picked colour is the drawing colour at once: the next stroke has it.
    void picker_sets_drawing_colour()
    {
        QImage picture(800, 600, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter(&picture).fillRect(QRect(500, 400, 40, 40), QColor(0, 160, 0, 128));
        m_canvas->layers().append(new ImageLayer(picture));
        m_canvas->setColor(Qt::black);
        m_canvas->setActiveTool(QStringLiteral("color_picker"));
        QSignalSpy changed(m_canvas, &PaintCanvas::colorChanged);
        m_fixture->click(QPoint(520, 420));
        QCOMPARE(changed.count(), 1);
        const QColor picked = changed.first().first().value<QColor>();
        QCOMPARE(picked.alpha(), 128);
        QVERIFY(qAbs(picked.green() - 160) <= 1);
        QCOMPARE(picked.red(), 0);
        QCOMPARE(m_canvas->color(), picked);
        // Nothing visible under the press: nothing changes.
        m_fixture->click(QPoint(100, 100));
        QCOMPARE(changed.count(), 1);

        m_canvas->setActiveTool(QStringLiteral("brush"));
        m_canvas->setColor(m_canvas->color()); // the palette hands the colour back
        m_fixture->drag(QPoint(100, 300), QPoint(300, 300));
        const QRgb ink = qUnpremultiply(m_canvas->layers().last()->pixelAt(QPoint(200, 300)));
        QVERIFY2(qGreen(ink) > 120 && qRed(ink) < 40, qPrintable(QString::number(ink, 16)));
    }

    // --- Compass -------------------------------------------------------------

    void compass_series_in_one_layer()
    {
        const QPointF center(400, 300);
        QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
        arc(center, 120, 0, 60);
        QCOMPARE(m_canvas->layers().size(), 1);
        ImageLayer *series = m_canvas->layers().first();
        QVERIFY(!series->isFinished());
        QCOMPARE(history.count(), 1);
        QVERIFY(inkAt(m_canvas, onCircle(center, 120, 30).toPoint()) > 0);
        arc(center, 120, 90, 150);
        QCOMPARE(m_canvas->layers().size(), 1);
        QCOMPARE(m_canvas->layers().first().data(), series);
        QCOMPARE(history.count(), 2);
        QVERIFY(inkAt(m_canvas, onCircle(center, 120, 120).toPoint()) > 0);

        // Moving the compass ends the series: the layer is cropped, the next arc has its own.
        m_canvas->compassPaintEnd();
        QVERIFY(series->isFinished());
        QVERIFY(series->rect().width() < 400);
        arc(QPointF(200, 200), 60, 0, 90);
        QCOMPARE(m_canvas->layers().size(), 2);
    }

    // A release that put no pixel makes no layer and no state, and does not
    // take over the finished picture on top for the next arcs.
    void compass_release_without_ink()
    {
        QImage photo(200, 200, QImage::Format_ARGB32_Premultiplied);
        photo.fill(Qt::gray);
        auto *picture = new ImageLayer(photo);
        m_canvas->layers().append(picture);
        QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
        m_canvas->compassPaint(QPointF(400, 300), QPointF(500, 300), QPointF(500, 300));
        m_canvas->compassPaintStop();
        QCOMPARE(m_canvas->layers().size(), 1);
        QCOMPARE(history.count(), 0);
        QVERIFY(!m_canvas->isHistoryBack());

        arc(QPointF(400, 300), 100, 0, 45);
        QCOMPARE(m_canvas->layers().size(), 2);
        QCOMPARE(picture->rect(), QRectF(0, 0, 200, 200));
        QCOMPARE(history.count(), 1);
    }

    void compass_steps_along_arc_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("turn");
        QTest::addColumn<int>("steps");
        QTest::newRow("quarter of 100") << 100.0 << 90.0 << 157;
        QTest::newRow("back a quarter") << 100.0 << -90.0 << 157;
        QTest::newRow("tiny turn") << 100.0 << 0.1 << 1;
        QTest::newRow("no turn") << 50.0 << 0.0 << 1;
    }

    void compass_steps_along_arc()
    {
        QFETCH(double, radius);
        QFETCH(double, turn);
        QFETCH(int, steps);
        FakeCanvasHost host(QSize(800, 600));
        FigureTool figures(host);
        StrokeInput strokes(host, figures);
        strokes.setSurfaceSize(host.canvasSize());
        strokes.setBrushFromFile(testBrushPath(), 5, 5);
        CompassTool compass(host, strokes);
        const QPointF center(400, 300);
        const QPointF start = onCircle(center, radius, 0);
        QCOMPARE(compass.paint(center, start, start), 0);
        QVERIFY(compass.drawing());
        QCOMPARE(compass.paint(center, onCircle(center, radius, turn), start), steps);
        compass.stop();
        QVERIFY(!compass.drawing());
        if (steps > 1) {
            QCOMPARE(host.layers().size(), 1);
            QCOMPARE(compass.layer(), host.layers().first().data());
            QVERIFY(qAlpha(host.layers().first()->pixelAt(onCircle(center, radius, turn / 2).toPoint())) > 0);
        }
    }

    // --- Ruler ---------------------------------------------------------------

    void stroke_snaps_to_ruler()
    {
        m_ruler->setRulerEnabled(true);
        m_ruler->setRulerStart(QPointF(100, 100));
        m_ruler->setRulerEnd(QPointF(660, 100));
        m_fixture->drag(QPoint(150, 115), QPoint(450, 125));
        QVERIFY(inkAt(m_canvas, QPoint(300, 100)) > 128);
        QCOMPARE(inkAt(m_canvas, QPoint(300, 120)), 0);
        // Far from the edge the stroke goes its own way.
        m_fixture->drag(QPoint(150, 300), QPoint(450, 300));
        QVERIFY(inkAt(m_canvas, QPoint(300, 300)) > 128);
        // A hidden ruler snaps nothing.
        m_ruler->setRulerEnabled(false);
        m_fixture->drag(QPoint(150, 420), QPoint(450, 420));
        QVERIFY(inkAt(m_canvas, QPoint(300, 420)) > 128);
        QCOMPARE(inkAt(m_canvas, QPoint(300, 430)), 0);
    }

    // The eraser keeps its size off the edge; the other tools run on it.
    void ruler_takes_eraser_size()
    {
        m_canvas->setActiveTool(QStringLiteral("eraser"));
        m_canvas->setBrushSize(40);
        QCOMPARE(m_ruler->thickness(), 40.0);
        m_ruler->setRulerStart(QPointF(100, 100));
        m_ruler->setRulerEnd(QPointF(660, 100));
        QCOMPARE(m_ruler->snap(QPoint(300, 120)), QPointF(300, 80));
        m_canvas->setActiveTool(QStringLiteral("brush"));
        m_canvas->setBrushSize(10);
        QCOMPARE(m_ruler->thickness(), 0.0);
    }

    // A finger held near the ruler draws nothing, and leaves no layer or state.
    void held_ruler_stroke_adds_nothing()
    {
        m_ruler->setRulerEnabled(true);
        m_ruler->setRulerStart(QPointF(100, 100));
        m_ruler->setRulerEnd(QPointF(660, 100));
        QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
        QSignalSpy hold(m_canvas, &PaintCanvas::touchHold);
        QTest::QTouchEventSequence finger = m_fixture->touch();
        finger.press(0, QPoint(300, 110), m_fixture->window()).commit();
        QTRY_COMPARE(hold.count(), 1);
        finger.move(0, QPoint(400, 112), m_fixture->window()).commit();
        finger.release(0, QPoint(400, 112), m_fixture->window()).commit();
        QCOMPARE(m_canvas->touchNum(), 0);
        QVERIFY(m_canvas->layers().isEmpty());
        QCOMPARE(history.count(), 0);
    }

    // --- Backgrounds -----------------------------------------------------------

    void background_file_per_slide()
    {
        QSignalSpy set(m_canvas, &PaintCanvas::backgroundImageSet);
        m_canvas->setBackground(-1, QColor("yellow"));
        const QString path = QDir(m_run->path()).filePath(QStringLiteral("background_7.png"));
        QCOMPARE(set.count(), 1);
        QCOMPARE(set.last().first().toUrl(), QUrl::fromLocalFile(path));
        QCOMPARE(m_canvas->backgroundImage(), QUrl::fromLocalFile(path));
        QCOMPARE(QImage(path).pixel(400, 300), QColor("yellow").rgba());
        QCOMPARE(m_canvas->background().size(), QSize(800, 600));

        // The same slide again: the file is replaced.
        m_canvas->setBackground(2, QColor("red"));
        QCOMPARE(QImage(path).pixel(401, 301), QColor("red").rgba());
        QCOMPARE(QImage(path).pixel(400, 300) == QColor("red").rgba(), false);

        // White without a pattern: no background at all.
        m_canvas->setBackground(-1, QColor(Qt::white));
        QCOMPARE(set.count(), 3);
        QVERIFY(set.last().first().toUrl().isEmpty());
        QVERIFY(m_canvas->background().isNull());
        QVERIFY(m_canvas->backgroundImage().isEmpty());
    }

    // Without a run folder the background shows but is written nowhere.
    void background_without_run_folder()
    {
        m_canvas->setTempDirectory(QString());
        QDir::setCurrent(m_run->path());
        QSignalSpy set(m_canvas, &PaintCanvas::backgroundImageSet);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no run folder"));
        m_canvas->setBackground(0, QColor("black"));
        QVERIFY(!m_canvas->background().isNull());
        QVERIFY(m_canvas->backgroundImage().isEmpty());
        QCOMPARE(set.count(), 1);
        QVERIFY(set.last().first().toUrl().isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("/background_7.png")));
        QVERIFY(QDir(m_run->path()).entryList(QDir::Files).isEmpty());
    }

    // A library picture that cannot be read leaves the background as it was.
    void unreadable_background_picture()
    {
        m_canvas->setBackground(1, QColor("#00b0f0"));
        const QUrl kept = m_canvas->backgroundImage();
        QSignalSpy set(m_canvas, &PaintCanvas::backgroundImageSet);
        QFile broken(m_run->filePath(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        m_canvas->setBackgroundImage(QUrl::fromLocalFile(broken.fileName()));
        QCOMPARE(set.count(), 0);
        QCOMPARE(m_canvas->backgroundImage(), kept);
        m_canvas->setBackgroundImage(QUrl());
        QVERIFY(m_canvas->backgroundImage().isEmpty());
        QVERIFY(m_canvas->background().isNull());
        QCOMPARE(set.count(), 0);
    }

private:
    // One drag of the compass pencil from angle from to angle to.
    void arc(QPointF center, double radius, double from, double to)
    {
        QPointF last = onCircle(center, radius, from);
        m_canvas->compassPaint(center, last, last);
        for (double a = from + 5; a <= to + 1e-9; a += 5) {
            const QPointF tip = onCircle(center, radius, a);
            m_canvas->compassPaint(center, tip, last);
            last = tip;
        }
        m_canvas->compassPaintStop();
    }

    QScopedPointer<StrokeFixture> m_fixture;
    QQmlEngine m_engine;
    PaintCanvas *m_canvas = nullptr;
    Ruler *m_ruler = nullptr;
    QScopedPointer<QTemporaryDir> m_run;
};

QTEST_MAIN(TestCanvasTools)
#include "tst_canvastools.moc"
