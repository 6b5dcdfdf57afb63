#pragma once
// Packing and unpacking test projects with 7-Zip.

#include <QString>
#include <QStringList>

namespace archiver {

// Packs the contents of folder (paths relative to it) into a new zip archive.
// True only when 7-Zip exited with 0 within packTimeoutMs() and the archive exists.
bool pack(const QString &folder, const QString &archive, QString *error);

// Entry paths of the archive; false when it cannot be listed or an entry is
// unsafe to unpack (an absolute path, a ".." step, a symbolic link).
bool checkEntries(const QString &archive, QString *error);

// Unpacks into folder. True only when 7-Zip exited with 0 within
// unpackTimeoutMs() and nothing that came out is a link or lies outside folder.
bool unpack(const QString &archive, const QString &folder, QString *error);

int packTimeoutMs();
int unpackTimeoutMs();
void setTimeoutsMs(int pack, int unpack); // tests shorten the waits

} // namespace archiver
