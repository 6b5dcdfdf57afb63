// The slide list: its roles, the hand-over of layers between the records
// and the canvas, copies, removal, reordering and backgrounds.

#include "workspace/export/slideexport.h"
#include "tests/common/slidesfixture.h"
#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"
#include "workspace/slides/slidemodel.h"

#include <QAbstractItemModelTester>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A plain picture of one colour, so that a single pixel is enough to tell later which picture a
// layer or file holds.
QImage picture(QColor color, int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// An unreadable file gives the same empty result as an empty one, so equal results alone do not
// prove that both files exist.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every test starts with one slide, number 1, shown on the canvas. The layers of the slide on show
// are on the canvas, and its record takes them only when it is deactivated. Switching therefore
// takes two calls in this order: setActive(old, false) stores the layers, then setActive(new,
// true) puts those of the other slide on the canvas. Many tests go through this twice to give two
// slides layers of their own.
class TestSlideModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rolesAndData();
    void setDataRoles_data();
    void setDataRoles();
    void appendShowsActiveSlide();
    void switchingHandsLayersOver();
    void deactivatingInactiveDoesNothing();
    void insertCopiesLayersAndBackground();
    void removeFreesLayers();
    void removeInvalidRow();
    void swap_data();
    void swap();
    void swapRefused_data();
    void swapRefused();
    void backgrounds();
    void deleteAllSlides();
    void curtains();
    void panelPaths_data();
    void panelPaths();
    void exportFiles();

private:
    // The temporary folder is also the run folder given to the model, so previews are looked for
    // here.
    QString runFile(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    // The slide numbers in row order, which show at once which slides are left and how they are
    // arranged.
    QStringList ids() const
    {
        QStringList out;
        for (int i = 0; i < m_model->rowCount(); ++i)
            out << m_model->data(m_model->index(i), SlideModel::IdRole).toString();
        return out;
    }

    // Later members depend on earlier ones: the tester watches the model, and the model works with
    // the canvas and the folder. cleanup() takes them down in reverse.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PaintCanvas> m_canvas;
    std::unique_ptr<SlideModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestSlideModel::init()
{
    m_dir.reset(new QTemporaryDir);
    m_canvas.reset(new PaintCanvas);
    testing::prepareCanvas(*m_canvas, QSizeF(320, 180), m_dir->path());
    m_model.reset(new SlideModel);
    // Checks the model's signals and indexes on every change and reports a breach as a test
    // failure. Made before the first append, so that this insertion is checked as well.
    m_tester.reset(new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    // The model needs its canvas before an active slide is added, because append() shows such a
    // slide there.
    testing::attachSlideList(*m_model, *m_canvas, m_dir->path());
    // The arguments are the slide's number, whether it is active and whether it is last.
    m_model->append(1, true, true);
}

void TestSlideModel::cleanup()
{
    // The tester goes first, while the model it watches still exists.
    m_tester.reset();
    // Deletes the layers on the canvas and in the records, so it has to run while the canvas is
    // still there.
    m_model->deleteAllSlides();
    m_model.reset();
    m_canvas.reset();
    m_dir.reset();
}

void TestSlideModel::rolesAndData()
{
    const QHash<int, QByteArray> names = m_model->roleNames();
    // The role numbers are written out instead of using the enum, so that renumbering it is
    // noticed. Qt::UserRole is 256, and these are the four after it.
    QCOMPARE(names.value(257), QByteArray("slide_num"));
    QCOMPARE(names.value(258), QByteArray("active"));
    QCOMPARE(names.value(259), QByteArray("last"));
    QCOMPARE(names.value(260), QByteArray("has_bgr"));
    QCOMPARE(names.size(), 4);

    const QModelIndex first = m_model->index(0);
    QCOMPARE(m_model->data(first, 257), QVariant(1));
    QCOMPARE(m_model->data(first, 258), QVariant(true));
    QCOMPARE(m_model->data(first, 259), QVariant(true));
    QCOMPARE(m_model->data(first, 260), QVariant(false));
    // A role the model does not know and a row that does not exist both give an invalid value.
    QVERIFY(!m_model->data(first, Qt::DisplayRole).isValid());
    QVERIFY(!m_model->data(m_model->index(5), 257).isValid());
    QCOMPARE(m_model->property("count").toInt(), 1);
}

void TestSlideModel::setDataRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("id") << 257 << QVariant(7) << true;
    QTest::newRow("active") << 258 << QVariant(false) << true;
    QTest::newRow("last") << 259 << QVariant(false) << true;
    // has_bgr reflects whether the slide has a background, so it changes through the background
    // and cannot be set.
    QTest::newRow("has_bgr is read-only") << 260 << QVariant(true) << false;
    QTest::newRow("display") << int(Qt::DisplayRole) << QVariant("x") << false;
}

void TestSlideModel::setDataRoles()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QCOMPARE(m_model->setData(m_model->index(0), value, role), accepted);
    // One signal for an accepted change and none for a refused one, so views are not refreshed for
    // nothing.
    QCOMPARE(changed.count(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(m_model->data(m_model->index(0), role), value);
    QVERIFY(!m_model->setData(m_model->index(3), value, 257));
}

void TestSlideModel::appendShowsActiveSlide()
{
    QSignalSpy count(m_model.get(), &SlideModel::countChanged);
    // Put on the canvas before the append, so that a wrongly shown empty slide would be noticed by
    // its loss.
    m_canvas->layers() << new ImageLayer(picture(Qt::red));
    m_model->append(2, false, false);
    QCOMPARE(count.count(), 1);
    // The signal carries the new number of slides, not the row added.
    QCOMPARE(count.first().first().toInt(), 2);
    QCOMPARE(m_canvas->layers().size(), 1); // an inactive slide is not shown

    // Moves the red layer into the record of row 0, so the new active slide starts with an empty
    // canvas and the layer is not lost.
    m_model->setActive(0, false);
    m_model->append(3, true, false);
    QVERIFY(m_canvas->layers().isEmpty());
    QCOMPARE(m_model->slides().at(0).layers.size(), 1);
}

void TestSlideModel::switchingHandsLayersOver()
{
    auto *red = new ImageLayer(picture(Qt::red));
    m_canvas->layers() << red;
    m_model->append(2, false, false);

    QSignalSpy preview(m_model.get(), &SlideModel::requestSlidePreview);
    QSignalSpy deactivated(m_model.get(), &SlideModel::slideDeactivated);
    QSignalSpy activated(m_model.get(), &SlideModel::slideActivated);
    // Separate spies cannot show which signal came first, so both handlers write into one list.
    QStringList order;
    connect(m_model.get(), &SlideModel::requestSlidePreview, this, [&] { order << "preview"; });
    connect(m_model.get(), &SlideModel::slideDeactivated, this, [&](int row) {
        order << "deactivated";
        // Still on the canvas: the record takes the layers only afterwards.
        QVERIFY(m_model->slides().at(row).layers.isEmpty());
    });

    m_model->setActive(0, false);
    // The preview is asked for first, while the canvas still shows the slide that is about to go.
    QCOMPARE(order, QStringList({"preview", "deactivated"}));
    QCOMPARE(preview.first().first().toInt(), 0);
    // The very same layer object is expected: a switch hands layers over and does not copy them.
    QCOMPARE(m_model->slides().at(0).layers, LayerList{red});
    QVERIFY(!m_model->data(m_model->index(0), SlideModel::ActiveRole).toBool());

    m_model->setActive(1, true);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toInt(), 1);
    QVERIFY(m_canvas->layers().isEmpty());
    // Drawn while slide 2 is on show, so this layer must end up in row 1 and stay out of row 0.
    auto *blue = new ImageLayer(picture(Qt::blue));
    m_canvas->layers() << blue;

    m_model->setActive(1, false);
    m_model->setActive(0, true);
    QCOMPARE(m_canvas->layers(), LayerList{red});
    QCOMPARE(m_model->slides().at(1).layers, LayerList{blue});
    // One for row 0 and one for row 1; activating a slide adds none.
    QCOMPARE(deactivated.count(), 2);
}

void TestSlideModel::deactivatingInactiveDoesNothing()
{
    m_model->append(2, false, false);
    m_canvas->layers() << new ImageLayer(picture(Qt::red));
    QSignalSpy preview(m_model.get(), &SlideModel::requestSlidePreview);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    // Row 1 is already inactive, row 0 already active and row 9 does not exist. If the first call
    // still ran the hand-over, row 1 would take the red layer that belongs to row 0.
    m_model->setActive(1, false);
    m_model->setActive(0, true);
    m_model->setActive(9, false);
    QCOMPARE(preview.count(), 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_model->slides().at(1).layers.isEmpty());
}

void TestSlideModel::insertCopiesLayersAndBackground()
{
    const QString bg = runFile("background_1.png");
    QVERIFY(picture(Qt::yellow, 32, 18).save(bg));
    m_canvas->setBackgroundImage(QUrl::fromLocalFile(bg));
    auto *a = new ImageLayer(picture(Qt::red));
    auto *b = new ImageLayer(picture(Qt::green));
    a->setLocking(true);
    // Gives the copy a link between layers to carry over, not just pictures.
    a->addGroup({a, b});
    m_canvas->layers() << a << b;

    QSignalSpy count(m_model.get(), &SlideModel::countChanged);
    // Row 1 and slide number 2. Unlike append(), which adds an empty slide, insert() fills the new
    // one with copies from the existing slide.
    m_model->insert(1, 2, false, false);
    QCOMPARE(count.count(), 1);
    QCOMPARE(ids(), QStringList({"1", "2"}));
    // This copies the record but not the layers it points to, so painting through it below changes
    // the model's own layers.
    const SlideModel::Slide copy = m_model->slides().at(1);
    QCOMPARE(copy.layers.size(), 2);
    QVERIFY(copy.layers[0] != a && copy.layers[1] != b);
    QVERIFY(copy.layers[0]->locking());
    // The group must lead to the copied partner. A link to the original would tie two slides
    // together.
    QCOMPARE(copy.layers[0]->groupMembers(), LayerList{copy.layers[1]});

    // The copy has a background file of its own with the same picture.
    QVERIFY(m_model->data(m_model->index(1), SlideModel::HasBgrRole).toBool());
    QVERIFY(copy.background != QUrl::fromLocalFile(bg));
    // Equal bytes could also mean that both files are missing; the pixel read after the overwrite
    // shows that the copy exists.
    QCOMPARE(fileBytes(copy.background.toLocalFile()), fileBytes(bg));
    QVERIFY(picture(Qt::black, 32, 18).save(bg)); // the first slide's background changes
    // Had both slides shared one file, the copy would now be black.
    QCOMPARE(QColor(QImage(copy.background.toLocalFile()).pixel(0, 0)), QColor(Qt::yellow));

    // Painting into a copy leaves the original as it was.
    copy.layers[0]->image().fill(Qt::blue);
    QCOMPARE(QColor(a->image().pixel(0, 0)), QColor(Qt::red));

    // Rows outside 0 to count are refused.
    m_model->insert(5, 9, false, false);
    // With two slides the allowed rows are 0, 1 and 2, so both calls must leave the count at 2.
    m_model->insert(-1, 9, false, false);
    QCOMPARE(m_model->count(), 2);
}

void TestSlideModel::removeFreesLayers()
{
    auto *shown = new ImageLayer(picture(Qt::red));
    m_canvas->layers() << shown;
    m_model->append(2, false, false);
    // These switches leave the red layer with slide 1 and the blue one with slide 2, and end with
    // slide 1 on show.
    m_model->setActive(0, false);
    m_model->setActive(1, true);
    auto *other = new ImageLayer(picture(Qt::blue));
    m_canvas->layers() << other;
    m_model->setActive(1, false);
    m_model->setActive(0, true);
    // Opening for writing creates an empty file, which is enough here. Preview files are named by
    // slide number, so row 1 owns slide_preview_2.png.
    QVERIFY(QFile(runFile("slide_preview_2.png")).open(QIODevice::WriteOnly));
    QVERIFY(QFile(runFile("slide_preview_1.png")).open(QIODevice::WriteOnly));

    // An inactive slide: its layers are deleted with it.
    const QPointer<ImageLayer> watchOther = other;
    QSignalSpy count(m_model.get(), &SlideModel::countChanged);
    m_model->remove(1);
    QVERIFY(!watchOther);
    QVERIFY(!QFile::exists(runFile("slide_preview_2.png")));
    QCOMPARE(count.count(), 1);
    QCOMPARE(m_canvas->layers(), LayerList{shown});

    // The slide on show: the canvas lets go of its layers first.
    m_model->append(3, false, false);
    const QPointer<ImageLayer> watchShown = shown;
    m_model->remove(0);
    QVERIFY(!watchShown);
    QVERIFY(m_canvas->layers().isEmpty());
    QVERIFY(!QFile::exists(runFile("slide_preview_1.png")));
    QCOMPARE(ids(), QStringList{"3"});
    QImage frame(320, 180, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    // Nothing is compared here: the painting has to run through without reaching a deleted layer.
    m_canvas->paint(&painter);
}

void TestSlideModel::removeInvalidRow()
{
    QSignalSpy count(m_model.get(), &SlideModel::countChanged);
    // With a single slide, row 1 is the first one past the end.
    m_model->remove(1);
    m_model->remove(-1);
    QCOMPARE(count.count(), 0);
    QCOMPARE(m_model->count(), 1);
}

void TestSlideModel::swap_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("down one") << 0 << 1 << QStringList({"2", "1", "3", "4"});
    QTest::newRow("up one") << 3 << 2 << QStringList({"1", "2", "4", "3"});
    // The two slides change places and those between stay. Moving the first one to the end would
    // give 2, 3, 4, 1 instead.
    QTest::newRow("far apart") << 0 << 3 << QStringList({"4", "2", "3", "1"});
    QTest::newRow("far apart, upwards") << 3 << 1 << QStringList({"1", "4", "3", "2"});
}

void TestSlideModel::swap()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, order);
    for (int id = 2; id <= 4; ++id)
        m_model->append(id, false, false);
    QSignalSpy moved(m_model.get(), &QAbstractItemModel::rowsMoved);
    m_model->swap(first, second);
    QCOMPARE(ids(), order);
    // Views must learn of the swap through row moves. Slides far apart may need more than one, so
    // the number is left open.
    QVERIFY(moved.count() >= 1);
}

void TestSlideModel::swapRefused_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("same row") << 1 << 1;
    // There are two slides in this test, so row 2 is just past the end.
    QTest::newRow("past the end") << 0 << 2;
    QTest::newRow("negative") << -1 << 0;
}

void TestSlideModel::swapRefused()
{
    QFETCH(int, first);
    QFETCH(int, second);
    m_model->append(2, false, false);
    // The message is required as well as silenced: the test fails if it does not appear. For the
    // first row it reads "err swap: 1 1".
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("err swap: %1 %2").arg(first).arg(second)));
    m_model->swap(first, second);
    QCOMPARE(ids(), QStringList({"1", "2"}));
}

void TestSlideModel::backgrounds()
{
    const QString bg = runFile("bg.png");
    QVERIFY(picture(Qt::yellow, 32, 18).save(bg));
    m_model->append(2, false, false);
    // Made after the append, so that it counts only what the new background causes.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);

    // The canvas reports a new background: the slide on show takes it.
    m_canvas->setBackgroundImage(QUrl::fromLocalFile(bg));
    QVERIFY(m_model->data(m_model->index(0), SlideModel::HasBgrRole).toBool());
    QVERIFY(!m_model->data(m_model->index(1), SlideModel::HasBgrRole).toBool());
    QCOMPARE(changed.count(), 1);

    // Shown again, the slide brings its background back to the canvas.
    m_model->setActive(0, false);
    m_model->setActive(1, true);
    // Slide 2 has no background, so showing it must clear the one left by slide 1.
    QVERIFY(m_canvas->backgroundImage().isEmpty());
    m_model->setActive(1, false);
    m_model->setActive(0, true);
    QCOMPARE(m_canvas->backgroundImage(), QUrl::fromLocalFile(bg));

    // Removing it from an inactive slide leaves the canvas alone; from the
    // slide on show it clears the canvas too.
    m_model->setActive(0, false);
    m_model->setActive(1, true);
    // Gives slide 2 the same file. Both slides now have a background, and removing one must leave
    // the other.
    m_canvas->setBackgroundImage(QUrl::fromLocalFile(bg));
    m_model->setActive(1, false);
    m_model->setActive(0, true);
    m_model->removeBackground(1);
    QVERIFY(!m_model->data(m_model->index(1), SlideModel::HasBgrRole).toBool());
    QCOMPARE(m_canvas->backgroundImage(), QUrl::fromLocalFile(bg));
    m_model->removeBackground(0);
    QVERIFY(!m_model->data(m_model->index(0), SlideModel::HasBgrRole).toBool());
    QVERIFY(m_canvas->backgroundImage().isEmpty());
    // There is no row 7, and the call has to return without touching anything.
    m_model->removeBackground(7);
}

void TestSlideModel::deleteAllSlides()
{
    m_canvas->layers() << new ImageLayer(picture(Qt::red));
    const QPointer<ImageLayer> shown = m_canvas->layers().first();
    m_model->append(2, false, false);
    m_model->setActive(0, false);
    m_model->setActive(1, true);
    m_canvas->layers() << new ImageLayer(picture(Qt::blue));
    // Slide 2 was empty when it was shown, so the first layer on the canvas is the blue one.
    const QPointer<ImageLayer> second = m_canvas->layers().first();
    m_model->setActive(1, false);
    m_model->setActive(0, true);
    for (const char *name : {"slide_preview_1.png", "slide_preview_2.png"})
        QVERIFY(QFile(runFile(name)).open(QIODevice::WriteOnly));

    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy count(m_model.get(), &SlideModel::countChanged);
    m_model->deleteAllSlides();
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(reset.count(), 1);
    // Unlike remove(), clearing the list sends no countChanged. Whoever follows the count has to
    // listen to modelReset too.
    QCOMPARE(count.count(), 0);
    QVERIFY(m_canvas->layers().isEmpty());
    // Covers both places a layer can be: the red one is on the canvas at this point, the blue one
    // in the record of slide 2.
    QVERIFY(!shown && !second);
    QVERIFY(!QFile::exists(runFile("slide_preview_1.png")));
    QVERIFY(!QFile::exists(runFile("slide_preview_2.png")));
    QVERIFY(!m_canvas->isHistoryBack());
}

void TestSlideModel::curtains()
{
    m_model->saveCurtains(0, {QRect(1, 2, 3, 4), QRectF(5, 6, 7, 8)});
    // Both kinds of rectangle are accepted, but whole-number ones come back: QRectF(5, 6, 7, 8) is
    // returned as QRect(5, 6, 7, 8).
    QCOMPARE(m_model->getCurtains(0), QVariantList({QRect(1, 2, 3, 4), QRect(5, 6, 7, 8)}));
    m_model->saveCurtains(0, {});
    QVERIFY(m_model->getCurtains(0).isEmpty());
    // Row 3 does not exist, so nothing is stored and reading it gives an empty list.
    m_model->saveCurtains(3, {QRect(1, 1, 1, 1)});
    QVERIFY(m_model->getCurtains(3).isEmpty());
    // A folder counts as existing too, not just a regular file.
    QVERIFY(m_model->fileExists(QUrl::fromLocalFile(m_dir->path())));
    QVERIFY(!m_model->fileExists(QUrl::fromLocalFile(runFile("none.png"))));
}

void TestSlideModel::panelPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added") << "урок" << ".tavri" << "урок.tavri";
    QTest::newRow("present") << "урок.tavri" << ".tavri" << "урок.tavri";
    // The extension is looked for anywhere in the name and not just at its end, so this name stays
    // as it is.
    QTest::newRow("present inside the name") << "a.tavri.bak" << ".tavri" << "a.tavri.bak";
    // ".PNG" does not count as ".png", so the extension is added a second time.
    QTest::newRow("case counts") << "shot.PNG" << ".png" << "shot.PNG.png";
    QTest::newRow("with blanks") << "my lesson" << ".pdf" << "my lesson.pdf";
}

void TestSlideModel::panelPaths()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    const QUrl target = QUrl::fromLocalFile(runFile(name));
    QCOMPARE(m_model->withExtension(target, extension), QUrl::fromLocalFile(runFile(expected)));

    QCOMPARE(m_model->previewFile(7), runFile("slide_preview_7.png"));
    QCOMPARE(m_model->previewUrl(7), QUrl::fromLocalFile(runFile("slide_preview_7.png")));
    // A model without a run folder has nowhere to keep previews and gives empty results, not a
    // path relative to the current folder.
    SlideModel bare;
    QVERIFY(bare.previewFile(7).isEmpty());
    QVERIFY(bare.previewUrl(7).isEmpty());
}

void TestSlideModel::exportFiles()
{
    // Every slide as a picture: the chosen name with the slide's number.
    QCOMPARE(slideexport::numberedFile(runFile("урок.png"), 1), runFile("урок_1.png"));
    // The number goes before the last dot only, so earlier dots stay part of the name.
    QCOMPARE(slideexport::numberedFile(runFile("a.b.pdf"), 1), runFile("a.b_1.pdf"));
}

QTEST_MAIN(TestSlideModel)
#include "tst_slidemodel.moc"
