#include "update/filecrc32.h"

#include <QFile>
#include <QtDebug>

#include <zlib.h>

quint32 fileCrc32(const QString& path)
{
    QFile file(path);
    // Unbuffered: every piece goes straight from the system into our buffer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    return deviceCrc32(file, path);
}

quint32 deviceCrc32(QIODevice& device, const QString& name)
{
    enum { PieceSize = 16000 };
    char buffer[PieceSize];
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const qint64 n = device.read(buffer, PieceSize);
        if (n == 0)
            break;
        if (n < 0) {
            // A checksum of part of the file would pass for the file's own.
            qInfo() << "crc32: read failed" << name << device.errorString();
            return 0;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(n));
    }
    return static_cast<quint32>(crc);
}
