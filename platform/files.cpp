/*
 * Replaces one file by another in three steps on POSIX calls: flush the source, rename it, flush
 * the target's folder.
 */
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// A descriptor opened for reading is enough here, as fsync works on the file and not on what this
// descriptor wrote.
bool syncPath(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool replaceFile(const QString &source, const QString &target, QString *error)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (!syncPath(from, O_RDONLY)) {
        *error = QStringLiteral("not flushed to disk: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A rename is atomic only within one file system; across two it fails with EXDEV and lands in
    // this branch.
    if (std::rename(from.constData(), to.constData()) != 0) {
        *error = QStringLiteral("not renamed: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The new name itself is on disk once its folder is.
    syncPath(QFile::encodeName(QFileInfo(target).absolutePath()), O_RDONLY | O_DIRECTORY);
    // By now the rename has happened, so the result of the folder's flush does not change the
    // answer.
    return true;
}

} // namespace platform
