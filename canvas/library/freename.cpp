/*
 * Probes the disk for a free path and creates nothing, so the result holds only until someone else
 * takes it.
 */
#include "canvas/library/freename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace library {

QString uniqueFilePath(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QString plain = dir.filePath(fileName);
    if (!QFile::exists(plain))
        return plain;
    const QFileInfo info(fileName);
    // The split is at the first point: "a.tar.gz" gives "a" and "tar.gz", so "a (1).tar.gz".
    const QString base = info.baseName();
    const QString suffix = info.completeSuffix();
    for (qint64 n = 1;; ++n) {
        const QString candidate = dir.filePath(base + QStringLiteral(" (") + QString::number(n) + QStringLiteral(").") + suffix);
        if (!QFile::exists(candidate))
            return candidate;
    }
}

} // namespace library
