#pragma once
// A picture cut into small tiles that several pictures can share: undo
// states of one layer keep only the tiles a change touched and share the rest.
// Tiles are never written once made, so a shared tile is never changed under
// a state that holds it. Tiles are grouped in blocks, shared whole when none
// of their tiles changed, so a picture's own index stays small.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class TiledPicture
{
public:
    static constexpr int TileSide = 16;
    static constexpr int BlockTiles = 8; // a block is 8 x 8 tiles

    // Cuts a Format_ARGB32_Premultiplied picture into tiles; a tile whose
    // pixels equal the tile at the same place of base is shared with it,
    // a wholly transparent one is stored as nothing.
    TiledPicture(const QImage &picture, const TiledPicture *base = nullptr);

    QSize size() const { return m_size; }
    // The part area of the picture; pixels outside it are transparent.
    QImage toImage(const QRect &area) const;
    QImage toImage() const { return toImage(QRect(QPoint(0, 0), m_size)); }
    // Calls visit with the address and size of every piece of memory the
    // picture holds (blocks and tiles), to count shared ones once.
    void forEachPart(const std::function<void(const void *, qint64)> &visit) const;

    static bool canHold(const QImage &picture)
    {
        return !picture.isNull() && picture.format() == QImage::Format_ARGB32_Premultiplied;
    }

private:
    struct Block {
        std::array<QByteArray, BlockTiles * BlockTiles> tiles; // row by row; null: transparent
    };

    QRect tileRect(int column, int row) const;
    const QByteArray *tileAt(int column, int row) const;

    QSize m_size;
    int m_columns = 0; // tiles
    int m_rows = 0;
    int m_blockColumns = 0;
    QVector<std::shared_ptr<const Block>> m_blocks; // null: transparent
};
