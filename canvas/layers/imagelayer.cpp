/*
 * Holds a layer's picture, makes it on first need, and places, hit-tests and draws it. m_pending
 * names the form the picture is in until materialize() turns it into m_image; methods that read
 * pixels call that first. QImage cache keys tie derived data to the picture: encoded bytes, tiles,
 * the opacity result and the turned copy count only while their stored key matches, so writing to
 * the picture outdates them without any bookkeeping. prepareDraw() does the costly work before a
 * frame, and draw() then copies the turned picture or falls back to drawPicture().
 */
#include "canvas/layers/imagelayer.h"
#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/picturereader.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "canvas/layers/tiledpicture.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// std::less gives a total order even for pointers to unrelated objects, which the plain < operator
// does not promise.
void sortByPointer(QList<QPointer<ImageLayer>> &list)
{
    std::sort(list.begin(), list.end(), [](const QPointer<ImageLayer> &a, const QPointer<ImageLayer> &b) {
        return std::less<ImageLayer *>()(a.data(), b.data());
    });
}

// A linear search, because a deleted layer's QPointer turns null in place and can break the sort
// order that a binary search relies on.
bool containsLayer(const QList<QPointer<ImageLayer>> &list, const ImageLayer *layer)
{
    return std::any_of(list.cbegin(), list.cend(), [layer](const QPointer<ImageLayer> &p) { return p.data() == layer; });
}

} // namespace

ImageLayer::ImageLayer(const QImage &image, QObject *parent)
    : QObject(parent)
    , m_image(toLayerFormat(image))
    , m_finished(true)
    , m_uuid(QUuid::createUuid())
{
    // convertToFormat shares the data when the format already fits.
    if (m_image.constBits() == image.constBits())
        m_image = image.copy();
    m_rect = QRectF(0, 0, m_image.width(), m_image.height());
}

// An empty size leaves the picture null with nothing pending. GalleryLayer uses this: it passes
// QSize(), then sets its own rectangle and a pending render.
ImageLayer::ImageLayer(const QSize &size, QObject *parent)
    : QObject(parent)
    , m_rect(QPointF(0, 0), QSizeF(size))
    , m_uuid(QUuid::createUuid())
{
    if (!size.isEmpty()) {
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
    }
}

ImageLayer::~ImageLayer() = default;

// m_encoded may stay: the new picture has a different cache key, so hasEncodedPicture() stops
// offering the old bytes.
void ImageLayer::setImage(const QImage &image)
{
    m_pending = Pending::None;
    m_tiles.reset();
    m_source = QImage();
    m_image = toLayerFormat(image);
}

// No conversion takes place, so the caller must pass the layer format: coversOpaquely() reads the
// scan lines as 32-bit QRgb values.
void ImageLayer::assignImage(const QImage &image)
{
    m_pending = Pending::None;
    m_tiles.reset();
    m_source = QImage();
    m_image = image;
}

void ImageLayer::setPendingTransparent(const QSize &size)
{
    m_image = QImage();
    m_pendingSize = size.isEmpty() ? QSize() : size;
    m_pending = size.isEmpty() ? Pending::None : Pending::Transparent;
}

// The size is what imageSize() reports until render() has run, so it should match the picture that
// render() will make.
void ImageLayer::setPendingRender(const QSize &size)
{
    m_image = QImage();
    m_pendingSize = size;
    m_pending = Pending::Render;
}

// Const because readers such as pixelAt() need the picture too; the members it fills are mutable.
void ImageLayer::materialize() const
{
    if (m_pending == Pending::None)
        return;
    const Pending pending = m_pending;
    // Cleared before the switch, so that a render() which asks for the image or calls setImage()
    // does not come back in here.
    m_pending = Pending::None;
    switch (pending) {
    case Pending::Transparent:
        m_image = QImage(m_pendingSize, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        break;
    case Pending::Render:
        if (m_type == ImageLayerText)
            static_cast<TextLayer *>(const_cast<ImageLayer *>(this))->render();
        else if (m_type == ImageLayerGallery)
            static_cast<GalleryLayer *>(const_cast<ImageLayer *>(this))->render();
        break;
    case Pending::Encoded:
        m_image = decodePicture(m_encoded);
        if (m_image.isNull() && m_encoded.size() > 4)
            qWarning("layer picture could not be decoded (%d bytes)", int(m_encoded.size()));
        // The bytes stay what a save writes until the picture changes.
        m_encodedKey = m_image.cacheKey();
        break;
    case Pending::Tiled:
        m_image = m_tiles ? m_tiles->toImage(m_tileArea) : QImage();
        m_tilesKey = m_image.cacheKey();
        break;
    case Pending::Source:
        // An area covering the whole source shares its pixels; a smaller one is copied out. The
        // key noted next lets releaseTiles() see whether the picture was changed afterwards.
        m_image = m_tileArea == m_source.rect() ? m_source : m_source.copy(m_tileArea);
        m_tilesKey = m_image.cacheKey();
        break;
    case Pending::None:
        break;
    }
}

void ImageLayer::setTiledPicture(const std::shared_ptr<const TiledPicture> &tiles, const QRect &area)
{
    m_image = QImage();
    m_turned = Turned();
    m_source = QImage();
    m_tiles = tiles;
    m_tileArea = area;
    m_pendingSize = area.size();
    m_pending = Pending::Tiled;
}

void ImageLayer::setSourcePicture(const QImage &source, const QRect &area)
{
    m_image = QImage();
    m_turned = Turned();
    m_tiles.reset();
    m_source = source;
    m_tileArea = area;
    m_pendingSize = area.size();
    m_pending = Pending::Source;
}

// Goes back to the pending form only if m_image is still the picture made from the source or
// tiles. An edited picture has another key and is kept, since it could not be made again.
void ImageLayer::releaseTiles()
{
    if (m_pending != Pending::None || m_tilesKey == 0 || m_tilesKey != m_image.cacheKey())
        return;
    // Both setters receive references to the layer's own members here, so neither may clear the
    // member it is about to assign from.
    if (m_tiles)
        setTiledPicture(m_tiles, m_tileArea);
    else if (!m_source.isNull())
        setSourcePicture(m_source, m_tileArea);
}

QImage ImageLayer::decodePicture(const QByteArray &bytes)
{
    // Four zero bytes are the stream's marker for a null image; otherwise the PNG data starts at
    // byte 4.
    if (bytes.size() <= 4 || (bytes.at(0) == 0 && bytes.at(1) == 0 && bytes.at(2) == 0 && bytes.at(3) == 0))
        return QImage();
    picturereader::Options options;
    options.format = "png";
    // fromRawData copies nothing, so bytes must outlive the read, which it does within this call.
    return picturereader::readBytes(QByteArray::fromRawData(bytes.constData() + 4, bytes.size() - 4), options);
}

bool ImageLayer::hasEncodedPicture() const
{
    if (m_encoded.isEmpty())
        return false;
    // While held, the bytes are the picture itself. Once decoded, they count only if the key still
    // matches; key 0 means no picture was matched to them.
    return m_pending == Pending::Encoded || (m_pending == Pending::None && m_encodedKey != 0 && m_encodedKey == m_image.cacheKey());
}

void ImageLayer::setEncodedPicture(const QByteArray &bytes, qint64 pictureKey)
{
    // Encoding may have taken place while the layer changed, so bytes made from an earlier picture
    // are dropped. Four bytes or fewer hold no picture data.
    if (m_pending != Pending::None || pictureKey == 0 || pictureKey != m_image.cacheKey() || bytes.size() <= 4)
        return;
    m_encoded = bytes;
    m_encodedKey = pictureKey;
}

void ImageLayer::setHeldPicture(const QByteArray &bytes, const QSize &size)
{
    m_image = QImage();
    m_turned = Turned();
    m_encoded = bytes;
    m_encodedKey = 0;
    m_pendingSize = size;
    m_pending = Pending::Encoded;
}

bool ImageLayer::holdEncoded()
{
    if (m_pending == Pending::Encoded)
        return true;
    if (m_pending != Pending::None || !hasEncodedPicture())
        return false;
    setHeldPicture(m_encoded, m_image.size());
    return true;
}

bool ImageLayer::takeDecoded(const QByteArray &bytes, const QImage &picture)
{
    // Compares buffer addresses, not contents: the caller must pass a QByteArray sharing the held
    // data. If the layer has since been given other bytes, or was decoded meanwhile, the result is
    // refused.
    if (m_pending != Pending::Encoded || bytes.constData() != m_encoded.constData() || picture.isNull())
        return false;
    m_image = toLayerFormat(picture);
    m_pending = Pending::None;
    m_encodedKey = m_image.cacheKey();
    return true;
}

QImage ImageLayer::toLayerFormat(const QImage &image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The angle is summed without wrapping, so 350 plus 20 gives 370; code testing for an unturned
// layer takes the remainder by 360.
void ImageLayer::rotate(double degrees)
{
    m_angle += degrees;
}

// Only the flag flips. The pixels stay as they are, so encoded bytes remain usable.
void ImageLayer::mirror()
{
    m_mirrored = !m_mirrored;
    renewId();
}

void ImageLayer::renewId()
{
    m_uuid = QUuid::createUuid();
}

// A second call does nothing, so a layer is not cropped again here once finished.
void ImageLayer::finishDrawing(bool crop)
{
    if (m_finished)
        return;
    if (crop)
        cropToContent();
    m_finished = true;
}

QRect ImageLayer::opaqueBounds(const QImage &image)
{
    if (image.isNull())
        return QRect();
    const QImage img = image.hasAlphaChannel() ? toLayerFormat(image) : QImage();
    if (img.isNull()) // no alpha channel: every pixel is visible
        return image.rect();
    const int w = img.width();
    const int h = img.height();
    int top = -1;
    int bottom = -1;
    int left = w;
    int right = -1;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        int first = -1;
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) > 0) {
                first = x;
                break;
            }
        }
        if (first < 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        // Searches only to the right of the edge found so far. With w = 10 and right = 6, a row
        // has just pixels 9, 8 and 7 tested.
        for (int x = w - 1; x > right; --x) {
            if (qAlpha(line[x]) > 0) {
                right = x;
                break;
            }
        }
    }
    if (top < 0)
        return QRect();
    // Both corners are inclusive: left 2 and right 5 give a width of 4.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRectF ImageLayer::contentRect(const QImage &image)
{
    const QRect r = opaqueBounds(image);
    QRectF rect = r.isEmpty() ? QRectF(0, 0, 0, 0) : QRectF(r);
    if (rect.width() < 100 || rect.height() < 100) {
        // Half of what the shorter side lacks goes on all four sides: 40 x 300 gets a margin of 30
        // and becomes 100 x 360. An empty picture becomes 100 x 100 at (-50, -50).
        const qreal m = qRound((100 - std::min(rect.width(), rect.height())) * 0.5);
        rect = rect.marginsAdded(QMarginsF(m, m, m, m));
    }
    return rect;
}

void ImageLayer::cropToContent()
{
    materialize();
    // The bounds are in picture pixels but become the canvas rectangle, so the layer must lie
    // unscaled at the canvas origin. Where the margins reach outside the picture, copy() fills in
    // transparent pixels.
    m_rect = contentRect(m_image);
    m_image = m_image.copy(m_rect.toRect());
    renewId();
}

void ImageLayer::setLocking(bool locking)
{
    m_locking = locking;
    emit lockingChanged();
}

void ImageLayer::addGroup(const QList<QPointer<ImageLayer>> &layers)
{
    if (layers.isEmpty())
        return;
    QList<QPointer<ImageLayer>> group;
    for (const QPointer<ImageLayer> &layer : layers) {
        // Skips deleted layers, this layer itself, existing members and repeats within the list,
        // so no layer is counted in two groups.
        if (!layer || layer.data() == this || containsLayer(m_groupMembers, layer.data()) || containsLayer(group, layer.data()))
            continue;
        group.append(layer);
    }
    // Appended even when every layer was skipped, so that removeLastGroup() undoes exactly this
    // call and not an earlier one.
    m_groups.append(group);
    m_groupMembers.append(group);
    sortByPointer(m_groupMembers);
}

void ImageLayer::removeLastGroup()
{
    // The flat member list does not tell which group a layer came from, so it is rebuilt from the
    // groups that remain.
    m_groupMembers.clear();
    if (!m_groups.isEmpty())
        m_groups.removeLast();
    for (const QList<QPointer<ImageLayer>> &group : qAsConst(m_groups))
        m_groupMembers.append(group);
    sortByPointer(m_groupMembers);
}

void ImageLayer::updateShapeGeometry()
{
    if (m_type == ImageLayerShape)
        static_cast<ShapeLayer *>(this)->updateGeometry();
}

// Mirroring needs no step here, because the rectangle is symmetric about its centre. A 100 x 40
// layer at the origin turned by 90 degrees spans x 30 to 70 and y -30 to 70.
QRect ImageLayer::boundingRect() const
{
    const QPointF c = m_rect.center();
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(m_angle);
    t.translate(-c.x(), -c.y());
    return t.map(QPolygon(m_rect.toRect())).boundingRect();
}

QPoint ImageLayer::mapToImage(const QPoint &canvasPoint) const
{
    materialize();
    const QPointF c = m_rect.center();
    QTransform t;
    t.translate(c.x(), c.y());
    // Undoes drawPicture() in reverse order. A mirrored layer is drawn turned by the negative
    // angle and then flipped, so here the point is flipped first and then turned by the positive
    // angle.
    if (m_mirrored) {
        t.rotate(m_angle);
        t.scale(-1, 1);
    } else {
        t.rotate(-m_angle);
    }
    t.translate(-c.x(), -c.y());
    const QPoint q = t.map(canvasPoint) - m_rect.toRect().topLeft();
    // No size to divide by; (-1, -1) is never a valid pixel, so callers treat the point as a miss.
    if (m_rect.width() <= 0 || m_rect.height() <= 0)
        return QPoint(-1, -1);
    // Floor, not truncation: on an enlarged layer a point just left of or
    // above the layer must not land on pixel 0.
    return QPoint(int(std::floor(q.x() * m_image.width() / m_rect.width())),
                  int(std::floor(q.y() * m_image.height() / m_rect.height())));
}

QRgb ImageLayer::pixelAt(const QPoint &canvasPoint) const
{
    const QPoint p = mapToImage(canvasPoint);
    if (!m_image.valid(p))
        return 0;
    return m_image.pixel(p);
}

bool ImageLayer::isOpaqueAt(const QPoint &canvasPoint) const
{
    const QPoint p = mapToImage(canvasPoint);
    // Alpha is the top byte, so any value above 0x00FFFFFF has an alpha of at least 1: a faint
    // pixel counts as a hit too.
    return m_image.valid(p) && m_image.pixel(p) > 0x00FFFFFFu;
}

bool ImageLayer::isInsideRect(const QRectF &selection) const
{
    materialize();
    if (m_image.isNull())
        return false;
    const QPointF ic = QRectF(m_image.rect()).center();
    QTransform m;
    m.translate(ic.x(), ic.y());
    m.rotate(m_angle);
    m.scale(m_rect.width() / m_image.width(), m_rect.height() / m_image.height());
    m.translate(-ic.x(), -ic.y());
    // The result is just large enough for the turned picture and has its own origin, so the
    // visible bounds are placed below by matching its centre to the layer's.
    const QImage p = m_image.transformed(m, Qt::FastTransformation);
    const QRect o = opaqueBounds(p);
    if (o.isEmpty()) // nothing visible can't lie inside the band
        return false;
    const QPointF c = m_rect.center();
    const QRectF placed = QRectF(o).translated(c.x() - p.width() / 2, c.y() - p.height() / 2);
    return selection.contains(placed);
}

// Keeps the layer's scale and top-left corner. A 100 x 50 picture shown at 200 x 100, replaced by
// one of 60 x 50, is shown at 120 x 100. The old picture has to be made first, as its size gives
// the scale.
void ImageLayer::replaceImage(const QImage &image)
{
    materialize();
    const QImage picture = toLayerFormat(image);
    m_pending = Pending::None;
    if (m_image.width() > 0 && m_image.height() > 0) {
        m_rect.setSize(QSizeF(m_rect.width() / m_image.width() * picture.width(),
                              m_rect.height() / m_image.height() * picture.height()));
    } else {
        m_rect.setSize(QSizeF(picture.size()));
    }
    m_image = picture;
}

void ImageLayer::prepareDraw(QPainter::RenderHints hints, const QRect &visible)
{
    materialize();
    if (m_type == ImageLayerShape)
        static_cast<ShapeLayer *>(this)->prepare();
    else if (m_type == ImageLayerText)
        static_cast<TextLayer *>(this)->prepare();

    // An unturned layer gains nothing from a turned copy, so the memory is given back. Whole turns
    // such as 720 degrees count as unturned.
    if (visible.isEmpty() || m_image.isNull() || qFuzzyIsNull(std::remainder(m_angle, 360.0))) {
        m_turned = Turned();
        return;
    }
    if (m_turned.key == m_image.cacheKey() && m_turned.rect == m_rect && m_turned.angle == m_angle
        && m_turned.mirrored == m_mirrored && m_turned.hints == hints && m_turned.visible == visible)
        return;
    // Dropped before the area check, so a layer turned outside the visible part keeps no stale
    // picture.
    m_turned = Turned();
    // Smoothing reaches a pixel beyond the turned rectangle.
    const QRect area = boundingRect().adjusted(-2, -2, 2, 2) & visible;
    if (area.isEmpty())
        return;
    QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is stored: copying a QImage that is still
        // being painted on makes a deep copy instead of sharing.
        QPainter painter(&picture);
        painter.setRenderHints(hints);
        painter.translate(-area.topLeft());
        drawPicture(&painter);
    }
    m_turned.picture = picture;
    m_turned.origin = area.topLeft();
    m_turned.visible = visible;
    m_turned.key = m_image.cacheKey();
    m_turned.rect = m_rect;
    m_turned.angle = m_angle;
    m_turned.mirrored = m_mirrored;
    m_turned.hints = hints;
}

bool ImageLayer::turnedPictureFits(const QPainter *painter) const
{
    // Other composition modes can also change the target under transparent pixels, so the copy
    // stands in for the real drawing only with SourceOver.
    if (m_turned.picture.isNull() || m_turned.key != m_image.cacheKey() || m_turned.rect != m_rect
        || m_turned.angle != m_angle || m_turned.mirrored != m_mirrored || m_turned.hints != painter->renderHints()
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Copied pixel for pixel: only under a whole-pixel shift.
    const QTransform world = painter->worldTransform();
    if (world.type() > QTransform::TxTranslate || world.dx() != std::floor(world.dx())
        || world.dy() != std::floor(world.dy()))
        return false;
    // The viewport in canvas coordinates: with a shift of -30 the painter's left edge shows canvas
    // x = 30. The copy was clipped to visible, so anything shown beyond that would be missing from
    // it.
    const QRect shown = painter->viewport().translated(-int(world.dx()), -int(world.dy()));
    return m_turned.visible.contains(shown);
}

bool ImageLayer::coversOpaquely(const QRectF &area) const
{
    materialize();
    if (m_type != ImageLayerGeneral || m_image.isNull() || !qFuzzyIsNull(std::remainder(m_angle, 360.0))
        || !m_rect.contains(area))
        return false;
    // The pixels are scanned once per picture; later calls reuse the answer until the key changes.
    // The scan ends at the first pixel that is not fully opaque.
    if (m_opaqueKey != m_image.cacheKey()) {
        m_opaqueKey = m_image.cacheKey();
        m_opaque = true;
        for (int y = 0; y < m_image.height() && m_opaque; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
            for (int x = 0; x < m_image.width(); ++x) {
                if (qAlpha(line[x]) != 255) {
                    m_opaque = false;
                    break;
                }
            }
        }
    }
    return m_opaque;
}

void ImageLayer::draw(QPainter *painter)
{
    materialize();
    if (turnedPictureFits(painter)) {
        painter->drawImage(m_turned.origin, m_turned.picture);
        return;
    }
    drawPicture(painter);
}

void ImageLayer::drawPicture(QPainter *painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF c = m_rect.center();
    painter->translate(c);
    // Painter steps act on the picture last to first: it is turned by the negative angle, then
    // flipped, which looks like the mirrored picture turned by the positive angle.
    if (m_mirrored) {
        painter->scale(-1, 1);
        painter->rotate(-m_angle);
    } else {
        painter->rotate(m_angle);
    }
    painter->translate(-c);
    if (m_type == ImageLayerGallery) {
        // Fits the picture inside the box without distortion: 400 x 300 in a 200 x 200 box is
        // drawn 200 x 150, centred.
        const QSize s = m_image.size().scaled(int(m_rect.width()), int(m_rect.height()), Qt::KeepAspectRatio);
        const QPoint cc = c.toPoint();
        painter->drawImage(QRect(cc.x() - s.width() / 2, cc.y() - s.height() / 2, s.width(), s.height()), m_image);
    } else {
        painter->drawImage(m_rect, m_image);
    }
    painter->restore();
}

LayerList sortedAlive(const LayerList &list)
{
    LayerList out;
    for (const QPointer<ImageLayer> &layer : list) {
        if (layer)
            out.append(layer);
    }
    std::sort(out.begin(), out.end(), [](const QPointer<ImageLayer> &a, const QPointer<ImageLayer> &b) {
        return std::less<ImageLayer *>()(a.data(), b.data());
    });
    // unique() removes only neighbouring duplicates, so it depends on the sort above.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
