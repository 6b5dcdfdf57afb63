#include "canvas/brush/mpsurface.h"

#include "canvas/brush/mptile.h"

#include <cmath>
#include <cstring>
#include <type_traits>

// libmypaint hands back its own record; the cast to MPSurface needs it first.
static_assert(std::is_standard_layout<MPSurface>::value, "MPSurface must stay standard-layout");
static_assert(sizeof(MPSurface::spareTile) == MPTile::BufferBytes, "spare tile is one tile buffer");

static MPSurface *fromTiled(MyPaintTiledSurface *tiled)
{
    return reinterpret_cast<MPSurface *>(tiled);
}

MPSurface::MPSurface(QSize size)
    : tiled()
{
    setSize(size);
    mypaint_tiled_surface_init(&tiled, &MPSurface::tileRequestStart, &MPSurface::tileRequestEnd);
    tiled.tile_size = MPTile::Size;
    // Tile requests touch the QHash: libmypaint must not run them in parallel.
    tiled.threadsafe_tile_requests = FALSE;
    tiled.parent.destroy = &MPSurface::destroy;
    tiled.parent.save_png = nullptr;
    tiled.parent.refcount = 1;
}

MPSurface::~MPSurface()
{
    qDeleteAll(tiles);
}

void MPSurface::destroy(MyPaintSurface *surface)
{
    MPSurface *self = fromTiled(reinterpret_cast<MyPaintTiledSurface *>(surface));
    mypaint_tiled_surface_destroy(&self->tiled);
    delete self;
}

void MPSurface::setSize(QSize size)
{
    width = qMax(0, size.width());
    height = qMax(0, size.height());
    tilesX = int(std::ceil(float(width) / MPTile::Size));
    tilesY = int(std::ceil(float(height) / MPTile::Size));
    std::memset(spareTile, 0, sizeof(spareTile));
}

void MPSurface::resize(QSize size)
{
    setSize(size);
}

MPTile *MPSurface::tileAt(QPoint index)
{
    if (index.x() >= MaxTiles || index.y() >= MaxTiles)
        return nullptr;
    MPTile *&tile = tiles[index];
    if (!tile) {
        tile = new MPTile;
        tile->setPos(MPTile::Size * index.x(), MPTile::Size * index.y());
    }
    return tile;
}

void MPSurface::tileRequestStart(MyPaintTiledSurface *tiled, MyPaintTileRequest *request)
{
    MPSurface *self = fromTiled(tiled);
    MPTile *tile = self->inGrid(request->tx, request->ty) ? self->tileAt(QPoint(request->tx, request->ty)) : nullptr;
    // A tile without an MPTile gets the spare buffer: libmypaint must always get
    // a buffer, or it leaves queued dabs behind and, when sampling colour,
    // divides by nothing.
    request->buffer = tile ? tile->buffer(request->readonly) : self->spareTile;
}

void MPSurface::tileRequestEnd(MyPaintTiledSurface *tiled, MyPaintTileRequest *request)
{
    MPSurface *self = fromTiled(tiled);
    if (request->buffer == self->spareTile)
        std::memset(self->spareTile, 0, sizeof(self->spareTile));
    // A painted tile is converted when it is next rendered, not here: smudging
    // brushes end a request on the same tile after every dab.
}

void MPSurface::clear()
{
    for (MPTile *tile : qAsConst(tiles))
        tile->clear();
}

QImage MPSurface::renderImage()
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    const QRect bounds(0, 0, width, height);
    for (auto it = tiles.cbegin(); it != tiles.cend(); ++it) {
        const QRect area = QRect(it.key() * MPTile::Size, QSize(MPTile::Size, MPTile::Size)).intersected(bounds);
        if (!area.isEmpty())
            copyTile(image.bits(), image.bytesPerLine(), area);
    }
    return image;
}

void MPSurface::renderRect(QImage &image, const QRect &rect)
{
    if (image.size() != size() || image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = renderImage();
        return;
    }
    const QRect area = rect.normalized().intersected(QRect(0, 0, width, height));
    if (area.isEmpty())
        return;
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int tx0 = area.left() / MPTile::Size, tx1 = area.right() / MPTile::Size;
    const int ty0 = area.top() / MPTile::Size, ty1 = area.bottom() / MPTile::Size;
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            const QRect part = QRect(tx * MPTile::Size, ty * MPTile::Size, MPTile::Size, MPTile::Size).intersected(area);
            copyTile(bits, stride, part);
        }
    }
}

// Copies the part area (inside one tile and inside the picture) of that tile's
// cache, brought up to date first, into the picture; a tile never made is
// transparent.
void MPSurface::copyTile(uchar *dst, qsizetype stride, const QRect &area)
{
    const int tx = area.left() / MPTile::Size, ty = area.top() / MPTile::Size;
    MPTile *tile = tiles.value(QPoint(tx, ty));
    if (tile && !tile->isCacheCurrent())
        tile->updateCache();
    const int x0 = area.left() - tx * MPTile::Size;
    const int y0 = area.top() - ty * MPTile::Size;
    const size_t bytes = size_t(area.width()) * 4;
    for (int y = 0; y < area.height(); ++y) {
        uchar *line = dst + (area.top() + y) * stride + area.left() * 4;
        if (tile)
            std::memcpy(line, tile->cache().constScanLine(y0 + y) + x0 * 4, bytes);
        else
            std::memset(line, 0, bytes);
    }
}
