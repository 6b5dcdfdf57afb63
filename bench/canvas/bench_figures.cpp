// Figures against the 60 Hz frame (16.7 ms):
//
// resize     - a 1000 x 1000 figure dragged by its bottom-right corner: each
//              frame the selection takes the frame's new rectangle, the figure
//              is drawn again at its new size and the whole canvas is painted
//              (1920 x 1080). Reference, interleaved: the same frame painted
//              without a size change, so the figure is not drawn again.
// recognise  - a 2,000-point freehand stroke classified by ShapeAI. Reference,
//              interleaved: the bare OpenCV calls it makes (convex hull, arc
//              length, two areas, polygon approximation, bounding box) on the
//              same points.
//
// Run by hand: bench_figures [rounds]; medians are printed.

#include "bench/common/canvasframe.h"
#include "bench/common/median.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/paintcanvas.h"
#include "canvas/tools/shapeai.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QtMath>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QSize canvasSize(1920, 1080);

struct ResizeResult {
    double resize;
    double still;
};

ResizeResult benchResize(const QString &name, bool filled, int rounds)
{
    PaintCanvas canvas;
    canvas.setSize(QSizeF(canvasSize));
    canvas.componentComplete();
    auto *figure = new ShapeLayer(name, QColor(40, 90, 200), filled, QRect(300, 40, 1000, 1000), canvasSize, 3);
    canvas.loadSlide(LayerList{figure}, QUrl(), 1);
    canvas.selectLayersByRect(QRectF(QPointF(0, 0), QSizeF(canvasSize)), false);
    QImage target(canvasSize, QImage::Format_ARGB32_Premultiplied);

    std::vector<double> resized, still;
    QRectF frame = figure->rect();
    for (int i = 0; i < rounds + 3; ++i) {
        // The corner moves by a few pixels a frame, as under a finger.
        const double step = (i % 20 < 10) ? 4 : -4;
        frame.setBottomRight(frame.bottomRight() + QPointF(step, step));
        QElapsedTimer timer;
        timer.start();
        canvas.updateSelectedLayersRect(frame);
        const double t = timer.nsecsElapsed() / 1e6 + paintFrameMs(canvas, target);
        const double s = paintFrameMs(canvas, target);
        if (i >= 3) {
            resized.push_back(t);
            still.push_back(s);
        }
    }
    canvas.endTransform();
    // The figure was drawn again at the frame's size, not stretched.
    if (figure->image().size() != figure->rect().size().toSize())
        std::printf("  (%s was not drawn again at its new size)\n", qPrintable(name));
    canvas.clearSlide(false);
    return {median(resized), median(still)};
}

// A rough closed outline of n points: a circle or a square with a 2 px wobble.
QVector<QPoint> roughStroke(bool square, int n)
{
    QVector<QPoint> stroke;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / n;
        double x, y;
        if (square) {
            const double side = t * 4;
            const int k = int(side);
            const double f = side - k;
            const double xs[] = {f, 1, 1 - f, 0};
            const double ys[] = {0, f, 1, 1 - f};
            x = 200 + 600 * xs[k];
            y = 200 + 600 * ys[k];
        } else {
            const double a = 2 * M_PI * t;
            x = 500 + 300 * std::cos(a);
            y = 500 + 300 * std::sin(a);
        }
        stroke.append(QPoint(qRound(x + 2 * std::sin(i * 1.7)), qRound(y + 2 * std::cos(i * 2.3))));
    }
    return stroke;
}

// What recognition costs at least: the OpenCV calls alone.
int bareOpenCv(const std::vector<cv::Point> &points)
{
    std::vector<cv::Point> hull, approx;
    cv::convexHull(points, hull, false, true);
    const double perimeter = cv::arcLength(hull, true);
    const double hullArea = cv::contourArea(hull, false);
    const double strokeArea = cv::contourArea(points, false);
    cv::approxPolyDP(hull, approx, 0.02 * perimeter, true);
    const cv::Rect r = cv::boundingRect(approx);
    return int(approx.size()) + r.width + (strokeArea < hullArea ? 1 : 0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, atoi(argv[1])) : 60;
    bool fits = true;

    std::printf("figure dragged by a corner, 1000x1000 on %dx%d, median of %d frames\n", canvasSize.width(),
                canvasSize.height(), rounds);
    struct Figure {
        const char *name;
        bool filled;
    };
    const Figure figures[] = {{"star", false}, {"rect_round", true}, {"cylinder_3d", true}, {"arrow2", false}};
    for (const Figure &f : figures) {
        const ResizeResult r = benchResize(QString::fromLatin1(f.name), f.filled, rounds);
        fits = fits && r.resize <= 16.7;
        std::printf("  %-12s %-8s resize %6.2f ms   same frame unchanged %6.2f ms  %s\n", f.name,
                    f.filled ? "filled" : "outline", r.resize, r.still, r.resize <= 16.7 ? "fits 60 Hz" : "over 16.7 ms");
    }

    const int points = 2000;
    std::printf("recognition of a %d-point stroke, median of %d runs x 10\n", points, rounds);
    for (bool square : {false, true}) {
        const QVector<QPoint> stroke = roughStroke(square, points);
        std::vector<cv::Point> cvPoints;
        for (const QPoint &p : stroke)
            cvPoints.emplace_back(p.x(), p.y());
        std::vector<double> ours, bare;
        int sink = 0;
        for (int i = 0; i < rounds + 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            for (int k = 0; k < 10; ++k)
                sink += ShapeAI::classify(stroke).type;
            const double a = timer.nsecsElapsed() / 1e6 / 10;
            timer.restart();
            for (int k = 0; k < 10; ++k)
                sink += bareOpenCv(cvPoints);
            const double b = timer.nsecsElapsed() / 1e6 / 10;
            if (i >= 3) {
                ours.push_back(a);
                bare.push_back(b);
            }
        }
        const ShapeAI::Recognition found = ShapeAI::classify(stroke);
        const double o = median(ours);
        fits = fits && o <= 16.7;
        std::printf("  %-7s -> type %d   ShapeAI %7.3f ms   bare OpenCV %7.3f ms  %s (%d)\n",
                    square ? "square" : "circle", found.type, o, median(bare), o <= 16.7 ? "fits 60 Hz" : "over 16.7 ms",
                    sink % 2);
    }
    return fits ? 0 : 1;
}
