// Saving and opening a lesson of 20 slides with 8 full-screen (1920 x 1080)
// picture layers each, beside the bare cost of encoding and decoding the same
// pictures as PNG one after another (Qt's QImage stream operator into a
// buffer, QImageReader from one). Goals: a save costs at most 0.3 of the
// serial encoding, an open at most 1.2 of the serial decoding, and the GUI
// thread is never blocked for more than 50 ms while a save runs.
//
// Run by hand: bench_projectfile [rounds]   (QT_QPA_PLATFORM=offscreen works)
//
// bench_projectfile scale [rounds]: lessons of 1, 10 and 50 slides of 8
// such layers, as opened in the slide list:
//   - resident memory with the lesson open (a process of its own for each
//     figure), beside the same lesson with every slide decoded, the way it
//     was held before; goal: at most the file's size + 600 MB at 50 slides;
//   - switching to a far slide and to a neighbour until it is painted once;
//     goal: at most 150 ms;
//   - Ctrl+S after one stroke on one slide of the 50 (goal: at most 1 s), a
//     full save encoding every picture on the pool, and the serial PNG
//     encoding of the same pictures; interleaved rounds, medians;
//   - closing a lesson of a million empty slides.

#include "bench/common/lessonpicture.h"
#include "bench/common/median.h"
#include "canvas/layers/layerrecord.h"
#include "canvas/paintcanvas.h"
#include "workspace/project/projectfile.h"
#include "workspace/slides/slidemodel.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QJSEngine>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QSize canvasSize(1920, 1080);
constexpr int slideCount = 20;
constexpr int layersPerSlide = 8;

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

double best(std::vector<double> v)
{
    return *std::min_element(v.begin(), v.end());
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

struct OpenLesson {
    explicit OpenLesson(const QString &run)
    {
        canvas.setSize(QSizeF(canvasSize));
        canvas.componentComplete();
        canvas.setTempDirectory(run);
        model.setCanvas(&canvas);
        model.setTempDirectory(run);
        model.append(1, true, true);
    }
    ~OpenLesson() { model.deleteAllSlides(); }
    void settle()
    {
        while (model.encodingsPending() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // Until the slide is on the canvas and painted once.
    double show(int row)
    {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < model.count(); ++i)
            model.setActive(i, false);
        model.setActive(row, true);
        QImage frame(canvasSize, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        canvas.paint(&painter);
        painter.end();
        return ms(t);
    }
    PaintCanvas canvas;
    SlideModel model;
};

bool saveLesson(SlideModel &model, const QUrl &url)
{
    QJSEngine engine;
    engine.globalObject().setProperty(QStringLiteral("done"), false);
    QJSValue callback = engine.evaluate(QStringLiteral("(function(ok) { done = true; saved = ok; })"));
    model.saveToFile(url, callback);
    while (!engine.globalObject().property(QStringLiteral("done")).toBool())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return engine.globalObject().property(QStringLiteral("saved")).toBool();
}

// Child process: opens a lesson and prints its resident memory in MB.
int residentChild(const QString &file, bool everythingDecoded)
{
    QTemporaryDir dir;
    OpenLesson lesson(dir.path());
    if (!lesson.model.loadFromFile(QUrl::fromLocalFile(file)))
        return 2;
    lesson.settle();
    if (everythingDecoded) {
        for (int row = 0; row < lesson.model.count(); ++row) {
            const LayerList layers = row == 0 ? lesson.canvas.layers() : lesson.model.slides().at(row).layers;
            for (const QPointer<ImageLayer> &layer : layers)
                layer->image();
        }
    }
    std::printf("%.1f\n", residentMb());
    return 0;
}

double residentOf(const QString &program, const QString &file, bool everythingDecoded)
{
    QProcess child;
    child.start(program, {QStringLiteral("rss"), file, everythingDecoded ? QStringLiteral("all") : QStringLiteral("held")});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("memory child failed");
    return child.readAllStandardOutput().trimmed().toDouble();
}

int scale(QGuiApplication &app, int rounds)
{
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(run);
    const int slideCounts[] = {1, 10, 50};
    std::printf("pool threads: %d, slides of %d layers of %dx%d, %d rounds\n",
                QThreadPool::globalInstance()->maxThreadCount(), layersPerSlide, canvasSize.width(),
                canvasSize.height(), rounds);

    // 40 different pictures, used over and over.
    std::vector<QImage> pictures;
    for (int i = 0; i < 40; ++i)
        pictures.push_back(lessonLayerPicture(i));
    QMap<int, QString> files;
    for (int count : slideCounts) {
        OpenLesson lesson(run);
        for (int s = 0; s < count; ++s) {
            if (s > 0)
                lesson.model.append(s + 1, false, false);
            lesson.show(s);
            for (int l = 0; l < layersPerSlide; ++l)
                lesson.canvas.layers() << new ImageLayer(pictures[size_t((s * layersPerSlide + l) % 40)]);
        }
        lesson.show(0);
        files[count] = dir.filePath(QStringLiteral("lesson%1.tavri").arg(count));
        if (!saveLesson(lesson.model, QUrl::fromLocalFile(files[count])))
            qFatal("could not write the lesson");
    }

    std::printf("resident memory with the lesson open (median of %d, each in its own process)\n", rounds);
    for (int count : slideCounts) {
        std::vector<double> held, decoded;
        for (int r = 0; r < rounds; ++r) {
            held.push_back(residentOf(app.applicationFilePath(), files[count], false));
            decoded.push_back(residentOf(app.applicationFilePath(), files[count], true));
        }
        const double fileMb = QFileInfo(files[count]).size() / 1048576.0;
        const double m = median(held);
        std::printf("  %2d slides: %7.1f MB  every slide decoded %7.1f MB  file %6.1f MB  %s\n", count, m,
                    median(decoded), fileMb,
                    count < 50 ? "" : (m <= fileMb + 600 ? "goal met (<= file + 600 MB)" : "OVER file + 600 MB"));
    }

    OpenLesson lesson(run);
    const QString big = files[50];
    if (!lesson.model.loadFromFile(QUrl::fromLocalFile(big)))
        qFatal("open failed");
    lesson.settle();

    // Switching: a far slide (held encoded) and then its neighbour (decoded ahead).
    std::vector<double> far, near;
    QRandomGenerator rng(5);
    int row = 0;
    for (int r = 0; r < std::max(rounds, 5); ++r) {
        int target = row;
        while (qAbs(target - row) < 3)
            target = rng.bounded(50);
        far.push_back(lesson.show(target));
        lesson.settle();
        row = target + 1 < 50 ? target + 1 : target - 1;
        near.push_back(lesson.show(row));
        lesson.settle();
    }
    const double farMs = median(far);
    std::printf("slide switch until painted: far %.1f ms (worst %.1f), neighbour %.1f ms  %s\n", farMs,
                *std::max_element(far.begin(), far.end()), median(near),
                *std::max_element(far.begin(), far.end()) <= 150 ? "goal met (<= 150 ms)" : "OVER 150 ms");

    // Saving: one stroke then Ctrl+S; a full save; the serial encoding.
    const QUrl target = QUrl::fromLocalFile(dir.filePath(QStringLiteral("saved.tavri")));
    if (!saveLesson(lesson.model, target)) // first save: the pictures of the slide on show get their bytes
        qFatal("save failed");
    std::vector<double> strokeSave, fullSave, serialEncode;
    for (int r = 0; r < rounds; ++r) {
        {
            ImageLayer *top = lesson.canvas.layers().last();
            QPainter p(&top->image());
            p.setPen(QPen(Qt::red, 8));
            p.drawLine(100 + r * 10, 900, 1800, 950);
            p.end();
            top->renewId();
            QElapsedTimer t;
            t.start();
            if (!saveLesson(lesson.model, target))
                qFatal("save failed");
            strokeSave.push_back(ms(t));
        }
        // The full save and its reference on 10 of the slides: all 50
        // decoded at once would not fit an ordinary machine.
        projectfile::ProjectSnapshot snapshot = lesson.model.takeSnapshot();
        snapshot.slides.resize(10);
        std::vector<QImage> images;
        for (projectfile::SlideSnapshot &slide : snapshot.slides) {
            for (projectfile::LayerEntry &entry : slide.layers) {
                if (entry.record.image.isNull())
                    entry.record.image = ImageLayer::decodePicture(entry.record.encodedPicture);
                entry.record.encodedPicture.clear();
                images.push_back(entry.record.image);
            }
        }
        {
            QElapsedTimer t;
            t.start();
            QBuffer sink;
            sink.open(QIODevice::WriteOnly);
            if (!projectfile::writeProject(&sink, snapshot, projectfile::Encoding::Parallel))
                qFatal("full save failed");
            fullSave.push_back(ms(t));
        }
        {
            QElapsedTimer t;
            t.start();
            for (const QImage &image : images)
                layerrecord::encodePicture(image, projectfile::streamVersion);
            serialEncode.push_back(ms(t));
        }
    }
    const double one = median(strokeSave);
    std::printf("Ctrl+S after one stroke: %8.1f ms  %s\n", one, one <= 1000 ? "goal met (<= 1 s)" : "OVER 1 s");
    std::printf("full save of 10 slides (pool): %8.1f ms\n", median(fullSave));
    std::printf("serial PNG encoding of them:   %8.1f ms  (reference)\n", median(serialEncode));

    // Closing a lesson of very many empty slides, beside looking for each
    // slide's preview file one at a time.
    {
        constexpr int many = 1000000;
        SlideModel empty;
        empty.setTempDirectory(run);
        for (int i = 0; i < many; ++i)
            empty.append(i + 1, false, false);
        QElapsedTimer t;
        t.start();
        int found = 0;
        for (int i = 0; i < many; ++i)
            found += QFileInfo::exists(QDir(run).filePath(QStringLiteral("slide_preview_%1.png").arg(i + 1))) ? 1 : 0;
        const double lookEach = ms(t);
        t.start();
        empty.deleteAllSlides();
        const double close = ms(t);
        std::printf("closing %d empty slides: %8.1f ms  (a look for each preview: %.1f ms, reference)\n", many, close,
                    lookEach);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc > 3 && QByteArray(argv[1]) == "rss")
        return residentChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "all");
    if (argc > 1 && QByteArray(argv[1]) == "scale")
        return scale(app, argc > 2 ? qMax(1, atoi(argv[2])) : 3);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    const QString run = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(run);

    std::printf("pool threads: %d, %d slides x %d layers of %dx%d\n", QThreadPool::globalInstance()->maxThreadCount(),
                slideCount, layersPerSlide, canvasSize.width(), canvasSize.height());

    std::vector<QImage> pictures;
    for (int i = 0; i < slideCount * layersPerSlide; ++i)
        pictures.push_back(lessonLayerPicture(i));

    // The references: the same pictures encoded and decoded one after another.
    std::vector<QByteArray> encoded(pictures.size());
    std::vector<double> encodeTimes, decodeTimes;
    qint64 pngBytes = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        for (size_t i = 0; i < pictures.size(); ++i)
            encoded[i] = layerrecord::encodePicture(pictures[i], projectfile::streamVersion);
        encodeTimes.push_back(ms(t));
        t.start();
        for (const QByteArray &bytes : encoded) {
            QByteArray png = bytes.mid(4);
            QBuffer buffer(&png);
            buffer.open(QIODevice::ReadOnly);
            const QImage image = QImageReader(&buffer, "png").read();
            if (image.isNull())
                qFatal("decoding failed");
        }
        decodeTimes.push_back(ms(t));
    }
    for (const QByteArray &bytes : encoded)
        pngBytes += bytes.size();
    encoded.clear();

    PaintCanvas canvas;
    canvas.setSize(QSizeF(canvasSize));
    canvas.componentComplete();
    canvas.setTempDirectory(run);
    SlideModel model;
    model.setCanvas(&canvas);
    model.setTempDirectory(run);
    for (int s = 0; s < slideCount; ++s) {
        model.append(s + 1, false, s == 0);
        for (int i = 0; i < model.count(); ++i)
            model.setActive(i, false);
        model.setActive(s, true);
        for (int l = 0; l < layersPerSlide; ++l)
            canvas.layers() << new ImageLayer(pictures[size_t(s * layersPerSlide + l)]);
    }
    pictures.clear();

    // Saving through the slide list, with the GUI thread's longest pause.
    const QUrl url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("lesson.tavri")));
    std::vector<double> saveTimes, snapshotTimes, pauses;
    for (int r = 0; r < rounds; ++r) {
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("done"), false);
        QJSValue callback = engine.evaluate(QStringLiteral("(function(ok) { done = true; saved = ok; })"));
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, ms(sinceTick));
            sinceTick.start();
        });
        ticker.start();
        QElapsedTimer t;
        t.start();
        sinceTick.start();
        model.saveToFile(url, callback);
        snapshotTimes.push_back(ms(t));
        while (!engine.globalObject().property(QStringLiteral("done")).toBool())
            app.processEvents(QEventLoop::WaitForMoreEvents);
        saveTimes.push_back(ms(t));
        ticker.stop();
        longest = std::max(longest, ms(sinceTick));
        pauses.push_back(longest);
        if (!engine.globalObject().property(QStringLiteral("saved")).toBool())
            qFatal("save failed");
    }
    const qint64 fileSize = QFileInfo(url.toLocalFile()).size();

    // The serial writer on the same lesson, for the byte comparison and its time.
    const projectfile::ProjectSnapshot snapshot = model.takeSnapshot();
    const QUrl serialUrl = QUrl::fromLocalFile(dir.filePath(QStringLiteral("serial.tavri")));
    QElapsedTimer serialTimer;
    serialTimer.start();
    projectfile::writeProjectFile(serialUrl, snapshot, projectfile::Encoding::Serial);
    const double serialSave = ms(serialTimer);
    const bool same = fileBytes(url.toLocalFile()) == fileBytes(serialUrl.toLocalFile());

    // Opening into a second lesson (the GUI thread is blocked by design).
    PaintCanvas canvas2;
    canvas2.setSize(QSizeF(canvasSize));
    canvas2.componentComplete();
    SlideModel model2;
    model2.setCanvas(&canvas2);
    model2.setTempDirectory(run);
    std::vector<double> openTimes;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        if (!model2.loadFromFile(url))
            qFatal("open failed");
        openTimes.push_back(ms(t));
    }

    const double enc = best(encodeTimes), dec = best(decodeTimes);
    const double save = best(saveTimes), open = best(openTimes);
    std::printf("PNG data: %.1f MB, file: %.1f MB\n", pngBytes / 1e6, fileSize / 1e6);
    std::printf("serial PNG encoding:   %8.1f ms\n", enc);
    std::printf("serial PNG decoding:   %8.1f ms\n", dec);
    std::printf("save (slide list):     %8.1f ms  = %.3f x serial encoding (goal <= 0.3)\n", save, save / enc);
    std::printf("  snapshot on GUI:     %8.1f ms\n", best(snapshotTimes));
    std::printf("  longest GUI pause:   %8.1f ms  in the worst round (goal <= 50)\n",
                *std::max_element(pauses.begin(), pauses.end()));
    std::printf("serial writer:         %8.1f ms\n", serialSave);
    std::printf("parallel file == serial file: %s\n", same ? "yes" : "NO");
    std::printf("open (slide list):     %8.1f ms  = %.3f x serial decoding (goal <= 1.2)\n", open, open / dec);

    model2.deleteAllSlides();
    model.deleteAllSlides();
    return same ? 0 : 1;
}
