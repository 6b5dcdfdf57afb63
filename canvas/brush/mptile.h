#pragma once

#include <QGraphicsItem>
#include <QImage>

// One 64 x 64 tile of the brush surface: libmypaint paints into the buffer
// (premultiplied RGBA, 15-bit fixed point); the cache is the buffer as a
// picture, converted again when the tile is next shown after a change.
class MPTile : public QGraphicsItem
{
public:
    static constexpr int Size = 64;
    static constexpr int BufferBytes = Size * Size * 4 * int(sizeof(quint16));

    explicit MPTile(QGraphicsItem *parent = nullptr);

    // Hands the buffer to libmypaint; the cache goes stale unless keepCache
    // (a read-only request).
    quint16 *buffer(bool keepCache);
    void updateCache();
    void clear();
    // The picture of the buffer (converted first when the buffer changed).
    QImage image();
    bool isCacheCurrent() const { return m_cacheCurrent; }

    // The cache as it is, without a copy, for composing pictures of the surface.
    const QImage &cache() const { return m_cache; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    quint16 m_buffer[Size * Size * 4];
    QImage m_cache;
    bool m_cacheCurrent = true;
    // Nothing was painted since the last clear, so clearing again is free.
    bool m_blank = true;
};
