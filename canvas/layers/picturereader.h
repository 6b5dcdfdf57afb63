#pragma once
// The one reader of every picture that comes from a file or from outside:
// layer pictures, slide previews and backgrounds, library pictures and
// bookmark pictures. It asks the picture's declared size before decoding,
// refuses what is larger than the limits, and decodes at most at the size
// the picture is shown at.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

namespace picturereader {

// One picture: four times the pixels of a whole 4K canvas, 128 MiB decoded.
constexpr int maxSide = 16384;
constexpr qint64 maxPixels = qint64(1) << 25;
// Everything held decoded at once (the slide on show and the neighbours
// decoded ahead; a single slide never more): 256 MiB decoded.
constexpr qint64 heldPixels = qint64(1) << 26;
// Slide previews and bookmark pictures are grabs of a part of the screen:
// a whole 4K screen at most, 64 MiB decoded.
constexpr qint64 maxThumbnailPixels = qint64(1) << 24;

enum class Status { Ok, Unreadable, TooLarge };

struct Options {
    // The size the picture is shown at; the picture is decoded fitting into
    // it with its aspect kept, never larger than it is. Empty: its own size.
    // A drawing (SVG) of any declared size is drawn fitting the limit.
    QSize shownSize;
    // Fits the picture into shownSize also when that is larger than the
    // picture (within maxPixels): a library picture fills its box.
    bool enlarge = false;
    // Larger declared sizes are refused without decoding.
    qint64 maxPixels = picturereader::maxPixels;
    // Empty: detected from the data.
    QByteArray format;
};

// Whether a picture of this size may be decoded within the limit.
bool sizeWithinLimits(const QSize &size, qint64 limit = maxPixels);

// The size a picture of the declared size is decoded at under options;
// empty when it is refused.
QSize decodeSize(const QSize &declared, const QByteArray &format, const Options &options);

// The picture in the layers' pixel format (ARGB32 premultiplied); null on
// damage or refusal, with status saying which. The device is read from its
// current position.
QImage read(QIODevice *device, const Options &options = Options(), Status *status = nullptr);
QImage readBytes(const QByteArray &bytes, const Options &options = Options(), Status *status = nullptr);
QImage readFile(const QString &path, const Options &options = Options(), Status *status = nullptr);

// Whether data would be read under options (declared size only).
Status check(const QByteArray &bytes, const Options &options = Options());

} // namespace picturereader
