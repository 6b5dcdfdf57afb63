#pragma once
// A picture cut into small tiles that several pictures can share: undo
// states of one layer keep only the tiles a change touched and share the rest.
// Tiles are never written once made, so a shared tile is never changed under
// a state that holds it.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

#include <functional>

class TiledPicture
{
public:
    static constexpr int TileSide = 16;

    // Cuts a Format_ARGB32_Premultiplied picture into tiles; a tile whose
    // pixels equal the tile at the same place of base is shared with it,
    // a wholly transparent one is stored as nothing.
    TiledPicture(const QImage &picture, const TiledPicture *base = nullptr);

    QSize size() const { return m_size; }
    // The part area of the picture; pixels outside it are transparent.
    QImage toImage(const QRect &area) const;
    QImage toImage() const { return toImage(QRect(QPoint(0, 0), m_size)); }
    // Calls visit with every stored tile, to count shared tiles once.
    void forEachTile(const std::function<void(const QByteArray &)> &visit) const;

    static bool canHold(const QImage &picture)
    {
        return !picture.isNull() && picture.format() == QImage::Format_ARGB32_Premultiplied;
    }

private:
    QRect tileRect(int column, int row) const;

    QSize m_size;
    int m_columns = 0;
    int m_rows = 0;
    QVector<QByteArray> m_tiles; // row by row; null: transparent
};
