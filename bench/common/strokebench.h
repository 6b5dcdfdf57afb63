#pragma once
// Pieces shared by the stroke benchmarks: the brush table row, the summary of
// timings, pacing of input points, and bare libmypaint stepping a stroke into
// its own fixed tiled surface with the same time steps the glue takes.

#include "canvas/brush/mphandler.h"
#include "tests/canvas/brush/offeredbrushes.h"

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QPointF>
#include <QRect>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <functional>

extern "C" {
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>
}

namespace bench {

// The palette's brushes and the pencil's, as the tests know them.
using BenchBrush = OfferedBrush;

inline const BenchBrush &brushOfType(const char *type)
{
    for (const BenchBrush &b : offeredBrushes())
        if (qstrcmp(b.type, type) == 0)
            return b;
    return offeredBrushes().first();
}

struct Stats
{
    double median = 0, p90 = 0, mean = 0;
};

inline Stats stats(QVector<double> us)
{
    Stats s;
    if (us.isEmpty())
        return s;
    std::sort(us.begin(), us.end());
    s.median = us[us.size() / 2];
    s.p90 = us[std::min(int(us.size() - 1), int(us.size() * 9 / 10))];
    double sum = 0;
    for (double v : us)
        sum += v;
    s.mean = sum / us.size();
    return s;
}

// Paces points interval ms apart, as a fast mouse sends them; only the work is timed.
class Pacer
{
public:
    explicit Pacer(int intervalMs) : m_interval(intervalMs) { m_clock.start(); }
    // Waits for the i-th point's time, then returns how long work took, in µs.
    double step(int i, const std::function<void()> &work)
    {
        const qint64 due = qint64(i) * m_interval * 1000000;
        while (m_clock.nsecsElapsed() < due) {
        }
        const qint64 t0 = m_clock.nsecsElapsed();
        work();
        return (m_clock.nsecsElapsed() - t0) / 1000.0;
    }

private:
    int m_interval;
    QElapsedTimer m_clock;
};

// Bare libmypaint: one brush painting into mypaint_fixed_tiled_surface.
class BareStroke
{
public:
    BareStroke(const QByteArray &json, const BenchBrush &b, double size, const QColor &colour, QSize canvas)
        : m_fixed(mypaint_fixed_tiled_surface_new(canvas.width(), canvas.height())),
          m_surface(mypaint_fixed_tiled_surface_interface(m_fixed)),
          m_brush(mypaint_brush_new())
    {
        mypaint_brush_from_defaults(m_brush);
        mypaint_brush_from_string(m_brush, json.constData());
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_COLOR_H, float(colour.hue() / 360.0));
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_COLOR_S, float(colour.saturation() / 255.0));
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_COLOR_V, float(colour.value() / 255.0));
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC,
                                     std::log(MPHandler::radiusForSize(size, b.minSize, b.maxSize)));
    }
    ~BareStroke()
    {
        mypaint_brush_unref(m_brush);
        mypaint_surface_unref(m_surface);
    }
    BareStroke(const BareStroke &) = delete;
    BareStroke &operator=(const BareStroke &) = delete;

    void begin()
    {
        mypaint_brush_reset(m_brush);
        mypaint_brush_new_stroke(m_brush);
        m_first = true;
    }

    // One engine step; returns the changed rectangle.
    QRect step(QPointF p)
    {
        // The same time steps as the glue takes.
        qint64 ms = 0;
        if (m_timer.isValid())
            ms = m_timer.restart();
        else
            m_timer.start();
        const double dtime = m_first ? 1.0 : (ms == 0 ? 0.1 : ms / 1000.0);
        m_first = false;
        mypaint_surface_begin_atomic(m_surface);
        mypaint_brush_stroke_to(m_brush, m_surface, float(p.x()), float(p.y()), 1.0f, 0.0f, 0.0f, dtime);
        MyPaintRectangle roi = {0, 0, 0, 0};
        mypaint_surface_end_atomic(m_surface, &roi);
        return QRect(roi.x, roi.y, roi.width, roi.height);
    }

private:
    MyPaintFixedTiledSurface *m_fixed;
    MyPaintSurface *m_surface;
    MyPaintBrush *m_brush;
    QElapsedTimer m_timer;
    bool m_first = true;
};

} // namespace bench
