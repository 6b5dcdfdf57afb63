#pragma once
// An X server of the test's own, as a user's session has one: Xvfb on a free
// display number that it picks itself (-displayfd), resetting when its last
// client leaves unless told otherwise.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace testing {

class XServer
{
public:
    explicit XServer(const QStringList &extraArguments = {})
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // -displayfd 1: the number chosen comes back on the server's stdout.
        m_server.setArguments(QStringList{"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}
                              + extraArguments);
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start();
        if (!m_server.waitForStarted(10000))
            return;
        (void)QTest::qWaitFor([this] {
            m_number += m_server.readAllStandardOutput();
            return m_number.endsWith('\n') || m_server.state() != QProcess::Running;
        }, 20000);
        m_number = m_number.trimmed();
    }
    ~XServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(10000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool isRunning() const { return m_server.state() == QProcess::Running && !m_number.isEmpty(); }
    // ":N", for DISPLAY.
    QString display() const { return QStringLiteral(":") + QString::fromLatin1(m_number); }
    // What the server said, for a failure message.
    QString errors() { return QString::fromLocal8Bit(m_server.readAllStandardError()); }

private:
    QProcess m_server;
    QByteArray m_number;
};

} // namespace testing
