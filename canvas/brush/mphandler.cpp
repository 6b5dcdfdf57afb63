/*
 * Passes brush settings and stroke steps to libmypaint, with the brush in an MPBrushHolder and the
 * paint in an MPSurface. After startStroke, strokeTo paints into the surface's tiles and returns
 * the changed rectangle, which a caller can pass to renderRect to refresh an earlier render.
 */
#include "canvas/brush/mphandler.h"

#include "canvas/brush/mpbrushholder.h"
#include "canvas/brush/mpsurface.h"

#include <QtGlobal>
#include <cmath>

MPHandler::MPHandler(QSize surfaceSize)
    : m_brush(new MPBrushHolder)
    , m_surface(new MPSurface(surfaceSize))
{
}

MPHandler::~MPHandler()
{
    delete m_brush;
    // The surface is reference counted and its destructor is private; dropping the last reference
    // runs MPSurface::destroy, which deletes it.
    mypaint_surface_unref(m_surface->surface());
}

void MPHandler::loadBrush(const QByteArray &content)
{
    m_brush->load(content);
}

void MPHandler::setBrushColor(QColor color)
{
    m_brush->setColor(color);
}

void MPHandler::setBrushValue(int settingId, float value)
{
    m_brush->setValue(settingId, value);
}

float MPHandler::getBrushValue(int settingId) const
{
    return m_brush->value(settingId);
}

void MPHandler::startStroke()
{
    mypaint_brush_reset(m_brush->brush());
    mypaint_brush_new_stroke(m_brush->brush());
    m_firstEvent = true;
}

QRect MPHandler::strokeTo(double x, double y)
{
    qint64 ms = 0;
    if (m_timer.isValid())
        ms = m_timer.restart();
    else
        m_timer.start();

    double dtime;
    // The timer keeps running between strokes, so the first step takes a fixed second instead of
    // the pause before it. Later, 16 ms becomes 0.016.
    if (m_firstEvent) {
        dtime = 1.0;
        m_firstEvent = false;
    } else {
        // libmypaint needs time to pass between steps.
        dtime = ms == 0 ? 0.1 : ms / 1000.0;
    }
    return strokeTo(x, y, dtime);
}

QRect MPHandler::strokeTo(double x, double y, double dtime)
{
    m_firstEvent = false;
    MyPaintSurface *surface = m_surface->surface();
    mypaint_surface_begin_atomic(surface);
    // Pressure is fixed at 1 and tilt at 0, so a stroke varies only by position and time.
    mypaint_brush_stroke_to(m_brush->brush(), surface, float(x), float(y), 1.0f, 0.0f, 0.0f, dtime);
    MyPaintRectangle roi = {0, 0, 0, 0};
    mypaint_surface_end_atomic(surface, &roi);
    return QRect(roi.x, roi.y, roi.width, roi.height);
}

QImage MPHandler::renderImage() const
{
    return m_surface->renderImage();
}

void MPHandler::renderRect(QImage &image, const QRect &rect) const
{
    m_surface->renderRect(image, rect);
}

void MPHandler::clearSurface()
{
    m_surface->clear();
}

void MPHandler::setSurfaceSize(QSize size)
{
    m_surface->resize(size);
}

QSize MPHandler::surfaceSize() const
{
    return m_surface->size();
}

float MPHandler::radiusForSize(double size, double minSize, double maxSize)
{
    const float lo = float(minSize), hi = float(maxSize);
    if (!std::isfinite(float(size)) || !std::isfinite(lo) || !std::isfinite(hi))
        return 0.0f;
    // Size 50.5 over a range of 2 to 20 gives 0.5 * 18 + 2 = 11. Sizes outside 1 to 100 stop at
    // the ends, and the range may run backwards.
    const float d = (float(size) - 1.0f) / 99.0f * (hi - lo) + lo;
    return qBound(qMin(lo, hi), d, qMax(lo, hi));
}

bool MPHandler::setRadiusFromSize(double size, double minSize, double maxSize)
{
    const float d = radiusForSize(size, minSize, maxSize);
    // ln of 0 or less is no radius libmypaint can paint with.
    if (!(d > 0.0f) || !std::isfinite(d))
        return false;
    setBrushValue(RadiusLogarithmic, std::log(d));
    return true;
}
