#include "canvas/layers/layerrecord.h"

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "workspace/text/richtextbound.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Coordinates beyond this are damage; converting them to whole pixels would overflow.
constexpr double maxCoordinate = 1e7;
// PNG data of a single picture larger than this cannot come from Qt's writer
// for a picture within the size limits.
constexpr qint64 maxPngBytes = qint64(1) << 30;
// Deflate cannot shrink data by more than about 1032:1, so a picture whose
// compressed data is smaller than its pixels allow is damaged; this keeps a
// few bytes from asking for a huge picture.
constexpr qint64 maxDeflateRatio = 1032;

const char pngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

bool ok(const QDataStream &s)
{
    return s.status() == QDataStream::Ok;
}

bool fail(QDataStream &s)
{
    // setStatus keeps an error already set (a stream that ended stays "past end").
    s.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool finiteWithin(double v, double limit)
{
    return std::isfinite(v) && std::abs(v) <= limit;
}

bool rectWithinLimits(const QRectF &r)
{
    if (!finiteWithin(r.x(), maxCoordinate) || !finiteWithin(r.y(), maxCoordinate)
        || !finiteWithin(r.width(), layerrecord::maxPictureSide) || !finiteWithin(r.height(), layerrecord::maxPictureSide))
        return false;
    return std::abs(r.width() * r.height()) <= double(layerrecord::maxAreaPixels);
}

// Appends n bytes in steps, so that a length the data does not back costs no
// more memory than the data that is really there.
bool appendBytes(QDataStream &s, QByteArray &into, qint64 n)
{
    const qint64 step = qint64(1) << 20;
    while (n > 0) {
        const int k = int(qMin(n, step));
        const int old = into.size();
        into.resize(old + k);
        if (s.readRawData(into.data() + old, k) != k) {
            into.resize(old);
            s.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        n -= k;
    }
    return true;
}

int pngChannels(int colorType)
{
    switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1; // grey, palette
    }
}

// Skips n bytes in steps, as appendBytes reads them.
bool skipBytes(QDataStream &s, qint64 n)
{
    const qint64 step = qint64(1) << 20;
    while (n > 0) {
        const int k = int(qMin(n, step));
        if (s.skipRawData(k) != k) {
            s.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        n -= k;
    }
    return true;
}

// Reads one PNG stream as Qt's writer leaves it (signature, chunks up to
// IEND) without decoding it, appending it to png and checking the declared
// size on the way. A picture larger than the limits is walked past and not
// kept: tooLarge is set and png is left as it was.
bool readPng(QDataStream &s, QByteArray &png, QSize &size, bool &deep, bool &tooLarge)
{
    tooLarge = false;
    const int start = png.size();
    if (!appendBytes(s, png, 8))
        return false;
    if (std::memcmp(png.constData() + start, pngSignature, 8) != 0)
        return fail(s);
    bool first = true;
    qint64 width = 0;
    qint64 height = 0;
    int depth = 8;
    int colorType = 6;
    qint64 compressed = 0;
    qint64 walked = 8;
    for (;;) {
        const int at = png.size();
        if (!appendBytes(s, png, 8))
            return false;
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (length > 0x7fffffffu || walked + 8 + qint64(length) + 4 > maxPngBytes)
            return fail(s);
        walked += 8 + qint64(length) + 4;
        if (tooLarge) {
            png.resize(at);
            if (!skipBytes(s, qint64(length) + 4))
                return false;
            if (type == "IEND")
                break;
            continue;
        }
        if (!appendBytes(s, png, qint64(length) + 4))
            return false;
        if (first) {
            if (type != "IHDR" || length != 13)
                return fail(s);
            const char *h = png.constData() + at + 8;
            width = qFromBigEndian<quint32>(h);
            height = qFromBigEndian<quint32>(h + 4);
            depth = quint8(h[8]);
            colorType = quint8(h[9]);
            if (width < 1 || height < 1 || width > 0x7fffffff || height > 0x7fffffff || depth < 1 || depth > 16)
                return fail(s);
            first = false;
            if (width > layerrecord::maxPictureSide || height > layerrecord::maxPictureSide
                || width * height > layerrecord::maxPicturePixels) {
                tooLarge = true;
                png.resize(start);
            }
        } else if (type == "IDAT") {
            compressed += length;
        } else if (type == "IEND") {
            break;
        }
    }
    size = QSize(int(qMin<qint64>(width, INT_MAX)), int(qMin<qint64>(height, INT_MAX)));
    if (tooLarge)
        return true;
    const qint64 rowBytes = 1 + (width * pngChannels(colorType) * depth + 7) / 8;
    if (compressed < rowBytes * height / maxDeflateRatio)
        return fail(s);
    deep = depth > 8;
    return true;
}

// A rectangle as the stream stores it (left, top, right, bottom), checked
// before QRect computes a width or height from them, which could overflow.
bool readRect(QDataStream &s, QRect &rect)
{
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    s >> left >> top >> right >> bottom;
    if (!ok(s))
        return false;
    const qint64 width = qint64(right) - left + 1;
    const qint64 height = qint64(bottom) - top + 1;
    if (std::abs(qint64(left)) > qint64(maxCoordinate) || std::abs(qint64(top)) > qint64(maxCoordinate)
        || std::abs(width) > layerrecord::maxPictureSide || std::abs(height) > layerrecord::maxPictureSide
        || std::abs(width * height) > layerrecord::maxAreaPixels)
        return fail(s);
    rect = QRect(QPoint(left, top), QPoint(right, bottom));
    return true;
}

// A colour as the stream stores it: the colour-model byte is checked before
// it is taken as a QColor::Spec.
bool readColor(QDataStream &s, QColor &color)
{
    // spec (int8), alpha, red, green, blue, pad (uint16 each)
    char raw[11];
    if (s.readRawData(raw, int(sizeof raw)) != int(sizeof raw)) {
        s.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    const qint8 spec = qint8(raw[0]);
    if (spec < qint8(QColor::Invalid) || spec > qint8(QColor::ExtendedRgb))
        return fail(s);
    QDataStream parsed(QByteArray::fromRawData(raw, int(sizeof raw)));
    parsed.setVersion(s.version());
    parsed.setByteOrder(s.byteOrder());
    parsed >> color;
    if (parsed.status() != QDataStream::Ok)
        return fail(s);
    return true;
}

bool readSize(QDataStream &s, QSize &size, qint64 limit)
{
    s >> size;
    if (!ok(s))
        return false;
    if (!picturereader::sizeWithinLimits(size, limit))
        return fail(s);
    return true;
}

bool readPolygon(QDataStream &s, QPolygonF &points)
{
    // Point by point: the count alone must not decide how much is allocated.
    quint32 n = 0;
    s >> n;
    points.clear();
    for (quint32 i = 0; i < n && ok(s); ++i) {
        QPointF p;
        s >> p;
        if (!ok(s))
            return false;
        if (!finiteWithin(p.x(), maxCoordinate) || !finiteWithin(p.y(), maxCoordinate))
            return fail(s);
        points.append(p);
    }
    return ok(s);
}

} // namespace

LayerRecord LayerRecord::fromLayer(const ImageLayer *layer)
{
    LayerRecord r;
    r.type = layer->type();
    if (const auto *gallery = qobject_cast<const GalleryLayer *>(layer)) {
        r.files = gallery->files();
        r.boxSize = gallery->size();
    } else if (const auto *shape = qobject_cast<const ShapeLayer *>(layer)) {
        r.shapeName = shape->name();
        r.color = shape->color();
        r.filled = shape->isFilled();
        r.shapeRect = shape->shapeRect().toRect();
        r.frozen = shape->isFrozen();
        r.points = shape->points();
        r.lineWidth = shape->lineWidth();
    } else if (const auto *text = qobject_cast<const TextLayer *>(layer)) {
        r.html = text->html();
        r.textSize = text->imageSize();
    }
    r.rect = layer->rect();
    r.angle = layer->angle();
    if (layer->hasEncodedPicture()) {
        r.encodedPicture = layer->encodedPicture();
        r.hasPicture = true;
    }
    if (!layer->isHeldEncoded()) {
        r.image = layer->image();
        r.pictureKey = layer->pictureKey();
    }
    r.pictureSize = layer->imageSize();
    return r;
}

void LayerRecord::refusePicture()
{
    hasPicture = false;
    encodedPicture.clear();
    image = QImage();
    pictureSize = QSize();
    deepPicture = false;
    refused = true;
}

qint64 LayerRecord::decodeCost() const
{
    if (!hasPicture)
        return 0;
    // A 16-bit picture decodes to 8 bytes a pixel and is then converted.
    return qint64(pictureSize.width()) * pictureSize.height() * (deepPicture ? 3 : 1);
}

namespace layerrecord {

void writeHead(QDataStream &s, const LayerRecord &r)
{
    s << qint32(r.type);
    switch (r.type) {
    case ImageLayer::ImageLayerGallery:
        s << qint32(r.files.size());
        for (const QString &file : r.files)
            s << file;
        s << r.boxSize;
        break;
    case ImageLayer::ImageLayerShape:
        s << r.shapeName << r.color << r.filled << r.shapeRect << r.frozen << r.points << qint32(r.lineWidth);
        break;
    case ImageLayer::ImageLayerText:
        s << r.html << r.textSize;
        break;
    default:
        break;
    }
    s << r.rect << r.angle;
}

QByteArray encodePicture(const QImage &image, int streamVersion)
{
    // Qt's own operator into a buffer: the bytes are exactly what it would
    // have written into the file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    s.setVersion(streamVersion);
    s << image;
    if (s.status() != QDataStream::Ok || (!image.isNull() && bytes.size() <= 4))
        return QByteArray();
    return bytes;
}

bool readKind(QDataStream &s, int fileVersion, LayerRecord &r)
{
    qint32 type = -1;
    s >> type;
    if (!ok(s))
        return false;
    if (type < ImageLayer::ImageLayerGeneral || type > ImageLayer::ImageLayerText)
        return fail(s);
    r.type = type;
    switch (type) {
    case ImageLayer::ImageLayerGallery: {
        qint32 n = 0;
        s >> n;
        if (!ok(s))
            return false;
        if (n < 0)
            return fail(s);
        r.files.clear();
        for (qint32 i = 0; i < n; ++i) {
            QString file;
            s >> file;
            if (!ok(s))
                return false;
            r.files.append(file);
        }
        return readSize(s, r.boxSize, maxAreaPixels);
    }
    case ImageLayer::ImageLayerShape: {
        s >> r.shapeName;
        if (!ok(s) || !readColor(s, r.color))
            return false;
        s >> r.filled;
        if (!ok(s) || !readRect(s, r.shapeRect))
            return false;
        s >> r.frozen;
        if (!ok(s))
            return false;
        if (fileVersion >= pointsVersion) {
            if (!readPolygon(s, r.points))
                return false;
            qint32 lineWidth = 1;
            s >> lineWidth;
            if (!ok(s))
                return false;
            r.lineWidth = lineWidth;
        } else {
            r.points.clear();
            r.lineWidth = 1;
        }
        return true;
    }
    case ImageLayer::ImageLayerText:
        s >> r.html;
        if (!ok(s))
            return false;
        // Laid out again at every resize: nesting bounded once, here.
        r.html = richtext::bounded(r.html);
        return readSize(s, r.textSize, maxAreaPixels);
    default:
        return true;
    }
}

bool readTail(QDataStream &s, LayerRecord &r)
{
    s >> r.rect >> r.angle;
    if (!ok(s))
        return false;
    if (!rectWithinLimits(r.rect) || !std::isfinite(r.angle))
        return fail(s);
    qint32 marker = 0;
    s >> marker;
    if (!ok(s))
        return false;
    r.hasPicture = marker != 0;
    r.refused = false;
    r.encodedPicture.clear();
    r.image = QImage();
    r.pictureSize = QSize();
    r.deepPicture = false;
    if (!r.hasPicture)
        return true;
    // The whole field as the stream has it, so that it can be written again unchanged.
    r.encodedPicture = QByteArray("\0\0\0\1", 4);
    bool tooLarge = false;
    if (!readPng(s, r.encodedPicture, r.pictureSize, r.deepPicture, tooLarge)) {
        r.encodedPicture.clear();
        return false;
    }
    if (tooLarge) {
        qInfo("layer picture of %d x %d pixels left out", r.pictureSize.width(), r.pictureSize.height());
        r.refusePicture();
    }
    return true;
}

bool decodePicture(LayerRecord &r)
{
    if (!r.hasPicture) {
        r.image = QImage();
        return true;
    }
    r.image = ImageLayer::decodePicture(r.encodedPicture);
    return !r.image.isNull();
}

ImageLayer *createLayer(const LayerRecord &r)
{
    ImageLayer *layer = nullptr;
    switch (r.type) {
    case ImageLayer::ImageLayerGallery: {
        auto *gallery = new GalleryLayer(r.files, r.boxSize);
        if (r.refused)
            gallery->refusePicture();
        layer = gallery;
        break;
    }
    case ImageLayer::ImageLayerShape: {
        auto *shape = new ShapeLayer(r.shapeName, r.color, r.filled, r.shapeRect, r.points, r.lineWidth);
        if (r.frozen)
            shape->freeze();
        layer = shape;
        break;
    }
    case ImageLayer::ImageLayerText:
        layer = new TextLayer(r.html, r.textSize);
        break;
    default:
        // The picture read below replaces the empty drawing picture a new
        // layer would get, so none is made.
        layer = new ImageLayer(QSize());
        break;
    }
    layer->rect() = r.rect;
    layer->rotate(r.angle);
    if (r.hasPicture && r.image.isNull() && !r.encodedPicture.isEmpty()) {
        layer->setHeldPicture(r.encodedPicture, r.pictureSize);
    } else if (r.type == ImageLayer::ImageLayerGallery && !r.hasPicture) {
        // Without a stored picture the layer reads its own file when shown.
    } else {
        layer->setImage(r.image);
        // Written again from the file's own bytes while it stays unchanged.
        if (r.hasPicture)
            layer->setEncodedPicture(r.encodedPicture, layer->pictureKey());
    }
    layer->updateShapeGeometry();
    layer->finishDrawing(false);
    return layer;
}

} // namespace layerrecord

QDataStream &operator<<(QDataStream &s, const ImageLayer *layer)
{
    const LayerRecord r = LayerRecord::fromLayer(layer);
    layerrecord::writeHead(s, r);
    if (!r.encodedPicture.isEmpty())
        s.writeRawData(r.encodedPicture.constData(), r.encodedPicture.size());
    else
        s << r.image;
    return s;
}

QDataStream &operator>>(QDataStream &s, ImageLayer *layer)
{
    LayerRecord r;
    if (!layerrecord::readTail(s, r))
        return s;
    if (!layerrecord::decodePicture(r)) {
        s.setStatus(QDataStream::ReadCorruptData);
        return s;
    }
    layer->rect() = r.rect;
    layer->rotate(r.angle);
    layer->setImage(r.image);
    return s;
}
