/*
 * Turns encoded pictures into premultiplied ARGB32 images under size limits. The entry points for
 * bytes and for files wrap their source in a device and hand it to one shared reader, which takes
 * the declared size from the header, lets decodeSize choose the target, and only then decodes. An
 * empty target is the sign for refusal, both there and in the check that stops at the header.
 * Nothing is kept between calls.
 */
#include "canvas/layers/picturereader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace picturereader {

namespace {

// Drawn at whatever size is asked for: the declared size costs nothing.
bool isVector(const QByteArray &format)
{
    return format == "svg" || format == "svgz";
}

QImage refuse(Status *status, Status why)
{
    if (status)
        *status = why;
    return QImage();
}

} // namespace

bool sizeWithinLimits(const QSize &size, qint64 limit)
{
    // Both tests are needed: 16384 x 16384 passes the side test but has 2^28 pixels, eight times
    // the default limit. A zero side passes.
    return size.width() >= 0 && size.height() >= 0 && size.width() <= maxSide && size.height() <= maxSide
        && qint64(size.width()) * size.height() <= limit;
}

QSize decodeSize(const QSize &declared, const QByteArray &format, const Options &options)
{
    if (declared.isEmpty())
        return QSize();
    const bool vector = isVector(format);
    // Judged on the declared size, not the target, because a format handler without scaled
    // decoding builds the full picture first.
    if (!vector && !sizeWithinLimits(declared, options.maxPixels))
        return QSize();
    QSize target = declared;
    if (options.shownSize.isValid() && !options.shownSize.isEmpty()) {
        const QSize fit = declared.scaled(options.shownSize, Qt::KeepAspectRatio);
        // A 400 x 300 picture shown at 800 x 800 stays 400 x 300, or becomes 800 x 600 with
        // enlarge.
        if (options.enlarge || (fit.width() <= declared.width() && fit.height() <= declared.height()))
            target = fit;
    }
    if (!sizeWithinLimits(target, options.maxPixels)) {
        // Reached by large drawings and enlarged pictures. A drawing of 65536 x 1024 gets k = 0.25
        // from its width and becomes 16384 x 256.
        const double side = double(maxSide);
        const double k = std::min({std::sqrt(double(options.maxPixels) / (double(target.width()) * target.height())),
                                   side / target.width(), side / target.height()});
        target = QSize(int(target.width() * k), int(target.height() * k));
    }
    // Fitting 10000 x 2 into 100 x 100 rounds the height down to 0, which callers would take as a
    // refusal; this makes it 100 x 1.
    return target.expandedTo(QSize(1, 1));
}

QImage read(QIODevice *device, const Options &options, Status *status)
{
    if (!device)
        return refuse(status, Status::Unreadable);
    QImageReader reader(device, options.format);
    if (!options.format.isEmpty())
        reader.setAutoDetectImageFormat(false);
    // A picture that does not say how large it is could be any size.
    const QSize declared = reader.size();
    if (!declared.isValid())
        return refuse(status, Status::Unreadable);
    // The reader's format, not the option's, so that a detected SVG is also treated as a drawing.
    const QSize target = decodeSize(declared, reader.format(), options);
    if (target.isEmpty()) {
        qInfo("picture refused: %d x %d pixels declared", declared.width(), declared.height());
        return refuse(status, Status::TooLarge);
    }
    if (target != declared)
        reader.setScaledSize(target);
    QImage picture = reader.read();
    if (picture.isNull())
        return refuse(status, Status::Unreadable);
    // In place where the depth allows: no second full-size copy.
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (status)
        *status = Status::Ok;
    return picture;
}

QImage readBytes(const QByteArray &bytes, const Options &options, Status *status)
{
    // Shares the caller's bytes without copying, so they must stay unchanged until read returns.
    QByteArray data = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer, options, status);
}

QImage readFile(const QString &path, const Options &options, Status *status)
{
    if (path.isEmpty())
        return refuse(status, Status::Unreadable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(status, Status::Unreadable);
    return read(&file, options, status);
}

// Damage behind the header goes unnoticed, so Ok does not promise that readBytes gives a picture.
Status check(const QByteArray &bytes, const Options &options)
{
    QByteArray data = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, options.format);
    if (!options.format.isEmpty())
        reader.setAutoDetectImageFormat(false);
    const QSize declared = reader.size();
    if (!declared.isValid())
        return Status::Unreadable;
    return decodeSize(declared, reader.format(), options).isEmpty() ? Status::TooLarge : Status::Ok;
}

} // namespace picturereader
