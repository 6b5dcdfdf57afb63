/*
 * Adapts the stroke to a plain C function looked up by name at run time, and unpacks the arrays it
 * fills into a ShapeFit. When the function or the stroke is missing, the default result with found
 * false comes back.
 */
#include "canvas/tools/shapefit.h"

#include "platform/modules.h"

using FitFunction = void (*)(const int *xy, int count, double *areas, int *corners, int maxCorners,
                             int *cornerCount, int *bounds);

ShapeFit fitShape(const QVector<QPoint> &stroke)
{
    ShapeFit fit;
    // The cast checks nothing, so FitFunction must match the exported function's parameters
    // exactly.
    auto fitStroke = reinterpret_cast<FitFunction>(platform::moduleFunction("tavri_shapefit", "tavriFitShape"));
    if (!fitStroke || stroke.isEmpty())
        return fit;
    QVector<int> xy;
    xy.reserve(2 * stroke.size());
    for (const QPoint &p : stroke)
        xy << p.x() << p.y();
    // The approximated hull has at most as many corners as the stroke has points.
    QVector<int> corners(2 * stroke.size());
    double areas[2] = {0, 0};
    int cornerCount = 0;
    int bounds[4] = {0, 0, 0, 0};
    // The corner limit is in points, while the buffer holds two ints for each.
    fitStroke(xy.constData(), stroke.size(), areas, corners.data(), stroke.size(), &cornerCount, bounds);
    fit.found = true;
    fit.hullArea = areas[0];
    fit.strokeArea = areas[1];
    for (int i = 0; i < cornerCount; ++i)
        fit.corners << QPoint(corners[2 * i], corners[2 * i + 1]);
    fit.bounds = QRect(bounds[0], bounds[1], bounds[2], bounds[3]);
    return fit;
}
