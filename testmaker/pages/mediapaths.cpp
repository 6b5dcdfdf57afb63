/*
 * Decides whether a path may be used or deleted, judged by the folder it must lie in. Each
 * decision is made twice: first on the cleaned text of the path, then on the form with links
 * resolved, because a link inside the folder can point anywhere. Resolving stored paths and both
 * kinds of removal go through isInside before they hand out or touch anything. A refusal comes
 * back as an empty string or false, without a reason.
 */
#include "testmaker/pages/mediapaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace mediapaths {

bool isBracedUuid(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}$"));
    return pattern.match(text).hasMatch();
}

namespace {

bool startsWithFolder(const QString &path, const QString &folder)
{
    // An empty folder would turn into the prefix "/" and match every absolute path.
    if (folder.isEmpty())
        return false;
    // The closing slash keeps "/w/content2/a.png" out of "/w/content". The size test refuses the
    // folder itself, so a folder never counts as inside itself.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix) && path.size() > prefix.size();
}

// The deepest existing ancestor of path (the path itself when it exists),
// with links resolved, and the rest of the path joined to it.
QString resolvedForm(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // Climbs one step per turn and collects what it cuts off. If only "/w/content" exists,
    // "/w/content/new/a.png" gives the rest "/a.png", then "/new/a.png", and stops at
    // "/w/content".
    while (!existing.isEmpty() && !QFileInfo(existing).exists()) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        // No parent is left to climb to, so the cleaned text has to serve as the answer.
        if (slash <= 0)
            return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    QFileInfo info(existing);
    // A link at the end is judged by the folder that holds it: deleting a
    // link removes only the link.
    QString canonical;
    if (info.isSymLink() && rest.isEmpty())
        canonical = QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
    else
        canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        return QDir::cleanPath(path);
    return canonical + rest;
}

} // namespace

bool isInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    // Cleaning folds ".." steps away first, so "/w/content/../x" is compared as "/w/x" and
    // refused.
    if (!startsWithFolder(QDir::cleanPath(path), QDir::cleanPath(folder)))
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return true; // nothing exists there, so nothing can lead outside
    // Catches what the text cannot show: if "/w/content/link" leads to "/other", then
    // "/w/content/link/a.png" resolves to "/other/a.png" and is refused.
    return startsWithFolder(resolvedForm(path), canonicalFolder);
}

QString resolveStored(const QString &projectPath, const QString &stored)
{
    // With an empty project path the stored text would be an absolute path from the root of the
    // disk.
    if (projectPath.isEmpty() || !stored.startsWith(QLatin1String("/content/"))
        || stored.contains(QLatin1String("..")))
        return QString();
    const QString full = projectPath + stored;
    if (!isInside(projectPath + QStringLiteral("/content"), full))
        return QString();
    return full;
}

QString toStored(const QString &projectPath, const QString &fullPath)
{
    if (!startsWithFolder(fullPath, projectPath))
        return QString();
    // The slash after the project folder stays in the result: "/w/content/a.png" under "/w"
    // becomes "/content/a.png", the form resolveStored expects.
    return fullPath.mid(projectPath.size());
}

bool removeFileInside(const QString &folder, const QString &path)
{
    if (!isInside(folder, path))
        return false;
    const QFileInfo info(path);
    // isDir() follows links, so a link to a folder needs the exception to be removable as a file.
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

bool removeFolderInside(const QString &parent, const QString &folder)
{
    if (!isInside(parent, folder))
        return false;
    const QFileInfo info(folder);
    // Must come before the isDir() test, which is also true for a link to a folder; the recursive
    // removal would then empty the folder it leads to.
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!info.isDir())
        return false;
    return QDir(folder).removeRecursively();
}

} // namespace mediapaths
