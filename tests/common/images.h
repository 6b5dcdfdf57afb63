#pragma once
// Picture comparisons the tests share.

#include <QImage>
#include <QRect>

namespace testing {

// The same pixels, whatever formats the two pictures are in.
inline bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The bounding rectangle of the pixels that are not fully transparent (an
// ARGB32 picture); count, when given, receives how many there are.
inline QRect paintedArea(const QImage &image, int *count = nullptr)
{
    QRect r;
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0) {
                r |= QRect(x, y, 1, 1);
                ++n;
            }
    }
    if (count)
        *count = n;
    return r;
}

} // namespace testing
