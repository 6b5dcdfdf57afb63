#include "canvas/tools/floodfill.h"

#include <QImage>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

namespace {

// The first x in [x, to) whose pixel is not value; most of a fill is runs of
// the seed's own colour, compared four pixels at a time where the processor can.
int sameRun(const QRgb *row, int x, int to, QRgb value)
{
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i wanted = _mm_set1_epi32(int(value));
    while (x + 4 <= to) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
        const int equal = _mm_movemask_epi8(_mm_cmpeq_epi32(pixels, wanted));
        if (equal != 0xffff)
            return x + (__builtin_ctz(~equal & 0xffff) >> 2);
        x += 4;
    }
#endif
    while (x < to && row[x] == value)
        ++x;
    return x;
}

// A transparent picture from zeroed memory: large blocks come zeroed from the
// system, so the picture is not cleared pixel by pixel.
QImage transparentPicture(QSize size)
{
    if (size.isEmpty())
        return QImage();
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    void *bits = std::calloc(size_t(bytesPerLine) * size_t(size.height()), 1);
    if (!bits)
        return QImage();
    return QImage(static_cast<uchar *>(bits), size.width(), size.height(), bytesPerLine,
                  QImage::Format_ARGB32_Premultiplied, [](void *data) { std::free(data); }, bits);
}

} // namespace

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
    QImage mask = transparentPicture(source.size());
    if (mask.isNull())
        return mask;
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
    // The answers for the values seen last sit in a small table in front of
    // the hash: an outline's soft edge repeats a few values very often.
    constexpr int recentSize = 1024;
    struct Recent {
        QRgb value;
        bool result;
    };
    std::vector<Recent> recent(recentSize, Recent{seedColor, true});
    const auto matches = [&](QRgb pixel) {
        if (pixel == seedColor)
            return true;
        Recent &slot = recent[((pixel * 2654435761u) >> 22) & (recentSize - 1)];
        if (slot.value != pixel) {
            slot.value = pixel;
            slot.result = colorMatches(pixel, seedColor, thresholdSquared, &cache);
        }
        return slot.result;
    };

    int left = w, right = -1, top = h, bottom = -1;
    // A seed, and the run of the row it was found from: that run is filled,
    // so the part of its row beside it holds nothing new.
    struct Seed {
        int x, y;
        int fromY, fromStart, fromEnd;
    };
    // First in, first out: one seed per run of matching pixels above and below.
    QVector<Seed> queue;
    queue.reserve(1024);
    queue.append({seed.x(), seed.y(), -1, 0, 0});
    const auto matchingFrom = [&](const QRgb *row, int x, int to) {
        for (;;) {
            x = sameRun(row, x, to, seedColor);
            if (x >= to || !matches(row[x]))
                return x;
            ++x;
        }
    };
    // Appends a seed at the start of every run of matching pixels of a
    // neighbouring row within [from, to), as the span flags of a pixel by
    // pixel walk would. Runs already filled need no seed: theirs was taken.
    const auto seedRuns = [&](int y, int from, int to, int fromY, int runStart, int runEnd) {
        const QRgb *row = sourceRow(y);
        const QRgb *rowMask = maskRow(y);
        int x = from;
        while (x < to) {
            while (x < to && !matches(row[x]))
                ++x;
            if (x >= to)
                break;
            if (rowMask[x] != fill)
                queue.append({x, y, fromY, runStart, runEnd});
            x = matchingFrom(row, x, to);
        }
    };
    for (int next = 0; next < queue.size(); ++next) {
        const Seed taken = queue.at(next);
        const int y = taken.y;
        int x = taken.x;
        QRgb *maskLine = maskRow(y);
        if (maskLine[x] == fill)
            continue;
        const QRgb *line = sourceRow(y);
        while (x >= 0 && matches(line[x]))
            --x;
        const int runStart = x + 1;
        const int runEnd = matchingFrom(line, runStart, w);
        if (runEnd == runStart)
            continue;
        std::fill(maskLine + runStart, maskLine + runEnd, fill);
        for (const int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            if (ny == taken.fromY) {
                // Only what lies beside the run this seed came from.
                seedRuns(ny, runStart, std::min(runEnd, taken.fromStart), y, runStart, runEnd);
                seedRuns(ny, std::max(runStart, taken.fromEnd), runEnd, y, runStart, runEnd);
            } else {
                seedRuns(ny, runStart, runEnd, y, runStart, runEnd);
            }
        }
        left = std::min(left, runStart);
        right = std::max(right, runEnd - 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // The queue's taken part is dropped now and then, so it stays small.
        if (next > 4096 && next * 2 > int(queue.size())) {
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
