#pragma once

#include <QString>

class QIODevice;

// CRC-32 (the zip and PNG kind) of the file's bytes, read in pieces of 16000
// bytes. 0 when the file cannot be opened or a read fails.
quint32 fileCrc32(const QString& path);

// The same over an open device, read to its end; 0 when a read fails.
quint32 deviceCrc32(QIODevice& device, const QString& name);
