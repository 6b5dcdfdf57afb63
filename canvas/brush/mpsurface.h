#pragma once

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

extern "C" {
#include <mypaint-tiled-surface.h>
}

class MPTile;

// Qt 5 has no hash for QPoint; the tile table is keyed by tile index.
inline uint qHash(const QPoint &key, uint seed = 0) noexcept
{
    return qHash(qMakePair(key.x(), key.y()), seed);
}

// libmypaint's tiled surface backed by MPTile objects. The libmypaint record
// comes first so that libmypaint can call this structure as its surface.
// Reference counted by libmypaint: create with new, release with
// mypaint_surface_unref(surface()).
struct MPSurface
{
    MyPaintTiledSurface tiled;

    // Lent for tiles that have no MPTile (outside the grid); it is zeroed after
    // every request, so whatever libmypaint writes there is thrown away.
    quint16 spareTile[64 * 64 * 4];
    int tilesX;
    int tilesY;
    int width;
    int height;
    QHash<QPoint, MPTile *> tiles;

    // Tiles are created for indices below this only (6400 x 6400 pixels).
    static constexpr int MaxTiles = 100;

    explicit MPSurface(QSize size);

    MyPaintSurface *surface() { return &tiled.parent; }
    QSize size() const { return QSize(width, height); }

    // New size; the tiles and what they hold stay.
    void resize(QSize size);
    void setSize(QSize size);
    // The tile of a grid index, created on first use; null from index 100 on.
    MPTile *tileAt(QPoint index);
    void clear();
    // The whole surface as one premultiplied picture of its size.
    QImage renderImage();
    // Brings image, an earlier render of this surface, up to date within rect
    // (clipped to the surface). Only the tiles under rect are copied; an image of
    // another size or format is replaced by a full render.
    void renderRect(QImage &image, const QRect &rect);

    static void tileRequestStart(MyPaintTiledSurface *tiled, MyPaintTileRequest *request);
    static void tileRequestEnd(MyPaintTiledSurface *tiled, MyPaintTileRequest *request);
    static void destroy(MyPaintSurface *surface);

private:
    ~MPSurface();
    bool inGrid(int tx, int ty) const { return tx >= 0 && ty >= 0 && tx < tilesX && ty < tilesY; }
    void copyTile(uchar *dst, qsizetype stride, const QRect &area);
};
