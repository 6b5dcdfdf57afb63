/*
 * Holds one square of paint twice: as libmypaint's 15-bit channels and as an 8-bit image for Qt. A
 * request to write through buffer only marks the image stale; updateCache converts later, when the
 * tile is drawn or copied, so many dabs cost one conversion.
 */
#include "canvas/brush/mptile.h"

#include <QPainter>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

MPTile::MPTile(QGraphicsItem *parent)
    : QGraphicsItem(parent)
    , m_cache(Size, Size, QImage::Format_ARGB32_Premultiplied)
{
    std::memset(m_buffer, 0, sizeof(m_buffer));
    m_cache.fill(Qt::transparent);
    setCacheMode(QGraphicsItem::NoCache);
}

quint16 *MPTile::buffer(bool keepCache)
{
    // The flags drop before the caller writes through the pointer, so each new round of writing
    // needs its own request. Clearing m_blank keeps clear from skipping a painted tile.
    if (!keepCache) {
        m_cacheCurrent = false;
        m_blank = false;
    }
    return m_buffer;
}

void MPTile::updateCache()
{
    const quint16 *p = m_buffer;
    // bits() detaches from copies that image() handed out, so those keep their old pixels.
    uchar *bits = m_cache.bits();
    const qsizetype stride = m_cache.bytesPerLine();
    for (int y = 0; y < Size; ++y, p += Size * 4) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + y * stride);
#ifdef __SSE2__
        // Four pixels a round: v * 255 / 32768 is the high half of v * 510; red
        // and blue trade places for ARGB32's byte order; alpha 0 clears the pixel.
        const __m128i k = _mm_set1_epi16(510);
        const __m128i zero = _mm_setzero_si128();
        for (int x = 0; x < Size; x += 4) {
            __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + x * 4));
            __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + x * 4 + 8));
            lo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            hi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            __m128i clearLo = _mm_cmpeq_epi16(lo, zero);
            __m128i clearHi = _mm_cmpeq_epi16(hi, zero);
            // Spreads the alpha word's mask over its whole pixel, so a zero colour channel alone
            // clears nothing.
            clearLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(clearLo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            clearHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(clearHi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            // The multiply must be unsigned: full scale, 32768, would be negative as a signed
            // word. It gives 32768 * 510 / 65536 = 255.
            lo = _mm_andnot_si128(clearLo, _mm_mulhi_epu16(lo, k));
            hi = _mm_andnot_si128(clearHi, _mm_mulhi_epu16(hi, k));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(line + x), _mm_packus_epi16(lo, hi));
        }
#else
        for (int x = 0; x < Size; ++x) {
            const quint16 *px = p + x * 4;
            const uint a = px[3];
            // 15-bit fixed point to 8 bits: v * 255 / 32768, rounded down.
            line[x] = a == 0 ? 0u
                             : ((a * 255u >> 15) << 24) | ((px[0] * 255u >> 15) << 16)
                                   | ((px[1] * 255u >> 15) << 8) | (px[2] * 255u >> 15);
        }
#endif
    }
    m_cacheCurrent = true;
}

void MPTile::clear()
{
    // Skips rewriting 32 KB of samples and the image when both are already empty.
    if (m_blank && m_cacheCurrent)
        return;
    std::memset(m_buffer, 0, sizeof(m_buffer));
    // Both copies are emptied together, so the image is current without a conversion.
    m_cache.fill(Qt::transparent);
    m_cacheCurrent = true;
    m_blank = true;
}

QImage MPTile::image()
{
    if (!m_cacheCurrent)
        updateCache();
    return m_cache;
}

QRectF MPTile::boundingRect() const
{
    return QRectF(0, 0, Size, Size);
}

QPainterPath MPTile::shape() const
{
    // The whole square counts as the shape, transparent pixels included.
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void MPTile::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_cacheCurrent)
        updateCache();
    painter->drawImage(0, 0, m_cache);
}
