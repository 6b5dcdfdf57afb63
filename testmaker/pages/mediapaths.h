#pragma once
// Media paths of a test: kept inside the working folder, stored in
// config.xml relative to it ("/content/..."). Paths read from a file are
// outside input and pass through these checks before the program uses them.

#include <QString>

namespace mediapaths {

// The braced form "{8-4-4-4-12}" that names a page's content folder.
bool isBracedUuid(const QString &text);

// A stored relative path that may be used: it begins with "/content/",
// contains no "..", and lies inside the working folder once resolved.
// Returns the full local path, or an empty string when it is refused.
QString resolveStored(const QString &projectPath, const QString &stored);

// The stored form of a full path inside the working folder; empty when the
// path does not lie in it.
QString toStored(const QString &projectPath, const QString &fullPath);

// True when path names something inside folder, also once links are resolved.
bool isInside(const QString &folder, const QString &path);

// Deletes the file only when it lies inside folder.
bool removeFileInside(const QString &folder, const QString &path);

// Deletes the folder with its contents only when it lies inside parent and
// is a real folder, not a link to one.
bool removeFolderInside(const QString &parent, const QString &folder);

} // namespace mediapaths
