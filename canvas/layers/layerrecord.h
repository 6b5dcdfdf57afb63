#pragma once
// The data-stream form of one layer inside a project file: its type, the
// kind's own fields, rectangle, angle and picture.
//
// The writer works from a LayerRecord, a plain copy of the layer taken on the
// GUI thread, so that saving on a pool thread never touches the layer
// itself. The reader parses a record from untrusted data with every count and
// size bounded, and decodes the picture separately so that the pictures of a
// whole file can be decoded in parallel.

#include "canvas/layers/imagelayer.h"
#include "canvas/layers/picturereader.h"

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

struct LayerRecord {
    int type = ImageLayer::ImageLayerGeneral;
    // Library layer.
    QStringList files;
    QSize boxSize;
    // Figure layer.
    QString shapeName;
    QColor color;
    bool filled = false;
    QRect shapeRect;
    bool frozen = false;
    QPolygonF points;
    int lineWidth = 1;
    // Text layer.
    QString html;
    QSize textSize;
    // Common tail.
    QRectF rect;
    double angle = 0.0;
    QImage image;
    // The picture field as it stands in a stream (null marker and PNG):
    // as read, or the layer's own encoding while it still shows its picture.
    // A writer writes these bytes instead of encoding image.
    bool hasPicture = false;
    QByteArray encodedPicture;
    // Reading: the stored picture's size and whether its samples are 16-bit.
    QSize pictureSize;
    bool deepPicture = false;
    // Reading: the stored picture was left out, being larger than the limits
    // or than what the slide may hold decoded; the layer shows none.
    bool refused = false;
    // Writing: the cache key of the picture image shows, so that the bytes
    // encoded from it can be handed back to the layer.
    qint64 pictureKey = 0;

    // A copy of everything the record stores; the picture is shared, not
    // copied, and a picture held encoded is not decoded.
    static LayerRecord fromLayer(const ImageLayer *layer);
    // What decoding the stored picture costs, in pixels of the layers' format.
    qint64 decodeCost() const;
    // Leaves the stored picture out (see refused).
    void refusePicture();
};

namespace layerrecord {

// First file version whose figure records carry points and line width.
constexpr int pointsVersion = 10006;

// A stored picture larger than this is left out undecoded (the layer is read
// without it); a box side beyond maxPictureSide is taken as damage.
constexpr int maxPictureSide = picturereader::maxSide;
constexpr qint64 maxPicturePixels = picturereader::maxPixels;
// A rectangle or a box larger than this is taken as damage. It costs no
// pixels of its own; what is drawn into it is decoded at most at
// maxPicturePixels.
constexpr qint64 maxAreaPixels = qint64(1) << 27;

// Everything of the record before the picture (type to angle).
void writeHead(QDataStream &stream, const LayerRecord &record);
// The bytes Qt's own QImage operator writes for the picture: null marker and PNG.
// Empty when the picture cannot be encoded.
QByteArray encodePicture(const QImage &image, int streamVersion);

// Reads the type and the kind's own fields. False, with the stream's status
// set, on a type outside 0 to 3, a size out of bounds or a stream that ends.
bool readKind(QDataStream &stream, int fileVersion, LayerRecord &record);
// Reads rectangle and angle and the picture's bytes, undecoded, into
// record.hasPicture / record.encodedPicture. False as readKind.
bool readTail(QDataStream &stream, LayerRecord &record);
// Decodes record.encodedPicture into record.image in the layers' pixel
// format; the bytes stay. Safe on any thread.
bool decodePicture(LayerRecord &record);

// Builds the layer of a read record (rectangle, angle, picture), with its
// figure geometry set and finished, as the project reader needs it. A record
// whose picture is not decoded gives a layer that holds it encoded.
// GUI thread: library layers read their file when first drawn.
ImageLayer *createLayer(const LayerRecord &record);

} // namespace layerrecord

// The whole record of one layer.
QDataStream &operator<<(QDataStream &stream, const ImageLayer *layer);
// The common tail (rectangle, angle added to the layer's angle, picture) into
// a layer the caller has built from the leading fields. On damaged data the
// stream's status is set and the layer is left as it was.
QDataStream &operator>>(QDataStream &stream, ImageLayer *layer);
