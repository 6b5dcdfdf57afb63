// Exporting a lesson of 20 slides with 8 layers each (1920 x 1080 canvas) as
// one PDF of all slides, beside exporting the same slides as PNG pictures, in
// the same run, interleaved, medians of wall time to the files on disk. Goal:
// the PDF costs at most 3 times the PNG export.
//
// Run by hand: bench_export [rounds]   (QT_QPA_PLATFORM=offscreen works)

#include "bench/common/median.h"
#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"
#include "workspace/slides/slidemodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QSize canvasSize(1920, 1080);
constexpr int slideCount = 20;
constexpr int layersPerSlide = 8;

// What lies on a board: every other layer a picture (gradients, figures and
// a noisy patch) of part of the board, the others transparent drawing layers
// over the whole of it with strokes and text.
ImageLayer *makeLayer(int seed)
{
    QRandomGenerator rng(quint32(seed) * 7919u + 17u);
    const bool photo = seed % 2 == 0;
    const QSize size = photo ? QSize(640 + rng.bounded(640), 360 + rng.bounded(360)) : canvasSize;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (photo) {
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, QColor::fromHsv(rng.bounded(360), 200, 230));
        g.setColorAt(1, QColor::fromHsv(rng.bounded(360), 180, 120));
        p.fillRect(image.rect(), g);
        QImage patch(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < patch.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(patch.scanLine(y));
            for (int x = 0; x < patch.width(); ++x)
                line[x] = qRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256));
        }
        p.drawImage(rng.bounded(size.width() - 200), rng.bounded(size.height() - 150), patch);
        for (int i = 0; i < 6; ++i) {
            p.setBrush(QColor::fromHsv(rng.bounded(360), 220, 220));
            p.drawEllipse(QPoint(rng.bounded(size.width()), rng.bounded(size.height())), 60, 40);
        }
    } else {
        for (int i = 0; i < 12; ++i) {
            p.setPen(QPen(QColor::fromHsv(rng.bounded(360), 255, 200), 4 + rng.bounded(12), Qt::SolidLine, Qt::RoundCap));
            QPainterPath path(QPointF(rng.bounded(1920), rng.bounded(1080)));
            for (int k = 0; k < 8; ++k)
                path.quadTo(rng.bounded(1920), rng.bounded(1080), rng.bounded(1920), rng.bounded(1080));
            p.drawPath(path);
        }
        p.setPen(Qt::black);
        p.setFont(QFont(QStringLiteral("Calibri"), 40));
        p.drawText(QRect(100, 100, 1700, 300), Qt::TextWordWrap, QStringLiteral("Урок %1: дроби и проценты").arg(seed));
    }
    p.end();
    auto *layer = new ImageLayer(image);
    layer->rect() = photo ? QRectF(QPointF(rng.bounded(1920 - size.width()), rng.bounded(1080 - size.height())), size)
                          : QRectF(QPointF(0, 0), size);
    if (photo && seed % 4 == 0)
        layer->rotate(rng.bounded(40) - 20);
    layer->finishDrawing(false);
    return layer;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    QTemporaryDir dir;
    PaintCanvas canvas;
    canvas.setSize(canvasSize);
    canvas.componentComplete();
    canvas.setTempDirectory(dir.path());
    SlideModel model;
    model.setCanvas(&canvas);
    model.setTempDirectory(dir.path());
    for (int s = 0; s < slideCount; ++s) {
        if (s > 0)
            model.setActive(s - 1, false);
        model.append(s + 1, true, s == slideCount - 1);
        for (int l = 0; l < layersPerSlide; ++l)
            canvas.layers().append(makeLayer(s * layersPerSlide + l));
    }

    const QUrl pdf = QUrl::fromLocalFile(dir.filePath(QStringLiteral("lesson.pdf")));
    const QUrl png = QUrl::fromLocalFile(dir.filePath(QStringLiteral("lesson.png")));
    std::vector<double> pdfTimes, pngTimes;
    for (int r = 0; r < rounds; ++r) {
        // Alternate which goes first, so that neither always finds the caches warm.
        for (int k = 0; k < 2; ++k) {
            const bool doPdf = (r + k) % 2 == 0;
            QElapsedTimer timer;
            timer.start();
            const bool ok = doPdf ? model.printToPdf(pdf, false) : model.saveAsImages(png, false);
            const double ms = timer.nsecsElapsed() / 1e6;
            if (!ok) {
                std::fprintf(stderr, "export failed\n");
                return 1;
            }
            (doPdf ? pdfTimes : pngTimes).push_back(ms);
        }
    }
    const double pdfMs = median(pdfTimes);
    const double pngMs = median(pngTimes);
    std::printf("slides %d x layers %d, %dx%d, rounds %d\n", slideCount, layersPerSlide, canvasSize.width(),
                canvasSize.height(), rounds);
    std::printf("PDF of all slides: median %.0f ms (file %lld KB)\n", pdfMs,
                QFileInfo(pdf.toLocalFile()).size() / 1024);
    std::printf("PNG of all slides: median %.0f ms\n", pngMs);
    std::printf("PDF / PNG: %.2f (goal <= 3)\n", pdfMs / pngMs);
    model.deleteAllSlides();
    return 0;
}
