#pragma once

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

class MPBrushHolder;
struct MPSurface;

// The canvas's front to libmypaint: one brush, one tiled surface, and the
// stroke steps between them. GUI thread only.
class MPHandler : public QObject
{
    Q_OBJECT

public:
    // libmypaint setting ids the program uses.
    enum Setting { RadiusLogarithmic = 3, ColorH = 20, ColorS = 21, ColorV = 22 };

    explicit MPHandler(QSize surfaceSize);
    ~MPHandler() override;

    void setBrushColor(QColor color);
    void setBrushValue(int settingId, float value);
    float getBrushValue(int settingId) const;

    void startStroke();
    // One step of the stroke; returns the rectangle of changed pixels (empty when
    // nothing changed). Call startStroke() before the first step of a stroke.
    QRect strokeTo(double x, double y);
    // The same step with its time since the previous one given, in seconds.
    QRect strokeTo(double x, double y, double dtime);

    QImage renderImage() const;
    // Brings image, an earlier render of the surface, up to date within rect:
    // the cheap way to follow a stroke step by step.
    void renderRect(QImage &image, const QRect &rect) const;
    void clearSurface();
    void setSurfaceSize(QSize size);
    QSize surfaceSize() const;

    // Dab radius in pixels for a brush size of 1 to 100 over the brush's range
    // (radius at size 1, radius at size 100), in single precision; 0 for input
    // that is not a number.
    static float radiusForSize(double size, double minSize, double maxSize);
    // Sets radius_logarithmic from the size rule. A range that gives no positive
    // radius (before any brush was chosen both ends are 0) keeps the radius the
    // brush has; returns whether the radius was set.
    bool setRadiusFromSize(double size, double minSize, double maxSize);

    MPSurface *surface() const { return m_surface; }

public slots:
    void loadBrush(const QByteArray &content);

private:
    MPBrushHolder *m_brush;
    MPSurface *m_surface;
    QElapsedTimer m_timer;
    bool m_firstEvent = false;
};
