#pragma once
// Free names in the picture library: a name that is taken gets a blank and
// the first free number in parentheses before its suffix.

#include <QString>

namespace library {

// folder + "/" + fileName when no file or folder of that path exists; else
// folder + "/" + baseName + " (n)." + completeSuffix with the first free n
// from 1 (baseName up to the first point, as QFileInfo has it).
QString uniqueFilePath(const QString &folder, const QString &fileName);

} // namespace library
