// Per-point cost of a stroke on a 1920 x 1080 canvas: the engine step plus the
// render of the changed tiles into the stroke picture and the union of the
// repaint rectangles, for each brush the palette offers and the pencil; beside
// it bare libmypaint stepping the same points into mypaint_fixed_tiled_surface.
//
//   bench_brush [--points N] [--interval MS] [--size 1..100] [--rounds N] [--brush TYPE] [--full-render]
//
// Points are paced --interval ms apart (default 4, as a fast mouse sends them)
// so that both sides see the same time steps; only the work is timed.
#include "bench/common/strokebench.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointF>
#include <QTextStream>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using bench::Stats;
using bench::stats;
using Brush = bench::BenchBrush;

const QSize canvasSize(1920, 1080);

// A wavy stroke across the canvas.
QVector<QPointF> strokePoints(int n)
{
    QVector<QPointF> points;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / (n - 1);
        points.append(QPointF(100 + 1720 * t, 540 + 380 * std::sin(2 * M_PI * 2.5 * t)));
    }
    return points;
}

// Runs step for every point, paced interval ms apart; returns the time of each step in µs.
QVector<double> paced(const QVector<QPointF> &points, int intervalMs, const std::function<void(QPointF)> &step)
{
    QVector<double> us;
    us.reserve(points.size());
    bench::Pacer pacer(intervalMs);
    for (int i = 0; i < points.size(); ++i)
        us.append(pacer.step(i, [&] { step(points[i]); }));
    return us;
}

QVector<double> glueStroke(const QByteArray &json, const Brush &b, double size, const QVector<QPointF> &points,
                           int intervalMs, bool fullRender)
{
    MPHandler handler(canvasSize);
    handler.setBrushColor(QColor(30, 60, 200));
    handler.loadBrush(json);
    handler.setRadiusFromSize(size, b.minSize, b.maxSize);
    QImage strokeImage(canvasSize, QImage::Format_ARGB32_Premultiplied);
    QRect dirty;

    auto step = [&](QPointF p) {
        const QRect r = handler.strokeTo(p.x(), p.y());
        if (fullRender)
            strokeImage = handler.renderImage();
        else
            handler.renderRect(strokeImage, r);
        dirty |= r; // the canvas's repaint request
    };
    // A first stroke makes the tiles, as the canvas's surface keeps them between strokes.
    for (int pass = 0; pass < 2; ++pass) {
        strokeImage.fill(Qt::transparent);
        dirty = QRect();
        handler.startStroke();
        QVector<double> us = paced(points, intervalMs, step);
        handler.clearSurface();
        if (pass == 1)
            return us;
    }
    return {};
}

QVector<double> bareStroke(const QByteArray &json, const Brush &b, double size, const QVector<QPointF> &points,
                           int intervalMs)
{
    bench::BareStroke bare(json, b, size, QColor(30, 60, 200), canvasSize);
    QRect dirty;
    QVector<double> us;
    for (int pass = 0; pass < 2; ++pass) {
        bare.begin();
        dirty = QRect();
        us = paced(points, intervalMs, [&](QPointF p) { dirty |= bare.step(p); });
    }
    return us;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"points", "Points per stroke.", "n", "300"});
    parser.addOption({"interval", "Milliseconds between points.", "ms", "4"});
    parser.addOption({"size", "Brush size, 1 to 100.", "size", "50"});
    parser.addOption({"rounds", "Strokes per brush on each side.", "n", "3"});
    parser.addOption({"brush", "Only this brush type.", "type"});
    parser.addOption({"full-render", "Also time a full surface render per point (pen only)."});
    parser.process(app);
    const int n = std::max(2, parser.value("points").toInt());
    const int interval = std::max(0, parser.value("interval").toInt());
    const double size = parser.value("size").toDouble();
    const int rounds = std::max(1, parser.value("rounds").toInt());
    const QVector<QPointF> points = strokePoints(n);

    std::printf("%d points, %d ms apart, size %g, %dx%d, %d rounds\n", n, interval, size, canvasSize.width(),
                canvasSize.height(), rounds);
    std::printf("%-26s %24s %24s %8s\n", "", "glue (us) med/p90/mean", "bare (us) med/p90/mean", "ratio");
    QVector<std::pair<QString, Stats>> glueTable;
    for (const Brush &b : offeredBrushes()) {
        if (parser.isSet("brush") && parser.value("brush") != QLatin1String(b.type))
            continue;
        QFile f(QString::fromLatin1(b.file));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", b.file);
            return 1;
        }
        const QByteArray json = f.readAll();
        // Alternating rounds, so that a busy machine weighs on both sides alike.
        QVector<double> glueUs, bareUs;
        for (int round = 0; round < rounds; ++round) {
            glueUs += glueStroke(json, b, size, points, interval, false);
            bareUs += bareStroke(json, b, size, points, interval);
        }
        const Stats glue = stats(glueUs);
        const Stats bare = stats(bareUs);
        std::fflush(stdout);
        std::printf("%-26s %8.1f %7.1f %7.1f %8.1f %7.1f %7.1f %8.2f\n", b.type, glue.median, glue.p90, glue.mean,
                    bare.median, bare.p90, bare.mean, bare.median > 0 ? glue.median / bare.median : 0.0);
        std::fflush(stdout);
        if (parser.isSet("full-render") && qstrcmp(b.type, "pen") == 0) {
            const Stats full = stats(glueStroke(json, b, size, points, interval, true));
            std::printf("%-26s %8.1f %7.1f %7.1f\n", "pen, full render a point", full.median, full.p90, full.mean);
        }
    }
    return 0;
}
