// The module "tavri_shapefit": the only code that links OpenCV.
#include <QtGlobal>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

// xy: count points as x, y pairs. areas: the hull's area, then the stroke's.
// corners: room for maxCorners points as x, y pairs, of which cornerCount are
// filled. bounds: x, y, width and height of the corners' bounding box.
extern "C" Q_DECL_EXPORT void tavriFitShape(const int *xy, int count, double *areas, int *corners,
                                            int maxCorners, int *cornerCount, int *bounds)
{
    std::vector<cv::Point> points;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        points.emplace_back(xy[2 * i], xy[2 * i + 1]);

    std::vector<cv::Point> hull;
    cv::convexHull(points, hull, false, true);
    const double perimeter = cv::arcLength(hull, true);
    areas[0] = cv::contourArea(hull, false);
    areas[1] = cv::contourArea(points, false);

    std::vector<cv::Point> approx;
    cv::approxPolyDP(hull, approx, 0.02 * perimeter, true);
    *cornerCount = std::min(int(approx.size()), maxCorners);
    for (int i = 0; i < *cornerCount; ++i) {
        corners[2 * i] = approx[size_t(i)].x;
        corners[2 * i + 1] = approx[size_t(i)].y;
    }
    const cv::Rect r = cv::boundingRect(approx);
    bounds[0] = r.x;
    bounds[1] = r.y;
    bounds[2] = r.width;
    bounds[3] = r.height;
}
