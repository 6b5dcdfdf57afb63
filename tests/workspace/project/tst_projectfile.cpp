// The ".tavri" project file: layout, round trips of whole lessons through
// the slide list, older versions, damaged and foreign files, and failed saves.
//
// Files of older versions and damaged files are built here from the layout
// by a writer of the test's own, so no binary fixture is needed.

#include "tests/common/slidesfixture.h"
#include "tests/common/images.h"
#include "canvas/layers/layerrecord.h"
#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/picturereader.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "canvas/paintcanvas.h"
#include "workspace/project/projectfile.h"
#include "workspace/slides/slidemodel.h"
#include "tests/common/hostilepictures.h"

#include <QBuffer>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include <functional>
#include <memory>

namespace {

using testing::samePixels;

// Draws the same pixels for the same width, height and seed, so a test can call it again for the
// picture it expects instead of keeping one. The seed moves the ellipse, the end of the line and
// two colours. A height of 0 is not allowed, since the seed is taken modulo the height.
QImage sample(int w, int h, int seed = 0)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without this fill two calls with equal arguments could
    // differ outside the ellipse and the line.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The remainder keeps the component within the 0 to 255 that QColor accepts: seed 4 gives 280,
    // which wraps to 24.
    p.setBrush(QColor((seed * 70) % 256, 30, 200, 150));
    p.drawEllipse(QRectF(seed % 7, 2, w - 4, h - 4));
    p.setPen(QPen(QColor(0, (seed * 40) % 256, 0), 2));
    p.drawLine(0, h, w, seed % h);
    return image;
}

// A file that cannot be opened gives an empty array, the same as a file of no bytes. Tests that
// need to know whether a file is there ask for that separately.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ends the whole test program when the bytes do not all go in, because a test that reads a
// half-written input would report a failure of the wrong thing.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// One canvas with its slide list, in a run folder of its own.
struct Lesson {
    // Sets up in the order the parts lean on each other: the folder, the canvas that is given the
    // folder, the slide list attached to both, and last the first slide, number 1 in row 0. Tests
    // with two lessons use two folders, so that files extracted by opening cannot be mistaken for
    // those of the lesson that was saved.
    explicit Lesson(const QString &runFolder)
        : run(runFolder)
    {
        QDir().mkpath(run);
        testing::prepareCanvas(canvas, QSizeF(640, 360), run);
        testing::attachSlideList(model, canvas, run);
        model.append(1, true, true);
    }
    // The slides go while canvas and model are both still alive; the members are destroyed only
    // after this body has run.
    ~Lesson() { model.deleteAllSlides(); }

    // Clears the flag on all rows before setting it on one, so that the old slide is left before
    // the new one is shown and no two rows are active together. layers() depends on that flag to
    // choose between the canvas and the stored record.
    void show(int row)
    {
        for (int i = 0; i < model.count(); ++i)
            model.setActive(i, false);
        model.setActive(row, true);
    }
    // The layers of a row, live ones for the slide on show.
    LayerList layers(int row) const
    {
        return model.slides().at(row).active ? canvas.layers() : model.slides().at(row).layers;
    }

    QString run;
    // Mutable so that the const layers() above may call the canvas's layers(), the same list the
    // tests append to.
    mutable PaintCanvas canvas;
    // Declared after the canvas and therefore destroyed before it, so the model never outlives the
    // canvas it was attached to.
    SlideModel model;
};

// Turns the asynchronous saveToFile() into a call that waits and returns the result. False is an
// ordinary answer, which the failed-save tests expect; a save that never reports, or reports
// something other than a bool, ends the program.
bool save(SlideModel &model, const QUrl &url)
{
    QJSEngine engine;
    // The function declares neither name, so its assignments land on the engine's global object,
    // where the code below can read them. They are looked up when the callback runs, so defining
    // done afterwards is early enough.
    QJSValue callback = engine.evaluate(QStringLiteral("(function(ok) { done = true; saved = ok; })"));
    engine.globalObject().setProperty(QStringLiteral("done"), false);
    model.saveToFile(url, callback);
    // qWaitFor keeps processing events while it waits, for 120 seconds at the longest, so the
    // callback can be delivered on this thread.
    if (!QTest::qWaitFor([&] { return engine.globalObject().property(QStringLiteral("done")).toBool(); }, 120000))
        qFatal("save did not finish");
    const QJSValue saved = engine.globalObject().property(QStringLiteral("saved"));
    // An undefined value would turn into false in toBool() and pass for a save that failed
    // properly, so the type is checked first.
    if (!saved.isBool())
        qFatal("callback did not get a bool");
    return saved.toBool();
}

// Rewrites a layer's groups from pointers to positions in the slide's list, the form the file
// holds. In buildLesson() the picture at 0 has the group {picture, figure} and gives {0, 1}; the
// figure at 1 lists itself first and gives {1, 0}. The order inside a group is kept.
QVector<QVector<int>> groupIndices(const ImageLayer *layer, const LayerList &list)
{
    QVector<QVector<int>> out;
    for (const QList<QPointer<ImageLayer>> &group : layer->groups()) {
        QVector<int> indices;
        for (const QPointer<ImageLayer> &member : group) {
            // A deleted member is a null pointer, which indexOf() could match with a null entry of
            // the list. Both conditions are needed; members outside the list are left out, and a
            // group that loses all its members is still returned, empty.
            const int i = list.indexOf(member);
            if (member && i >= 0)
                indices.append(i);
        }
        out.append(indices);
    }
    return out;
}

// The test's own writer of the layout, for any version: what another
// installation of that version writes.
struct Layout {
    // Two decimal digits each for the second and third part, with the first part in front: 20103
    // is 2.1.3. Versions can thus be compared as plain integers.
    int version = 20103;
    bool customHeader = false; // else "Tavri file version" and the version's text
    QString headerText;
    QSize canvasSize = QSize(640, 360);
    QVector<QPair<QString, QByteArray>> pictures;
    struct Slide {
        LayerList layers;
        QByteArray background; // null: none
        QByteArray preview;
        QList<QRect> curtains;
    };
    QVector<Slide> slides;
    // Lets a test damage the stream: called before the field at `where`;
    // true when it wrote that field itself.
    std::function<bool(QDataStream &, const char *where)> hook;
};

// Undoes the number form: for 20103 the parts are 20103 / 10000 = 2, 201 % 100 = 1 and 20103 % 100
// = 3, giving "2.1.3".
QString versionText(int version)
{
    return QStringLiteral("%1.%2.%3").arg(version / 10000).arg(version / 100 % 100).arg(version % 100);
}

// Writes one layer as its type, then the fields of its kind, then rectangle, angle and picture,
// which all kinds share. A plain picture layer has no fields of its own. The stream carries no
// field names, so a field added, dropped or written in another width shifts everything behind it.
void writeRecord(QDataStream &s, const ImageLayer *layer, int version)
{
    s << qint32(layer->type());
    if (const auto *g = qobject_cast<const GalleryLayer *>(layer)) {
        s << qint32(g->files().size());
        for (const QString &f : g->files())
            s << f;
        s << g->size();
    } else if (const auto *f = qobject_cast<const ShapeLayer *>(layer)) {
        // The rectangle must go out as a QRect, four 32-bit integers. Streaming a QRectF would
        // write four floating-point numbers instead and put the reader out of step.
        s << f->name() << f->color() << f->isFilled() << f->shapeRect().toRect() << f->isFrozen();
        // Points and line width exist from 1.0.6 on. For 1.0.5 olderVersions() expects a figure
        // without points and with a line width of 1.
        if (version >= 10006)
            s << f->points() << qint32(f->lineWidth());
    } else if (const auto *t = qobject_cast<const TextLayer *>(layer)) {
        s << t->html() << t->imageSize();
    }
    // The image goes through QDataStream's own QImage operator, which writes a 32-bit marker
    // followed by a PNG. picturesFromElsewhereKeptAsStored() builds the same field by hand.
    s << layer->rect() << layer->angle() << layer->image();
}

// Builds a whole project file in memory, independently of the program's writer, so that a mistake
// made by both its writer and its reader does not cancel out. The version conditions decide which
// fields appear, and the hook can put other bytes in place of named ones.
QByteArray writeLayout(const Layout &l)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // Qt types are encoded according to the stream version, so it is fixed here instead of
    // following the Qt the test is built with.
    s.setVersion(QDataStream::Qt_5_15);
    // True when the hook has written the field itself, which skips the normal write. Replacing a
    // count leaves the loop below it untouched: with "slides" replaced by 0, the bytes of the real
    // slides still follow.
    const auto replaced = [&](const char *where) { return l.hook && l.hook(s, where); };
    s << (l.customHeader ? l.headerText : QStringLiteral("Tavri file version ") + versionText(l.version));
    // The canvas size came with 1.0.2. A 1.0.1 file goes from the header straight to the picture
    // table.
    if (l.version >= 10002)
        s << l.canvasSize;
    if (!replaced("pictures")) {
        s << qint32(l.pictures.size());
        for (const auto &p : l.pictures)
            s << p.first << p.second;
    }
    if (!replaced("slides"))
        s << qint32(l.slides.size());
    for (const Layout::Slide &slide : l.slides) {
        if (!replaced("layers"))
            s << qint32(slide.layers.size());
        for (const QPointer<ImageLayer> &layer : slide.layers) {
            if (!replaced("record"))
                writeRecord(s, layer, l.version);
            // The lock is one byte per layer, present from 2.1.3 on, and stands between the record
            // and the groups.
            if (l.version >= 20103)
                s << layer->locking();
            if (!replaced("groups")) {
                // Group members are stored as positions in this slide's own layer list, so an
                // index has a meaning only within its slide. In a slide of two layers the valid
                // ones are 0 and 1.
                const QVector<QVector<int>> groups = groupIndices(layer, slide.layers);
                s << qint32(groups.size());
                for (const QVector<int> &g : groups) {
                    s << qint32(g.size());
                    for (int i : g)
                        s << qint32(i);
                }
            }
        }
        // Background and preview are each led by a one-byte flag, and their bytes follow only when
        // it is set. An array that is empty but not null would still count as present.
        s << !slide.background.isNull();
        if (!slide.background.isNull())
            s << slide.background;
        s << !slide.preview.isNull();
        if (!slide.preview.isNull())
            s << slide.preview;
        // The version is tested first, so the hook is never asked about curtains in a version that
        // has none.
        if (l.version >= 20100 && !replaced("curtains")) {
            s << !slide.curtains.isEmpty();
            if (!slide.curtains.isEmpty()) {
                s << qint32(slide.curtains.size());
                for (const QRect &r : slide.curtains)
                    s << r;
            }
        }
    }
    return bytes;
}

// The file a full encode of every picture of the lesson gives: what the
// save must produce however the pictures were held.
QByteArray fullEncode(SlideModel &model)
{
    // Works on a snapshot of its own and changes just that, so the model and its layers keep their
    // state and the result can be compared with a real save.
    projectfile::ProjectSnapshot snapshot = model.takeSnapshot();
    QVector<QPointer<ImageLayer>> layers;
    for (int row = 0; row < model.count(); ++row) {
        // Null layers are skipped, and the loops below pair entries and layers by a running index.
        // That holds as long as the snapshot has one entry per live layer, in slide order and then
        // layer order.
        for (const QPointer<ImageLayer> &layer : model.slides().at(row).layers) {
            if (layer)
                layers << layer;
        }
    }
    int k = 0;
    for (projectfile::SlideSnapshot &slide : snapshot.slides) {
        for (projectfile::LayerEntry &entry : slide.layers) {
            // With the kept bytes removed and the decoded picture put in, the writer has nothing
            // to copy and must encode. A picture held encoded is obtained through image() as well.
            entry.record.encodedPicture.clear();
            entry.record.image = layers.at(k++)->image();
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!projectfile::writeProject(&buffer, snapshot, projectfile::Encoding::Serial))
        qFatal("full encode failed");
    return bytes;
}

// Sets the decode budget for a test and puts the setting back.
struct BudgetGuard {
    // The old value is read before the new one is written. The guard has to exist before the file
    // is loaded, since the budget is applied while opening.
    explicit BudgetGuard(qint64 pixels)
    {
        QSettings settings;
        old = settings.value(QStringLiteral("decodePixelBudget"));
        settings.setValue(QStringLiteral("decodePixelBudget"), pixels);
    }
    // Runs also when a failed check leaves the test early, so the budget does not leak into the
    // next test. An invalid old value means that the key was not there; it is then removed rather
    // than stored.
    ~BudgetGuard()
    {
        QSettings settings;
        if (old.isValid())
            settings.setValue(QStringLiteral("decodePixelBudget"), old);
        else
            settings.remove(QStringLiteral("decodePixelBudget"));
    }
    QVariant old;
};

// The head of a PNG declaring w x h: enough for its size, not for its pixels.
QByteArray pngDeclaring(int w, int h)
{
    // Starts from a real 1 x 1 PNG and overwrites its declared size. The pixel data still belongs
    // to one pixel, so the file stays tiny whatever size it announces.
    QImage one(1, 1, QImage::Format_ARGB32);
    one.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    one.save(&buffer, "png");
    // IHDR's width and height follow the signature and the chunk head.
    qToBigEndian<quint32>(quint32(w), png.data() + 16);
    // Eight bytes of signature, four of chunk length and four of chunk type put the width at 16
    // and the height at 20.
    qToBigEndian<quint32>(quint32(h), png.data() + 20);
    quint32 crc = 0xffffffffu;
    // A PNG checksum covers the chunk type and its data, here 4 + 13 bytes, that is 12 to 28. The
    // length in front is not part of it.
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png.at(i));
        // One step of CRC-32 per bit. The subtraction gives a mask of all ones when the lowest bit
        // is set and zero otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // The inverted sum takes the place of the old one right behind the data. Left as it was, it
    // would no longer fit the new size, and a reader could refuse the header for that instead of
    // for its dimensions.
    qToBigEndian<quint32>(crc ^ 0xffffffffu, png.data() + 29);
    return png;
}

// Messages of the thousands of refused reads would drown the test's output.
struct QuietLog {
    // Silences info and warning messages of the default category for as long as the object lives.
    // A test that expects a message through ignoreMessage() must do without it, because a filtered
    // message never arrives and the test would fail.
    QuietLog() { QLoggingCategory::setFilterRules(QStringLiteral("default.info=false\ndefault.warning=false")); }
    ~QuietLog() { QLoggingCategory::setFilterRules(QString()); }
};

} // namespace

// Each test function, and each data row of one, works in a fresh temporary folder with a small
// picture library. Most tests save a lesson or write a file, open it in a second Lesson with its
// own run folder and compare the two. Functions ending in _data supply the rows of the test they
// are named after.
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parseFileVersion_data();
    void parseFileVersion();
    void emptyProjectLayout();
    void roundTrip();
    void reSaveEmbedsExtractedCopies();
    void parallelWriteMatchesSerial();
    void saveUsesSnapshot();
    void olderVersions_data();
    void olderVersions();
    void header_data();
    void header();
    void notAProject_data();
    void notAProject();
    void damaged_data();
    void damaged();
    void cutAtEveryByte();
    void foreignLibraryPath();
    void picturesFromAnotherSystem();
    void failedSave_data();
    void failedSave();
    void slidesHeldEncodedRoundTrip_data();
    void slidesHeldEncodedRoundTrip();
    void picturesFromElsewhereKeptAsStored();
    void slideSwitchDuringSave();
    void decodeBudget_data();
    void decodeBudget();
    void picturesBeyondLimitsLeftOut_data();
    void picturesBeyondLimitsLeftOut();
    void libraryLayersReadWhenShown();
    void damageBeyondTheOpeningCheck_data();
    void damageBeyondTheOpeningCheck();
    void clearingDeletesOnlyTheSlidesPreviews();
    void exportOfHeldSlide();

private:
    // Fills lesson with three slides: every layer kind, a lock, a group,
    // a background, a preview, curtains, and one library picture on two slides.
    void buildLesson(Lesson &lesson);
    // Three slides of picture, figure and text layers, no library pictures
    // (whose paths change with every open), a background on the first.
    void buildPlainLesson(Lesson &lesson);
    // Valid only between init() and cleanup(), while the temporary folder exists. It builds a name
    // and creates nothing.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Held by pointer so that it can be replaced for each test; destroying a QTemporaryDir deletes
    // the folder with its content.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest calls this before every test function and data row. The library lies beside the run
// folders, not in one, so a test can tell an original picture from the copy that opening a project
// makes.
void TestProjectFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkpath(QStringLiteral("library"));
    QVERIFY(sample(60, 40, 1).save(path("library/a.png")));
    QVERIFY(sample(50, 50, 2).save(path("library/b.jpg"), "JPG"));
}

// By now the test function has returned and its Lesson objects are gone, so nothing uses the
// folder any more.
void TestProjectFile::cleanup()
{
    m_dir.reset();
}

// Layers are added through the canvas, so a slide has to be shown before it is filled. Tests rely
// on the order on the first slide: picture 0, figure 1, text 2, library layer 3. The first slide
// is on show again at the end.
void TestProjectFile::buildLesson(Lesson &lesson)
{
    PaintCanvas &canvas = lesson.canvas;
    auto *general = new ImageLayer(sample(200, 100, 3));
    // The half pixel shows whether a position survives as a floating-point number; rounding
    // anywhere on the way would fail the comparison of rectangles.
    general->rect().moveTo(40.5, 30);
    general->rotate(30);
    general->setLocking(true);
    auto *figure = new ShapeLayer("line", QColor(0, 0, 255, 200), false, QRect(300, 50, 200, 80), canvas.canvasSize(), 3);
    auto *text = new TextLayer("<p>Урок <b>1</b></p>", QSize(200, 60));
    text->rect().moveTo(100, 250);
    auto *gallery = new GalleryLayer({path("library/a.png"), path("library/b.jpg")}, QSize(320, 180));
    // Both members carry the group, each with itself first, so the stored index lists differ: 0, 1
    // and 1, 0. roundTrip() checks that each comes back with the other as its single fellow
    // member.
    general->addGroup({general, figure});
    figure->addGroup({figure, general});
    canvas.layers() << general << figure << text << gallery;

    const QString bg = QDir(lesson.run).filePath("bg1.png");
    QVERIFY(sample(640, 360, 4).save(bg));
    canvas.setBackgroundImage(QUrl::fromLocalFile(bg));
    // The file name carries the slide's number, which starts at 1, while curtains are addressed by
    // row, which starts at 0.
    QVERIFY(sample(160, 90, 5).save(QDir(lesson.run).filePath("slide_preview_1.png")));
    lesson.model.saveCurtains(0, {QRect(0, 0, 100, 50), QRect(10, 20, 30, 40)});

    lesson.model.append(2, false, false);
    lesson.show(1);
    // The same file as on the first slide, which lets roundTrip() check that it is stored once and
    // extracted once.
    auto *second = new GalleryLayer({path("library/a.png")}, QSize(320, 180));
    second->rect().moveTo(200, 100);
    canvas.layers() << second << new ImageLayer(sample(30, 30, 6));

    lesson.model.append(3, false, false);
    lesson.show(2);
    // This slide has curtains and no layers, so the two are seen to be stored independently.
    lesson.model.saveCurtains(2, {QRect(5, 5, 5, 5)});
    lesson.show(0);
}

// A version is first * 10000 + second * 100 + third. Missing, empty and unreadable parts count as
// 0 rather than making the whole text invalid, so "x.1.2" gives 0 + 100 + 2 = 102.
void TestProjectFile::parseFileVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("version");
    QTest::newRow("2.1.3") << "2.1.3" << 20103;
    QTest::newRow("2.1.0") << "2.1.0" << 20100;
    QTest::newRow("1.0.6") << "1.0.6" << 10006;
    QTest::newRow("two parts") << "2.1" << 20100;
    // Without the cap at 99 the middle part would spill into the first: 20000 + 12300 = 32300
    // would read as 3.23.0. Capped, it gives 20000 + 9900 = 29900.
    QTest::newRow("part of 123 counts 99") << "2.123.0" << 29900;
    QTest::newRow("fourth part ignored") << "1.2.3.4" << 10203;
    QTest::newRow("not a number counts 0") << "x.1.2" << 102;
    QTest::newRow("empty parts") << "2..5" << 20005;
    QTest::newRow("empty") << "" << 0;
}

void TestProjectFile::parseFileVersion()
{
    QFETCH(QString, text);
    QFETCH(int, version);
    QCOMPARE(projectfile::parseFileVersion(text), version);
}

// Reads the saved bytes with a bare QDataStream instead of the program's reader, so the order and
// types of the fields are checked on their own.
void TestProjectFile::emptyProjectLayout()
{
    Lesson lesson(path("run"));
    const QUrl url = QUrl::fromLocalFile(path("empty.tavri"));
    QVERIFY(save(lesson.model, url));
    QDataStream s(fileBytes(url.toLocalFile()));
    QString head;
    QSize size;
    // Each variable starts with a value that differs from the expected one, so a field that was
    // never read cannot pass.
    qint32 pictures = -1, slides = -1, layers = -1;
    bool background = true, preview = true, curtains = true;
    s >> head >> size >> pictures >> slides >> layers >> background >> preview >> curtains;
    QCOMPARE(s.status(), QDataStream::Ok);
    // Nothing may follow the curtain flag of the single slide. Together with the status check this
    // settles the exact length of the file.
    QVERIFY(s.atEnd());
    QCOMPARE(head, QStringLiteral("Tavri file version 2.1.3"));
    QCOMPARE(size, QSize(640, 360));
    QCOMPARE(pictures, 0);
    QCOMPARE(slides, 1);
    QCOMPARE(layers, 0);
    QVERIFY(!background);
    QVERIFY(!preview);
    QVERIFY(!curtains);
}

// Saves a lesson with every layer kind, checks the stored pictures, then opens the file in a
// second lesson and compares slide by slide. The first lesson must live to the end, because the
// list taken from it holds pointers to its layers, not copies.
void TestProjectFile::roundTrip()
{
    Lesson lesson(path("run1"));
    buildLesson(lesson);
    const LayerList before = lesson.layers(0);
    const QUrl url = QUrl::fromLocalFile(path("lesson.tavri"));
    QVERIFY(save(lesson.model, url));

    // The library picture used on two slides is stored once.
    projectfile::ProjectData data;
    QVERIFY(projectfile::readProjectFile(url.toLocalFile(), data));
    QCOMPARE(data.pictures.size(), 2);
    QCOMPARE(data.pictures.at(0).path, path("library/a.png"));
    QCOMPARE(data.pictures.at(0).data, fileBytes(path("library/a.png")));
    QCOMPARE(data.pictures.at(1).data, fileBytes(path("library/b.jpg")));

    Lesson opened(path("run2"));
    // The spy is connected before loading, since the activation is signalled during
    // loadFromFile(). It must come once, for row 0.
    QSignalSpy activated(&opened.model, &SlideModel::slideActivated);
    QVERIFY(opened.model.loadFromFile(url));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toInt(), 0);
    SlideModel &m = opened.model;
    QCOMPARE(m.count(), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex idx = m.index(row);
        QCOMPARE(m.data(idx, SlideModel::IdRole).toInt(), row + 1);
        QCOMPARE(m.data(idx, SlideModel::ActiveRole).toBool(), row == 0);
        QCOMPARE(m.data(idx, SlideModel::LastRole).toBool(), false);
        QCOMPARE(m.data(idx, SlideModel::HasBgrRole).toBool(), row == 0);
    }

    // Slide 1 is on the canvas.
    const LayerList after = opened.canvas.layers();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        QVERIFY(after[i]);
        QCOMPARE(after[i]->type(), before[i]->type());
        QCOMPARE(after[i]->rect(), before[i]->rect());
        QCOMPARE(after[i]->angle(), before[i]->angle());
        QCOMPARE(after[i]->locking(), before[i]->locking());
        QVERIFY(after[i]->isFinished());
        QVERIFY(samePixels(after[i]->image(), before[i]->image()));
    }
    // groupMembers() leaves out the layer that is asked, so a group of two gives one.
    QCOMPARE(after[0]->groupMembers().size(), 1);
    QCOMPARE(after[0]->groupMembers().first().data(), after[1].data());
    QCOMPARE(after[1]->groupMembers().first().data(), after[0].data());
    QVERIFY(after[2]->groups().isEmpty());
    const auto *figure = qobject_cast<ShapeLayer *>(after[1]);
    QCOMPARE(figure->points(), qobject_cast<ShapeLayer *>(before[1])->points());
    QCOMPARE(figure->lineWidth(), 3);
    QCOMPARE(qobject_cast<TextLayer *>(after[2])->html(), qobject_cast<TextLayer *>(before[2])->html());

    // Library pictures come back as copies in the run folder.
    const QStringList files = qobject_cast<GalleryLayer *>(after[3])->files();
    QCOMPARE(files.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The "x" names no real file; it just lets absolutePath() yield the run folder in the same
        // form as for the extracted files. The endings are compared because extracted names get
        // something put in front.
        QCOMPARE(QFileInfo(files[i]).absolutePath(), QFileInfo(path("run2/x")).absolutePath());
        QVERIFY(files[i].endsWith(i == 0 ? "a.png" : "b.jpg"));
        QCOMPARE(fileBytes(files[i]), fileBytes(path(i == 0 ? "library/a.png" : "library/b.jpg")));
    }
    const auto *second = qobject_cast<GalleryLayer *>(m.slides().at(1).layers.at(0));
    QVERIFY(second);
    // Both slides must point to the same extracted copy: one stored picture gives one file,
    // however many layers use it.
    QCOMPARE(second->files(), QStringList{files[0]});
    QCOMPARE(m.slides().at(1).layers.size(), 2);
    QVERIFY(m.slides().at(2).layers.isEmpty());

    // Background and preview in the new run folder, curtains in the records.
    const QUrl background = m.slides().at(0).background;
    QCOMPARE(background, QUrl::fromLocalFile(path("run2/background_1")));
    QCOMPARE(fileBytes(background.toLocalFile()), fileBytes(path("run1/bg1.png")));
    QCOMPARE(opened.canvas.backgroundImage(), background);
    QCOMPARE(fileBytes(path("run2/slide_preview_1.png")), fileBytes(path("run1/slide_preview_1.png")));
    QVERIFY(!QFile::exists(path("run2/slide_preview_2.png")));
    QCOMPARE(m.getCurtains(0), QVariantList({QRect(0, 0, 100, 50), QRect(10, 20, 30, 40)}));
    QVERIFY(m.getCurtains(1).isEmpty());
    QCOMPARE(m.getCurtains(2), QVariantList({QRect(5, 5, 5, 5)}));
}

// An opened lesson refers to copies in its run folder. Saving it again has to embed those, under
// their current paths, with the bytes of the original library pictures unchanged.
void TestProjectFile::reSaveEmbedsExtractedCopies()
{
    Lesson lesson(path("run1"));
    buildLesson(lesson);
    const QUrl first = QUrl::fromLocalFile(path("first.tavri"));
    QVERIFY(save(lesson.model, first));

    Lesson opened(path("run2"));
    QVERIFY(opened.model.loadFromFile(first));
    const QStringList extracted = qobject_cast<GalleryLayer *>(opened.canvas.layers().at(3))->files();
    const QUrl second = QUrl::fromLocalFile(path("second.tavri"));
    QVERIFY(save(opened.model, second));
    projectfile::ProjectData data;
    QVERIFY(projectfile::readProjectFile(second.toLocalFile(), data));
    QCOMPARE(data.pictures.size(), 2);
    QCOMPARE(data.pictures.at(0).path, extracted.at(0));
    QCOMPARE(data.pictures.at(0).data, fileBytes(path("library/a.png")));

    // Opening another project drops the extracted copies of the last one.
    QVERIFY(opened.model.loadFromFile(second));
    // The file just opened contains the same pictures, so this holds only when its new copies get
    // other names and the former ones are deleted.
    QVERIFY(!QFile::exists(extracted.at(0)));
}

void TestProjectFile::parallelWriteMatchesSerial()
{
    Lesson lesson(path("run"));
    buildLesson(lesson);
    // Enough pictures to keep several encoders busy at once.
    for (int row = 0; row < 3; ++row) {
        // Adds twelve pictures to each slide. The seeds run 0 to 11, 20 to 31 and 40 to 51 and so
        // never repeat, which means pictures written in the wrong order would change the bytes.
        lesson.show(row);
        for (int i = 0; i < 12; ++i)
            lesson.canvas.layers() << new ImageLayer(sample(90 + i, 70, row * 20 + i));
    }
    lesson.show(0);
    // Both writers get the same snapshot, so the way of encoding is the one thing that can make a
    // difference.
    const projectfile::ProjectSnapshot snapshot = lesson.model.takeSnapshot();

    QByteArray parallel, serial;
    QBuffer a(&parallel), b(&serial);
    QVERIFY(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    QVERIFY(projectfile::writeProject(&a, snapshot, projectfile::Encoding::Parallel));
    QVERIFY(projectfile::writeProject(&b, snapshot, projectfile::Encoding::Serial));
    QCOMPARE(parallel.size(), serial.size());
    QVERIFY(parallel == serial);

    // And both are the layout as the test's own writer has it.
    Layout layout;
    // The picture table is in order of first use: the library layer on the first slide names a.png
    // before b.jpg, and the second slide adds nothing new.
    layout.pictures = {{path("library/a.png"), fileBytes(path("library/a.png"))},
                       {path("library/b.jpg"), fileBytes(path("library/b.jpg"))}};
    for (int row = 0; row < 3; ++row) {
        Layout::Slide slide;
        slide.layers = lesson.layers(row);
        if (row == 0) {
            slide.background = fileBytes(path("run/bg1.png"));
            slide.preview = fileBytes(path("run/slide_preview_1.png"));
        }
        for (const QVariant &v : lesson.model.getCurtains(row))
            slide.curtains << v.toRect();
        layout.slides << slide;
    }
    QVERIFY(writeLayout(layout) == parallel);
}

// Starts a save and, before waiting for it, ruins the lesson. The file must still hold the state
// at the moment of the call.
void TestProjectFile::saveUsesSnapshot()
{
    Lesson lesson(path("run"));
    buildLesson(lesson);
    // A deep copy, so the expected pixels are independent of the layer that is painted over below.
    const QImage picture = lesson.canvas.layers().at(0)->image().copy();
    QJSEngine engine;
    QJSValue callback = engine.evaluate(QStringLiteral("(function(ok) { done = true; saved = ok; })"));
    const QUrl url = QUrl::fromLocalFile(path("snap.tavri"));
    lesson.model.saveToFile(url, callback);
    // While the task writes, the GUI thread changes and deletes the layers.
    lesson.canvas.layers().at(0)->image().fill(Qt::red);
    // Takes the layers off the slide while the save may still be running, so the writer must not
    // depend on them. The opened file is expected to have all four.
    lesson.canvas.clearSlide(false);
    QTRY_VERIFY_WITH_TIMEOUT(engine.globalObject().property("done").toBool(), 120000);
    QVERIFY(engine.globalObject().property("saved").toBool());

    Lesson opened(path("run2"));
    QVERIFY(opened.model.loadFromFile(url));
    QCOMPARE(opened.canvas.layers().size(), 4);
    QVERIFY(samePixels(opened.canvas.layers().at(0)->image(), picture));
}

// The last three columns say which of the written properties the version can carry: points from
// 1.0.6, curtains from 2.1.0, locks from 2.1.3.
void TestProjectFile::olderVersions_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("hasLocks");
    QTest::addColumn<bool>("hasPoints");
    QTest::addColumn<bool>("hasCurtains");
    QTest::newRow("2.1.3") << 20103 << true << true << true;
    QTest::newRow("2.1.0: no locks") << 20100 << false << true << true;
    QTest::newRow("1.0.6") << 10006 << false << true << false;
    QTest::newRow("1.0.5: no points, no curtains") << 10005 << false << false << false;
    QTest::newRow("1.0.1: no canvas size") << 10001 << false << false << false;
}

void TestProjectFile::olderVersions()
{
    QFETCH(int, version);
    QFETCH(bool, hasLocks);
    QFETCH(bool, hasPoints);
    QFETCH(bool, hasCurtains);

    // These layers live on the stack and are never handed to a canvas; the layout merely points to
    // them. They must exist until writeLayout() has run.
    ImageLayer general(sample(80, 40, 7));
    // Set for every version. Where the format has no lock, the opened layer must come back
    // unlocked instead of taking the value from neighbouring bytes.
    general.setLocking(true);
    ShapeLayer figure("arrow1", Qt::red, false, QRect(10, 10, 150, 60), QSize(640, 360), 5);
    TextLayer text("<p>старый</p>", QSize(120, 40));
    general.addGroup({&general, &figure});
    // This group names the other layer but not its owner, unlike the one above. Both must give one
    // member after loading.
    figure.addGroup({&general});
    Layout layout;
    layout.version = version;
    Layout::Slide slide;
    slide.layers << &general << &figure << &text;
    slide.curtains << QRect(1, 2, 3, 4);
    slide.background = fileBytes(path("library/a.png"));
    // The empty slide behind the full one shows that the reader used up exactly the right number
    // of bytes on the first.
    layout.slides << slide << Layout::Slide();
    const QString file = path("old.tavri");
    writeBytes(file, writeLayout(layout));

    Lesson lesson(path("run"));
    QVERIFY(lesson.model.loadFromFile(QUrl::fromLocalFile(file)));
    QCOMPARE(lesson.model.count(), 2);
    const LayerList layers = lesson.canvas.layers();
    QCOMPARE(layers.size(), 3);
    QCOMPARE(layers[0]->locking(), hasLocks);
    QVERIFY(!layers[1]->locking());
    QCOMPARE(layers[0]->groupMembers().size(), 1);
    QCOMPARE(layers[1]->groupMembers().size(), 1);
    const auto *shape = qobject_cast<ShapeLayer *>(layers[1]);
    QVERIFY(shape);
    QCOMPARE(shape->points().isEmpty(), !hasPoints);
    // The written width of 5 returns where the version stores it; otherwise the figure gets 1.
    QCOMPARE(shape->lineWidth(), hasPoints ? 5 : 1);
    QCOMPARE(qobject_cast<TextLayer *>(layers[2])->html(), text.html());
    QVERIFY(samePixels(layers[0]->image(), general.image()));
    QCOMPARE(lesson.model.getCurtains(0).size(), hasCurtains ? 1 : 0);
    QVERIFY(lesson.model.data(lesson.model.index(0), SlideModel::HasBgrRole).toBool());
}

// The known text may stand anywhere in the header but must match in case.
void TestProjectFile::header_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("current") << "Tavri file version 2.1.3" << true;
    QTest::newRow("text before it") << "Old Tavri file version 2.1.3" << true;
    QTest::newRow("lower case") << "tavri file version 2.1.3" << false;
    QTest::newRow("other program") << "Paint file version 2.1.3" << false;
    QTest::newRow("empty") << "" << false;
}

void TestProjectFile::header()
{
    QFETCH(QString, header);
    QFETCH(bool, accepted);
    ImageLayer layer(sample(20, 20));
    Layout layout;
    layout.customHeader = true;
    layout.headerText = header;
    Layout::Slide slide;
    slide.layers << &layer;
    layout.slides << slide;
    const QString file = path("h.tavri");
    writeBytes(file, writeLayout(layout));

    Lesson lesson(path("run"));
    lesson.canvas.layers() << new ImageLayer(sample(10, 10));
    // A QPointer turns null when its object is deleted, so it tells afterwards whether the open
    // lesson was replaced or left alone.
    const QPointer<ImageLayer> open = lesson.canvas.layers().first();
    // ignoreMessage() also fails the test if the message does not come, so it is set up only for
    // the headers that are to be refused, and before loading.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^failed to open file, bad header"));
    QCOMPARE(lesson.model.loadFromFile(QUrl::fromLocalFile(file)), accepted);
    // A project that opens replaces the layers of the old lesson; a refused one must leave them
    // alive.
    QCOMPARE(bool(open), !accepted);
}

void TestProjectFile::notAProject_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sample(20, 20).save(&buffer, "PNG");
    QTest::newRow("a picture") << png;
    QTest::newRow("empty file") << QByteArray();
    // The explicit lengths are needed here and below because the bytes include zeros, at which a
    // plain C string would end.
    QTest::newRow("two bytes") << QByteArray("\0\0", 2);
    // The first four bytes are the length of the header text, 0x7ffffff0, with ten bytes behind
    // them. It must be refused without trusting that length.
    QTest::newRow("header of 2 GB announced") << QByteArray("\x7f\xff\xff\xf0Tavri file", 14);
    // In a QDataStream the length 0xffffffff stands for a null QString.
    QTest::newRow("null header") << QByteArray("\xff\xff\xff\xff", 4);
    // Strings are stored as UTF-16, so a length of 3 bytes cannot be right. The literal is split
    // because a, b and c are hex digits and would otherwise be read as part of the \x03 escape.
    QTest::newRow("odd header length") << QByteArray("\0\0\0\x03" "abc", 7);
}

void TestProjectFile::notAProject()
{
    QFETCH(QByteArray, bytes);
    writeBytes(path("foreign.tavri"), bytes);
    Lesson lesson(path("run"));
    lesson.canvas.layers() << new ImageLayer(sample(10, 10));
    const QPointer<ImageLayer> open = lesson.canvas.layers().first();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^failed to open file, bad header"));
    QVERIFY(!lesson.model.loadFromFile(QUrl::fromLocalFile(path("foreign.tavri"))));
    QVERIFY(open);
    // A missing file is reported with a message of its own, and it leaves the open lesson alone
    // just as a foreign file does.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^failed to open file "));
    QVERIFY(!lesson.model.loadFromFile(QUrl::fromLocalFile(path("missing.tavri"))));
    QVERIFY(open);
}

void TestProjectFile::damaged_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QByteArray>("bytes");
    // Each row writes these bytes in place of the first field at `where`.
    auto ints = [](std::initializer_list<qint32> values) {
        QByteArray b;
        QDataStream s(&b, QIODevice::WriteOnly);
        for (qint32 v : values)
            s << v;
        return b;
    };
    QTest::newRow("no slides") << "slides" << ints({0});
    QTest::newRow("negative slide count") << "slides" << ints({-2});
    QTest::newRow("slide count beyond data") << "slides" << ints({0x7fffffff});
    QTest::newRow("picture count beyond data") << "pictures" << ints({0x7fffffff});
    QTest::newRow("negative picture count") << "pictures" << ints({-1});
    QTest::newRow("layer count beyond data") << "layers" << ints({0x7fffffff});
    QTest::newRow("layer type 4") << "record" << ints({4});
    QTest::newRow("layer type -7") << "record" << ints({-7});
    // One group with one member, index 5, in a slide whose last layer has index 1.
    QTest::newRow("group index past the slide") << "groups" << ints({1, 1, 5});
    QTest::newRow("negative group index") << "groups" << ints({1, 1, -1});
    QTest::newRow("group count beyond data") << "groups" << ints({0x7fffffff});
    QTest::newRow("group member count beyond data") << "groups" << ints({1, 0x7fffffff});
    // The leading byte is the flag that curtains follow, which belongs to the field being
    // replaced.
    QTest::newRow("curtain count beyond data") << "curtains" << (QByteArray(1, 1) + ints({0x7fffffff}));
    QByteArray text;
    {
        QDataStream s(&text, QIODevice::WriteOnly);
        // Type 3 is the text layer: its text and then the size of its picture, here 400 million
        // pixels asked for by a few bytes.
        s << qint32(3) << QString("x") << QSize(20000, 20000);
    }
    QTest::newRow("text picture of 20000 x 20000") << "record" << text;
}

// Writes a good file of one slide with a single field replaced, then checks that opening fails and
// the open lesson keeps its slides and layers.
void TestProjectFile::damaged()
{
    QFETCH(QString, where);
    QFETCH(QByteArray, bytes);
    ImageLayer a(sample(20, 20)), b(sample(20, 20, 1));
    Layout layout;
    Layout::Slide slide;
    slide.layers << &a << &b;
    slide.curtains << QRect(1, 1, 1, 1);
    layout.slides << slide;
    bool done = false;
    layout.hook = [&](QDataStream &s, const char *at) {
        // Damages just the first field of that name and returns false for the rest, which are then
        // written normally.
        if (done || where != QLatin1String(at))
            return false;
        s.writeRawData(bytes.constData(), bytes.size());
        done = true;
        return true;
    };
    const QString file = path("bad.tavri");
    writeBytes(file, writeLayout(layout));
    // A name in the data rows that matched no field would leave the file intact, so it is checked
    // that the damage was really done.
    QVERIFY(done);

    Lesson lesson(path("run"));
    auto *kept = new ImageLayer(sample(10, 10));
    lesson.canvas.layers() << kept;
    // A second slide makes the count differ from that of the file, so a lesson that was partly
    // replaced would be noticed.
    lesson.model.append(2, false, true);
    const QPointer<ImageLayer> open = kept;
    QuietLog quiet;
    QVERIFY(!lesson.model.loadFromFile(QUrl::fromLocalFile(file)));
    QCOMPARE(lesson.model.count(), 2);
    QVERIFY(open);
    QCOMPARE(lesson.canvas.layers(), LayerList{kept});
}

// The reader is run once per byte of the file, so the pictures are kept very small. The lesson
// still has every layer kind, a group, a lock, a background, a preview and curtains, so the cuts
// fall into each sort of field.
void TestProjectFile::cutAtEveryByte()
{
    Lesson lesson(path("run"));
    PaintCanvas &canvas = lesson.canvas;
    auto *general = new ImageLayer(sample(12, 8));
    general->setLocking(true);
    auto *figure = new ShapeLayer("line", Qt::red, false, QRect(0, 0, 30, 20), QSize(64, 36), 1);
    general->addGroup({general, figure});
    canvas.layers() << general << figure << new TextLayer("<p>t</p>", QSize(30, 12))
                    << new GalleryLayer({path("library/a.png")}, QSize(32, 18));
    const QString bg = path("run/bg.png");
    QVERIFY(sample(16, 9).save(bg));
    canvas.setBackgroundImage(QUrl::fromLocalFile(bg));
    QVERIFY(sample(16, 9, 1).save(path("run/slide_preview_1.png")));
    lesson.model.saveCurtains(0, {QRect(1, 2, 3, 4)});
    const QUrl url = QUrl::fromLocalFile(path("small.tavri"));
    QVERIFY(save(lesson.model, url));
    const QByteArray bytes = fileBytes(url.toLocalFile());

    QuietLog quiet;
    // Tries all lengths from 0 to one byte short of the whole. None of them may be accepted, not
    // even when the cut falls exactly between two fields.
    for (int n = 0; n < bytes.size(); ++n) {
        QByteArray cut = bytes.left(n);
        QBuffer buffer(&cut);
        buffer.open(QIODevice::ReadOnly);
        projectfile::ProjectData data;
        if (projectfile::readProject(&buffer, data, QStringLiteral("cut")))
            QFAIL(qPrintable(QStringLiteral("read a file cut to %1 of %2 bytes").arg(n).arg(bytes.size())));
    }
    // The complete bytes must be readable through the same call; otherwise the refusals above
    // would prove nothing.
    QByteArray whole = bytes;
    QBuffer buffer(&whole);
    buffer.open(QIODevice::ReadOnly);
    projectfile::ProjectData data;
    QVERIFY(projectfile::readProject(&buffer, data, QStringLiteral("whole")));

    // A cut file leaves the open lesson as it is.
    writeBytes(path("cut.tavri"), bytes.left(bytes.size() / 2));
    const QPointer<ImageLayer> open = general;
    QVERIFY(!lesson.model.loadFromFile(QUrl::fromLocalFile(path("cut.tavri"))));
    QVERIFY(open);
    QCOMPARE(lesson.canvas.layers().size(), 4);
}

void TestProjectFile::foreignLibraryPath()
{
    // A library layer naming a local file that the project does not carry.
    const QString secret = path("secret.png");
    QVERIFY(sample(30, 30, 9).save(secret));
    GalleryLayer foreign({secret, path("library/a.png")}, QSize(320, 180));
    GalleryLayer none({secret}, QSize(320, 180));
    Layout layout;
    // The table holds a.png alone, although the first layer also names the other file.
    layout.pictures = {{path("library/a.png"), fileBytes(path("library/a.png"))}};
    Layout::Slide slide;
    slide.layers << &foreign << &none;
    layout.slides << slide;
    const QString file = path("foreign.tavri");
    writeBytes(file, writeLayout(layout));

    Lesson lesson(path("run"));
    QVERIFY(lesson.model.loadFromFile(QUrl::fromLocalFile(file)));
    const QStringList files = qobject_cast<GalleryLayer *>(lesson.canvas.layers().at(0))->files();
    // The file that the project does not carry is dropped from the list, and the remaining one
    // points to the copy in the run folder.
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().startsWith(path("run/")));
    // A layer left without files stays in the slide with an empty list, so the positions of the
    // layers do not shift.
    QVERIFY(qobject_cast<GalleryLayer *>(lesson.canvas.layers().at(1))->files().isEmpty());

    // Saving embeds the files the layers name. Had the local path survived loading, that file's
    // content would now end up in the new project.
    const QUrl resaved = QUrl::fromLocalFile(path("resaved.tavri"));
    QVERIFY(save(lesson.model, resaved));
    projectfile::ProjectData data;
    QVERIFY(projectfile::readProjectFile(resaved.toLocalFile(), data));
    QCOMPARE(data.pictures.size(), 1);
    QVERIFY(data.pictures.first().path != secret);
    QVERIFY(data.pictures.first().data != fileBytes(secret));
}

// Outside Windows a backslash is an ordinary character in a file name, so the whole first path
// would count as one name unless the loader takes it apart itself.
void TestProjectFile::picturesFromAnotherSystem()
{
    // Paths as an installation on Windows stores them.
    const QString windows = QStringLiteral("C:\\Users\\u\\Pictures\\Таври\\кот.png");
    const QString slashes = QStringLiteral("C:/Users/u/Pictures/dog.png");
    GalleryLayer layer({windows, slashes}, QSize(320, 180));
    Layout layout;
    layout.pictures = {{windows, fileBytes(path("library/a.png"))}, {slashes, fileBytes(path("library/b.jpg"))}};
    Layout::Slide slide;
    slide.layers << &layer;
    layout.slides << slide;
    writeBytes(path("windows.tavri"), writeLayout(layout));

    Lesson lesson(path("run"));
    QVERIFY(lesson.model.loadFromFile(QUrl::fromLocalFile(path("windows.tavri"))));
    const QStringList files = qobject_cast<GalleryLayer *>(lesson.canvas.layers().at(0))->files();
    QCOMPARE(files.size(), 2);
    QCOMPARE(QFileInfo(files[0]).absolutePath(), QFileInfo(path("run/x")).absolutePath());
    QVERIFY(QFileInfo(files[0]).fileName().endsWith(QStringLiteral("кот.png")));
    // The picture's own name has 7 characters and 6 more stand in front of it. A remainder of the
    // folder path would make the name longer.
    QCOMPARE(QFileInfo(files[0]).fileName().size(), 6 + 7);
    QVERIFY(QFileInfo(files[1]).fileName().endsWith(QStringLiteral("dog.png")));
    QCOMPARE(fileBytes(files[1]), fileBytes(path("library/b.jpg")));
}

void TestProjectFile::failedSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("folder gone") << "gone";
    QTest::newRow("device full") << "full";
}

// In the cases where the old file is still there, its bytes must be untouched after the failed
// save.
void TestProjectFile::failedSave()
{
    QFETCH(QString, how);
    Lesson lesson(path("run"));
    buildLesson(lesson);
    const QString folder = path("out");
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("lesson.tavri");
    const QByteArray old("the lesson saved before");
    writeBytes(target, old);

    if (how == QLatin1String("readonly")) {
        // The target itself stays writable and just the folder is closed, so the save can fail
        // here only because it needs to create an entry in the folder.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // A privileged user may write despite the permissions. The probe finds that out, and the
        // test is then skipped instead of failing.
        QFile probe(QDir(folder).filePath("probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("folder permissions do not bind this user");
        }
        QVERIFY(!save(lesson.model, QUrl::fromLocalFile(target)));
        // Opened again before the next check, so that the temporary folder can be removed even if
        // the check fails.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(fileBytes(target), old);
    } else if (how == QLatin1String("gone")) {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(!save(lesson.model, QUrl::fromLocalFile(target)));
        // The save must not create the missing folder on its own.
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        // A file-size limit refuses the writes past it, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        // A write past the limit normally kills the process by SIGXFSZ. With the signal ignored,
        // the write returns an error, which the save has to handle.
        rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the soft
        // limit again afterwards.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = save(lesson.model, QUrl::fromLocalFile(target));
        // The limit applies to the whole process, the test's own output included, so it is lifted
        // before anything is checked.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
        QVERIFY(!written);
        QCOMPARE(fileBytes(target), old);
        // Hidden files are listed too, so a temporary file left behind by the broken save would
        // show up.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson.tavri"});
    }
}

void TestProjectFile::buildPlainLesson(Lesson &lesson)
{
    PaintCanvas &canvas = lesson.canvas;
    auto *general = new ImageLayer(sample(200, 100, 3));
    general->rect().moveTo(40.5, 30);
    general->rotate(30);
    general->setLocking(true);
    auto *figure = new ShapeLayer("circle", QColor(0, 0, 255, 200), true, QRect(300, 50, 80, 80), canvas.canvasSize(), 2);
    general->addGroup({general, figure});
    canvas.layers() << general << figure << new TextLayer("<p>Урок <b>1</b></p>", QSize(200, 60));
    const QString bg = QDir(lesson.run).filePath("bg1.png");
    QVERIFY(sample(640, 360, 4).save(bg));
    canvas.setBackgroundImage(QUrl::fromLocalFile(bg));
    // Rows 1 and 2 get two pictures each, with sizes and seeds derived from the row. Row 2 holds
    // sample(122, 80, 12) and sample(64, 64, 22), which exportOfHeldSlide() draws again as its
    // expectation.
    for (int row = 1; row < 3; ++row) {
        lesson.model.append(row + 1, false, false);
        lesson.show(row);
        canvas.layers() << new ImageLayer(sample(120 + row, 80, 10 + row)) << new ImageLayer(sample(64, 64, 20 + row));
    }
    lesson.show(0);
}

void TestProjectFile::slidesHeldEncodedRoundTrip_data()
{
    QTest::addColumn<QString>("use");
    QTest::newRow("slides never shown") << "never shown";
    QTest::newRow("every slide shown once") << "shown once";
    QTest::newRow("edited after a save") << "edited";
}

// An opened lesson keeps the slides not on show as the file's bytes; saved
// again it must be the file a full encode of its pictures gives, and the
// very same file while nothing changed.
void TestProjectFile::slidesHeldEncodedRoundTrip()
{
    QFETCH(QString, use);
    const QUrl first = QUrl::fromLocalFile(path("first.tavri"));
    {
        Lesson lesson(path("run1"));
        buildPlainLesson(lesson);
        QVERIFY(save(lesson.model, first));
    }
    Lesson opened(path("run2"));
    QVERIFY(opened.model.loadFromFile(first));
    // Encoding goes on in the background after loading; what the slides hold is settled only when
    // none is pending.
    QTRY_COMPARE(opened.model.encodingsPending(), 0);
    // The far slide holds its pictures encoded; the neighbour may be decoded ahead.
    for (const QPointer<ImageLayer> &layer : opened.model.slides().at(2).layers)
        QVERIFY(layer->isHeldEncoded());

    const QUrl second = QUrl::fromLocalFile(path("second.tavri"));
    if (use == "shown once") {
        // Visits all slides, which decodes their pictures, and changes nothing. The save must then
        // still be byte for byte the first file.
        opened.show(2);
        opened.show(1);
        opened.show(0);
        QTRY_COMPARE(opened.model.encodingsPending(), 0);
        for (const QPointer<ImageLayer> &layer : opened.model.slides().at(2).layers)
            QVERIFY(layer->isHeldEncoded());
    } else if (use == "edited") {
        QVERIFY(save(opened.model, second));
        QCOMPARE(fileBytes(second.toLocalFile()), fileBytes(first.toLocalFile()));
        opened.show(2);
        ImageLayer *layer = opened.canvas.layers().first();
        // The temporary QPainter ends with this statement, so the painting is complete before the
        // layer gets its new id.
        QPainter(&layer->image()).fillRect(QRect(5, 5, 20, 20), Qt::red);
        // The edit must reach the next save although the encoded bytes of the old picture existed
        // before; the new id marks the picture as another one.
        layer->renewId();
        opened.show(0);
        // Left for a far slide: encoded off the GUI thread, then let go of.
        QTRY_COMPARE(opened.model.encodingsPending(), 0);
        QVERIFY(opened.model.slides().at(2).layers.first()->isHeldEncoded());
        // The point lies inside the red square, which covers 5 to 24 in both directions, so the
        // held bytes are those of the edited picture.
        QCOMPARE(QColor(opened.model.slides().at(2).layers.first()->image().pixel(10, 10)), QColor(Qt::red));
    }
    QVERIFY(save(opened.model, second));
    const QByteArray saved = fileBytes(second.toLocalFile());
    QVERIFY(saved == fullEncode(opened.model));
    if (use == "edited")
        QVERIFY(saved != fileBytes(first.toLocalFile()));
    else
        QVERIFY(saved == fileBytes(first.toLocalFile()));
}

// Pictures another writer encoded (here 16-bit PNG, which this program
// would store as 8-bit) stay as they were stored while they are unchanged.
void TestProjectFile::picturesFromElsewhereKeptAsStored()
{
    QImage deep(40, 30, QImage::Format_RGBA64);
    for (int y = 0; y < deep.height(); ++y) {
        // The factors spread the values over 16 bits without overflow: 39 * 1601 = 62439 and 29 *
        // 2011 = 58319, both below 65536. Most of them cannot be expressed in 8 bits, so an
        // encoding as 8-bit would change the bytes.
        for (int x = 0; x < deep.width(); ++x)
            deep.setPixelColor(x, y, QColor::fromRgba64(quint16(x * 1601), quint16(y * 2011), 777, 40000));
    }
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    QVERIFY(deep.save(&pngBuffer, "png"));
    // The four bytes in front are the marker by which QDataStream announces an image that is not
    // null; the PNG follows directly.
    const QByteArray field = QByteArray("\0\0\0\1", 4) + png;

    projectfile::ProjectSnapshot snapshot;
    snapshot.canvasSize = QSize(640, 360);
    for (int row = 0; row < 3; ++row) {
        projectfile::SlideSnapshot slide;
        projectfile::LayerEntry entry;
        entry.record.rect = QRectF(10 * row, 20, 40, 30);
        entry.record.hasPicture = true;
        entry.record.encodedPicture = field;
        slide.layers << entry;
        snapshot.slides << slide;
    }
    const QString file = path("elsewhere.tavri");
    QVERIFY(projectfile::writeProjectFile(QUrl::fromLocalFile(file), snapshot, projectfile::Encoding::Serial));
    const QByteArray original = fileBytes(file);
    // The writer must have taken the encoded field over as it is. The comparisons below rest on
    // that.
    QVERIFY(original.contains(png));

    Lesson lesson(path("run"));
    QVERIFY(lesson.model.loadFromFile(QUrl::fromLocalFile(file)));
    // Shows each slide once, so that every picture has been decoded and left again before the
    // lesson is saved.
    lesson.show(2);
    lesson.show(1);
    lesson.show(0);
    QTRY_COMPARE(lesson.model.encodingsPending(), 0);
    const QUrl resaved = QUrl::fromLocalFile(path("resaved.tavri"));
    QVERIFY(save(lesson.model, resaved));
    QVERIFY(fileBytes(resaved.toLocalFile()) == original);

    // A changed picture is this program's own again.
    lesson.canvas.layers().first()->image().setPixel(0, 0, qRgba(0, 0, 0, 255));
    lesson.canvas.layers().first()->renewId();
    QVERIFY(save(lesson.model, resaved));
    const QByteArray changed = fileBytes(resaved.toLocalFile());
    QVERIFY(changed != original);
    // Three slides carried the same PNG. The edited one is encoded anew, and the other two still
    // have the stored bytes.
    QCOMPARE(changed.count(png), 2);
}

// The save writes the lesson as it was when it started, while the slides
// are switched and edited and their pictures encoded and let go of.
void TestProjectFile::slideSwitchDuringSave()
{
    Lesson lesson(path("run"));
    buildPlainLesson(lesson);
    // The expected file is produced before the save starts and before any edit.
    const QByteArray before = fullEncode(lesson.model);
    QJSEngine engine;
    QJSValue callback = engine.evaluate(QStringLiteral("(function(ok) { done = true; saved = ok; })"));
    const QUrl url = QUrl::fromLocalFile(path("during.tavri"));
    lesson.model.saveToFile(url, callback);
    // Switching, painting and switching back decode and release the pictures that the running save
    // is using.
    lesson.show(2);
    QPainter(&lesson.canvas.layers().first()->image()).fillRect(QRect(0, 0, 50, 50), Qt::red);
    lesson.canvas.layers().first()->renewId();
    lesson.show(0);
    lesson.show(1);
    lesson.show(0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.globalObject().property("done").toBool(), 120000);
    QVERIFY(engine.globalObject().property("saved").toBool());
    QVERIFY(fileBytes(url.toLocalFile()) == before);
    QTRY_COMPARE(lesson.model.encodingsPending(), 0);
    // The edit is missing from the file but must not be lost from the open lesson.
    QCOMPARE(QColor(lesson.model.slides().at(2).layers.first()->image().pixel(10, 10)), QColor(Qt::red));

    Lesson opened(path("run2"));
    QVERIFY(opened.model.loadFromFile(url));
    opened.show(2);
    QVERIFY(QColor(opened.canvas.layers().first()->image().pixel(10, 10)) != QColor(Qt::red));
}

void TestProjectFile::decodeBudget_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<int>("kept");
    // The second slide holds 2 x 60 x 40 = 4800 pixels, the first 2400.
    QTest::newRow("within the budget") << qint64(4800) << 2;
    QTest::newRow("one slide beyond it") << qint64(4799) << 1;
    QTest::newRow("far beyond it") << qint64(100) << 0;
}

// A slide whose pictures would take more than the budget decoded at once
// keeps those that fit; the rest of the lesson opens whole, with a message.
void TestProjectFile::decodeBudget()
{
    QFETCH(qint64, budget);
    QFETCH(int, kept);
    const QUrl url = QUrl::fromLocalFile(path("budget.tavri"));
    {
        Lesson lesson(path("run1"));
        lesson.canvas.layers() << new ImageLayer(sample(60, 40, 1));
        lesson.model.append(2, false, false);
        lesson.show(1);
        lesson.canvas.layers() << new ImageLayer(sample(60, 40, 2)) << new ImageLayer(sample(60, 40, 3));
        lesson.show(0);
        QVERIFY(save(lesson.model, url));
    }
    // In force before loading and put back at the end of the test, however it ends.
    BudgetGuard guard(budget);
    Lesson lesson(path("run2"));
    QuietLog quiet;
    QVERIFY(lesson.model.loadFromFile(url));
    QCOMPARE(lesson.model.count(), 2);
    QCOMPARE(lesson.model.openWarning().isEmpty(), kept == 2);
    const LayerList second = lesson.layers(1);
    // A picture left out leaves its layer in place, so both layers are there in each case.
    QCOMPARE(second.size(), 2);
    // Pictures are admitted in layer order until the budget is used up, so with one kept it is the
    // lower one.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(samePixels(second.at(i)->image(), sample(60, 40, 2 + i)), i < kept);
    // The budget counts for each slide by itself: with 4799 the first slide's 2400 pixels fit,
    // although the lesson as a whole has 7200.
    QCOMPARE(samePixels(lesson.layers(0).first()->image(), sample(60, 40, 1)), budget >= 2400);
}

void TestProjectFile::picturesBeyondLimitsLeftOut_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("kept");
    // With the width at the longest side allowed, the limit divided by that side is the greatest
    // height that still fits; one row more goes beyond it. The rows below test both sides of that
    // edge.
    const int side = picturereader::maxSide;
    const int thumbnail = int(picturereader::maxThumbnailPixels);
    const int picture = int(picturereader::maxPixels);
    QTest::newRow("preview at the limit") << "preview" << pngDeclaring(side, thumbnail / side) << true;
    QTest::newRow("preview beyond it") << "preview" << pngDeclaring(side, thumbnail / side + 1) << false;
    QTest::newRow("GIF preview of 16000 x 16000") << "preview" << testing::gifDeclaring(16000, 16000) << false;
    QTest::newRow("background at the limit") << "background" << pngDeclaring(side, picture / side) << true;
    QTest::newRow("background beyond it") << "background" << pngDeclaring(side, picture / side + 1) << false;
    QTest::newRow("GIF background of 16000 x 16000") << "background" << testing::gifDeclaring(16000, 16000) << false;
    QTest::newRow("library GIF at the limit") << "library" << testing::gifDeclaring(side, picture / side) << true;
    QTest::newRow("library GIF of 11585 x 11585") << "library" << testing::gifDeclaring(11585, 11585) << false;
}

// A picture beyond its limit is left out, with a message; every other part
// of the lesson opens.
void TestProjectFile::picturesBeyondLimitsLeftOut()
{
    QFETCH(QString, role);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, kept);
    const QString picture = path("library/picture." + QString(bytes.startsWith("GIF") ? "gif" : "png"));
    writeBytes(picture, bytes);

    // Built by hand instead of from a lesson, because the writer stores the files named here as
    // they are, and no canvas has to accept the oversized picture first.
    projectfile::ProjectSnapshot snapshot;
    snapshot.canvasSize = QSize(640, 360);
    for (int row = 0; row < 2; ++row) {
        projectfile::SlideSnapshot slide;
        projectfile::LayerEntry entry;
        entry.record.rect = QRectF(10, 20, 60, 40);
        entry.record.image = sample(60, 40, row);
        slide.layers << entry;
        snapshot.slides << slide;
    }
    projectfile::SlideSnapshot &first = snapshot.slides.first();
    if (role == "preview") {
        first.previewFile = picture;
    } else if (role == "background") {
        first.backgroundFile = picture;
    } else {
        projectfile::LayerEntry entry;
        entry.record.type = ImageLayer::ImageLayerGallery;
        entry.record.files = QStringList{picture};
        entry.record.boxSize = QSize(320, 180);
        entry.record.rect = QRectF(0, 0, 320, 180);
        first.layers << entry;
    }
    const QString file = path("limits.tavri");
    QVERIFY(projectfile::writeProjectFile(QUrl::fromLocalFile(file), snapshot, projectfile::Encoding::Serial));

    Lesson lesson(path("run"));
    QuietLog quiet;
    QVERIFY(lesson.model.loadFromFile(QUrl::fromLocalFile(file)));
    QCOMPARE(lesson.model.count(), 2);
    QCOMPARE(lesson.model.openWarning().isEmpty(), kept);
    if (!kept)
        QVERIFY(lesson.model.openWarning().contains(QStringLiteral("Слишком большие изображения")));
    // Each slide's ordinary picture must be whole, whatever became of the oversized one.
    for (int row = 0; row < 2; ++row)
        QVERIFY(samePixels(lesson.layers(row).first()->image(), sample(60, 40, row)));
    if (role == "preview") {
        QCOMPARE(QFileInfo::exists(lesson.model.previewFile(1)), kept);
    } else if (role == "background") {
        QCOMPARE(lesson.model.slides().first().background.isEmpty(), !kept);
    } else {
        const LayerList layers = lesson.layers(0);
        QCOMPARE(layers.size(), 2);
        auto *library = qobject_cast<GalleryLayer *>(layers.at(1).data());
        QVERIFY(library);
        // A library picture that is too large keeps its place in the list with an empty name,
        // unlike one the project does not carry, which foreignLibraryPath() sees removed.
        QCOMPARE(library->files().first().isEmpty(), !kept);
        // Whatever it shows, it is never decoded beyond its box.
        QVERIFY(library->imageSize().width() <= 320 && library->imageSize().height() <= 180);
    }
}

void TestProjectFile::damageBeyondTheOpeningCheck_data()
{
    QTest::addColumn<int>("damagedSlide");
    QTest::addColumn<bool>("opens");
    // Slides of one 60 x 40 picture and a budget of two of them: slides 1
    // and 2 are decoded to be checked, the later ones only when shown.
    QTest::newRow("first slide") << 0 << false;
    // The budget is 2 * 2400 = 4800 pixels. The first slide is decoded in any case, rows 1 and 2
    // use the budget up, and row 3 is the first one not looked at.
    QTest::newRow("within the check") << 2 << false;
    QTest::newRow("beyond it") << 3 << true;
}

// Opening decodes pictures beyond the first slide only as far as the decode
// budget reaches, so a small file cannot ask for a long wait; damage beyond
// shows as an empty layer when its slide is shown.
void TestProjectFile::damageBeyondTheOpeningCheck()
{
    QFETCH(int, damagedSlide);
    QFETCH(bool, opens);
    // A PNG whose structure is sound and whose data does not decode.
    QByteArray png = layerrecord::encodePicture(sample(60, 40, 9), projectfile::streamVersion);
    const int idat = png.indexOf("IDAT");
    QVERIFY(idat > 0);
    // Overwrites 36 bytes of compressed data behind the four letters of the chunk type. The length
    // of the chunk and all that follows stay where they were.
    for (int i = idat + 4; i < idat + 40; ++i)
        png[i] = char(0xff);
    projectfile::ProjectSnapshot snapshot;
    snapshot.canvasSize = QSize(640, 360);
    for (int row = 0; row < 5; ++row) {
        projectfile::SlideSnapshot slide;
        projectfile::LayerEntry entry;
        entry.record.rect = QRectF(0, 0, 60, 40);
        entry.record.image = sample(60, 40, row);
        // The entry now has both a good image and damaged bytes. The encoded bytes are the ones
        // that must reach the file, or the damage would be lost.
        if (row == damagedSlide) {
            entry.record.encodedPicture = png;
            entry.record.hasPicture = true;
        }
        slide.layers << entry;
        snapshot.slides << slide;
    }
    const QString file = path("damaged.tavri");
    QVERIFY(projectfile::writeProjectFile(QUrl::fromLocalFile(file), snapshot, projectfile::Encoding::Serial));

    BudgetGuard guard(2 * 60 * 40);
    Lesson lesson(path("run"));
    QuietLog quiet;
    QCOMPARE(lesson.model.loadFromFile(QUrl::fromLocalFile(file)), opens);
    if (!opens)
        return;
    QCOMPARE(lesson.model.count(), 5);
    for (int row = 0; row < 5; ++row) {
        lesson.show(row);
        const QImage shown = lesson.canvas.layers().first()->image();
        // The damaged picture comes up as a null image, and the slides before and after it are
        // unharmed.
        QCOMPARE(shown.isNull(), row == damagedSlide);
        if (row != damagedSlide)
            QVERIFY(samePixels(shown, sample(60, 40, row)));
    }
}

// Library layers without a stored picture read their file only when their
// slide is drawn, within the box and the limits; an empty huge box gets a
// placeholder of its own small size.
void TestProjectFile::libraryLayersReadWhenShown()
{
    writeBytes(path("library/big.gif"), testing::gifDeclaring(4000, 4000));
    projectfile::ProjectSnapshot snapshot;
    snapshot.canvasSize = QSize(640, 360);
    for (int row = 0; row < 6; ++row) {
        projectfile::SlideSnapshot slide;
        projectfile::LayerEntry entry;
        entry.record.type = ImageLayer::ImageLayerGallery;
        // Even rows name the large GIF and odd rows a file that does not exist, so both outcomes
        // are met, each with an oversized box.
        entry.record.files = QStringList{row % 2 ? QStringLiteral("/nowhere/missing.png") : path("library/big.gif")};
        entry.record.boxSize = QSize(16384, 8192);
        entry.record.rect = QRectF(0, 0, 16384, 8192);
        slide.layers << entry;
        snapshot.slides << slide;
    }
    const QString file = path("library.tavri");
    QVERIFY(projectfile::writeProjectFile(QUrl::fromLocalFile(file), snapshot, projectfile::Encoding::Serial));

    Lesson lesson(path("run"));
    QVERIFY(lesson.model.loadFromFile(QUrl::fromLocalFile(file)));
    QCOMPARE(lesson.model.count(), 6);
    // The slide on show is read for the canvas; the others wait.
    for (int row = 1; row < 6; ++row) {
        const QPointer<ImageLayer> layer = lesson.layers(row).first();
        // Still pending means that the file has not been read yet. The size the layer reports must
        // already be within the limits, although the box it was given is far larger.
        QVERIFY(layer->isPicturePending());
        QVERIFY(picturereader::sizeWithinLimits(layer->imageSize()));
    }
    // Filling the box as far as one picture may.
    const QSize shown = lesson.layers(0).first()->image().size();
    // The GIF is square and the box is not, so equal sides show that the proportions were kept.
    QCOMPARE(shown.width(), shown.height());
    QVERIFY(shown.width() >= 4000);
    QVERIFY(picturereader::sizeWithinLimits(shown));
    // Row 1 names the missing file. Its placeholder must be small and not take on the 16384 pixels
    // of the box.
    QVERIFY(lesson.layers(1).first()->image().width() <= 640);
}

// Clearing a lesson looks at the run folder once: it deletes the previews
// of the lesson's slides and nothing else.
void TestProjectFile::clearingDeletesOnlyTheSlidesPreviews()
{
    Lesson lesson(path("run"));
    lesson.model.append(2, false, false);
    lesson.model.append(3, false, true);
    // Near misses of the preview name: a number no slide has, a further ending, and no number at
    // all. Slide 2 has no preview, which must not disturb the clearing.
    const QStringList kept = {"slide_preview_7.png", "slide_preview_1.png.bak", "slide_preview_x.png", "other.png"};
    for (const QString &name : QStringList{"slide_preview_1.png", "slide_preview_3.png"} + kept)
        writeBytes(QDir(lesson.run).filePath(name), "x");
    lesson.model.deleteAllSlides();
    QCOMPARE(lesson.model.count(), 0);
    QStringList left = QDir(lesson.run).entryList(QDir::Files);
    // Both lists are sorted, so the comparison does not depend on the order in which the folder is
    // listed.
    left.sort();
    QStringList expected = kept;
    expected.sort();
    QCOMPARE(left, expected);
}

// Printing and export paint a slide held encoded from its pictures and let
// go of them again.
void TestProjectFile::exportOfHeldSlide()
{
    const QUrl url = QUrl::fromLocalFile(path("export.tavri"));
    {
        Lesson lesson(path("run1"));
        buildPlainLesson(lesson);
        QVERIFY(save(lesson.model, url));
    }
    Lesson opened(path("run2"));
    QVERIFY(opened.model.loadFromFile(url));
    QTRY_COMPARE(opened.model.encodingsPending(), 0);
    // The copied list points to the same layer objects, so the checks at the end tell what the
    // rendering did to those very layers.
    const LayerList layers = opened.model.slides().at(2).layers;
    QVERIFY(layers.first()->isHeldEncoded());
    QImage frame(640, 360, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        // The second argument is a row, so this is the third slide, which was never shown. The
        // painter ends with the block, before the frame is compared.
        opened.model.renderSlide(&painter, 2);
    }
    QImage expected(640, 360, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        // The two pictures as buildPlainLesson() made them for row 2, bottom first. Neither was
        // moved, so both are drawn at the origin.
        painter.drawImage(0, 0, sample(122, 80, 12));
        painter.drawImage(0, 0, sample(64, 64, 22));
    }
    QVERIFY(samePixels(frame, expected));
    QVERIFY(layers.first()->isHeldEncoded());
    QVERIFY(layers.last()->isHeldEncoded());
}

QTEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
