/*
 * Appends log lines under a mutex to a file held open, comparing device and inode numbers to
 * notice when the path names another file.
 */
#include "platform/logwriter.h"

#include <sys/stat.h>

namespace platform {

bool LogWriter::stillAtPath() const
{
    struct stat info;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return false;
    return quint64(info.st_dev) == m_device && quint64(info.st_ino) == m_inode;
}

void LogWriter::append(const QString &path, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    // A failed open leaves the file closed, so the next line tries again.
    if (!m_file.isOpen() || path != m_path || !stillAtPath()) {
        m_file.close();
        m_path = path;
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        struct stat info;
        // Asks the open handle, not the path, which may name another file by now.
        if (::fstat(m_file.handle(), &info) == 0) {
            m_device = quint64(info.st_dev);
            m_inode = quint64(info.st_ino);
        }
    }
    m_file.write(bytes);
    m_file.flush();
}

} // namespace platform
