// The figure tool on a plain canvas host: every palette figure against a
// golden sheet, Shift's 45-degree lines, line ends snapping to figures and
// the groups they make, and figures from degenerate drags.

#include "tests/common/touch.h"
#include "canvas/input/strokeinput.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/tools/figuretool.h"
#include "tests/canvas/tools/figuresheet.h"
#include "tests/common/fakecanvashost.h"

#include <QPainter>
#include <QTouchEvent>
#include <QtTest>

#include <cfenv>
#include <cmath>

namespace {

ShapeLayer *shapeAt(FakeCanvasHost &host, int index)
{
    return static_cast<ShapeLayer *>(host.layers().at(index).data());
}

// Draws one figure the way a drag does: press (with its anchor), release.
ShapeLayer *drag(FigureTool &tool, FakeCanvasHost &host, QPoint start, QPoint end)
{
    // Rewrites this local copy of start when a figure's point is near, so finishShape must come
    // after it and get the moved point. The caller's point stays as it was.
    tool.snapToAnchor(start);
    tool.finishShape(end, start, Qt::black);
    tool.clearAnchors();
    // A finished figure is appended, so the last layer is the one just drawn.
    return shapeAt(host, host.layers().size() - 1);
}

using testing::touchPoint;

void sendTouch(StrokeInput &input, QEvent::Type type, const QList<QTouchEvent::TouchPoint> &points)
{
    testing::feedTouch(input, type, points);
}

bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool finite(const QRectF &r)
{
    // Two opposite corners are enough: the bottom right is position plus size, so a width or
    // height that is not finite shows there too.
    return finite(r.topLeft()) && finite(r.bottomRight());
}

// Pixels of two pictures of one size whose channels differ by more than step.
int differingPixels(const QImage &a, const QImage &b, int step)
{
    // Both pictures must hold 32-bit pixels, and b must be at least as large as a, because a's
    // width and height bound the reads from both. Alpha is not compared. A pixel counts once
    // however many channels are off, and a difference of exactly step still passes.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qRed(la[x]) - qRed(lb[x])) > step || std::abs(qGreen(la[x]) - qGreen(lb[x])) > step
                || std::abs(qBlue(la[x]) - qBlue(lb[x])) > step)
                ++count;
        }
    }
    return count;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the _data slot of the same name,
// calling it once per row. Host and tool are locals of the test functions, so no figure, anchor or
// Shift state carries over between rows.
class TestFigureTool : public QObject
{
    Q_OBJECT

private slots:
    void everyFigureMatchesTheGoldenSheet();
    void shiftSnapsLines_data();
    void shiftSnapsLines();
    void previewFollowsShift();
    void fingersDrawFiguresAtOnce();
    void lineEndSnapsToTheNearestPoint_data();
    void lineEndSnapsToTheNearestPoint();
    void linesThatMeetAreGrouped();
    void lineToAFigureGoneKeepsTheRest();
    void degenerateDragsGiveFiniteFigures_data();
    void degenerateDragsGiveFiniteFigures();
    void degenerateRecognisedFiguresStayFinite_data();
    void degenerateRecognisedFiguresStayFinite();
    void zeroLengthArrowHasHeadOnly_data();
    void zeroLengthArrowHasHeadOnly();
};

void TestFigureTool::everyFigureMatchesTheGoldenSheet()
{
    const QStringList paths = figuresheet::palettePaths();
    // Pins the size of the palette, so a figure added or lost fails here with a clear count rather
    // than as a pixel difference.
    QCOMPARE(paths.size(), 36);
    const QImage sheet = figuresheet::draw(paths);
    // RGB32 gives the 32-bit pixels that differingPixels reads. Converting a picture that failed
    // to load gives a null picture again, so the check below still catches a missing file.
    const QImage golden = QImage(QStringLiteral(TEST_DATA_DIR "/figure_sheet.png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!golden.isNull(), "tests/data/figure_sheet.png is missing");
    // Has to pass before the pixels are compared, since differingPixels takes its bounds from the
    // first picture only.
    QCOMPARE(sheet.size(), golden.size());
    // Antialiasing may differ by a shade here and there; a figure drawn wrong
    // differs in hundreds of pixels.
    const int off = differingPixels(sheet, golden, 24);
    QVERIFY2(off <= 60, qPrintable(QStringLiteral("%1 pixels differ from the golden sheet").arg(off)));
}

void TestFigureTool::shiftSnapsLines_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("end");
    // The end expected after snapping: the drag keeps its length and turns to the nearest multiple
    // of 45 degrees. Angles run clockwise on the screen because y grows downwards.
    QTest::addColumn<QPoint>("drawnEnd");

    // From (100, 100).
    QTest::newRow("line near 0 degrees") << "line" << true << QPoint(200, 137) << QPoint(207, 100);
    // The drag is (100, 60), about 31 degrees and 116.6 long. Turned to 45 degrees it covers 116.6
    // * 0.707 = 82.5 each way, which gives (182, 182).
    QTest::newRow("line near 45 degrees") << "line" << true << QPoint(200, 160) << QPoint(182, 182);
    QTest::newRow("arrow near 90 degrees") << "arrow1" << true << QPoint(104, 200) << QPoint(100, 200);
    // The drag (-70, 75) is 102.6 long, or 72.5 along each axis. The exact end (27.5, 172.5) lies
    // just below and just above the halves, so it rounds to (27, 173).
    QTest::newRow("arrow near 135 degrees") << "arrow2" << true << QPoint(30, 175) << QPoint(27, 173);
    QTest::newRow("dashed line near 180 degrees") << "dot_line" << true << QPoint(20, 95) << QPoint(20, 100);
    QTest::newRow("line near 270 degrees") << "dot2_line" << true << QPoint(96, 20) << QPoint(100, 20);
    QTest::newRow("line near 315 degrees") << "line" << true << QPoint(170, 40) << QPoint(165, 35);
    QTest::newRow("line without shift") << "line" << false << QPoint(200, 137) << QPoint(200, 137);
    // The same drag as the first row, which does snap for a line, so only the kind of figure makes
    // the difference.
    QTest::newRow("rectangle ignores shift") << "rect1" << true << QPoint(200, 137) << QPoint(200, 137);
}

void TestFigureTool::shiftSnapsLines()
{
    QFETCH(QString, shape);
    QFETCH(bool, shift);
    QFETCH(QPoint, end);
    QFETCH(QPoint, drawnEnd);
    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    // Replaces the source the tool asks about Shift, so the result does not depend on the keyboard
    // while the test runs.
    tool.setShiftSource([shift] { return shift; });
    tool.setSelectedShape(shape);
    const QPoint start(100, 100);
    // The end comes before the start in finishShape and previewShape; both are QPoint, so the
    // compiler cannot notice a swap.
    tool.finishShape(end, start, Qt::black);
    QCOMPARE(host.layers().size(), 1);
    ShapeLayer *layer = shapeAt(host, 0);
    // Point-based figures are checked by their two ends, others by their rectangle. QRect counts
    // both corners as inside, so (100, 100) to (200, 137) is 101 wide and 38 high.
    if (layer->isPointBased())
        QCOMPARE(layer->points(), QPolygonF(QVector<QPointF>{QPointF(start), QPointF(drawnEnd)}));
    else
        QCOMPARE(layer->shapeRect(), QRectF(QRect(start, drawnEnd)));
}

void TestFigureTool::previewFollowsShift()
{
    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    bool shift = true;
    // Captured by reference, so changing the variable later reaches the tool without setting the
    // source again.
    tool.setShiftSource([&shift] { return shift; });
    // Selected by its full resource path here, where other tests pass the bare name; the tool has
    // to take both.
    tool.setSelectedShape(QStringLiteral("qrc:/files/palette/shapes/line.svg"));
    tool.setLineWidth(3);
    QImage preview(host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    preview.fill(Qt::red); // cleared by every preview

    // Snapped, this drag of (200, 30) runs level along y = 100. Unsnapped, it passes x = 250 at y
    // = 100 + 150 * 30 / 200 = 122.5. The pixels (250, 100) and (250, 122) therefore tell the two
    // lines apart.
    tool.previewShape(QPoint(300, 130), preview, QPoint(100, 100), Qt::black);
    QVERIFY(qAlpha(preview.pixel(250, 100)) > 0);
    QCOMPARE(qAlpha(preview.pixel(250, 122)), 0);
    // This corner was red before the call, so zero alpha shows that the old content was wiped.
    QCOMPARE(qAlpha(preview.pixel(5, 5)), 0);
    QCOMPARE(host.repaints.size(), 1);

    shift = false;
    tool.previewShape(QPoint(300, 130), preview, QPoint(100, 100), Qt::black);
    // The first preview painted this pixel, so it also proves that previews do not pile up.
    QCOMPARE(qAlpha(preview.pixel(250, 100)), 0);
    QVERIFY(qAlpha(preview.pixel(250, 122)) > 0);
}

void TestFigureTool::fingersDrawFiguresAtOnce()
{
    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    tool.setShiftSource([] { return false; });
    tool.setSelectedShape(QStringLiteral("line"));
    StrokeInput input(host, tool);
    input.setActiveTool(QStringLiteral("shape"));
    sendTouch(input, QEvent::TouchBegin,
              {touchPoint(1, Qt::TouchPointPressed, QPointF(20, 20)), touchPoint(2, Qt::TouchPointPressed, QPointF(380, 20))});
    sendTouch(input, QEvent::TouchUpdate,
              {touchPoint(1, Qt::TouchPointMoved, QPointF(60, 150)), touchPoint(2, Qt::TouchPointMoved, QPointF(300, 150))});
    // Finger 2 lifts while finger 1 is still down. Its line must be finished now, from its own
    // press at (380, 20), and so becomes the first layer: layers follow the order of lifting, not
    // of pressing.
    sendTouch(input, QEvent::TouchUpdate,
              {touchPoint(1, Qt::TouchPointMoved, QPointF(100, 280)), touchPoint(2, Qt::TouchPointReleased, QPointF(250, 280))});
    QCOMPARE(host.layers().size(), 1);
    QCOMPARE(shapeAt(host, 0)->points(), QPolygonF(QVector<QPointF>{QPointF(380, 20), QPointF(250, 280)}));
    // Finger 1 must still have its own start (20, 20) after the other finger's figure was
    // completed.
    sendTouch(input, QEvent::TouchEnd, {touchPoint(1, Qt::TouchPointReleased, QPointF(100, 280))});
    QCOMPARE(host.layers().size(), 2);
    QCOMPARE(shapeAt(host, 1)->points(), QPolygonF(QVector<QPointF>{QPointF(20, 20), QPointF(100, 280)}));
}

void TestFigureTool::lineEndSnapsToTheNearestPoint_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("frozen");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("snapped");
    QTest::addColumn<bool>("grouped");

    // Lines end at (100, 100) and (106, 100); the first was drawn first.
    QTest::newRow("nearer end wins") << "line" << false << QPoint(105, 104) << QPoint(106, 100) << true;
    // Both ends are exactly 5 px away, 3 across and 4 down, so only the order of the layers
    // decides.
    QTest::newRow("tie goes to the lower figure") << "line" << false << QPoint(103, 104) << QPoint(100, 100) << true;
    QTest::newRow("arrows snap too") << "arrow3" << false << QPoint(96, 97) << QPoint(100, 100) << true;
    // The press lies on the first line's shaft, exactly 10 px from its end. It must stay put, so
    // the reach stops short of 10 and the shaft itself does not attract.
    QTest::newRow("10 px away is too far") << "line" << false << QPoint(90, 100) << QPoint(90, 100) << false;
    // The same press as in the tie row, which snaps when the figures are not frozen.
    QTest::newRow("frozen figures offer no point") << "line" << true << QPoint(103, 104) << QPoint(103, 104) << false;
    QTest::newRow("rectangles never snap") << "rect1" << false << QPoint(105, 104) << QPoint(105, 104) << false;
}

void TestFigureTool::lineEndSnapsToTheNearestPoint()
{
    QFETCH(QString, shape);
    QFETCH(bool, frozen);
    QFETCH(QPoint, press);
    QFETCH(QPoint, snapped);
    QFETCH(bool, grouped);
    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    tool.setShiftSource([] { return false; });
    auto *first = new ShapeLayer(QStringLiteral("line"), Qt::black, false, QRect(QPoint(20, 100), QPoint(100, 100)),
                                 host.canvasSize(), 1);
    auto *second = new ShapeLayer(QStringLiteral("line"), Qt::black, false, QRect(QPoint(106, 20), QPoint(106, 100)),
                                  host.canvasSize(), 1);
    // List order is stacking order: the first layer is the lower one, which the tie row relies on.
    host.layers() << first << second;
    if (frozen) {
        first->freeze();
        second->freeze();
    }
    tool.setSelectedShape(shape);
    QPoint start = press;
    tool.snapToAnchor(start);
    QCOMPARE(start, snapped);
    // The release is far from both lines, so any group found below comes from the press alone.
    tool.finishShape(QPoint(300, 250), start, Qt::black);
    tool.clearAnchors();
    ShapeLayer *third = shapeAt(host, 2);
    QCOMPARE(third->groupMembers().isEmpty(), !grouped);
}

void TestFigureTool::linesThatMeetAreGrouped()
{
    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    tool.setShiftSource([] { return false; });
    tool.setSelectedShape(QStringLiteral("line"));
    ShapeLayer *a = drag(tool, host, QPoint(20, 20), QPoint(100, 20));
    ShapeLayer *b = drag(tool, host, QPoint(103, 22), QPoint(100, 120));
    QCOMPARE(b->points().first(), QPointF(100, 20));
    // A group is recorded on both sides, and a layer's member list leaves out the layer itself.
    QCOMPARE(a->groupMembers(), LayerList{b});
    ShapeLayer *c = drag(tool, host, QPoint(300, 200), QPoint(300, 280));
    QVERIFY(c->groupMembers().isEmpty());

    // A line from the end of b to the start of c joins both groups into one.
    ShapeLayer *d = drag(tool, host, QPoint(98, 118), QPoint(302, 203));
    // Both ends moved: the press by snapToAnchor from (98, 118), the release inside finishShape
    // from (302, 203).
    QCOMPARE(d->points(), QPolygonF(QVector<QPointF>{QPointF(100, 120), QPointF(300, 200)}));
    const QList<ShapeLayer *> all{a, b, c, d};
    for (ShapeLayer *layer : all) {
        // Four lines, so each lists the three others. Even a and c, which d joins only through b
        // or not directly to each other, must know the whole group.
        QCOMPARE(layer->groupMembers().size(), 3);
        for (ShapeLayer *other : all)
            QCOMPARE(layer->groupMembers().contains(other), layer != other);
    }
    // The drawing is one step of the history each time.
    QCOMPARE(host.history().canUndo(), true);
}

void TestFigureTool::lineToAFigureGoneKeepsTheRest()
{
    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    tool.setShiftSource([] { return false; });
    tool.setSelectedShape(QStringLiteral("line"));
    drag(tool, host, QPoint(20, 20), QPoint(100, 20));
    QPoint start(102, 21);
    tool.snapToAnchor(start);
    QCOMPARE(start, QPoint(100, 20));
    // The figure the press snapped to is deleted before the release.
    delete host.layers().takeFirst().data();
    // The start still holds the snapped position, but the layer behind it no longer exists. The
    // tool must notice this and add the line ungrouped instead of reaching for the deleted layer.
    tool.finishShape(QPoint(200, 200), start, Qt::black);
    tool.clearAnchors();
    QCOMPARE(host.layers().size(), 1);
    QVERIFY(shapeAt(host, 0)->groupMembers().isEmpty());
}

void TestFigureTool::degenerateDragsGiveFiniteFigures_data()
{
    // QRect includes both corners, so a width is end - start + 1. A tap is therefore 1 by 1, an
    // end one pixel to the left (149 - 150 + 1) gives width 0, and the last row gives -1 by -129.
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::newRow("tap") << QPoint(150, 150) << QPoint(150, 150);
    QTest::newRow("no width") << QPoint(150, 150) << QPoint(149, 220);
    QTest::newRow("no height") << QPoint(150, 150) << QPoint(250, 149);
    QTest::newRow("no size") << QPoint(150, 150) << QPoint(149, 149);
    QTest::newRow("thin, up and left") << QPoint(150, 150) << QPoint(148, 20);
}

// Every palette figure dragged without area, then resized, moved and painted:
// no step may divide by nothing or leave a coordinate that is not a number.
void TestFigureTool::degenerateDragsGiveFiniteFigures()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QStringList names;
    for (const QString &path : figuresheet::palettePaths())
        names.append(path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
    // Added by hand to the names cut from the palette paths, where ".../line.svg" becomes "line";
    // hence 37 rather than 36.
    names.append(QStringLiteral("triangle"));
    QCOMPARE(names.size(), 37);

    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    // Shift is on so that lines without length also go through the 45-degree snapping.
    tool.setShiftSource([] { return true; });
    QImage preview(host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    QImage frame(host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    for (const QString &name : qAsConst(names)) {
        tool.setSelectedShape(name);
        // The flags stay set until cleared, so clearing them for each figure ties a failure to the
        // name in the message.
        std::feclearexcept(FE_ALL_EXCEPT);
        tool.previewShape(end, preview, start, Qt::black);
        tool.finishShape(end, start, Qt::black);
        auto *layer = shapeAt(host, host.layers().size() - 1);
        QPainter painter(&frame);
        layer->draw(&painter);
        // rect() gives access to the layer's own rectangle, so these calls resize the figure in
        // place. Doubling keeps a zero side at zero; the later steps move the figure and then
        // shrink it to nothing, with a draw after each size.
        layer->rect().setSize(layer->rect().size() * 2);
        layer->draw(&painter);
        layer->rect().translate(10, 5);
        layer->rect().setSize(QSizeF(0, 0));
        layer->draw(&painter);
        painter.end();
        // Division by zero and invalid operations such as 0 / 0 are tested. The inexact flag is
        // left out because ordinary rounding raises it.
        QVERIFY2(!std::fetestexcept(FE_DIVBYZERO | FE_INVALID), qPrintable(name));
        QVERIFY2(finite(layer->rect()) && finite(layer->shapeRect()), qPrintable(name));
        for (const QPointF &p : layer->points())
            QVERIFY2(finite(p), qPrintable(name));
    }
}

void TestFigureTool::degenerateRecognisedFiguresStayFinite_data()
{
    QTest::addColumn<int>("type");
    // Type 0 takes three corner points, types 1 and 2 a single rectangle.
    QTest::addColumn<QVariantList>("shape");
    QTest::newRow("triangle on a line") << 0 << QVariantList{QPoint(10, 50), QPoint(100, 50), QPoint(200, 50)};
    QTest::newRow("triangle in one point") << 0 << QVariantList{QPoint(60, 60), QPoint(60, 60), QPoint(60, 60)};
    QTest::newRow("rectangle without area") << 1 << QVariantList{QRectF(40, 40, 0, 0)};
    QTest::newRow("ellipse one pixel high") << 2 << QVariantList{QRectF(40, 40, 120, 1)};
}

void TestFigureTool::degenerateRecognisedFiguresStayFinite()
{
    QFETCH(int, type);
    QFETCH(QVariantList, shape);
    FakeCanvasHost host(QSize(400, 300));
    FigureTool tool(host);
    // Cleared before the layer is created, so the check below covers building the figure as well
    // as scaling and drawing it.
    std::feclearexcept(FE_ALL_EXCEPT);
    tool.createShapeFromAI(type, shape, Qt::black);
    QCOMPARE(host.layers().size(), 1);
    ShapeLayer *layer = shapeAt(host, 0);
    QImage frame(host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    // Resizing before the first draw makes the layer scale from its original size, which has a
    // zero side in the first three rows.
    layer->rect().setSize(layer->rect().size() * 3);
    layer->draw(&painter);
    painter.end();
    QVERIFY(!std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    QVERIFY(finite(layer->rect()) && finite(layer->shapeRect()));
    for (const QPointF &p : layer->points())
        QVERIFY(finite(p));
}

void TestFigureTool::zeroLengthArrowHasHeadOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("arrow1") << "arrow1";
    QTest::newRow("arrow2") << "arrow2";
    QTest::newRow("arrow3") << "arrow3";
}

void TestFigureTool::zeroLengthArrowHasHeadOnly()
{
    QFETCH(QString, name);
    const QPointF p(50, 50);
    std::feclearexcept(FE_ALL_EXCEPT);
    // With both ends equal the arrow has no direction to normalise; all three corners must fall on
    // the point itself.
    const QPolygonF head = ShapeDrawer::arrowHead(p, p, 21);
    QCOMPARE(head.size(), 3);
    for (const QPointF &corner : head)
        QCOMPARE(corner, p);

    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the alpha check at the end needs a known transparent
    // start.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ShapeDrawer().drawLine(&painter, name, QPolygonF(QVector<QPointF>{p, p}), Qt::black, false, 5);
    painter.end();
    QVERIFY(!std::fetestexcept(FE_DIVBYZERO | FE_INVALID));
    // No shaft: the pen's square cap would leave a 5 px dot at the point.
    QCOMPARE(qAlpha(image.pixel(51, 51)), 0);
}

QTEST_MAIN(TestFigureTool)
#include "tst_figuretool.moc"
