#pragma once
// Scan-line flood fill over a 32-bit picture: the region connected to a seed
// whose pixels match the seed's colour within a tolerance, painted in a colour
// or erased from a paint device. The canvas's fill and the picture editor's
// colour removal use it.

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRgb>

class QImage;
class QPaintDevice;

class FloodFill : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Paints the region in color on target at the origin. Source and target
    // may be the same picture: the region is found before anything is painted.
    static void floodFill(const QImage &source, QPaintDevice *target, QPoint seed, QRgb color, int threshold);
    // Erases the region from target as far as color's alpha goes.
    static void floodErase(const QImage &source, QPaintDevice *target, QPoint seed, QRgb color, int threshold);
    // Equal values match; others when the squared distance of their four
    // channels is within thresholdSquared, remembered per value in cache.
    static bool colorMatches(QRgb pixel, QRgb seedColor, int thresholdSquared, QHash<QRgb, bool> *cache);

    // The region as a mask of the source's size holding color where it lies,
    // in the premultiplied form it is painted with; bounds gets the area the
    // region covers (empty when it covers nothing).
    static QImage regionMask(const QImage &source, QPoint seed, QRgb color, int threshold, QRect *bounds = nullptr);
};
