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
    // errorFd stands for standard error (tests pass a file of their own).
    explicit LogWriter(int errorFd = 2);

    // Appends bytes (one line with its line end) to the file at path, making
    // its folder when missing; false when the file cannot be opened or written.
    bool append(const QString &path, const QByteArray &bytes);

    // One message of the program: into the log file at path, or to standard
    // error while there is no log yet (an empty path) or its file cannot be
    // written. A fatal message, the last the program says, goes to standard
    // error as well.
    void log(const QString &path, const QByteArray &bytes, bool fatal);

private:
    bool stillAtPath() const;
    bool open(const QString &path);
    void writeError(const QByteArray &bytes);

    const int m_errorFd;
    QMutex m_mutex;
    QFile m_file;
    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace platform
