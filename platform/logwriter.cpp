/*
 * Appends log bytes to a file that stays open between calls, and falls back to an error descriptor
 * when that fails. log() tries append(), which keeps using the open file only while stillAtPath()
 * confirms it, and otherwise goes through open(). One mutex covers both outputs.
 */
#include "platform/logwriter.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

LogWriter::LogWriter(int errorFd) : m_errorFd(errorFd) {}

// Renaming the file away leaves its descriptor writable, so the device and inode recorded by
// open() are compared with what the path leads to now.
bool LogWriter::stillAtPath() const
{
    struct stat info;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return false;
    return quint64(info.st_dev) == m_device && quint64(info.st_ino) == m_inode;
}

bool LogWriter::open(const QString &path)
{
    m_file.close();
    m_path = path;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // A fresh account has no data folder yet.
        const QString folder = QFileInfo(path).absolutePath();
        if (QFileInfo::exists(folder) || !QDir().mkpath(folder)
            || !m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    struct stat info;
    if (::fstat(m_file.handle(), &info) == 0) {
        m_device = quint64(info.st_dev);
        m_inode = quint64(info.st_ino);
    }
    return true;
}

bool LogWriter::append(const QString &path, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    if (!m_file.isOpen() || path != m_path || !stillAtPath()) {
        if (!open(path))
            return false;
    }
    const bool written = m_file.write(bytes) == bytes.size();
    return m_file.flush() && written;
}

void LogWriter::writeError(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    // One write may take only a part: of 10 bytes with 4 taken, data moves on by 4 and 6 are left.
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_errorFd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        left -= n;
    }
}

void LogWriter::log(const QString &path, const QByteArray &bytes, bool fatal)
{
    // append() has released the mutex when it returns, so locking it again below does not
    // deadlock.
    const bool logged = !path.isEmpty() && append(path, bytes);
    if (!logged || fatal) {
        QMutexLocker lock(&m_mutex);
        writeError(bytes);
    }
}

} // namespace platform
