/*
 * Adds, renames, moves, copies, deletes and counts files and folders on disk for QML. URLs are
 * first turned into local paths; copies and moves then ask uniqueFilePath or uniqueFolderPath for
 * a free name, so an entry already there is numbered around. pasteFile chooses between move and
 * copy, and a copied folder is walked by copyFolder, which calls itself for subfolders and
 * copyFileInto for files. The class keeps no data of its own, so what one call sees depends only
 * on the disk.
 */
#include "workspace/library/gallery.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

// A URL that is not a local file gives an empty string.
QString localOf(const QUrl &url)
{
    return QDir::fromNativeSeparators(url.toLocalFile());
}

// Canonical where the path exists, so that links and "." do not hide nesting.
QString comparablePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // A path that does not exist yet, such as the destination of a folder copy, has an empty
    // canonical path, so its absolute path stands in.
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

} // namespace

Gallery::Gallery(QObject *parent)
    : QObject(parent)
{
}

bool Gallery::isValidName(const QString &name)
{
    // Two dots are refused anywhere in the name, so "a..b" fails like ".." does, while "a.b"
    // passes.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool Gallery::isInsideFolder(const QString &path, const QString &folder)
{
    const QString p = comparablePath(path);
    const QString f = comparablePath(folder);
    // The slash is added before the prefix test so that /lib/cats2 does not count as inside
    // /lib/cats. A root folder already ends in one and must not get a second.
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

QString Gallery::uniqueFilePath(const QUrl &file, const QUrl &folder)
{
    const QFileInfo info(localOf(file));
    const QString dir = localOf(folder);
    QString path = dir + QLatin1Char('/') + info.fileName();
    // The name is split at its first dot: if a.tar.gz is taken, "a (1).tar.gz" is tried, then "a
    // (2).tar.gz".
    for (int n = 1; QFile::exists(path); ++n) {
        path = dir + QLatin1Char('/') + info.baseName() + QStringLiteral(" (") + QString::number(n)
               + QStringLiteral(").") + info.completeSuffix();
    }
    return path;
}

QString Gallery::uniqueFolderPath(const QUrl &folder, const QString &name)
{
    const QString dir = localOf(folder);
    QString path = dir + QLatin1Char('/') + name;
    // Folder names are not split at dots, so a second "v1.2" becomes "v1.2 (1)". QFile::exists is
    // true for folders too, so a file or a folder of that name both count as taken.
    for (int n = 1; QFile::exists(path); ++n)
        path = dir + QLatin1Char('/') + name + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    return path;
}

QString Gallery::addFile(const QUrl &urlSrc, const QUrl &newLocation)
{
    return copyFileInto(urlSrc, newLocation);
}

QString Gallery::copyFileInto(const QUrl &urlSrc, const QUrl &newLocation)
{
    const QString source = localOf(urlSrc);
    const QString target = uniqueFilePath(urlSrc, newLocation);
    // QFile::copy does not overwrite: if the target has appeared since its name was chosen, the
    // copy fails and the other file stays.
    if (!QFileInfo(source).isFile() || !QFile::copy(source, target)) {
        qInfo() << "error copy:" << source << "to" << target;
        return QString();
    }
    return target;
}

QString Gallery::addFolder(const QUrl &newLocation)
{
    const QString target = uniqueFolderPath(newLocation, QStringLiteral("Новая папка"));
    // mkdir makes one level only, so the folder at newLocation has to exist already.
    if (!QDir().mkdir(QFileInfo(target).absoluteFilePath())) {
        qInfo() << "error addFolder: " << target;
        return QString();
    }
    return target;
}

void Gallery::removeFile(const QUrl &path)
{
    const QString local = localOf(path);
    const QFileInfo info(local);
    // A folder is deleted with everything in it. The caller gets no result either way; success or
    // failure shows only in the log.
    if (info.isDir()) {
        qInfo() << "removeDir: " << local;
        const bool result = QDir(local).removeRecursively();
        qInfo() << "result: " << result;
    } else {
        qInfo() << "removeFile: " << local;
        const bool result = QFile::remove(local);
        qInfo() << "result: " << result;
    }
}

QString Gallery::renameFile(const QUrl &urlSrc, const QString &newName)
{
    QString result;
    const QString local = localOf(urlSrc);
    const QFileInfo info(local);
    if (!isValidName(newName)) {
        qInfo() << "rename refused, invalid name: " << newName;
        return result;
    }
    const QString parent = info.absolutePath();
    if (info.isDir()) {
        const QString newPath = parent + QLatin1Char('/') + newName;
        qInfo() << "renameDir from: " << local << "to: " << newPath;
        // Checked first so that the rename is refused when newPath already names a file or a
        // folder.
        const bool ok = !QFileInfo::exists(newPath) && QDir().rename(local, newPath);
        if (ok)
            result = newPath;
        qInfo() << "result: " << ok;
    } else {
        // For a file, newName comes without the suffix, which is kept from the first dot on:
        // renaming a.tar.gz to "b" gives b.tar.gz. A folder takes newName as it is.
        const QString newPath = parent + QLatin1Char('/') + newName + QLatin1Char('.') + info.completeSuffix();
        qInfo() << "renameFile from: " << local << "to: " << newPath;
        // QFile::rename never replaces an existing file.
        const bool ok = info.exists() && QFile::rename(local, newPath);
        if (ok)
            result = newPath;
        qInfo() << "result: " << ok;
    }
    return result;
}

QString Gallery::getNavigationText(const QUrl &urlSrc, const QUrl &root)
{
    // With root /lib, the URL of /lib/pets/cats gives "pets / cats".
    QString relative = QDir(localOf(root)).relativeFilePath(localOf(urlSrc));
    relative.replace(QLatin1Char('/'), QStringLiteral(" / "));
    return relative;
}

void Gallery::pasteFile(const QUrl &urlSrc, const QUrl &targetDir, bool deleteSrc)
{
    const QString source = localOf(urlSrc);
    const QFileInfo info(source);
    const QString target = localOf(targetDir);
    // Without this test a move to the same folder would find its own name taken and rename the
    // entry to "name (1)". A copy into the same folder goes on and gets that numbered name.
    if (deleteSrc && QDir(info.absolutePath()) == QDir(target)) {
        qInfo() << "paste into same folder, useless";
        return;
    }
    if (info.isDir()) {
        // A folder pasted into itself would copy its own copies without end.
        if (isInsideFolder(target, source)) {
            qInfo() << "paste folder into itself refused: " << source << "to" << target;
            return;
        }
        const QString newPath = uniqueFolderPath(targetDir, info.fileName());
        qInfo() << "paste folder newPath: " << newPath;
        if (deleteSrc) {
            const bool result = QDir().rename(source, newPath);
            qInfo() << "result: " << result;
        } else {
            copyFolder(source, newPath);
        }
    } else if (deleteSrc) {
        const QString newPath = uniqueFilePath(urlSrc, targetDir);
        qInfo() << "moveFile from: " << source;
        qInfo() << "to: " << newPath;
        // QFile::rename falls back on copying and deleting when the file cannot be renamed
        // directly, so this also moves files between drives.
        const bool result = QFile::rename(source, newPath);
        qInfo() << "result: " << result;
    } else {
        addFile(urlSrc, targetDir);
    }
}

bool Gallery::copyFolder(const QString &sourceFolder, const QString &destFolder)
{
    qInfo() << "sourceFolder: " << sourceFolder;
    // pasteFile has already tested this, but copyFolder is public and can be called without it.
    if (isInsideFolder(destFolder, sourceFolder)) {
        qInfo() << "copy folder into itself refused: " << destFolder;
        return false;
    }
    const QDir source(sourceFolder);
    // The listing is complete before the destination is created, so the loop below runs over a
    // fixed set of entries.
    const QFileInfoList entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                                       QDir::Unsorted);
    QDir dest(destFolder);
    if (!dest.exists())
        QDir().mkpath(destFolder);
    qInfo() << "destFolder: " << destFolder;
    const QUrl destUrl = QUrl::fromLocalFile(destFolder);
    bool ok = true;
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            // The call stands to the left of "&& ok" so that it runs even after an earlier
            // failure: one bad entry makes the result false, yet the remaining ones are still
            // copied. The file branch does the same.
            ok = copyFolder(entry.absoluteFilePath(), uniqueFolderPath(destUrl, entry.fileName())) && ok;
        } else {
            const QUrl fileUrl = QUrl::fromLocalFile(entry.absoluteFilePath());
            ok = !copyFileInto(fileUrl, destUrl).isEmpty() && ok;
            qInfo() << "urlSrc: " << fileUrl << "targetDir: " << destUrl;
        }
    }
    return ok;
}

int Gallery::getNumFilesInFolder(const QUrl &path)
{
    // Counts the files directly in the folder; subfolders and their contents are left out, and a
    // folder that does not exist gives 0.
    return QDir(localOf(path)).entryList(QDir::Files).size();
}

QUrl Gallery::fileUrl(const QString &path) const
{
    return QUrl::fromLocalFile(path);
}

QString Gallery::localPath(const QUrl &url) const
{
    return localOf(url);
}
