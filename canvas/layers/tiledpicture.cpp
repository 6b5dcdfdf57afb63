#include "canvas/layers/tiledpicture.h"

#include <algorithm>
#include <cstring>

TiledPicture::TiledPicture(const QImage &picture, const TiledPicture *base)
    : m_size(picture.size())
    , m_columns((picture.width() + TileSide - 1) / TileSide)
    , m_rows((picture.height() + TileSide - 1) / TileSide)
{
    m_tiles.resize(m_columns * m_rows);
    if (base && base->m_size != m_size)
        base = nullptr;
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const QRect r = tileRect(column, row);
            const int lineBytes = r.width() * 4;
            const int at = row * m_columns + column;
            const QByteArray *old = base ? &base->m_tiles.at(at) : nullptr;
            bool transparent = true;
            bool same = old && !old->isNull();
            for (int y = 0; y < r.height() && (transparent || same); ++y) {
                const uchar *line = picture.constScanLine(r.top() + y) + r.left() * 4;
                if (transparent) {
                    const quint32 *px = reinterpret_cast<const quint32 *>(line);
                    transparent = std::all_of(px, px + r.width(), [](quint32 p) { return p == 0; });
                }
                if (same)
                    same = std::memcmp(line, old->constData() + y * lineBytes, size_t(lineBytes)) == 0;
            }
            if (transparent)
                continue;
            if (same) {
                m_tiles[at] = *old;
                continue;
            }
            QByteArray tile(lineBytes * r.height(), Qt::Uninitialized);
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(tile.data() + y * lineBytes, picture.constScanLine(r.top() + y) + r.left() * 4,
                            size_t(lineBytes));
            m_tiles[at] = tile;
        }
    }
}

QRect TiledPicture::tileRect(int column, int row) const
{
    const int x = column * TileSide;
    const int y = row * TileSide;
    return QRect(x, y, std::min(TileSide, m_size.width() - x), std::min(TileSide, m_size.height() - y));
}

QImage TiledPicture::toImage(const QRect &area) const
{
    if (area.isEmpty())
        return QImage();
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QRect inside = area & QRect(QPoint(0, 0), m_size);
    if (inside.isEmpty())
        return out;
    for (int row = inside.top() / TileSide; row <= inside.bottom() / TileSide; ++row) {
        for (int column = inside.left() / TileSide; column <= inside.right() / TileSide; ++column) {
            const QByteArray &tile = m_tiles.at(row * m_columns + column);
            if (tile.isNull())
                continue;
            const QRect r = tileRect(column, row);
            const QRect part = r & inside;
            const int lineBytes = r.width() * 4;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                const char *from = tile.constData() + (y - r.top()) * lineBytes + (part.left() - r.left()) * 4;
                uchar *to = out.scanLine(y - area.top()) + (part.left() - area.left()) * 4;
                std::memcpy(to, from, size_t(part.width()) * 4);
            }
        }
    }
    return out;
}

void TiledPicture::forEachTile(const std::function<void(const QByteArray &)> &visit) const
{
    for (const QByteArray &tile : m_tiles) {
        if (!tile.isNull())
            visit(tile);
    }
}
