// The fill tool on empty canvas space, end to end: the canvas rendered, the
// region found and painted into a new cropped layer, the undo state taken
// (PaintCanvas::fillAt), against OpenCV's cv::floodFill on the same picture,
// 4-connected, with the same tolerance (49 per channel matches, 51 does not).
// Runs interleaved; medians. Goal: at most 1.0 x OpenCV's time.
//
// Pictures:
//   blank  - the whole blank 1920 x 1080 canvas
//   rings  - the region around 40 rings drawn on one layer, bounded by all of them

#include "bench/common/median.h"
#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QSize canvasSize(1920, 1080);

QImage ringsPicture()
{
    QImage picture(canvasSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4));
    for (int i = 0; i < 40; ++i) {
        const int column = i % 8;
        const int row = i / 8;
        painter.drawEllipse(QPointF(140 + column * 235, 130 + row * 205), 70 + (i % 3) * 15, 60 + (i % 4) * 10);
    }
    return picture;
}

// The canvas as cv::floodFill sees it: three 8-bit channels.
cv::Mat toBgr(const QImage &shown)
{
    const QImage rgb = shown.convertToFormat(QImage::Format_RGB888);
    cv::Mat mat(rgb.height(), rgb.width(), CV_8UC3);
    for (int y = 0; y < rgb.height(); ++y)
        std::copy_n(rgb.constScanLine(y), rgb.width() * 3, mat.ptr(y));
    return mat;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 30;

    std::printf("fill of empty canvas space, %dx%d, median of %d interleaved runs\n", canvasSize.width(),
                canvasSize.height(), runs);
    std::printf("  %-6s %12s %12s %8s\n", "", "canvas ms", "OpenCV ms", "ratio");
    bool fits = true;
    for (int kind = 0; kind < 2; ++kind) {
        PaintCanvas canvas;
        canvas.setSize(QSizeF(canvasSize));
        canvas.componentComplete();
        LayerList layers;
        if (kind == 1)
            layers.append(new ImageLayer(ringsPicture()));
        canvas.loadSlide(layers, QUrl(), 1);
        canvas.setColor(QColor(200, 40, 40));
        const QPoint seed(4, 4);

        const cv::Mat picture = toBgr(canvas.renderCanvas());
        std::vector<double> ours, theirs, render;
        for (int i = 0; i < runs + 2; ++i) {
            QElapsedTimer timer;
            timer.start();
            canvas.fillAt(seed);
            const double canvasMs = timer.nsecsElapsed() / 1e6;
            const int made = canvas.layers().size();
            delete canvas.layers().takeLast().data();
            // The slide as it was, with a fresh history: the next fill finds
            // what this one did, not the undo states of the runs before.
            canvas.loadSlide(layers, QUrl(), 1);

            cv::Mat image = picture.clone();
            timer.restart();
            cv::floodFill(image, cv::Point(seed.x(), seed.y()), cv::Scalar(40, 40, 200), nullptr,
                          cv::Scalar(50, 50, 50), cv::Scalar(50, 50, 50), 4 | cv::FLOODFILL_FIXED_RANGE);
            const double cvMs = timer.nsecsElapsed() / 1e6;
            if (made != layers.size() + 1) {
                std::printf("the fill made no layer\n");
                return 2;
            }
            // The parts of the canvas's time, measured apart.
            timer.restart();
            const QImage shown = canvas.renderCanvas();
            const double renderMs = timer.nsecsElapsed() / 1e6;
            if (i >= 2) { // the first runs warm the caches
                ours.push_back(canvasMs);
                theirs.push_back(cvMs);
                render.push_back(renderMs);
            }
        }
        const double a = median(ours);
        const double b = median(theirs);
        fits = fits && a <= b;
        std::printf("  %-6s %12.2f %12.2f %7.2fx   (of which the render %.2f)\n", kind == 0 ? "blank" : "rings", a,
                    b, a / b, median(render));
        canvas.clearSlide(false);
    }
    return fits ? 0 : 1;
}
