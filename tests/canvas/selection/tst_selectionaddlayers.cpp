// Layers the canvas adds and the selection it saves: the library folder for
// saved selections and its free names, folders of pictures, and desktop
// pictures taken through the platform's grabber.

#include "tests/canvas/selection/selectionfixture.h"

#include "canvas/library/freename.h"
#include "platform/fakes.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Every test gets a fresh canvas and an empty temporary folder, which stands in for the library or
// for the user's pictures. The desktop is a fake grabber that returns a picture set by the test
// and lists the areas asked of it.
class TestSelectionAddLayers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freeName_data();
    void freeName();
    void saveSelectionTwice();
    void saveRefused_data();
    void saveRefused();
    void addFolderOfPictures();
    void desktopScreenshot();
    void emptyDesktopArea();

private:
    PaintCanvas *m_canvas = nullptr;
    QTemporaryDir *m_dir = nullptr;
    // Lives as long as the test object and is shared by all its tests, which is why init() clears
    // its requests.
    platform::FakeDesktopGrabber m_grabber;
};

void TestSelectionAddLayers::init()
{
    m_dir = new QTemporaryDir;
    m_canvas = newCanvas();
    platform::setDesktopGrabber(&m_grabber);
    m_grabber.requests.clear();
}

void TestSelectionAddLayers::cleanup()
{
    // The platform holds a plain pointer to the member grabber, so it is taken out again after
    // every test.
    platform::setDesktopGrabber(nullptr);
    m_canvas->clearSlide(false);
    delete m_canvas;
    // Deleting the QTemporaryDir removes the folder with everything the test wrote into it.
    delete m_dir;
}

void TestSelectionAddLayers::freeName_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free") << QStringList{} << "a.png" << "a.png";
    QTest::newRow("taken") << QStringList{"a.png"} << "a.png" << "a (1).png";
    // Numbers are tried upwards from 1, and the first one not taken wins: with 1 and 2 present the
    // result is 3, while in the next row the gap at 1 is used.
    QTest::newRow("first free number") << QStringList{"a.png", "a (1).png", "a (2).png"} << "a.png" << "a (3).png";
    QTest::newRow("a gap is filled") << QStringList{"a.png", "a (2).png"} << "a.png" << "a (1).png";
    // The number goes before the first dot, not the last: "photo.old.png" splits into "photo" and
    // "old.png".
    QTest::newRow("number before the whole suffix") << QStringList{"photo.old.png"} << "photo.old.png"
                                                    << "photo (1).old.png";
    // A name without a suffix still gets the dot that joins name and suffix, so the result ends in
    // one.
    QTest::newRow("no suffix") << QStringList{"name"} << "name" << "name (1).";
    // The "dir:" prefix makes the test create a folder of that name instead of a file.
    QTest::newRow("a folder takes the name too") << QStringList{"dir:a.png"} << "a.png" << "a (1).png";
    QTest::newRow("time stamp") << QStringList{"2024_05_01 10_20_30.png"} << "2024_05_01 10_20_30.png"
                                << "2024_05_01 10_20_30 (1).png";
}

void TestSelectionAddLayers::freeName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QDir dir(m_dir->path());
    for (const QString &entry : taken) {
        if (entry.startsWith(QLatin1String("dir:"))) {
            QVERIFY(dir.mkdir(entry.mid(4)));
        } else {
            QFile file(dir.filePath(entry));
            // Opening for writing is enough to create the empty file; it closes when the object
            // goes out of scope.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    QCOMPARE(library::uniqueFilePath(dir.path(), name), dir.filePath(expected));
}

void TestSelectionAddLayers::saveSelectionTwice()
{
    // A layer with a transparent hole, and one beside it left unselected.
    QImage holed = filledPicture(100, 100, Qt::red);
    // Clears columns and rows 40 to 59, a 20 x 20 hole around the middle of the layer.
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x)
            holed.setPixel(x, y, 0);
    m_canvas->loadSlide({namedLayer("A", holed, QPointF(100, 100)),
                         namedLayer("B", filledPicture(100, 100, Qt::blue), QPointF(300, 100))},
                        QUrl(), 1);
    // The click at (110, 110) hits the red part of A; B starts at x = 300 and stays out.
    m_canvas->selectLayersByRect(QRectF(110, 110, 0, 0), false);
    QCOMPARE(m_canvas->selectedLayersSize(), 1);
    m_canvas->setGalleryDir(QUrl::fromLocalFile(m_dir->path()));
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);

    // Names of the next seconds are taken already: nothing may replace them.
    QDir saved(m_dir->path());
    QVERIFY(saved.mkdir(QStringLiteral("Сохраненное")));
    QVERIFY(saved.cd(QStringLiteral("Сохраненное")));
    const QDateTime now = QDateTime::currentDateTime();
    QStringList placeholders;
    // Takes the names of this second and the four after it. Both saves have to fall within that
    // span, or they would find a free name and get no number.
    for (int s = 0; s < 5; ++s) {
        const QString name = now.addSecs(s).toString(QStringLiteral("yyyy_MM_dd hh_mm_ss")) + QStringLiteral(".png");
        QFile file(saved.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        placeholders << name;
    }

    QVERIFY(m_canvas->saveSelectedLayersAsImage());
    QVERIFY(m_canvas->saveSelectedLayersAsImage());
    // Saving writes a file and leaves the layers alone, so it adds no undo state.
    QCOMPARE(history.count(), 0);

    const QStringList files = saved.entryList(QDir::Files, QDir::Name);
    // Two more files than before: the second save neither replaces the first nor one of the
    // placeholders.
    QCOMPARE(files.size(), placeholders.size() + 2);
    for (const QString &name : placeholders) {
        QFile file(saved.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }
    for (const QString &name : files) {
        if (placeholders.contains(name))
            continue;
        // The plain time stamp is taken, so each saved picture must carry a number in brackets.
        QVERIFY2(name.contains(QLatin1String(" (")), qPrintable(name));
        const QImage picture(saved.filePath(name));
        // The frame of 101 x 101 grown by a pixel on every side.
        QCOMPARE(picture.size(), QSize(103, 103));
        // The corner belongs to the added margin. With that margin of one pixel, (11, 11) falls
        // about 10 pixels into the red, (51, 51) into the hole, and x = 102 is the right margin.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(QColor(picture.pixel(11, 11)), QColor(Qt::red));
        QCOMPARE(qAlpha(picture.pixel(51, 51)), 0);
        QCOMPARE(qAlpha(picture.pixel(102, 50)), 0);
    }
}

void TestSelectionAddLayers::saveRefused_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("select");
    QTest::newRow("nothing selected") << "folder" << false;
    // An empty value means that setGalleryDir() is not called at all.
    QTest::newRow("no library folder") << "" << true;
    QTest::newRow("library root is a file") << "file" << true;
}

void TestSelectionAddLayers::saveRefused()
{
    QFETCH(QString, library);
    QFETCH(bool, select);
    m_canvas->loadSlide({namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(100, 100))}, QUrl(), 1);
    if (select)
        m_canvas->selectLayersByRect(QRectF(150, 150, 0, 0), false);
    if (library == QLatin1String("folder")) {
        m_canvas->setGalleryDir(QUrl::fromLocalFile(m_dir->path()));
    } else if (library == QLatin1String("file")) {
        // A plain file stands where the library folder should be, so no subfolder can be made
        // under it.
        QFile file(m_dir->filePath(QStringLiteral("root")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        m_canvas->setGalleryDir(QUrl::fromLocalFile(file.fileName()));
    }
    QVERIFY(!m_canvas->saveSelectedLayersAsImage());
    // A refused save must not leave an empty folder behind either.
    QVERIFY(!QFileInfo(m_dir->filePath(QStringLiteral("Сохраненное"))).isDir());
}

void TestSelectionAddLayers::addFolderOfPictures()
{
    QDir dir(m_dir->path());
    QVERIFY(filledPicture(100, 50, Qt::red).save(dir.filePath("one.png")));
    // The suffix in capitals checks that pictures are recognised whatever the case of their
    // suffix.
    QVERIFY(filledPicture(60, 60, Qt::green).save(dir.filePath("two.JPG")));
    QVERIFY(filledPicture(2000, 500, Qt::blue).save(dir.filePath("wide.png")));
    QFile notes(dir.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    // A folder with a picture's name: like notes.txt, it must not become a layer.
    QVERIFY(dir.mkdir("inner.png"));
    // Selection mode is switched off here so that the check further down shows addImages() turning
    // it on.
    m_canvas->setSelectionMode(false);
    m_canvas->loadSlide({namedLayer("Old", filledPicture(10, 10, Qt::black), QPointF(0, 0))}, QUrl(), 1);
    m_canvas->selectLayersByRect(QRectF(5, 5, 0, 0), false);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);

    m_canvas->addImages({QUrl::fromLocalFile(dir.path())});
    // The old layer and three pictures: one.png, two.JPG and wide.png. Each picture adds its own
    // undo state, hence three history signals.
    QCOMPARE(m_canvas->layers().size(), 4);
    QCOMPARE(history.count(), 3);
    QCOMPARE(m_canvas->selectedLayersSize(), 3);
    // The new pictures are selected without the old layer, which was clicked before they came.
    QVERIFY(!m_canvas->selectedLayers().contains(m_canvas->layers().first()));
    QVERIFY(m_canvas->selectionMode());
    for (const QPointer<ImageLayer> &layer : m_canvas->selectedLayers()) {
        // Fitted into the canvas and centred on it.
        QVERIFY(QRectF(0, 0, 800, 600).contains(layer->rect()));
        // The 2000 x 500 picture fits the canvas only when scaled down. The centre may be off by
        // less than 1.5 pixels.
        QVERIFY(QLineF(layer->rect().center(), QPointF(400, 300)).length() < 1.5);
    }
}

void TestSelectionAddLayers::desktopScreenshot()
{
    m_grabber.desktop = QImage(1000, 800, QImage::Format_RGB32);
    // The colour of a pixel tells its place, so a grab from a wrong spot shows: (10, 20) holds red
    // 10 and green 20, and (309, 219) holds red 309 % 256 = 53 and green 219.
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x)
            m_grabber.desktop.setPixel(x, y, qRgb(x % 256, y % 256, 7));
    m_canvas->loadSlide({namedLayer("A", filledPicture(100, 100, Qt::red), QPointF(100, 100)),
                         namedLayer("B", filledPicture(100, 100, Qt::blue), QPointF(300, 100))},
                        QUrl(), 1);
    m_canvas->selectLayersByRect(QRectF(50, 50, 400, 200), false);
    QCOMPARE(m_canvas->selectedLayersSize(), 2);
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);

    m_canvas->takeDesktopScreenshot(QRectF(10.7, 20.2, 300.9, 200.5));
    // Fractions are cut off, not rounded: 10.7 becomes 10 and 300.9 becomes 300.
    QCOMPARE(m_grabber.requests, QVector<QRect>{QRect(10, 20, 300, 200)});
    QCOMPARE(m_canvas->layers().size(), 3);
    ImageLayer *shot = m_canvas->layers().last();
    // In selection mode the new layer joins the two already selected instead of replacing them.
    QCOMPARE(m_canvas->selectedLayersSize(), 3);
    QVERIFY(m_canvas->selectedLayers().contains(shot));
    QVERIFY(shot->isFinished());
    // Centred on the canvas: (800 - 300) / 2 = 250 and (600 - 200) / 2 = 200.
    QCOMPARE(shot->rect(), QRectF(250, 200, 300, 200));
    QCOMPARE(shot->image().pixel(0, 0), m_grabber.desktop.pixel(10, 20));
    QCOMPARE(shot->image().pixel(299, 199), m_grabber.desktop.pixel(309, 219));
    QCOMPARE(history.count(), 1);
}

void TestSelectionAddLayers::emptyDesktopArea()
{
    QSignalSpy history(m_canvas, &PaintCanvas::historyChanged);
    // Has to be set before the call. Qt Test fails the test if the message does not come.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("No desktop picture")));
    // A width of 0.5 is cut to 0, which leaves no area to take.
    m_canvas->takeDesktopScreenshot(QRectF(100, 100, 0.5, 300));
    QVERIFY(m_canvas->layers().isEmpty());
    QCOMPARE(history.count(), 0);
}

QTEST_MAIN(TestSelectionAddLayers)
#include "tst_selectionaddlayers.moc"
