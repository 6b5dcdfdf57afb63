#pragma once

#include <QByteArray>
#include <QColor>

extern "C" {
#include <mypaint-brush.h>
}

// Owns one libmypaint brush and the colour it paints with.
class MPBrushHolder
{
public:
    MPBrushHolder();
    ~MPBrushHolder();
    MPBrushHolder(const MPBrushHolder &) = delete;
    MPBrushHolder &operator=(const MPBrushHolder &) = delete;

    // Loads a brush file (".myb" JSON); a file libmypaint cannot read leaves the
    // default brush. The colour survives either way.
    bool load(const QByteArray &json);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void setValue(int settingId, float value);
    float value(int settingId) const;

    MyPaintBrush *brush() const { return m_brush; }

private:
    void repeatFadingMarks();

    MyPaintBrush *m_brush;
    QColor m_color;
};
