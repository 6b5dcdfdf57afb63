// Per-point cost of a mouse stroke on a 1920 x 1080 canvas item: the move
// handler's work for one input point (engine step, render of the changed
// tiles into the stroke picture, repaint request of the changed rectangle),
// for the pen and the heaviest brush the palette offers, beside bare
// libmypaint stepping the same points into its own fixed tiled surface.
// Press and release (stroke picture made; commit into the layer with its undo
// state) are given apart. First the memory that the 20 undo states hold.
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
// The bounding rectangle of the pixels that differ between two pictures.
QRect changedRect(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return b.rect();
    QRect r;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < a.width(); ++x) {
            if (la[x] != lb[x]) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0)
            r |= QRect(first, y, last - first + 1, 1);
    }
    return r;
}

double mib(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// Memory of the undo states, as the canvas's own history holds them (each
// shared tile once; a picture still shared with the live layer costs it
// nothing). Pen strokes into one drawing layer: 25 in a corner, 25 across the
// board, and 40 long thin strokes across the board, the last beside the
// strokes' own bounding rectangles (goal: a state costs at most 2x its
// stroke's rectangle). Measured first, before the timing rounds have left
// freed memory about for the allocator to reuse.
void undoMemory(BenchCanvas &canvas, double size)
{
    std::printf("undo states of strokes into one layer (pen)\n");
    std::printf("%-28s %7s %7s %12s %16s %18s %16s\n", "strokes", "size", "states", "held (MiB)", "per state (KiB)",
                "stroke rect (KiB)", "RSS grew (MiB)");
    const Brush &pen = brushes[0];
    canvas.setBrushFromFile(QString::fromLatin1(pen.file), pen.minSize, pen.maxSize);
    struct Layout
    {
        const char *name;
        QRectF area;
        int strokes;
        double size;
        bool thin;
    };
    const Layout layouts[] = {{"25 in a 500x300 corner", QRectF(60, 60, 500, 300), 25, size, false},
                              {"25 across the board", QRectF(60, 60, 1800, 960), 25, size, false},
                              {"40 thin across the board", QRectF(40, 60, 1840, 960), 40, 50, true}};
    for (const Layout &layout : layouts) {
        canvas.setBrushSize(layout.size);
        canvas.clearSlide(false);
        canvas.loadSlide(LayerList(), QUrl(), 1);
        const long before = residentKiB();
        std::vector<double> perState, rects;
        double last = 0;
        for (int s = 0; s < layout.strokes; ++s) {
            const double dy = layout.area.height() * s / layout.strokes;
            const QRectF row(layout.area.left(), layout.area.top() + dy, layout.area.width(),
                             layout.thin ? 4 : layout.area.height() / layout.strokes);
            const QImage old = canvas.layers().isEmpty() ? QImage() : canvas.layers().last()->image().copy();
            CanvasTimes ignored;
            canvasStroke(canvas, layout.thin ? QVector<QPointF>{row.topLeft(), row.center(), row.bottomRight()}
                                             : wavyStroke(60, row),
                         0, ignored);
            const QImage now = canvas.layers().last()->image();
            if (!old.isNull())
                rects.push_back(changedRect(old, now).width() * double(changedRect(old, now).height()) * 4);
            const double held = double(canvas.history().pictureBytes());
            // The growth of one state, before the oldest states start to go.
            if (s >= 2 && s < ActionHistory::MaxStates - 1)
                perState.push_back(held - last);
            last = held;
        }
        const long after = residentKiB();
        std::sort(perState.begin(), perState.end());
        std::sort(rects.begin(), rects.end());
        const double state = perState.empty() ? 0 : perState[perState.size() / 2];
        const double rect = rects.empty() ? 0 : rects[rects.size() / 2];
        std::printf("%-28s %7g %7d %12.1f %16.1f %18.1f %16.1f  %s\n", layout.name, layout.size,
                    ActionHistory::MaxStates, mib(last), state / 1024, rect / 1024,
                    before >= 0 && after >= 0 ? (after - before) / 1024.0 : -1.0,
                    !layout.thin ? "" : (state <= 2 * rect ? "goal met (<= 2x rect)" : "OVER 2x rect"));
    }
    std::printf("(held: picture data of the 20 states after the last stroke; per state: median growth of one "
                "state; stroke rect: median bounding rectangle of the pixels one stroke changed, 4 bytes a pixel)\n\n");
    canvas.setBrushSize(size);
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
