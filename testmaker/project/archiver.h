#pragma once
// Packing and unpacking test projects with 7-Zip.

#include <QString>
#include <QStringList>

namespace archiver {

// Packs the contents of folder (paths relative to it) into a new zip archive.
// True only when 7-Zip exited with 0 within packTimeoutMs() and the archive exists.
bool pack(const QString &folder, const QString &archive, QString *error);

// What an archive may hold before anything of it is unpacked.
struct Limits {
    qint64 maxEntries = 0;
    qint64 maxUnpackedBytes = 0;
    qint64 freeBytes = 0; // on the disk that receives it
};
// The settings "testProjects/maxEntries" and "testProjects/maxUnpackedBytes"
// (defaults far above any real test: 200,000 entries, 4 GiB) and the free
// space of the disk that holds folder.
Limits limitsFor(const QString &folder);

struct Listing {
    qint64 entries = 0;
    qint64 unpackedBytes = 0;
};

// Reads the archive's listing as 7-Zip writes it, line by line, and stops at
// the first entry that breaks a rule: unsafe to unpack (an absolute path, a
// ".." step, a symbolic link), one entry more than the limit, or a total size
// beyond the limit or the free space. False with the reason in error.
bool checkEntries(const QString &archive, const Limits &limits, Listing *listing, QString *error);

// Unpacks into folder. True only when 7-Zip exited with 0 within
// unpackTimeoutMs(), nothing that came out is a link, and what came out is no
// larger than the listing said (maxBytes).
bool unpack(const QString &archive, const QString &folder, qint64 maxBytes, QString *error);

int packTimeoutMs();
int unpackTimeoutMs();
void setTimeoutsMs(int pack, int unpack); // tests shorten the waits

} // namespace archiver
