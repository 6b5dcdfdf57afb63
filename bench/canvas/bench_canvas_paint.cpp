// One full frame of the canvas item: 20 layers as large as a 1920 x 1080
// canvas, painted into a picture of the item's size the way the painted
// item does it (a transparent ARGB32 premultiplied picture, smooth
// pixmap transforms on). The goal is a 60 Hz frame: 16.7 ms.
//
// Kinds of slide measured:
//   photos   - 20 opaque full-screen pictures (screenshots, photos); all but
//              the top one are hidden under it
//   drawing  - 20 transparent drawing layers, each with some strokes
//   turned   - half-transparent pictures and drawings, every other layer
//              turned by 15 degrees: nothing is hidden, half is resampled
//
// Then a repaint of a small area (96 x 96, as a stroke's dirty rectangle)
// and of the whole item on the drawing slide, through the canvas's paint
// beside the same layers drawn plainly, one after another on one thread
// (the reference), interleaved, medians. Goal: the small repaint costs no
// more than the plain one (within 0.05 ms), the full one no more than it.

#include "bench/common/canvasframe.h"
#include "bench/common/median.h"
#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QSize canvasSize(1920, 1080);

QImage photo(int seed, int alpha = 255)
{
    QImage image(canvasSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient g(0, 0, canvasSize.width(), canvasSize.height());
    g.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 200, 230, alpha));
    g.setColorAt(1, QColor::fromHsv((seed * 37 + 120) % 360, 180, 120, alpha));
    p.fillRect(image.rect(), g);
    return image;
}

QImage drawing(int seed)
{
    QImage image(canvasSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(seed);
    for (int i = 0; i < 12; ++i) {
        p.setPen(QPen(QColor::fromHsv(random.bounded(360), 220, 200), 6 + random.bounded(20), Qt::SolidLine, Qt::RoundCap));
        QPainterPath path(QPointF(random.bounded(1920), random.bounded(1080)));
        for (int j = 0; j < 6; ++j)
            path.lineTo(random.bounded(1920), random.bounded(1080));
        p.drawPath(path);
    }
    return image;
}

double medianFrameMs(PaintCanvas &canvas, int frames)
{
    QImage target(canvasSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int i = 0; i < frames + 3; ++i) {
        const double ms = paintFrameMs(canvas, target);
        if (i >= 3) // the first frames warm the caches
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One repaint of area: the canvas's own paint, or (plain) every layer drawn in turn.
double repaintMs(PaintCanvas &canvas, const LayerList &layers, QImage &target, const QRect &area, bool plain)
{
    QElapsedTimer timer;
    timer.start();
    QPainter painter(&target);
    painter.setRenderHints(QPainter::SmoothPixmapTransform);
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (plain) {
        for (const QPointer<ImageLayer> &layer : layers) {
            layer->prepareDraw(painter.renderHints(), target.rect());
            layer->draw(&painter);
        }
    } else {
        canvas.paint(&painter);
    }
    painter.end();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(5, atoi(argv[1])) : 40;

    struct Slide {
        const char *name;
        int kind; // 0 photos, 1 drawing, 2 mixed
    };
    const Slide slides[] = {{"photos", 0}, {"drawing", 1}, {"turned", 2}};

    std::printf("canvas paint, 20 layers of %dx%d, median of %d frames\n", canvasSize.width(), canvasSize.height(),
                frames);
    bool fits = true;
    for (const Slide &slide : slides) {
        PaintCanvas canvas;
        canvas.setSize(QSizeF(canvasSize));
        canvas.componentComplete();
        LayerList layers;
        for (int i = 0; i < 20; ++i) {
            ImageLayer *layer = nullptr;
            if (slide.kind == 0)
                layer = new ImageLayer(photo(i));
            else if (slide.kind == 1)
                layer = new ImageLayer(drawing(i));
            else
                layer = new ImageLayer(i % 4 < 2 ? photo(i, 160) : drawing(i));
            if (slide.kind == 2 && i % 2 == 0)
                layer->rotate(15);
            layers.append(layer);
        }
        canvas.loadSlide(layers, QUrl(), 1);
        const double ms = medianFrameMs(canvas, frames);
        fits = fits && ms <= 16.7;
        std::printf("  %-8s %7.2f ms  %s\n", slide.name, ms, ms <= 16.7 ? "fits 60 Hz" : "over 16.7 ms");
        canvas.clearSlide(false);
    }

    {
        PaintCanvas canvas;
        canvas.setSize(QSizeF(canvasSize));
        canvas.componentComplete();
        LayerList layers;
        for (int i = 0; i < 20; ++i)
            layers.append(new ImageLayer(drawing(i)));
        canvas.loadSlide(layers, QUrl(), 1);
        QImage target(canvasSize, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        struct Area {
            const char *name;
            QRect rect;
        };
        const Area areas[] = {{"small 96x96", QRect(900, 500, 96, 96)}, {"full", QRect(QPoint(0, 0), canvasSize)}};
        std::printf("repaint, drawing slide, median of %d (canvas paint / plain, interleaved)\n", frames);
        for (const Area &area : areas) {
            std::vector<double> measured, reference;
            for (int i = 0; i < frames + 3; ++i) {
                const double a = repaintMs(canvas, layers, target, area.rect, false);
                const double b = repaintMs(canvas, layers, target, area.rect, true);
                if (i >= 3) {
                    measured.push_back(a);
                    reference.push_back(b);
                }
            }
            const double m = median(measured);
            const double r = median(reference);
            const bool met = m <= r + 0.05;
            fits = fits && met;
            std::printf("  %-12s %8.3f ms  plain %8.3f ms  %s\n", area.name, m, r, met ? "goal met" : "slower than plain");
        }
        canvas.clearSlide(false);
    }
    return fits ? 0 : 1;
}
