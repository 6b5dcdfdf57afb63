// Printing and export of slides: the rows of a print range, the page fit,
// picture file names, and PDFs and pictures written from a lesson of three
// slides, read back with pdfinfo and pdftoppm.

#include "tests/common/slidesfixture.h"
#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"
#include "workspace/export/slideexport.h"
#include "workspace/slides/slidemodel.h"

#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Checks slide export by writing real files and reading them back. Before each test function a
// fresh lesson of three 320 by 180 slides is built in its own temporary folder, with a red, green
// or blue patch in the middle, so the colour at the centre of a picture or page tells which row it
// came from; slideColors is indexed by that row. Exports start from a canvas signal, a model
// method or a QPrinter. Pictures are then loaded with QImage, while PDFs go through pdfinfo for
// the page count and pdftoppm for the pixels. The tests of page rows, page fit and file names just
// compare computed values.
const QColor slideColors[] = {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)};

QString runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // A program that cannot start, runs longer than 30 seconds or exits with an error gives an
    // empty string, the same as one that prints nothing.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // -1 can match no expected page count, so a missing file or a failed pdfinfo shows up as a
    // failed comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// One page of a PDF as a picture, at a low resolution.
QImage pdfPage(const QString &pdf, int page, const QString &folder)
{
    // With -singlefile pdftoppm adds .png to this prefix and no page number, so page 2 lands in
    // page2.png. Equal first and last pages limit the run to that one page, counted from 1.
    const QString prefix = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                         QStringLiteral("-l"), QString::number(page), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

bool near(QColor a, QColor b)
{
    // Every channel must differ by less than 30: 255 against 230 passes, 255 against 225 does not.
    // This leaves room for small colour shifts on the way through the PDF; alpha is not compared.
    return qAbs(a.red() - b.red()) < 30 && qAbs(a.green() - b.green()) < 30 && qAbs(a.blue() - b.blue()) < 30;
}

// A finished layer of one colour over the middle of the canvas.
ImageLayer *colourLayer(QColor color, const QRectF &rect)
{
    // The image has as many pixels as the rectangle has units, so the layer is drawn unscaled and
    // its edges stay where the tests probe them.
    QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    auto *layer = new ImageLayer(image);
    layer->rect() = rect;
    layer->finishDrawing(false);
    return layer;
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and again for every data row, so
// no row sees files or slides left by another.
class TestSlideExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsToPrint_data();
    void rowsToPrint();
    void pageFit();
    void numberedFile_data();
    void numberedFile();

    void picturesOfAllSlides();
    void pictureOfCurrentSlide();
    void pictureFailures_data();
    void pictureFailures();
    void pdfOfAllSlides();
    void pdfOfCurrentSlide();
    void pdfFailure();
    void printRange_data();
    void printRange();

private:
    QString file(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(file(name)); }
    // The colour a picture shows in the middle of the canvas.
    static QColor middle(const QImage &image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

    // Members are destroyed in reverse order, so the model goes before the canvas and the canvas
    // before the folder, the same order cleanup() uses.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PaintCanvas> m_canvas;
    std::unique_ptr<SlideModel> m_model;
};

void TestSlideExport::init()
{
    // The folder comes first because both the canvas and the slide list are set up with its path.
    m_dir.reset(new QTemporaryDir);
    m_canvas.reset(new PaintCanvas);
    testing::prepareCanvas(*m_canvas, QSizeF(320, 180), m_dir->path());
    m_model.reset(new SlideModel);
    testing::attachSlideList(*m_model, *m_canvas, m_dir->path());
    // Three slides, red, green and blue in the middle; the last one on show.
    for (int i = 0; i < 3; ++i) {
        // The previous slide is taken off show before the next is appended, so that each colour
        // layer ends up on its own slide. Row numbers start at 0, while append() is given i + 1.
        if (i > 0)
            m_model->setActive(i - 1, false);
        m_model->append(i + 1, true, i == 2);
        // The patch spans x 80 to 240 and y 45 to 135. It covers the centre (160, 90) but leaves
        // (5, 5) and (300, 170) free for the checks on background and transparency.
        m_canvas->layers().append(colourLayer(slideColors[i], QRectF(80, 45, 160, 90)));
    }
}

void TestSlideExport::cleanup()
{
    // The slides are deleted while the canvas and the folder they were set up with still exist.
    m_model->deleteAllSlides();
    m_model.reset();
    m_canvas.reset();
    m_dir.reset();
}

void TestSlideExport::rowsToPrint_data()
{
    // The from and to columns count pages from 1, while active and rows count from 0; an active
    // row of -1 means no slide is on show.
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("active");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("all") << int(QPrinter::AllPages) << 0 << 0 << 1 << QList<int>{0, 1, 2};
    QTest::newRow("current") << int(QPrinter::CurrentPage) << 0 << 0 << 1 << QList<int>{1};
    QTest::newRow("current, none active") << int(QPrinter::CurrentPage) << 0 << 0 << -1 << QList<int>();
    QTest::newRow("2..2") << int(QPrinter::PageRange) << 2 << 2 << 0 << QList<int>{1};
    // The upper end is cut to the three slides, so pages 2 to 9 become rows 1 and 2. In the next
    // row page 0 is cut at the lower end in the same way.
    QTest::newRow("2..9 of three") << int(QPrinter::PageRange) << 2 << 9 << 0 << QList<int>{1, 2};
    QTest::newRow("0..1") << int(QPrinter::PageRange) << 0 << 1 << 0 << QList<int>{0};
    QTest::newRow("3..2") << int(QPrinter::PageRange) << 3 << 2 << 0 << QList<int>();
}

void TestSlideExport::rowsToPrint()
{
    QFETCH(int, range);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, active);
    QFETCH(QList<int>, rows);
    QCOMPARE(slideexport::rowsToPrint(QPrinter::PrintRange(range), from, to, 3, active), rows);
}

void TestSlideExport::pageFit()
{
    // A4 landscape at 300 dpi.
    const QTransform t = slideexport::pageTransform(QRect(0, 0, 3508, 2480), QRect(0, 0, 3508, 2480), QSizeF(1920, 1080));
    // The width limits the scale: 3508 / 1920 = 1.82708, against 2480 / 1080 = 2.296 for the
    // height. Times 10000 and rounded this is 18271.
    QCOMPARE(qRound(t.m11() * 10000), 18271);
    QCOMPARE(t.m11(), t.m22());
    const QPointF topLeft = t.map(QPointF(0, 0));
    const QPointF bottomRight = t.map(QPointF(1920, 1080));
    QVERIFY(qAbs(topLeft.x()) < 0.5);
    QVERIFY(qAbs(bottomRight.x() - 3508) < 0.5);
    // Centred: as much room above as below.
    QVERIFY(qAbs(topLeft.y() - (2480 - bottomRight.y())) < 1);
    // The slide is about 1973 high at this scale, which leaves 507 of the 2480 free, some 253
    // above and below.
    QVERIFY(topLeft.y() > 250);

    // A taller canvas fits the height instead; the paper offset moves the middle.
    const QTransform tall = slideexport::pageTransform(QRect(0, 0, 3508, 2480), QRect(10, 20, 3528, 2520), QSizeF(1000, 1000));
    // The scale is the smaller of 3.508 and 2.48, and the canvas centre lands on the page centre
    // (1754, 1240) shifted by the second rectangle's origin (10, 20).
    QCOMPARE(tall.map(QPointF(500, 500)), QPointF(1754 + 10, 1240 + 20));
    QCOMPARE(tall.m11(), 2.48);
}

void TestSlideExport::numberedFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("first");
    QTest::newRow("plain") << "/tmp/x/lesson.png" << "/tmp/x/lesson_1.png";
    // The number goes before the last dot, earlier dots stay in the name and the suffix keeps its
    // case.
    QTest::newRow("dots, capital suffix") << "/tmp/x/a.b.PNG" << "/tmp/x/a.b_1.PNG";
}

void TestSlideExport::numberedFile()
{
    QFETCH(QString, target);
    QFETCH(QString, first);
    QCOMPARE(slideexport::numberedFile(target, 1), first);
}

void TestSlideExport::picturesOfAllSlides()
{
    // An edit on the slide on show since it was last switched.
    m_canvas->layers().append(colourLayer(Qt::yellow, QRectF(0, 0, 20, 20)));
    QSignalSpy finished(m_model.get(), &SlideModel::exportFinished);
    emit m_canvas->startSaveAsImage(url("lesson.png"), false);
    // The count is read without running an event loop, so the export has to finish inside the
    // emit.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    // When all slides are exported, the chosen name serves just as a pattern for the numbered
    // files.
    QVERIFY(!QFile::exists(file("lesson.png")));
    for (int i = 0; i < 3; ++i) {
        const QImage picture(file(QStringLiteral("lesson_%1.png").arg(i + 1)));
        QCOMPARE(picture.size(), QSize(320, 180));
        QCOMPARE(middle(picture), slideColors[i]);
        // No background: what no layer covers stays transparent.
        QCOMPARE(qAlpha(picture.pixel(300, 170)), 0);
    }
    // The late yellow edit must be in the third picture although no slide switch followed it, and
    // must not leak into the first.
    QCOMPARE(QImage(file("lesson_3.png")).pixelColor(5, 5), QColor(Qt::yellow));
    QCOMPARE(qAlpha(QImage(file("lesson_1.png")).pixel(5, 5)), 0);

    QVERIFY(m_model->saveAsImages(url("a.b.PNG"), false));
    QVERIFY(QFile::exists(file("a.b_1.PNG")));
    QCOMPARE(middle(QImage(file("a.b_2.PNG"), "png")), slideColors[1]);
}

void TestSlideExport::pictureOfCurrentSlide()
{
    // The second slide on show, with a background picture under its layers.
    m_model->setActive(2, false);
    m_model->setActive(1, true);
    // The backdrop has the canvas's 16:9 shape at a fifth of its size, so the magenta read at (5,
    // 5) also shows that it was scaled up.
    QImage backdrop(64, 36, QImage::Format_RGB32);
    backdrop.fill(Qt::magenta);
    QVERIFY(backdrop.save(file("backdrop.png")));
    m_canvas->setBackgroundImage(url("backdrop.png"));
    QVERIFY(m_model->saveAsImages(url("lesson.png"), true));
    const QImage picture(file("lesson.png"));
    QCOMPARE(middle(picture), slideColors[1]);
    QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::magenta));
    // A single slide is saved under the name as given, without a number.
    QVERIFY(!QFile::exists(file("lesson_1.png")));
}

void TestSlideExport::pictureFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("currentOnly");
    QTest::newRow("no folder, current") << "missing/lesson.png" << true;
    QTest::newRow("no folder, all") << "missing/lesson.png" << false;
    QTest::newRow("no picture format") << "lesson.nopic" << true;
}

void TestSlideExport::pictureFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, currentOnly);
    QSignalSpy finished(m_model.get(), &SlideModel::exportFinished);
    QVERIFY(!m_model->saveAsImages(url(name), currentOnly));
    // A failure is reported twice over, by the return value and by exactly one signal carrying
    // false.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("lesson*")}, QDir::Files), QStringList());
}

void TestSlideExport::pdfOfAllSlides()
{
    // The band runs the full width of the canvas, so its ends on the rendered page mark the
    // slide's left and right edges.
    m_canvas->layers().append(colourLayer(Qt::yellow, QRectF(0, 0, 320, 20)));
    QSignalSpy finished(m_model.get(), &SlideModel::exportFinished);
    emit m_canvas->startPrintPdf(url("lesson.pdf"), false);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(pdfPages(file("lesson.pdf")), 3);
    QVERIFY(runTool(QStringLiteral("pdfinfo"), {file("lesson.pdf")}).contains(QLatin1String("landscape")) ||
            pdfPage(file("lesson.pdf"), 1, m_dir->path()).width() > pdfPage(file("lesson.pdf"), 1, m_dir->path()).height());
    for (int i = 0; i < 3; ++i)
        QVERIFY2(near(middle(pdfPage(file("lesson.pdf"), i + 1, m_dir->path())), slideColors[i]), qPrintable(QString::number(i)));
    // The slide on show with its latest edit (a yellow band along its top),
    // fitted to the page's width within the printer's margins and centred.
    const QImage last = pdfPage(file("lesson.pdf"), 3, m_dir->path());
    QVERIFY(last.width() > last.height());
    int top = -1;
    for (int y = 0; y < last.height() && top < 0; ++y) {
        if (near(last.pixelColor(last.width() / 2, y), Qt::yellow))
            top = y;
    }
    // This rejects both a band that was not found (-1) and one that touches the page's top edge.
    QVERIFY(top > 0);
    int left = 0;
    // The scan runs one row below the first yellow one, away from the blended edge. If no yellow
    // is found, left ends at the page width and right at 0, and the width check below fails.
    while (left < last.width() && !near(last.pixelColor(left, top + 1), Qt::yellow))
        ++left;
    int right = last.width() - 1;
    while (right > 0 && !near(last.pixelColor(right, top + 1), Qt::yellow))
        --right;
    QVERIFY(right - left > last.width() * 0.8);
    QVERIFY2(qAbs(left - (last.width() - 1 - right)) <= 2, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    // The slide's height follows from its measured width by 16:9. A width of 160 pixels gives a
    // height of 90, so the middle lies 45 below top.
    const double slideMiddle = top + (right - left + 1) * 9.0 / 16.0 / 2;
    QVERIFY2(qAbs(slideMiddle - last.height() / 2.0) <= 2, qPrintable(QString::number(slideMiddle)));
}

void TestSlideExport::pdfOfCurrentSlide()
{
    m_model->setActive(2, false);
    m_model->setActive(0, true);
    QVERIFY(m_model->printToPdf(url("current.pdf"), true));
    QCOMPARE(pdfPages(file("current.pdf")), 1);
    QVERIFY(near(middle(pdfPage(file("current.pdf"), 1, m_dir->path())), slideColors[0]));
}

void TestSlideExport::pdfFailure()
{
    QSignalSpy finished(m_model.get(), &SlideModel::exportFinished);
    QVERIFY(!m_model->printToPdf(url("missing/lesson.pdf"), false));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!QFile::exists(file("missing/lesson.pdf")));
    // A target that cannot be replaced (a folder) fails, and the pages
    // written on the way leave no stray file behind.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("taken.pdf")));
    // The list holds files and no folders, so taken.pdf itself is not in it and any leftover file
    // would change it.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    QVERIFY(!m_model->printToPdf(url("taken.pdf"), false));
    // The spy has been counting since the first failure, so the second brings it to 2 and is read
    // with last().
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.last().first().toBool(), false);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
}

void TestSlideExport::printRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("2..2") << 2 << 2 << QList<int>{1};
    QTest::newRow("2..9") << 2 << 9 << QList<int>{1, 2};
}

void TestSlideExport::printRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, rows);
    // The print dialog's road, onto a PDF printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file("printed.pdf"));
    printer.setPageOrientation(QPageLayout::Landscape);
    // The from and to pages count because the range is set to PageRange; printOn() gets them from
    // the printer itself.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(from, to);
    QVERIFY(m_model->printOn(&printer));
    // Pages in the file are numbered afresh: for 2..9 page 1 shows row 1 (green) and page 2 shows
    // row 2 (blue).
    QCOMPARE(pdfPages(file("printed.pdf")), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QVERIFY(near(middle(pdfPage(file("printed.pdf"), i + 1, m_dir->path())), slideColors[rows.at(i)]));
}

QTEST_MAIN(TestSlideExport)
#include "tst_slideexport.moc"
