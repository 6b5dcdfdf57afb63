#include "canvas/brush/mpbrushholder.h"

#include <QDebug>

namespace {
constexpr int ColorH = MYPAINT_BRUSH_SETTING_COLOR_H;
constexpr int ColorS = MYPAINT_BRUSH_SETTING_COLOR_S;
constexpr int ColorV = MYPAINT_BRUSH_SETTING_COLOR_V;

bool validSetting(int id)
{
    return id >= 0 && id < MYPAINT_BRUSH_SETTINGS_COUNT;
}
}

MPBrushHolder::MPBrushHolder()
    : m_brush(mypaint_brush_new())
{
    mypaint_brush_from_defaults(m_brush);
    setColor(QColor(0, 0, 0, 255));
}

MPBrushHolder::~MPBrushHolder()
{
    mypaint_brush_unref(m_brush);
}

bool MPBrushHolder::load(const QByteArray &json)
{
    mypaint_brush_from_defaults(m_brush);
    // QByteArray keeps its data zero-terminated.
    const bool ok = mypaint_brush_from_string(m_brush, json.constData());
    if (!ok) {
        qDebug() << "Trouble when reading the selected brush !";
        // A file that failed half-way may have set some settings already.
        mypaint_brush_from_defaults(m_brush);
    }
    repeatFadingMarks();
    setColor(m_color);
    return ok;
}

void MPBrushHolder::repeatFadingMarks()
{
    // Some brushes draw one mark per pen stroke: their opacity fades out with
    // the stroke input and then holds for ever, and only a lift of the pen
    // (pressure falling to zero) starts the next mark. Mouse and touch give a
    // constant pressure, so the rest of the stroke would paint nothing; with
    // no hold the mark starts again each time it is done.
    const float holdForEver = 9.9f; // libmypaint's limit for an endless hold
    const bool fades = mypaint_brush_get_mapping_n(m_brush, MYPAINT_BRUSH_SETTING_OPAQUE, MYPAINT_BRUSH_INPUT_STROKE) > 0;
    if (fades && mypaint_brush_get_base_value(m_brush, MYPAINT_BRUSH_SETTING_STROKE_HOLDTIME) >= holdForEver)
        mypaint_brush_set_base_value(m_brush, MYPAINT_BRUSH_SETTING_STROKE_HOLDTIME, 0.0f);
}

void MPBrushHolder::setColor(const QColor &color)
{
    m_color = color;
    // Qt reports the hue of greys as -1; the brush takes it as is.
    setValue(ColorH, float(color.hue() / 360.0));
    setValue(ColorS, float(color.saturation() / 255.0));
    setValue(ColorV, float(color.value() / 255.0));
}

void MPBrushHolder::setValue(int settingId, float value)
{
    if (validSetting(settingId))
        mypaint_brush_set_base_value(m_brush, MyPaintBrushSetting(settingId), value);
}

float MPBrushHolder::value(int settingId) const
{
    return validSetting(settingId) ? mypaint_brush_get_base_value(m_brush, MyPaintBrushSetting(settingId)) : 0.0f;
}
