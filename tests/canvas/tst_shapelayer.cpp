// Figure layers and the figure painter.

#include "canvas/figures/shapedrawer.h"
#include "canvas/layers/layercopy.h"
#include "canvas/layers/shapelayer.h"

#include <QPainter>
#include <QtTest>

namespace {

// Shared by the layer tests. Figures are placed so that they still fit after being moved or
// enlarged, because ink beyond this size would be cut off and measured too small.
const QSize canvas(1000, 800);

// Starts from a transparent picture, so each painted pixel comes from the layer. Drawing also
// brings a resized layer up to date, so tests call this after changing rect() and before reading
// image() or points().
QImage drawn(ImageLayer &layer)
{
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    layer.draw(&p);
    return out;
}

// The result is in canvas coordinates, since the layer is drawn at its own place on a picture of
// canvas size. An empty rect means that nothing was painted.
QRect inkOnCanvas(ImageLayer &layer)
{
    return ImageLayer::opaqueBounds(drawn(layer));
}

// Feeds everyPaletteFigurePaints, which tries each name outlined and filled. A new figure gets
// that check only once its name is added here.
const QStringList paletteShapes = {
    "circle", "ellipse", "squad", "squad_3d", "triangle1", "triangle2", "triangle3", "parallelepiped", "rect1",
    "rect2", "rect3", "triangle_3d", "polygon5", "polygon6", "polygon8", "pyramid_3d", "rhombus", "star", "cross",
    "pyramid2_3d", "rect_round", "strange_rect", "wide_polygon6", "cone", "line", "dot_line", "dot2_line",
    "polygon5_3d", "arrow1", "arrow2", "arrow3", "polygon6_3d", "figure_for_text1", "figure_for_text2",
    "figure_for_text3", "cylinder_3d"};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row.
class TestShapeLayer : public QObject
{
    Q_OBJECT

private slots:
    void isPointBased_data();
    void isPointBased();
    void newFigureGeometry_data();
    void newFigureGeometry();
    void squareNames();
    void marginFollowsLineWidth_data();
    void marginFollowsLineWidth();
    void resizeRendersMoveDoesNot();
    void frozenFigureStretches();
    void pointBasedFigureFollowsResize();
    void moveThenCopyThenResize_data();
    void moveThenCopyThenResize();
    void lineWidthBounded_data();
    void lineWidthBounded();
    void anchorAt();
    void everyPaletteFigurePaints_data();
    void everyPaletteFigurePaints();
    void unknownNamePaintsNothing();
    void outlineInsideIsHit();
    void strangeRectLines();
    void arrowHead();
    void shortDoubleArrowHasNoShaft();
};

void TestShapeLayer::isPointBased_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pointBased");
    QTest::newRow("line") << "line" << true;
    QTest::newRow("dot2_line") << "dot2_line" << true;
    QTest::newRow("arrow3") << "arrow3" << true;
    QTest::newRow("triangle") << "triangle" << true;
    // Names are matched whole and with their case: "Line" is not "line", and "triangle2" does not
    // count as "triangle".
    QTest::newRow("Line") << "Line" << false;
    QTest::newRow("triangle2") << "triangle2" << false;
    QTest::newRow("circle") << "circle" << false;
}

void TestShapeLayer::isPointBased()
{
    QFETCH(QString, name);
    QFETCH(bool, pointBased);
    QCOMPARE(ShapeLayer::isPointBased(name), pointBased);
}

void TestShapeLayer::newFigureGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("given");
    QTest::addColumn<QRectF>("shapeRect");

    QTest::newRow("rect1") << "rect1" << QRect(100, 100, 300, 200) << QRectF(100, 100, 300, 200);
    QTest::newRow("rect1 dragged up-left") << "rect1" << QRect(400, 300, -300, -200) << QRectF(400, 300, -300, -200);
    // Both sides take the smaller magnitude and keep their own sign: min(60, 200) = 60, so -60 x
    // 200 becomes -60 x 60.
    QTest::newRow("circle squared, signs kept") << "circle" << QRect(100, 100, -60, 200) << QRectF(100, 100, -60, 60);
}

void TestShapeLayer::newFigureGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, given);
    QFETCH(QRectF, shapeRect);

    ShapeLayer layer(name, Qt::black, false, given, canvas, 1);
    QCOMPARE(layer.type(), int(ImageLayer::ImageLayerShape));
    QVERIFY(layer.isFinished());
    QVERIFY(!layer.isFrozen());
    QCOMPARE(layer.shapeRect(), shapeRect);
    QCOMPARE(layer.image().format(), QImage::Format_ARGB32_Premultiplied);
    // The picture has one pixel per unit of the layer's rect, so a fresh figure is not scaled when
    // drawn.
    QCOMPARE(layer.imageSize(), layer.rect().toRect().size());
    // The layer covers the figure, with its centre on the figure's centre.
    const QRect ink = inkOnCanvas(layer);
    QVERIFY(layer.rect().contains(QRectF(ink)));
    // The centre also holds for a rect dragged up-left: 400 + (-300) / 2 = 250, the same as for
    // the normalized rect.
    QVERIFY(std::abs(layer.rect().center().x() - shapeRect.center().x()) <= 1);
    QVERIFY(std::abs(layer.rect().center().y() - shapeRect.center().y()) <= 1);
    // shapeRect keeps the signs of the drag while ink is always positive, hence the inner abs. Two
    // pixels are allowed for the pen and rounding.
    QVERIFY(std::abs(ink.width() - std::abs(shapeRect.width())) <= 2);
    QVERIFY(std::abs(ink.height() - std::abs(shapeRect.height())) <= 2);
}

void TestShapeLayer::squareNames()
{
    // Dragged up and to the left, the square lies up and left of the start point.
    ShapeLayer layer("squad", Qt::black, true, QRect(500, 400, -200, -80), canvas, 1);
    // The smaller magnitude of -200 and -80 is 80, so both sides become -80.
    QCOMPARE(layer.shapeRect(), QRectF(500, 400, -80, -80));
    // From the start point (500, 400) the square reaches back 80 pixels each way, to (420, 320).
    // It is filled, so the ink can be compared exactly.
    QCOMPARE(inkOnCanvas(layer), QRect(420, 320, 80, 80));
}

void TestShapeLayer::marginFollowsLineWidth_data()
{
    QTest::addColumn<QRect>("given");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QSizeF>("size");

    // A filled rectangle draws exactly its rect, so the balanced rect is the given one.
    QTest::newRow("200 x 100, width 3") << QRect(100, 100, 200, 100) << 3 << QSizeF(208, 104);
    // Both sides grow by the same share: 2 per cent here (204 and 102), against 4 per cent at
    // width 3 (208 and 104).
    QTest::newRow("200 x 100, width 1") << QRect(100, 100, 200, 100) << 1 << QSizeF(204, 102);
    QTest::newRow("100 x 100, width 1: no margin") << QRect(100, 100, 100, 100) << 1 << QSizeF(100, 100);
    // Cropped to 110 x 100 (at least 100 on the smaller side), then e = 3 per cent.
    QTest::newRow("40 x 30, width 5") << QRect(100, 100, 40, 30) << 5 << QSizeF(118, 106);
}

void TestShapeLayer::marginFollowsLineWidth()
{
    QFETCH(QRect, given);
    QFETCH(int, lineWidth);
    QFETCH(QSizeF, size);

    ShapeLayer layer("rect1", Qt::black, true, given, canvas, lineWidth);
    QCOMPARE(layer.rect().size(), size);
    // The margin belongs to the layer only; it must neither shift nor scale the figure inside it.
    QCOMPARE(inkOnCanvas(layer), given);
}

void TestShapeLayer::resizeRendersMoveDoesNot()
{
    ShapeLayer layer("ellipse", Qt::red, false, QRect(100, 100, 300, 200), canvas, 4);
    // Settles any pending render first, so that a later change of the cache key can only come from
    // the steps below.
    drawn(layer);
    // A QImage gets a new cache key when its pixels are replaced or painted on, so an equal key
    // shows that nothing was rendered again.
    const qint64 key = layer.image().cacheKey();
    const QUuid id = layer.uuid();

    layer.rect().translate(50, 30);
    layer.rotate(30);
    drawn(layer);
    QCOMPARE(layer.image().cacheKey(), key);

    // Turned back upright, because the ink bounds of a tilted ellipse would not show its width and
    // height.
    layer.rotate(-30);
    // Doubles the whole layer rect, margin included, so the 300 x 200 ellipse comes out only
    // roughly 600 x 400; the checks allow 8 pixels.
    layer.rect().setSize(layer.rect().size() * 2);
    const QRect ink = inkOnCanvas(layer);
    QVERIFY(layer.image().cacheKey() != key);
    QCOMPARE(layer.imageSize(), layer.rect().toRect().size());
    QVERIFY(std::abs(ink.width() - 600) <= 8);
    QVERIFY(std::abs(ink.height() - 400) <= 8);
    // Same pen width: the outline is about 4 pixels wide, not 8.
    const QImage out = drawn(layer);
    // In the middle row the ellipse's left edge runs vertically, so the opaque pixels counted
    // across it give the pen width. The threshold of 128 leaves out faint edge pixels and the
    // nearly transparent inside.
    const int y = ink.center().y();
    int run = 0;
    for (int x = ink.left(); x < ink.left() + 20; ++x)
        run += qAlpha(out.pixel(x, y)) > 128 ? 1 : 0;
    QVERIFY2(run >= 3 && run <= 5, qPrintable(QString::number(run)));
    QCOMPARE(layer.uuid(), id); // the canvas renews identities, not the layer
}

void TestShapeLayer::frozenFigureStretches()
{
    ShapeLayer layer("rect1", Qt::red, false, QRect(100, 100, 300, 200), canvas, 2);
    layer.freeze();
    QVERIFY(layer.isFrozen());
    // This copy is compared pixel by pixel with the picture after the resize: a frozen figure
    // keeps its picture although its rect is now twice as large.
    const QImage before = layer.image();
    layer.rect().setSize(layer.rect().size() * 2);
    drawn(layer);
    QCOMPARE(layer.image(), before);
}

void TestShapeLayer::pointBasedFigureFollowsResize()
{
    // A QRect built from two points includes both, so its corners are exactly the line's ends.
    // QRect(100, 100, 300, 200) would end at (399, 299) instead.
    ShapeLayer layer("line", Qt::black, false, QRect(QPoint(100, 100), QPoint(400, 300)), canvas, 2);
    QCOMPARE(layer.points(), QPolygonF(QVector<QPointF>{QPointF(100, 100), QPointF(400, 300)}));
    const QRectF r = layer.rect();
    // Only the width doubles: the 300 pixels between the ends become 600 across, while the 200
    // down must stay.
    layer.rect() = QRectF(r.x(), r.y(), r.width() * 2, r.height());
    drawn(layer);
    const QPolygonF points = layer.points();
    QCOMPARE(points.size(), 2);
    // Stretched about the layer's left edge: x distances double.
    QVERIFY(qAbs((points[1].x() - points[0].x()) - 600) < 1.0);
    QVERIFY(qAbs((points[1].y() - points[0].y()) - 200) < 1.0);
    QVERIFY(layer.rect().contains(points.boundingRect()));
}

void TestShapeLayer::moveThenCopyThenResize_data()
{
    QTest::addColumn<QString>("name");
    // One figure is described by its rect and the other by its end points; both descriptions have
    // to follow the move into the copy.
    QTest::newRow("rectangle figure") << "rect1";
    QTest::newRow("point figure") << "arrow1";
}

// A copy (undo state, slide copy, saved file) of a moved figure must still
// draw the figure when the copy is resized later.
void TestShapeLayer::moveThenCopyThenResize()
{
    QFETCH(QString, name);
    ShapeLayer layer(name, Qt::blue, false, QRect(QPoint(100, 100), QPoint(300, 250)), canvas, 3);
    drawn(layer);
    layer.rect().translate(400, 300); // moved, not painted yet

    // The copy belongs to the test, and the scoped pointer deletes it even when a check returns
    // early.
    QScopedPointer<ImageLayer> copy(copyLayer(&layer, canvas));
    copy->finishDrawing(false);
    const auto *shape = static_cast<ShapeLayer *>(copy.data());
    // Had the copy kept the figure's place from before the move, shapeRect would still start near
    // (100, 100) while the layer lies near (500, 400). The rect is normalized for its signs and
    // shrunk by a pixel for rounding.
    QVERIFY(copy->rect().contains(shape->shapeRect().normalized().adjusted(1, 1, -1, -1)));

    copy->rect().setSize(copy->rect().size() * 1.5);
    const QRect ink = inkOnCanvas(*copy);
    QVERIFY(!ink.isEmpty());
    // The figure is about 200 wide before and 300 after the resize, so 250 tells a scaled figure
    // from an unscaled one.
    QVERIFY(ink.width() > 250);
    QVERIFY(copy->rect().contains(QRectF(ink)));
}

void TestShapeLayer::lineWidthBounded_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("kept");
    QTest::newRow("palette 5") << 5 << 5;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -4 << 1;
    // Rows above the limit expect the constant itself, so they stay valid if the limit is changed
    // within reason.
    QTest::newRow("99: margin factor would be 0") << 99 << ShapeLayer::maxLineWidth;
    QTest::newRow("98: picture would grow 50-fold") << 98 << ShapeLayer::maxLineWidth;
    QTest::newRow("huge") << 100000 << ShapeLayer::maxLineWidth;
}

void TestShapeLayer::lineWidthBounded()
{
    QFETCH(int, given);
    QFETCH(int, kept);
    ShapeLayer layer("rect1", Qt::black, false, QRect(10, 10, 120, 110), QSize(400, 400), given);
    QCOMPARE(layer.lineWidth(), kept);
    // A margin factor of 0 would make the size infinite, and a far too large one would leave a
    // null image.
    QVERIFY(qIsFinite(layer.rect().width()) && qIsFinite(layer.rect().height()));
    QVERIFY(!layer.image().isNull());
    // The constructor taking points instead of a canvas size must apply the same bounds.
    ShapeLayer rebuilt("rect1", Qt::black, false, QRect(10, 10, 120, 110), QPolygonF(), given);
    QCOMPARE(rebuilt.lineWidth(), kept);
}

void TestShapeLayer::anchorAt()
{
    ShapeLayer line("line", Qt::black, false, QRect(QPoint(100, 100), QPoint(300, 100)), canvas, 1);
    QPointF anchor;
    // (105, 103) is about 5.8 pixels from the first end, inside the reach of 10. The anchor
    // returned is the end itself, not the point asked for.
    QVERIFY(line.anchorAt(QPoint(105, 103), anchor));
    QCOMPARE(anchor, QPointF(100, 100));
    QVERIFY(line.anchorAt(QPoint(295, 100), anchor));
    QCOMPARE(anchor, QPointF(300, 100));
    QVERIFY(!line.anchorAt(QPoint(110, 100), anchor)); // 10 px is not closer than 10
    // The ends travel with the layer.
    line.rect().translate(0, 50);
    QVERIFY(line.anchorAt(QPoint(100, 152), anchor));
    QCOMPARE(anchor, QPointF(100, 150));

    // Once frozen, the line offers no ends, even for a point exactly on one.
    line.freeze();
    QVERIFY(!line.anchorAt(QPoint(100, 150), anchor));

    // A figure that is not point based has no anchors, not even at its corner.
    ShapeLayer rect("rect1", Qt::black, false, QRect(100, 100, 200, 200), canvas, 1);
    QVERIFY(!rect.anchorAt(QPoint(100, 100), anchor));
}

void TestShapeLayer::everyPaletteFigurePaints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("filled");
    for (const QString &name : paletteShapes) {
        QTest::newRow(qPrintable(name + " outline")) << name << false;
        QTest::newRow(qPrintable(name + " filled")) << name << true;
    }
}

void TestShapeLayer::everyPaletteFigurePaints()
{
    QFETCH(QString, name);
    QFETCH(bool, filled);
    // The picture leaves at least 80 pixels around this rect, so ink straying past the 14 pixel
    // allowance is seen rather than cut off.
    const QRectF s(100, 80, 240, 160);
    QImage out(500, 400, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        // Drawn without a layer, so no margin or re-rendering plays a part. The inner scope ends
        // the painter before the picture is read.
        ShapeDrawer().drawShape(&p, name, s, QColor(200, 0, 0), filled, 3);
    }
    const QRect ink = ImageLayer::opaqueBounds(out);
    QVERIFY2(!ink.isEmpty(), qPrintable(name));
    // Everything stays within the rect (the pen may stick out by its half width, arrow heads by theirs).
    QVERIFY2(s.adjusted(-14, -14, 14, 14).contains(QRectF(ink)), qPrintable(name));
    // Some visible colour, not only the almost transparent hit brush.
    bool visible = false;
    for (int y = ink.top(); y <= ink.bottom() && !visible; ++y)
        for (int x = ink.left(); x <= ink.right() && !visible; ++x)
            visible = qAlpha(out.pixel(x, y)) > 200;
    QVERIFY2(visible, qPrintable(name));
}

void TestShapeLayer::unknownNamePaintsNothing()
{
    QImage out(200, 200, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    ShapeDrawer drawer;
    drawer.drawShape(&p, "no_such_figure", QRectF(10, 10, 100, 100), Qt::black, true, 2);
    drawer.drawShape(&p, "", QRectF(10, 10, 100, 100), Qt::black, true, 2);
    // "circle" is a figure drawShape knows, but not one made of points, so drawLine must ignore
    // it.
    drawer.drawLine(&p, "circle", QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(100, 100)}), Qt::black, true, 2);
    p.end();
    QCOMPARE(ImageLayer::opaqueBounds(out), QRect());

    // A figure layer of an unknown name is an empty, transparent layer.
    ShapeLayer layer("no_such_figure", Qt::black, true, QRect(100, 100, 50, 50), canvas, 1);
    QCOMPARE(ImageLayer::opaqueBounds(layer.image()), QRect());
}

void TestShapeLayer::outlineInsideIsHit()
{
    ShapeLayer layer("rect1", Qt::black, false, QRect(100, 100, 300, 200), canvas, 2);
    // The centre of an unfilled rectangle still counts as a hit: it is painted with alpha 1, which
    // the eye cannot see.
    QVERIFY(layer.isOpaqueAt(QPoint(250, 200)));
    QCOMPARE(qAlpha(layer.pixelAt(QPoint(250, 200))), 1);
    QVERIFY(!layer.isOpaqueAt(QPoint(90, 90)));
}

void TestShapeLayer::strangeRectLines()
{
    // A one pixel line centred on x = 30 covers half of column 29 and half of column 30, so the
    // stronger of the two is checked.
    for (bool filled : {false, true}) {
        QImage out(300, 200, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        {
            QPainter p(&out);
            ShapeDrawer().drawShape(&p, "strange_rect", QRectF(0, 0, 200, 100), Qt::black, filled, 1);
        }
        // With the outline's two inner lines at x = 30 and 170, the middle row is
        // crossed at those columns; filled, the whole inside is opaque anyway.
        QCOMPARE(std::max(qAlpha(out.pixel(29, 50)), qAlpha(out.pixel(30, 50))) > 100, true);
        // Column 100 lies midway between the inner lines, so it is opaque only in the filled pass.
        QCOMPARE(qAlpha(out.pixel(100, 50)) > 100, filled);
    }
}

void TestShapeLayer::arrowHead()
{
    // The tip comes first, then the two base corners, 21 pixels back along the segment: 100 - 21 =
    // 79. Integer division makes the half base 10, so the base is 20 and not 21.
    const QPolygonF head = ShapeDrawer::arrowHead(QPointF(0, 0), QPointF(100, 0), 21);
    QCOMPARE(head.size(), 3);
    QCOMPARE(head[0], QPointF(100, 0));
    QVERIFY(qFuzzyCompare(head[1].x(), 79.0));
    QVERIFY(qFuzzyCompare(head[2].x(), 79.0));
    QVERIFY(qFuzzyCompare(qAbs(head[1].y() - head[2].y()), 20.0)); // base 2 * (21 / 2)

    // A segment of no length has no direction, so the three corners fall together on the point
    // instead of becoming NaN.
    const QPolygonF degenerate = ShapeDrawer::arrowHead(QPointF(5, 5), QPointF(5, 5), 21);
    for (const QPointF &p : degenerate)
        QCOMPARE(p, QPointF(5, 5));
}

void TestShapeLayer::shortDoubleArrowHasNoShaft()
{
    // Heads of 21 px on a 15 px segment: both heads, no shaft drawn backwards.
    QImage out(200, 100, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        // Each head's base lies past the other's tip: 100 + 21 = 121 is beyond 115, and 115 - 21 =
        // 94 is before 100.
        ShapeDrawer().drawLine(&p, "arrow2", QPolygonF(QVector<QPointF>{QPointF(100, 50), QPointF(115, 50)}),
                               Qt::black, false, 1);
    }
    const QRect ink = ImageLayer::opaqueBounds(out);
    QVERIFY(!ink.isEmpty());
    // The heads reach from 94 (the tip at 115 minus 21) to 121.
    QVERIFY(ink.left() >= 93 && ink.right() <= 122);

    // A long single arrow: shaft and head.
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        ShapeDrawer().drawLine(&p, "arrow1", QPolygonF(QVector<QPointF>{QPointF(10, 50), QPointF(190, 50)}),
                               Qt::black, false, 1);
    }
    // The shaft is centred on y = 50 and so is shared by rows 49 and 50.
    QVERIFY(std::max(qAlpha(out.pixel(50, 49)), qAlpha(out.pixel(50, 50))) > 100); // shaft
    // Ten pixels behind the tip the head is nearly 5 pixels wide on either side of the axis, so
    // row 53 is inside it but out of the thin shaft's reach.
    QVERIFY(qAlpha(out.pixel(180, 53)) > 100); // head wider than the shaft
}

QTEST_MAIN(TestShapeLayer)
#include "tst_shapelayer.moc"
