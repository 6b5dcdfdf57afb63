#pragma once

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>

namespace platform {

// The log file of a program, kept open between lines. Every line is written
// and flushed at once, so a crash loses nothing that was logged; the file is
// opened again when its path changes or the file at that path is no longer
// the one held (removed or replaced by someone else). Any thread may write.
class LogWriter {
public:
    // Appends bytes (one line with its line end) to the file at path;
    // a file that cannot be opened loses the line.
    void append(const QString &path, const QByteArray &bytes);

private:
    bool stillAtPath() const;

    QMutex m_mutex;
    QFile m_file;
    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace platform
