/*
 * Stores a picture as square tiles grouped into blocks, leaving out transparent ones and sharing
 * unchanged ones with an earlier picture. The constructor compares each tile with the base and
 * then reuses the old tile, the whole old block, or neither. A null tile or block stands for full
 * transparency, which tileAt, toImage and forEachPart rely on. Pixels are handled as four bytes
 * each and come back as premultiplied ARGB, so the source picture has to be in that format.
 */
#include "canvas/layers/tiledpicture.h"

#include <algorithm>
#include <cstring>

TiledPicture::TiledPicture(const QImage &picture, const TiledPicture *base)
    : m_size(picture.size())
    , m_columns((picture.width() + TileSide - 1) / TileSide)
    , m_rows((picture.height() + TileSide - 1) / TileSide)
    , m_blockColumns((m_columns + BlockTiles - 1) / BlockTiles)
{
    const int blockRows = (m_rows + BlockTiles - 1) / BlockTiles;
    m_blocks.resize(m_blockColumns * blockRows);
    // Blocks are matched by index, which means the same place only when both pictures have the
    // same size.
    if (base && base->m_size != m_size)
        base = nullptr;
    for (int b = 0; b < m_blocks.size(); ++b) {
        const std::shared_ptr<const Block> old = base ? base->m_blocks.at(b) : nullptr;
        auto block = std::make_shared<Block>();
        bool empty = true;
        bool same = base != nullptr;
        const int firstColumn = (b % m_blockColumns) * BlockTiles;
        const int firstRow = (b / m_blockColumns) * BlockTiles;
        for (int t = 0; t < BlockTiles * BlockTiles; ++t) {
            const int column = firstColumn + t % BlockTiles;
            const int row = firstRow + t / BlockTiles;
            // Blocks on the right and bottom edges can reach past the tile grid; those slots stay
            // null and do not count as a difference.
            if (column >= m_columns || row >= m_rows)
                continue;
            const QRect r = tileRect(column, row);
            const int lineBytes = r.width() * 4;
            const QByteArray *oldTile = old && !old->tiles[size_t(t)].isNull() ? &old->tiles[size_t(t)] : nullptr;
            bool transparent = true;
            bool equal = oldTile != nullptr;
            // One pass tests both conditions and stops once both have failed. A stored tile has at
            // least one nonzero pixel, so a transparent tile never equals one.
            for (int y = 0; y < r.height() && (transparent || equal); ++y) {
                const uchar *line = picture.constScanLine(r.top() + y) + r.left() * 4;
                if (transparent) {
                    const quint32 *px = reinterpret_cast<const quint32 *>(line);
                    transparent = std::all_of(px, px + r.width(), [](quint32 p) { return p == 0; });
                }
                if (equal)
                    equal = std::memcmp(line, oldTile->constData() + y * lineBytes, size_t(lineBytes)) == 0;
            }
            if (transparent) {
                // Same as the base when its tile is transparent too.
                same = same && !oldTile;
                continue;
            }
            empty = false;
            if (equal) {
                // QByteArray shares its data on assignment, so an unchanged tile costs no new
                // pixel memory even when its block has to be rebuilt.
                block->tiles[size_t(t)] = *oldTile;
                continue;
            }
            same = false;
            // Rows are packed without the padding a QImage line may have, and an edge tile is only
            // as wide as its part of the picture, so readers must work out lineBytes from
            // tileRect.
            QByteArray tile(lineBytes * r.height(), Qt::Uninitialized);
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(tile.data() + y * lineBytes, picture.constScanLine(r.top() + y) + r.left() * 4,
                            size_t(lineBytes));
            block->tiles[size_t(t)] = tile;
        }
        // The old block is shared only if every tile matches, including the transparent ones. A
        // block with no visible tile stays null, whether or not the base had one there.
        if (same && old)
            m_blocks[b] = old;
        else if (!empty)
            m_blocks[b] = block;
    }
}

QRect TiledPicture::tileRect(int column, int row) const
{
    const int x = column * TileSide;
    const int y = row * TileSide;
    return QRect(x, y, std::min(TileSide, m_size.width() - x), std::min(TileSide, m_size.height() - y));
}

// The column and row must lie inside the tile grid. The returned pointer leads into a block held
// by this picture and must not outlive it.
const QByteArray *TiledPicture::tileAt(int column, int row) const
{
    const std::shared_ptr<const Block> &block =
        m_blocks.at((row / BlockTiles) * m_blockColumns + column / BlockTiles);
    if (!block)
        return nullptr;
    const QByteArray &tile = block->tiles[size_t((row % BlockTiles) * BlockTiles + column % BlockTiles)];
    return tile.isNull() ? nullptr : &tile;
}

// The result has the size of the area even where that reaches beyond the picture; those pixels
// stay transparent.
QImage TiledPicture::toImage(const QRect &area) const
{
    if (area.isEmpty())
        return QImage();
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QRect inside = area & QRect(QPoint(0, 0), m_size);
    if (inside.isEmpty())
        return out;
    uchar *bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // QRect's bottom() and right() are the last pixels inside, hence the <= in these loops.
    for (int row = inside.top() / TileSide; row <= inside.bottom() / TileSide; ++row) {
        for (int column = inside.left() / TileSide; column <= inside.right() / TileSide; ++column) {
            const QByteArray *tile = tileAt(column, row);
            if (!tile)
                continue;
            const QRect r = tileRect(column, row);
            const QRect part = r & inside;
            const int lineBytes = r.width() * 4;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                // The source offset counts from the tile's corner, the target offset from the
                // area's. If a tile began at x = 64 and the area at 70, copying would start 6
                // pixels into the tile and at column 0 of the output.
                const char *from = tile->constData() + (y - r.top()) * lineBytes + (part.left() - r.left()) * 4;
                uchar *to = bits + (y - area.top()) * stride + (part.left() - area.left()) * 4;
                std::memcpy(to, from, size_t(part.width()) * 4);
            }
        }
    }
    return out;
}

// Shared blocks and tiles are reported with the same address by each picture that holds them, so a
// visitor adding up several pictures can count them once by remembering addresses.
void TiledPicture::forEachPart(const std::function<void(const void *, qint64)> &visit) const
{
    // sizeof does not evaluate first(), so this also works for a picture without blocks.
    visit(this, qint64(sizeof(*this)) + m_blocks.size() * qint64(sizeof(m_blocks.first())));
    for (const std::shared_ptr<const Block> &block : m_blocks) {
        if (!block)
            continue;
        visit(block.get(), qint64(sizeof(Block)));
        for (const QByteArray &tile : block->tiles) {
            if (!tile.isNull())
                visit(tile.constData(), tile.size() + 24);
        }
    }
}
