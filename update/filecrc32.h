#pragma once

#include <QString>

// CRC-32 (the zip and PNG kind) of the file's bytes, read in pieces of 16000
// bytes. 0 when the file cannot be opened or a read fails.
quint32 fileCrc32(const QString& path);
