#include "canvas/tools/floodfill.h"

#include <QImage>
#include <QPainter>
#include <QVector>

#include <algorithm>

bool FloodFill::colorMatches(QRgb pixel, QRgb seedColor, int thresholdSquared, QHash<QRgb, bool> *cache)
{
    if (pixel == seedColor)
        return true;
    const auto cached = cache->constFind(pixel);
    if (cached != cache->constEnd())
        return cached.value();
    const int dr = qRed(seedColor) - qRed(pixel);
    const int dg = qGreen(seedColor) - qGreen(pixel);
    const int da = qAlpha(seedColor) - qAlpha(pixel);
    const int db = qBlue(seedColor) - qBlue(pixel);
    const bool result = dr * dr + dg * dg + da * da + db * db <= thresholdSquared;
    cache->insert(pixel, result);
    return result;
}

QImage FloodFill::regionMask(const QImage &picture, QPoint seed, QRgb color, int threshold, QRect *bounds)
{
    if (bounds)
        *bounds = QRect();
    // Pixels are compared as stored 32-bit values; other pictures (a GIF's
    // palette) are compared in the layers' form.
    const QImage source = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage mask(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return mask;
    mask.fill(Qt::transparent);
    if (!source.rect().contains(seed))
        return mask;

    const int w = source.width();
    const int h = source.height();
    const uchar *sourceBits = source.constBits();
    const qsizetype sourceLine = source.bytesPerLine();
    uchar *maskBits = mask.bits();
    const qsizetype maskLine = mask.bytesPerLine();
    const auto sourceRow = [&](int y) { return reinterpret_cast<const QRgb *>(sourceBits + y * sourceLine); };
    const auto maskRow = [&](int y) { return reinterpret_cast<QRgb *>(maskBits + y * maskLine); };

    // The mask holds the colour as it is painted; a transparent colour
    // therefore marks nothing and fills nothing.
    const QRgb fill = qPremultiply(color);
    const int thresholdSquared = threshold * threshold;
    const QRgb seedColor = sourceRow(seed.y())[seed.x()];
    QHash<QRgb, bool> cache;
    // Runs of one other value (an outline, a soft edge) skip the hash.
    QRgb lastValue = seedColor;
    bool lastResult = true;
    const auto matches = [&](QRgb pixel) {
        if (pixel == seedColor)
            return true;
        if (pixel != lastValue) {
            lastValue = pixel;
            lastResult = colorMatches(pixel, seedColor, thresholdSquared, &cache);
        }
        return lastResult;
    };

    int left = w, right = -1, top = h, bottom = -1;
    // First in, first out: one seed per run of matching pixels above and below.
    QVector<QPoint> queue;
    queue.reserve(1024);
    queue.append(seed);
    for (int next = 0; next < queue.size(); ++next) {
        const int y = queue.at(next).y();
        int x = queue.at(next).x();
        QRgb *maskLine = maskRow(y);
        const QRgb m = maskLine[x];
        if (m == fill)
            continue;
        const QRgb *line = sourceRow(y);
        while (x >= 0 && matches(line[x]))
            --x;
        ++x;
        if (x >= w || !matches(line[x]))
            continue;
        const QRgb *above = y > 0 ? sourceRow(y - 1) : nullptr;
        const QRgb *below = y < h - 1 ? sourceRow(y + 1) : nullptr;
        bool spanAbove = false;
        bool spanBelow = false;
        const int runStart = x;
        while (x < w && matches(line[x])) {
            maskLine[x] = fill;
            if (above) {
                const bool match = matches(above[x]);
                if (!spanAbove && match) {
                    queue.append(QPoint(x, y - 1));
                    spanAbove = true;
                } else if (spanAbove && !match) {
                    spanAbove = false;
                }
            }
            if (below) {
                const bool match = matches(below[x]);
                if (!spanBelow && match) {
                    queue.append(QPoint(x, y + 1));
                    spanBelow = true;
                } else if (spanBelow && !match) {
                    spanBelow = false;
                }
            }
            ++x;
        }
        left = std::min(left, runStart);
        right = std::max(right, x - 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // The queue's taken part is dropped now and then, so it stays small.
        if (next > 4096 && next * 2 > queue.size()) {
            queue.remove(0, next + 1);
            next = -1;
        }
    }
    if (bounds && right >= left)
        *bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return mask;
}

namespace {

void paintRegion(const QImage &source, QPaintDevice *target, QPoint seed, QRgb color, int threshold,
                 QPainter::CompositionMode mode)
{
    if (!target)
        return;
    QRect bounds;
    const QImage mask = FloodFill::regionMask(source, seed, color, threshold, &bounds);
    if (bounds.isEmpty())
        return;
    QPainter painter(target);
    painter.setCompositionMode(mode);
    painter.drawImage(bounds.topLeft(), mask, bounds);
}

} // namespace

void FloodFill::floodFill(const QImage &source, QPaintDevice *target, QPoint seed, QRgb color, int threshold)
{
    paintRegion(source, target, seed, color, threshold, QPainter::CompositionMode_SourceOver);
}

void FloodFill::floodErase(const QImage &source, QPaintDevice *target, QPoint seed, QRgb color, int threshold)
{
    paintRegion(source, target, seed, color, threshold, QPainter::CompositionMode_DestinationOut);
}
