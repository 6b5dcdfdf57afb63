// Writes the files bench/hostile/run.sh opens in Tavri: small files that ask
// for huge pictures by every road a picture takes into the program, and a
// legitimate large lesson. Usage: bench_makehostile FOLDER
//
//   gif-previews.tavri    6 slides whose stored preview is a GIF declaring 16000 x 16000
//   gif-background.tavri  one slide whose background is that GIF
//   library-gif.tavri     6 library layers showing one embedded GIF declaring 11585 x 11585
//   library-svg.tavri     6 library layers showing one embedded SVG declaring 11585 x 11585
//   library-empty.tavri   8 empty library boxes of 16384 x 8192 on one slide
//   png1bit-one.tavri     one 1-bit PNG layer of 11585 x 11585
//   png1bit-two.tavri     two such layers on one slide
//   png1bit-edge.tavri    100 slides of one 1-bit PNG layer at the picture limit (16384 x 2048)
//   legit-50x8.tavri      50 slides of 8 full-HD layers (photos and drawings)
//   gif.bookmark          a bookmark whose picture is the 16000 x 16000 GIF

#include "bench/common/lessonpicture.h"
#include "canvas/layers/layerrecord.h"
#include "workspace/project/projectfile.h"
#include "tests/common/hostilepictures.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>

#include <cstdio>

namespace {

const QSize canvasSize(1920, 1080);

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qFatal("cannot write %s", qPrintable(path));
}

void writeProject(const QString &path, const projectfile::ProjectSnapshot &snapshot)
{
    if (!projectfile::writeProjectFile(QUrl::fromLocalFile(path), snapshot))
        qFatal("cannot write %s", qPrintable(path));
    std::printf("%-22s %10lld bytes\n", qPrintable(QFileInfo(path).fileName()), QFileInfo(path).size());
}

projectfile::LayerEntry libraryLayer(const QString &file, const QSize &box)
{
    projectfile::LayerEntry entry;
    entry.record.type = ImageLayer::ImageLayerGallery;
    entry.record.files = QStringList{file};
    entry.record.boxSize = box;
    entry.record.rect = QRectF(QPointF(0, 0), QSizeF(box));
    return entry;
}

// A general layer whose stored picture is a 1-bit PNG of w x h, all zero.
projectfile::LayerEntry monoLayer(int w, int h)
{
    QImage mono(w, h, QImage::Format_Mono);
    mono.fill(0);
    projectfile::LayerEntry entry;
    entry.record.rect = QRectF(0, 0, canvasSize.width(), canvasSize.height());
    entry.record.encodedPicture = layerrecord::encodePicture(mono, projectfile::streamVersion);
    entry.record.hasPicture = true;
    return entry;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_makehostile FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const QString gif = out.filePath("screen16000.gif");
    writeFile(gif, testing::gifDeclaring(16000, 16000));
    const QString libraryGif = out.filePath("library11585.gif");
    writeFile(libraryGif, testing::gifDeclaring(11585, 11585));
    const QString librarySvg = out.filePath("library11585.svg");
    writeFile(librarySvg, testing::svgDeclaring(11585, 11585));

    projectfile::ProjectSnapshot base;
    base.canvasSize = canvasSize;
    {
        projectfile::ProjectSnapshot s = base;
        for (int i = 0; i < 6; ++i) {
            projectfile::SlideSnapshot slide;
            slide.previewFile = gif;
            s.slides << slide;
        }
        writeProject(out.filePath("gif-previews.tavri"), s);
    }
    {
        projectfile::ProjectSnapshot s = base;
        projectfile::SlideSnapshot slide;
        slide.backgroundFile = gif;
        s.slides << slide;
        writeProject(out.filePath("gif-background.tavri"), s);
    }
    for (const QString &picture : {libraryGif, librarySvg}) {
        projectfile::ProjectSnapshot s = base;
        for (int i = 0; i < 6; ++i) {
            projectfile::SlideSnapshot slide;
            slide.layers << libraryLayer(picture, canvasSize);
            s.slides << slide;
        }
        writeProject(out.filePath(picture.endsWith("gif") ? "library-gif.tavri" : "library-svg.tavri"), s);
    }
    {
        projectfile::ProjectSnapshot s = base;
        projectfile::SlideSnapshot slide;
        for (int i = 0; i < 8; ++i)
            slide.layers << libraryLayer(QStringLiteral("/nowhere/picture%1.png").arg(i), QSize(16384, 8192));
        s.slides << slide;
        writeProject(out.filePath("library-empty.tavri"), s);
    }
    {
        projectfile::ProjectSnapshot s = base;
        projectfile::SlideSnapshot slide;
        slide.layers << monoLayer(11585, 11585);
        s.slides << slide;
        writeProject(out.filePath("png1bit-one.tavri"), s);
        s.slides.first().layers << monoLayer(11585, 11585);
        writeProject(out.filePath("png1bit-two.tavri"), s);
    }
    {
        projectfile::ProjectSnapshot s = base;
        const projectfile::LayerEntry edge = monoLayer(16384, 2048);
        for (int i = 0; i < 100; ++i) {
            projectfile::SlideSnapshot slide;
            slide.layers << edge;
            s.slides << slide;
        }
        writeProject(out.filePath("png1bit-edge.tavri"), s);
    }
    {
        projectfile::ProjectSnapshot s = base;
        // 16 distinct pictures, each stored encoded once and used 25 times:
        // the file holds 400 full-HD layers without 400 encodings to wait for.
        QVector<QByteArray> encoded;
        for (int i = 0; i < 16; ++i)
            encoded << layerrecord::encodePicture(lessonLayerPicture(i), projectfile::streamVersion);
        for (int m = 0; m < 50; ++m) {
            projectfile::SlideSnapshot slide;
            for (int j = 0; j < 8; ++j) {
                projectfile::LayerEntry entry;
                entry.record.rect = QRectF(0, 0, canvasSize.width(), canvasSize.height());
                entry.record.encodedPicture = encoded.at((m * 8 + j) % encoded.size());
                entry.record.hasPicture = true;
                slide.layers << entry;
            }
            s.slides << slide;
        }
        writeProject(out.filePath("legit-50x8.tavri"), s);
    }
    {
        QByteArray bookmark;
        QDataStream stream(&bookmark, QIODevice::WriteOnly);
        stream << QUrl("https://example.org/") << QString("x") << qint32(1);
        const QByteArray picture = testing::gifDeclaring(16000, 16000);
        stream.writeRawData(picture.constData(), picture.size());
        writeFile(out.filePath("gif.bookmark"), bookmark);
        std::printf("%-22s %10d bytes\n", "gif.bookmark", int(bookmark.size()));
    }
    return 0;
}
