// Per-point cost of a mouse stroke on a 1920 x 1080 canvas item: the move
// handler's work for one input point (engine step, render of the changed
// tiles into the stroke picture, repaint request of the changed rectangle),
// for the pen and the heaviest brush the palette offers, beside bare
// libmypaint stepping the same points into its own fixed tiled surface.
// Press and release (stroke picture made; commit into the layer with its undo
// state) are given apart. Then the memory that 20 undo states hold after 25
// strokes into one drawing layer.
//
//   bench_strokes [--points N] [--interval MS] [--size 1..100] [--rounds N] [--brush TYPE]
//
// Points are paced --interval ms apart (default 4, as a fast mouse sends
// them) so that both sides see the same time steps; only the work is timed.
#include "canvas/history/actionhistory.h"
#include "canvas/paintcanvas.h"
#include "bench/common/strokebench.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using bench::Pacer;
using bench::Stats;
using bench::stats;
using Brush = bench::BenchBrush;

// The pen, and the offered brush that costs most per point (see bench_brush).
const Brush brushes[] = {
    bench::brushOfType("pen"),
    bench::brushOfType("brush_watercolor_glazing"),
    bench::brushOfType("pencil"),
    bench::brushOfType("marker"),
};

const QSize canvasSize(1920, 1080);
const QColor inkColour(30, 60, 200);

// The input handlers, reached as the window reaches them.
class BenchCanvas : public PaintCanvas
{
public:
    using PaintCanvas::mouseMoveEvent;
    using PaintCanvas::mousePressEvent;
    using PaintCanvas::mouseReleaseEvent;
};

QVector<QPointF> wavyStroke(int n, QRectF area)
{
    QVector<QPointF> points;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / std::max(1, n - 1);
        points.append(QPointF(area.left() + area.width() * t,
                              area.center().y() + area.height() / 2 * std::sin(2 * M_PI * 2.5 * t)));
    }
    return points;
}

QMouseEvent mouse(QEvent::Type type, QPointF p, Qt::MouseButtons buttons)
{
    return QMouseEvent(type, p, p, p, Qt::LeftButton, buttons, Qt::NoModifier);
}

struct CanvasTimes
{
    QVector<double> points, press, release;
};

// One stroke through the canvas's mouse handlers.
void canvasStroke(BenchCanvas &canvas, const QVector<QPointF> &points, int intervalMs, CanvasTimes &times)
{
    Pacer pacer(intervalMs);
    times.press << pacer.step(0, [&] {
        QMouseEvent e = mouse(QEvent::MouseButtonPress, points.first(), Qt::LeftButton);
        canvas.mousePressEvent(&e);
    });
    for (int i = 1; i < points.size(); ++i) {
        times.points << pacer.step(i, [&] {
            QMouseEvent e = mouse(QEvent::MouseMove, points[i], Qt::LeftButton);
            canvas.mouseMoveEvent(&e);
        });
    }
    times.release << pacer.step(points.size(), [&] {
        QMouseEvent e = mouse(QEvent::MouseButtonRelease, points.last(), Qt::NoButton);
        canvas.mouseReleaseEvent(&e);
    });
}

QVector<double> bareStroke(const QByteArray &json, const Brush &b, double size, const QVector<QPointF> &points,
                           int intervalMs)
{
    bench::BareStroke bare(json, b, size, inkColour, canvasSize);
    QVector<double> us;
    // The first pass makes libmypaint's tiles, as the canvas's surface keeps its tiles.
    for (int pass = 0; pass < 2; ++pass) {
        bare.begin();
        us.clear();
        Pacer pacer(intervalMs);
        for (int i = 0; i < points.size(); ++i) {
            const double t = pacer.step(i, [&] { bare.step(points[i]); });
            if (i > 0)
                us << t;
        }
    }
    return us;
}

QByteArray readBrush(const Brush &b)
{
    QFile f(QString::fromLatin1(b.file));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", b.file);
        std::exit(1);
    }
    return f.readAll();
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Bytes of the pictures held by every state, each snapshot counted once.
double historyMiB(ActionHistory &history, int *states)
{
    QSet<const ImageLayer *> seen;
    double bytes = 0;
    *states = 0;
    LayerList state;
    // From the newest state back to the oldest.
    if (history.historyAction(true, state)) {
        state.clear();
        history.historyAction(false, state);
    }
    do {
        ++*states;
        for (const QPointer<ImageLayer> &layer : qAsConst(state)) {
            if (layer && !seen.contains(layer)) {
                seen.insert(layer);
                bytes += layer->image().sizeInBytes();
            }
        }
        state.clear();
    } while (history.historyAction(true, state));
    return bytes / (1024.0 * 1024.0);
}

// Memory of the undo states: 25 pen strokes into one drawing layer, in a
// corner of the board and across the whole board. Measured first, before the
// timing rounds have left freed memory about for the allocator to reuse.
void undoMemory(BenchCanvas &canvas, double size)
{
    std::printf("undo states after 25 strokes into one layer (pen, size %g)\n", size);
    std::printf("%-22s %8s %12s %14s %16s\n", "strokes", "states", "held (MiB)", "RSS grew (MiB)",
                "whole-canvas (MiB)");
    const Brush &pen = brushes[0];
    canvas.setBrushFromFile(QString::fromLatin1(pen.file), pen.minSize, pen.maxSize);
    canvas.setBrushSize(size);
    struct Layout
    {
        const char *name;
        QRectF area;
    };
    const Layout layouts[] = {{"in a 500x300 corner", QRectF(60, 60, 500, 300)},
                              {"across the board", QRectF(60, 60, 1800, 960)}};
    auto strokes = [&](const Layout &layout, ActionHistory *counted) {
        canvas.clearSlide(false);
        canvas.loadSlide(LayerList(), QUrl(), 1);
        if (counted)
            counted->addState(canvas.layers());
        for (int s = 0; s < 25; ++s) {
            const double dy = layout.area.height() * s / 25.0;
            const QRectF row(layout.area.left(), layout.area.top() + dy, layout.area.width(), layout.area.height() / 25);
            CanvasTimes ignored;
            canvasStroke(canvas, wavyStroke(60, row), 0, ignored);
            if (counted)
                counted->addState(canvas.layers());
        }
    };
    for (const Layout &layout : layouts) {
        // The canvas alone, for the process's growth; then a history of its
        // own beside it, fed the same live layers, to count what it holds.
        canvas.clearSlide(false);
        canvas.loadSlide(LayerList(), QUrl(), 1);
        const long before = residentKiB();
        strokes(layout, nullptr);
        const long after = residentKiB();
        ActionHistory counted;
        counted.setCanvasSize(canvasSize);
        strokes(layout, &counted);
        int states = 0;
        const double held = historyMiB(counted, &states);
        const double whole = states * canvasSize.width() * canvasSize.height() * 4.0 / (1024.0 * 1024.0);
        std::printf("%-22s %8d %12.1f %14.1f %16.1f\n", layout.name, states, held,
                    before >= 0 && after >= 0 ? (after - before) / 1024.0 : -1.0, whole);
    }
    std::printf("(held: pictures of the 20 states, each snapshot once; RSS grew: the process while the canvas drew "
                "them, with the live layer, the stroke picture and the brush tiles; whole-canvas: the same states if every snapshot of the open layer were "
                "as large as the canvas)\n\n");
    canvas.clearSlide(false);
    canvas.loadSlide(LayerList(), QUrl(), 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"points", "Points per stroke.", "n", "300"});
    parser.addOption({"interval", "Milliseconds between points.", "ms", "4"});
    parser.addOption({"size", "Brush size, 1 to 100.", "size", "50"});
    parser.addOption({"rounds", "Strokes per brush on each side.", "n", "3"});
    parser.addOption({"brush", "Only this brush type (pen, brush_watercolor_glazing, pencil, marker).", "type"});
    parser.process(app);
    const int n = std::max(2, parser.value("points").toInt());
    const int interval = std::max(0, parser.value("interval").toInt());
    const double size = parser.value("size").toDouble();
    const int rounds = std::max(1, parser.value("rounds").toInt());
    const QVector<QPointF> points = wavyStroke(n, QRectF(100, 160, 1720, 760));

    // The item in a window, so that its repaint requests are real ones.
    QQuickWindow window;
    window.resize(canvasSize);
    BenchCanvas canvas;
    canvas.setParentItem(window.contentItem());
    canvas.setSize(QSizeF(canvasSize));
    canvas.componentComplete();
    canvas.setColor(inkColour);

    undoMemory(canvas, size);

    std::printf("%d points, %d ms apart, size %g, %dx%d, %d rounds\n", n, interval, size, canvasSize.width(),
                canvasSize.height(), rounds);
    std::printf("%-26s %24s %24s %7s %16s %16s\n", "per point (us)", "canvas med/p90/mean", "bare med/p90/mean",
                "ratio", "press med (us)", "release med (us)");
    for (const Brush &b : brushes) {
        const bool chosen = parser.isSet("brush") ? parser.value("brush") == QLatin1String(b.type)
                                                  : (qstrcmp(b.type, "pen") == 0
                                                     || qstrcmp(b.type, "brush_watercolor_glazing") == 0);
        if (!chosen)
            continue;
        const QByteArray json = readBrush(b);
        canvas.setBrushFromFile(QString::fromLatin1(b.file), b.minSize, b.maxSize);
        canvas.setBrushSize(size);
        // A first stroke makes the surface's tiles, which it keeps between strokes.
        CanvasTimes warm;
        canvasStroke(canvas, points, interval, warm);
        canvas.clearSlide(false);

        CanvasTimes times;
        QVector<double> bare;
        // Alternating, so that a busy machine weighs on both sides alike.
        for (int round = 0; round < rounds; ++round) {
            canvasStroke(canvas, points, interval, times);
            canvas.clearSlide(false);
            bare += bareStroke(json, b, size, points, interval);
        }
        const Stats c = stats(times.points);
        const Stats r = stats(bare);
        std::printf("%-26s %8.1f %7.1f %7.1f %8.1f %7.1f %7.1f %7.2f %16.1f %16.1f\n", b.type, c.median, c.p90, c.mean,
                    r.median, r.p90, r.mean, r.median > 0 ? c.median / r.median : 0.0, stats(times.press).median,
                    stats(times.release).median);
        std::fflush(stdout);
    }

    canvas.clearSlide(false);
    return 0;
}
