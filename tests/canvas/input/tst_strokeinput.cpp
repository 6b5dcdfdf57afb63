// The stroke input on its own, over a plain host: strokes land in the
// host's layers with one undo state, the eraser takes pixels away, and the
// presses of the tools that take the pointer go to them instead of the brush.

#include "canvas/input/strokeinput.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/tools/figuretool.h"
#include "tests/common/fakecanvashost.h"
#include "tests/canvas/brush/offeredbrushes.h"
#include "tests/canvas/strokes/strokefixture.h"

#include <QtTest>

class TestStrokeInput : public QObject
{
    Q_OBJECT

private:
    static void drag(StrokeInput &input, QPointF from, QPointF to)
    {
        input.mousePress(from, Qt::LeftButton);
        input.mouseMove((from + to) / 2, Qt::LeftButton);
        input.mouseMove(to, Qt::LeftButton);
        input.mouseRelease(to, Qt::LeftButton, Qt::NoButton);
    }

private slots:
    void strokeLandsInAnOpenLayer()
    {
        FakeCanvasHost host;
        FigureTool figures(host);
        StrokeInput input(host, figures);
        input.setSurfaceSize(host.canvasSize());
        input.setBrushFromFile(testBrushPath(), 5, 5);

        drag(input, QPointF(50, 50), QPointF(150, 50));
        QVERIFY(!input.pressed());
        QCOMPARE(host.layers().size(), 1);
        QVERIFY(!host.layers().first()->isFinished());
        QVERIFY(alphaAt(host.layers().first(), QPoint(100, 50)) > 200);
        QCOMPARE(alphaAt(host.layers().first(), QPoint(100, 150)), 0);
        QVERIFY(host.history().canUndo());
        QVERIFY(!host.repaints.isEmpty());

        // The next stroke goes into the same open layer.
        drag(input, QPointF(50, 150), QPointF(150, 150));
        QCOMPARE(host.layers().size(), 1);
        QVERIFY(alphaAt(host.layers().first(), QPoint(100, 150)) > 200);
    }

    // A fast stroke: press at (400, 300), 30 moves to (1200, 600) in 0.3 s,
    // release. The program's brushes smooth the pointer's path and trail it;
    // the ink still reaches the release point.
    void fastStrokeReachesTheReleasePoint_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("minSize");
        QTest::addColumn<double>("maxSize");
        QTest::addColumn<double>("size");
        for (const OfferedBrush &b : offeredBrushes()) {
            const QString type = QString::fromLatin1(b.type);
            // The default pen at its start size, and the pencil and marker.
            if (type == QLatin1String("pen") || type == QLatin1String("pencil") || type == QLatin1String("marker"))
                QTest::newRow(b.type) << QString::fromLatin1(b.file) << b.minSize << b.maxSize << 50.0;
        }
    }

    void fastStrokeReachesTheReleasePoint()
    {
        QFETCH(QString, file);
        QFETCH(double, minSize);
        QFETCH(double, maxSize);
        QFETCH(double, size);
        FakeCanvasHost host(QSize(1400, 800));
        FigureTool figures(host);
        StrokeInput input(host, figures);
        input.setSurfaceSize(host.canvasSize());
        input.setBrushFromFile(file, minSize, maxSize);
        input.setBrushSize(size);

        const QPointF from(400, 300), to(1200, 600);
        input.mousePress(from, Qt::LeftButton);
        for (int i = 1; i <= 30; ++i) {
            QTest::qSleep(10); // the pace of the moves is what the brush's smoothing follows
            input.mouseMove(from + (to - from) * (i / 30.0), Qt::LeftButton);
        }
        input.mouseRelease(to, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(host.layers().size(), 1);

        // How far along the line the ink goes: the last point of it, stepping
        // a pixel at a time, with ink within 3 px across the line.
        const ImageLayer *layer = host.layers().first();
        const QPointF along = (to - from) / QLineF(from, to).length();
        const QPointF across(-along.y(), along.x());
        double reach = 0;
        for (double t = 0; t <= QLineF(from, to).length() + 20; t += 1) {
            for (int d = -3; d <= 3; ++d) {
                const QPoint p = (from + along * t + across * d).toPoint();
                if (alphaAt(layer, p) > 16) {
                    reach = t;
                    break;
                }
            }
        }
        const double shortBy = QLineF(from, to).length() - reach;
        QVERIFY2(shortBy <= 15, qPrintable(QStringLiteral("the ink ends %1 px before the release point").arg(shortBy)));
    }

    void selectionModeDrawsNothing()
    {
        FakeCanvasHost host;
        host.inSelectionMode = true;
        FigureTool figures(host);
        StrokeInput input(host, figures);
        input.setSurfaceSize(host.canvasSize());
        input.setBrushFromFile(testBrushPath(), 5, 5);

        drag(input, QPointF(50, 50), QPointF(150, 50));
        QVERIFY(host.layers().isEmpty());
        QVERIFY(!host.history().canUndo());
    }

    void pointerToolsTakeThePress_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("fill");
        QTest::newRow("fill") << "fill" << true;
        QTest::newRow("colour picker") << "color_picker" << false;
    }

    void pointerToolsTakeThePress()
    {
        QFETCH(QString, tool);
        QFETCH(bool, fill);
        FakeCanvasHost host;
        FigureTool figures(host);
        StrokeInput input(host, figures);
        input.setSurfaceSize(host.canvasSize());
        input.setActiveTool(tool);

        drag(input, QPointF(60, 70), QPointF(160, 70));
        QCOMPARE(fill ? host.fills : host.picks, QList<QPoint>{QPoint(60, 70)});
        QVERIFY((fill ? host.picks : host.fills).isEmpty());
        QVERIFY(host.layers().isEmpty());
        QVERIFY(!host.history().canUndo());
    }

    void eraserTakesPixelsAway()
    {
        FakeCanvasHost host;
        auto *layer = new ImageLayer(filled(400, 300, Qt::red));
        host.layers().append(layer);
        FigureTool figures(host);
        StrokeInput input(host, figures);
        input.setActiveTool(QStringLiteral("eraser"));
        input.setBrushSize(40);
        QVERIFY(input.eraser());

        drag(input, QPointF(100, 100), QPointF(300, 100));
        QCOMPARE(host.layers().size(), 1);
        QCOMPARE(alphaAt(layer, QPoint(200, 100)), 0);
        QCOMPARE(alphaAt(layer, QPoint(200, 250)), 255);
        QVERIFY(host.history().canUndo());
    }

    void figureToolFinishesTheDrag()
    {
        FakeCanvasHost host;
        FigureTool figures(host);
        figures.setSelectedShape(QStringLiteral("qrc:/figures/line.svg"));
        QCOMPARE(figures.selectedShape(), QStringLiteral("line"));
        StrokeInput input(host, figures);
        input.setActiveTool(QStringLiteral("shape"));
        input.setColor(Qt::blue);

        drag(input, QPointF(50, 50), QPointF(250, 200));
        QCOMPARE(host.layers().size(), 1);
        QCOMPARE(host.layers().first()->type(), int(ImageLayer::ImageLayerShape));
        QCOMPARE(static_cast<ShapeLayer *>(host.layers().first().data())->name(), QStringLiteral("line"));
        QVERIFY(host.history().canUndo());
    }
};

QTEST_MAIN(TestStrokeInput)
#include "tst_strokeinput.moc"
