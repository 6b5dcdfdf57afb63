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
// Defaults of the settings below. A large real test (100 pages, each with
// three full-HD photographs, a minute of sound and its previews) unpacks to
// about 400 MB at about its packed size; photographs and sound do not
// compress. An archive may unpack to at most kMaxUnpackedRatio times its own
// size plus kUnpackedAllowance, and never beyond kMaxUnpackedBytes: a file
// under a megabyte then costs well under a second to unpack, a real test of
// any size opens, and the pages sharing an identity copy within the same sum.
constexpr qint64 kMaxEntries = 200000;
constexpr qint64 kMaxUnpackedBytes = Q_INT64_C(2) << 30;
constexpr qint64 kMaxUnpackedRatio = 20;
constexpr qint64 kUnpackedAllowance = Q_INT64_C(64) << 20;

// The settings "testProjects/maxEntries", "testProjects/maxUnpackedBytes" and
// "testProjects/maxUnpackedRatio" for an archive of archiveBytes (no ratio
// applies when it is negative), and the free space of the disk that holds
// folder.
Limits limitsFor(const QString &folder, qint64 archiveBytes = -1);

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
