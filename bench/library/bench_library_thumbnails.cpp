// Thumbnails of a library folder of 12-MP JPEG photos: the library window
// listing the folder until every thumbnail is decoded, against the same
// pictures read in a plain loop with QImageReader::setScaledSize at the
// same decode size on one thread (Qt Quick decodes on one reader thread).
// Runs are interleaved; medians are reported, with the resident memory the
// window added. The photos are made here, in a temporary folder: a few
// distinct ones, copied until the folder holds the count asked for.

#include "bench/common/median.h"
#include "workspace/library/gallery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times two ways of decoding the same folder of generated JPEGs and prints the medians and their
// ratio. The plain loop walks the list of paths, while the window gets just the folder and the
// number of pictures to wait for. Progress in the window is read from outside: its item tree is
// searched for finished images between short turns of the event loop. The folder has to be
// complete before either side is timed, since the wait ends only at the full count or the timeout.
// Each window round builds its own view and gallery, so its memory figure is a difference taken
// within that round.
const QSize photoSize(4000, 3000);

// The seed fixes the gradient hues and the ellipses, so a given seed draws the same picture in
// every run. Seeds 0 to 7 start at different hues: seed 1 at 53, seed 7 at 371 % 360 = 11.
QImage makePhoto(int seed)
{
    QImage image(photoSize, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, photoSize.width(), photoSize.height());
    g.setColorAt(0, QColor::fromHsv((seed * 53) % 360, 180, 220));
    g.setColorAt(1, QColor::fromHsv((seed * 53 + 140) % 360, 160, 90));
    p.fillRect(image.rect(), g);
    QRandomGenerator random(seed);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(256), random.bounded(256)));
        p.drawEllipse(QPointF(random.bounded(photoSize.width()), random.bounded(photoSize.height())),
                      20 + random.bounded(300), 20 + random.bounded(300));
    }
    return image;
}

// Reads the VmRSS line, where "VmRSS:   51200 kB" gives 51200. Without /proc, or without that
// line, the result is 0, and the growth computed from two such readings is 0 as well.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The thumbnail frame of a grid item at scale 1: 160 wide, 16:9, 4 pixels inside.
const QSize decodeBox(160 - 8, 90 - 8);

// An unreadable file is reported on stderr but does not stop the loop, and its time still counts.
double plainLoopMs(const QStringList &files)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &file : files) {
        QImageReader reader(file);
        // size() comes from the header, before any pixels are decoded, and the scaled size must be
        // set before read() to take effect. A 4000x3000 photo in the 152x82 box is limited by
        // height: 82 * 4000 / 3000 gives 109x82.
        reader.setScaledSize(reader.size().scaled(decodeBox, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (image.isNull())
            std::fprintf(stderr, "unreadable %s\n", qPrintable(file));
    }
    return timer.nsecsElapsed() / 1e6;
}

// Follows visual children rather than QObject children, because items created by views are
// attached to the scene through their parent item. The item must not be null.
void collectItems(QQuickItem *item, QList<QQuickItem *> &all)
{
    all.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collectItems(child, all);
}

// Pictures whose items do not exist yet are in neither count, so ready plus pending can be below
// the number of files.
int readyThumbnails(QObject *root, int *pending)
{
    int ready = 0;
    *pending = 0;
    QList<QQuickItem *> all;
    collectItems(qobject_cast<QQuickItem *>(root), all);
    for (QQuickItem *object : all) {
        // Matched by class name, which also accepts subclasses and needs no private Qt header.
        if (!object->inherits("QQuickImage"))
            continue;
        const QUrl source = object->property("source").toUrl();
        // Leaves out icons and other images that are not local .jpg files; the suffix test is
        // case-sensitive.
        if (!source.isLocalFile() || !source.path().endsWith(QLatin1String(".jpg")))
            continue;
        const int status = object->property("status").toInt();
        // 1 is Image.Ready. Null, loading and failed images all go to pending, so one broken
        // picture keeps the caller waiting until its timeout.
        if (status == 1)
            ++ready;
        else
            ++*pending;
    }
    return ready;
}

struct WindowRun {
    double ms = 0;
    // Can be negative if the process gives memory back during the run.
    long addedKb = 0;
};

WindowRun libraryWindowMs(const QString &folder, int count)
{
    QQuickView view;
    Gallery gallery;
    // Both context properties are set before setSource, so bindings find them when the QML is
    // first evaluated.
    view.rootContext()->setContextProperty(QStringLiteral("gallery"), &gallery);
    view.rootContext()->setContextProperty(QStringLiteral("imagesRoot"), QUrl::fromLocalFile(folder));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1200, 900);
    // Taken once the view and gallery exist, so their bare construction is not counted; loading
    // the QML is, in both memory and time.
    const long before = residentKb();
    QElapsedTimer timer;
    timer.start();
    view.setSource(QUrl(QStringLiteral("qrc:/bench/LibraryHost.qml")));
    if (!view.rootObject()) {
        std::fprintf(stderr, "the library window did not load\n");
        return {};
    }
    view.show();
    int pending = 0;
    while (readyThumbnails(view.rootObject(), &pending) < count) {
        // Returns at once when no events are waiting, so this loop polls, and the repeated tree
        // walks are part of the measured time.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // After 120 s the run still returns its figures, and the time is then only a lower bound.
        if (timer.elapsed() > 120000) {
            std::fprintf(stderr, "gave up: %d of %d thumbnails ready, %d pending\n",
                         readyThumbnails(view.rootObject(), &pending), count, pending);
            break;
        }
    }
    WindowRun run;
    run.ms = timer.nsecsElapsed() / 1e6;
    // Read while the view is still alive, so the decoded thumbnails it holds are included.
    run.addedKb = residentKb() - before;
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Фото");
    QDir().mkpath(folder);
    const int distinct = std::min(count, 8);
    QStringList files;
    for (int i = 0; i < distinct; ++i) {
        const QString path = folder + QStringLiteral("/photo_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QImageWriter writer(path, "jpg");
        writer.setQuality(90);
        writer.write(makePhoto(i));
        files << path;
    }
    // Copies cycle through the distinct photos: with 8 of them, photo 9 is a copy of photo 1. Each
    // has its own path, so an image cache keyed by URL cannot serve one for another.
    for (int i = distinct; i < count; ++i) {
        const QString path = folder + QStringLiteral("/photo_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(files.at(i % distinct), path);
        files << path;
    }
    std::printf("%d photos of %dx%d (%lld KB each) in %s\n", count, photoSize.width(), photoSize.height(),
                QFileInfo(files.first()).size() / 1024, qPrintable(folder));

    plainLoopMs(files); // warms the file cache for both
    std::vector<double> plain, window;
    std::vector<double> added;
    for (int r = 0; r < rounds; ++r) {
        plain.push_back(plainLoopMs(files));
        const WindowRun run = libraryWindowMs(folder, count);
        window.push_back(run.ms);
        added.push_back(run.addedKb / 1024.0);
        std::printf("round %d: plain loop %.0f ms, library window %.0f ms (+%.1f MB resident)\n", r + 1,
                    plain.back(), window.back(), added.back());
    }
    const double p = median(plain);
    const double w = median(window);
    // The ratio is taken between the two medians, not per round: 2000 ms plain and 2400 ms window
    // print 1.20. The goals are only printed; the exit code is 0 either way.
    std::printf("median: plain loop %.0f ms, library window %.0f ms, ratio %.2f (goal within 1.3), "
                "memory growth %.1f MB (goal under 100 MB)\n", p, w, w / p, median(added));
    return 0;
}
