// The FTP protocol interpreter: the control connection, its lines and replies.
#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QStringList>
#include <QTcpSocket>

namespace tavri {

class QFtpDTP;

class QFtpPI : public QObject
{
    Q_OBJECT

public:
    enum State { Begin = 0, Idle = 1, Waiting = 2, Success = 3, Failure = 4 };
    enum AbortState { None = 0, AbortStarted = 1, WaitForAbortToFinish = 2 };

    explicit QFtpPI(QObject* parent = nullptr);
    ~QFtpPI() override;

    void connectToHost(const QString& host, quint16 port);
    // False when lines of an earlier command are still pending.
    bool sendCommands(const QStringList& lines);
    void clearPendingCommands();
    void abort();
    // Drops both connections at once, without telling anyone but the caller.
    void dropConnection();

    // What one reply may hold: longer lines or longer replies end the
    // connection with an error instead of growing without end.
    static constexpr int maxLineLength = 8 * 1024;
    static constexpr int maxReplyLength = 64 * 1024;

    QString currentCommand() const { return m_currentCmd; }
    AbortState abortState() const { return m_abortState; }
    QFtpDTP& dtp() { return *m_dtp; }

    bool rawCommandActive() const { return m_rawCommand; }
    void setRawCommandActive(bool active) { m_rawCommand = active; }
    void setTryExtendedTransfer(bool tryIt) { m_tryExtendedTransfer = tryIt; }
    // True while error() reports a failure reply of the server, as opposed
    // to a broken connection or an abort.
    bool failedReply() const { return m_failedReply; }

signals:
    void connectState(int state);
    void finished(const QString& text);
    void error(int code, const QString& text);
    void rawFtpReply(int code, const QString& text);

private slots:
    void hostFound();
    void connected();
    void connectionClosed();
    void delayedCloseFinished();
    void readyRead();
    void error(QAbstractSocket::SocketError socketError);
    void dtpConnectState(int state);

private:
    bool processReply();
    bool startNextCmd();
    void openPassiveConnection(int port);
    void reportClosedConnection();
    void failReply(const QString& text);

    QTcpSocket m_commandSocket;
    QFtpDTP* m_dtp;
    int m_replyCode[3] = {0, 0, 0};
    QString m_replyText;
    bool m_readingReply = false;
    QString m_currentCmd;
    QStringList m_pendingCommands;
    State m_state = Begin;
    AbortState m_abortState = None;
    bool m_rawCommand = false;
    bool m_waitForDtpToConnect = false;
    bool m_waitForDtpToClose = false;
    bool m_tryExtendedTransfer = true;
    // The control connection is gone; reported once the reply that waits for
    // the data connection has been handled.
    bool m_closedWhileWaiting = false;
    // Set while we drop the connection ourselves: that closure is no news.
    bool m_closingOurselves = false;
    bool m_connecting = false;
    // Raised by every clear, so that code after an emitted error can tell
    // that the command it worked for has ended.
    int m_clearCount = 0;
    bool m_failedReply = false;
};

} // namespace tavri
