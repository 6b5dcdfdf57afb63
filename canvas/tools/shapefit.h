#pragma once
// What the figure recognizer asks of OpenCV, in the module "tavri_shapefit"
// (OpenCV and its numeric libraries load with the first recognized stroke).

#include <QVector>
#include <QPoint>
#include <QRect>

struct ShapeFit {
    bool found = false;       // false: the module is missing
    double hullArea = 0;      // of the stroke's convex hull
    double strokeArea = 0;    // of the stroke as a closed polygon
    QVector<QPoint> corners;  // the hull reduced to its corners
    QRect bounds;             // the corners' bounding box
};

ShapeFit fitShape(const QVector<QPoint> &stroke);
