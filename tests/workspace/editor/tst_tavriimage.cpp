/*
 * Drives the picture editor item directly, without a window, and checks both the pixels it yields
 * and the history it keeps. Most tests go through open(), which gives the item a size and a
 * picture and paints it once; they then call setters, crop() or removeColor() and read back
 * image(), history() or bake(). The colour arithmetic is tested apart from any item, through the
 * static applyAdjustments() on pictures of a few pixels. Where a test needs both, image() and
 * history() are read before bake(), because baking empties the item.
 */
#include "workspace/editor/tavriimage.h"

#include <QPainter>
#include <QtTest>

namespace {

// Left half red, right half blue: which half a crop or removal hit shows.
QImage halves(int w = 100, int h = 50)
{
    // The odd column of an odd width goes to the blue half, since w / 2 rounds down.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QPainter p(&image);
    p.fillRect(QRect(w / 2, 0, w - w / 2, h), Qt::blue);
    return image;
}

// QImage::pixel() returns the stored value of a premultiplied image, with its channels already
// scaled by alpha. Undoing that lets a semi-transparent pixel be compared by its real colour.
QColor pixelAt(const QImage &image, int x, int y)
{
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

} // namespace

// QtTest runs each private slot as a test of its own, and a slot ending in _data first supplies
// the rows for the slot it is named after. open() stands in the plain private section so that it
// is not run as a test.
class TestTavriImage : public QObject
{
    Q_OBJECT

private:
    // An item of the picture's own size, painted once so that its picture
    // offset is known, as in the editor.
    void open(TavriImage &item, const QImage &picture, QSizeF size = QSizeF())
    {
        // A default QSizeF is invalid, so leaving out the size shows the picture at scale 1 and
        // item coordinates equal picture coordinates. Tests that pass frames or points rely on the
        // paint at the end.
        item.setPreserveAspectRatio(true);
        item.setSize(size.isValid() ? size : QSizeF(picture.size()));
        item.setSourceImage(picture);
        QImage canvas(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        item.paint(&painter);
    }

private slots:
    void neutralBakeIsTheSetPicture()
    {
        TavriImage item;
        QImage picture = halves();
        // setPixel() stores this value as it is, so it has to be valid premultiplied data: no
        // channel may exceed the alpha of 40. A semi-transparent pixel shows that a neutral bake
        // does not round colours either.
        picture.setPixel(3, 3, qRgba(10, 20, 30, 40));
        open(item, picture);
        const QImage baked = item.bake();
        QCOMPARE(baked, picture);
        // bake() leaves the item without picture or history; index -1 is the empty state.
        QVERIFY(item.image().isNull());
        QCOMPARE(item.history().index, -1);
        QVERIFY(item.history().entries.isEmpty());
    }

    // Contrast −1 makes every visible pixel the mean luminance; transparent
    // pixels (reading as black) lower that mean.
    void contrastMinusOneIsFlatGrey()
    {
        QImage picture(4, 1, QImage::Format_ARGB32_Premultiplied);
        picture.setPixel(0, 0, qRgb(255, 255, 255));
        picture.setPixel(1, 0, qRgb(255, 0, 0));
        picture.setPixel(2, 0, qRgb(0, 0, 255));
        picture.setPixel(3, 0, qRgba(0, 0, 0, 0));
        // The weights are those of red and blue in the luminance; white counts in full. (255 +
        // 54.2 + 18.4 + 0) / 4 is about 81.9, and the expected channel is cut to 81, not rounded.
        // Leaving the transparent pixel out of the count would give about 109.
        const double mean = (255.0 + 0.2126 * 255 + 0.0722 * 255) / 4;
        Adjustments adj;
        adj.contrast = -1;
        const QImage out = TavriImage::applyAdjustments(picture, adj, false, false);
        for (int x = 0; x < 3; ++x) {
            const QColor c = pixelAt(out, x, 0);
            QCOMPARE(c.red(), int(mean));
            QCOMPARE(c.green(), int(mean));
            QCOMPARE(c.blue(), int(mean));
            QCOMPARE(c.alpha(), 255);
        }
        QCOMPARE(out.pixel(3, 0), 0u);
    }

    // The amount is subtracted from the alpha on a scale of 0 to 1, not multiplied with it. 204 is
    // 0.8, less 0.5 leaves 0.3, which is 77; 102 is 0.4 and would fall below zero, so it ends at
    // 0.
    void alphaRules_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("alphaIn");
        QTest::addColumn<int>("alphaOut");
        QTest::newRow("1 clears opaque") << 1.0 << 255 << 0;
        QTest::newRow("1 clears half") << 1.0 << 128 << 0;
        QTest::newRow("half of opaque") << 0.5 << 255 << 128;
        QTest::newRow("0.4 goes under") << 0.5 << 102 << 0;
        QTest::newRow("0.8 keeps 0.3") << 0.5 << 204 << 77;
    }
    void alphaRules()
    {
        QFETCH(double, amount);
        QFETCH(int, alphaIn);
        QFETCH(int, alphaOut);
        QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
        picture.setPixel(0, 0, qPremultiply(qRgba(200, 100, 50, alphaIn)));
        Adjustments adj;
        adj.alpha = amount;
        const QImage out = TavriImage::applyAdjustments(picture, adj, false, false);
        QVERIFY(qAbs(qAlpha(out.pixel(0, 0)) - alphaOut) <= 1);
    }

    // Colour adjustments leave a semi-transparent pixel's alpha alone.
    void colourStepsKeepAlpha_data()
    {
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("saturation");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("alpha");
        QTest::newRow("brightness") << 0.3 << 0.0 << 0.0 << 0.0;
        QTest::newRow("saturation") << 0.0 << -0.5 << 0.0 << 0.0;
        QTest::newRow("hue") << 0.0 << 0.0 << 0.2 << 0.0;
        QTest::newRow("all with alpha") << -0.2 << 0.2 << 0.1 << 0.25;
    }
    void colourStepsKeepAlpha()
    {
        QFETCH(double, brightness);
        QFETCH(double, saturation);
        QFETCH(double, hue);
        QFETCH(double, alpha);
        QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
        picture.setPixel(0, 0, qPremultiply(qRgba(180, 60, 30, 153)));
        Adjustments adj;
        adj.brightness = brightness;
        adj.saturation = saturation;
        adj.hue = hue;
        adj.alpha = alpha;
        const QImage out = TavriImage::applyAdjustments(picture, adj, false, false);
        // An alpha of 153 is 0.6. The first three rows expect 153 again; the last takes off 0.25
        // and expects 0.35, which is 89. One step of difference is allowed for rounding.
        QVERIFY(qAbs(qAlpha(out.pixel(0, 0)) - qRound((0.6 - alpha) * 255)) <= 1);
        // Guards against passing merely because the adjustment did nothing.
        QVERIFY(pixelAt(out, 0, 0) != pixelAt(picture, 0, 0));
    }

    // The hue is clamped at the end of the scale, not wrapped round.
    void hueIsClamped()
    {
        QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
        picture.setPixel(0, 0, QColor::fromHsvF(0.8, 1, 1).rgb());
        Adjustments adj;
        // 0.8 + 0.5 is 1.3, held at 1, which is red again. Wrapped round it would be 0.3, a green.
        adj.hue = 0.5;
        const QColor c = pixelAt(TavriImage::applyAdjustments(picture, adj, false, false), 0, 0);
        QCOMPARE(c.red(), 255);
        QCOMPARE(c.green(), 0);
        QVERIFY(c.blue() <= 1);
    }

    void sliderHistory()
    {
        TavriImage item;
        open(item, halves());
        QVERIFY(!item.isHistoryBack());
        QVERIFY(!item.isHistoryForward());

        // Released at the value it had: nothing recorded.
        item.handleReleased();
        // The single entry is the opened state itself, recorded when the picture was set.
        QCOMPARE(item.history().entries.size(), 1);

        // A setter alone records nothing; the release of the slider does, so a whole drag becomes
        // one undo step.
        item.setBrightness(0.4);
        item.handleReleased();
        item.setContrast(0.2);
        item.handleReleased();
        QCOMPARE(item.history().entries.size(), 3);
        QVERIFY(item.isHistoryBack());
        // Slider entries share the picture.
        QCOMPARE(item.history().images.size(), 1);

        QSignalSpy brightness(&item, &TavriImage::brightnessChanged);
        QSignalSpy contrast(&item, &TavriImage::contrastChanged);
        // true steps back, false steps forward. Only values that differ between the two states are
        // signalled: the brightness is 0.4 in both, so it stays silent.
        item.historyAction(true);
        QCOMPARE(contrast.count(), 1);
        // takeFirst() also empties the spy, so the count after the redo below starts from 0.
        QCOMPARE(contrast.takeFirst().at(0).toDouble(), 0.0);
        QCOMPARE(brightness.count(), 0);
        QCOMPARE(item.brightness(), 0.4);
        QVERIFY(item.isHistoryForward());

        item.historyAction(false);
        QCOMPARE(contrast.count(), 1);
        QCOMPARE(item.contrast(), 0.2);

        // Beyond the end only repaints.
        item.historyAction(false);
        QCOMPARE(item.history().index, 2);

        // A new state after an undo drops the redo states.
        item.historyAction(true);
        item.setHue(0.1);
        item.handleReleased();
        // The undo left index 1 of three entries. The entry after it is dropped and the new hue
        // state takes its place, so the size is 3 again rather than 4.
        QCOMPARE(item.history().entries.size(), 3);
        QVERIFY(!item.isHistoryForward());
    }

    void rangesIgnored()
    {
        TavriImage item;
        // Values out of range are dropped, not clamped: a clamped 1.5 would read back as 1.
        item.setBrightness(1.5);
        item.setAlpha(-0.1);
        item.setAlpha(1.1);
        QCOMPARE(item.brightness(), 0.0);
        QCOMPARE(item.alpha(), 0.0);
        item.handleReleased(); // empty history: nothing
        QCOMPARE(item.history().index, -1);
    }

    void mirrorsShareThePicture()
    {
        TavriImage item;
        open(item, halves());
        // Mirroring is recorded at once, with no handleReleased(). The three entries are the
        // opened state, mirrored and mirrored back.
        item.setHorizontalMirror(true);
        item.setHorizontalMirror(true); // unchanged: no entry
        item.setHorizontalMirror(false);
        const History &h = item.history();
        QCOMPARE(h.entries.size(), 3);
        QCOMPARE(h.images.size(), 1);
        QCOMPARE(h.entries.at(1)->picture, h.entries.at(2)->picture);
        QVERIFY(h.entries.at(1)->horizontalMirror);
        item.setHorizontalMirror(true);
        // The stored picture stays unmirrored; bake() applies the mirror, which brings the blue
        // half to the left.
        QCOMPARE(pixelAt(item.bake(), 0, 0), QColor(Qt::blue));
    }

    // Frames in item coordinates over a 100 × 50 picture shown at its own size.
    void cropClipping_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QRect>("expected"); // null: ignored
        QTest::newRow("inside") << QRect(10, 10, 20, 20) << false << QRect(10, 10, 20, 20);
        // The frame spans x from -30 to 20, and only 0 to 20 lies on the picture, hence the width
        // of 20.
        QTest::newRow("beyond left edge") << QRect(-30, 5, 50, 10) << false << QRect(0, 5, 20, 10);
        QTest::newRow("beyond right and bottom") << QRect(80, 40, 50, 50) << false << QRect(80, 40, 20, 10);
        QTest::newRow("beside the picture") << QRect(150, 10, 40, 40) << false << QRect();
        QTest::newRow("above the picture") << QRect(10, -60, 40, 40) << false << QRect();
        // Columns 0 to 30 of the mirrored view are columns 70 to 100 of the stored picture.
        QTest::newRow("mirrored: where pointed") << QRect(0, 0, 30, 50) << true << QRect(70, 0, 30, 50);
    }
    void cropClipping()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, mirrored);
        QFETCH(QRect, expected);
        TavriImage item;
        const QImage picture = halves();
        open(item, picture);
        item.setHorizontalMirror(mirrored);
        // Counted after the mirror call, which adds an entry of its own in the mirrored row.
        const int entries = item.history().entries.size();
        item.crop(frame);
        if (expected.isNull()) {
            QCOMPARE(item.image(), picture);
            QCOMPARE(item.history().entries.size(), entries);
        } else {
            QCOMPARE(item.image(), picture.copy(expected));
            QCOMPARE(item.history().entries.size(), entries + 1);
        }
        QVERIFY(!item.bake().isNull());
    }

    // The editor shows the picture fitted into its area: a crop there maps back.
    void cropOnScaledPreview()
    {
        TavriImage item;
        const QImage picture = halves(200, 100);
        open(item, picture, QSizeF(100, 100)); // shown 100 × 50 at (0, 25)
        QCOMPARE(item.imageOffset(), QPoint(0, 25));
        // Taking off the offset gives (50, 0), and the scale of one half doubles position and
        // size: (100, 0) with 100 × 100, the blue half.
        item.crop(QRect(50, 25, 50, 50));
        QCOMPARE(item.image(), picture.copy(100, 0, 100, 100));
    }

    void removeColor_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("clearedHalf"); // 0 left (red), 1 right (blue), -1 none
        QTest::newRow("red half") << QPoint(10, 25) << false << 0;
        QTest::newRow("blue half") << QPoint(90, 25) << false << 1;
        QTest::newRow("outside") << QPoint(120, 25) << false << -1;
        QTest::newRow("on the edge") << QPoint(0, 25) << false << -1;
        // The expected half is that of the stored picture, not of the view: x = 90 in the mirrored
        // view falls in the red left half.
        QTest::newRow("mirrored: shown red on the right") << QPoint(90, 25) << true << 0;
    }
    void removeColor()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, mirrored);
        QFETCH(int, clearedHalf);
        TavriImage item;
        open(item, halves());
        item.setHorizontalMirror(mirrored);
        const int entries = item.history().entries.size();
        item.removeColor(point);
        const QImage out = item.image();
        if (clearedHalf < 0) {
            QCOMPARE(out, halves());
            QCOMPARE(item.history().entries.size(), entries);
            return;
        }
        QCOMPARE(item.history().entries.size(), entries + 1);
        const int cleared = clearedHalf == 0 ? 10 : 90;
        const int kept = clearedHalf == 0 ? 90 : 10;
        QCOMPARE(qAlpha(out.pixel(cleared, 10)), 0);
        // The bottom row is checked too, so the removal has to reach the border of the picture.
        QCOMPARE(qAlpha(out.pixel(cleared, 49)), 0);
        QCOMPARE(qAlpha(out.pixel(kept, 10)), 255);
        // Undo brings the colour back.
        item.historyAction(true);
        QCOMPARE(qAlpha(item.image().pixel(cleared, 10)), 255);
    }

    // Closing with the close button hands back the picture it was opened with.
    void byDefaultRestoresTheOpenedPicture()
    {
        TavriImage item;
        const QImage picture = halves();
        open(item, picture);
        item.crop(QRect(0, 0, 40, 40));
        item.removeColor(QPoint(10, 10));
        // Never released, so this value is in no history entry; the comparison at the end still
        // requires it to be reset.
        item.setSaturation(0.5);
        item.setVerticalMirror(true);
        QSignalSpy alpha(&item, &TavriImage::alphaChanged);
        item.byDefault();
        // The signal comes although this test never changed the alpha.
        QCOMPARE(alpha.count(), 1);
        QCOMPARE(item.history().entries.size(), 1);
        QVERIFY(!item.isHistoryBack());
        QCOMPARE(item.bake(), picture);
    }

    void equalSourceImageChangesNothing()
    {
        TavriImage item;
        open(item, halves());
        QSignalSpy changed(&item, &TavriImage::sourceImageChanged);
        // A second call builds a separate image with the same pixels, so equality has to be judged
        // by content. The spy is made after open() and does not see the first setting.
        item.setSourceImage(halves());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(item.history().entries.size(), 1);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the declaration.
QTEST_MAIN(TestTavriImage)
#include "tst_tavriimage.moc"
