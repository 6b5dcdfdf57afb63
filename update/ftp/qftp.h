// An asynchronous FTP client: every request is queued as a command with an
// id, the commands run one after the other on the event loop, and each ends
// with commandFinished(id, error).
#pragma once

#include "update/ftp/qurlinfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QIODevice;

namespace tavri {

class QFtpPI;

class QFtp : public QObject
{
    Q_OBJECT

public:
    enum Command {
        None = 0, SetTransferMode = 1, SetProxy = 2, ConnectToHost = 3, Login = 4, Close = 5,
        List = 6, Cd = 7, Get = 8, Put = 9, Remove = 10, Mkdir = 11, Rmdir = 12, Rename = 13,
        RawCommand = 14
    };
    Q_ENUM(Command)
    enum State { Unconnected = 0, HostLookup = 1, Connecting = 2, Connected = 3, LoggedIn = 4, Closing = 5 };
    Q_ENUM(State)
    enum Error { NoError = 0, UnknownError = 1, HostNotFound = 2, ConnectionRefused = 3, NotConnected = 4 };
    Q_ENUM(Error)
    enum TransferMode { Active = 0, Passive = 1 };
    enum TransferType { Binary = 0, Ascii = 1 };

    explicit QFtp(QObject* parent = nullptr);
    ~QFtp() override;

    int connectToHost(const QString& host, quint16 port = 21);
    // A null user logs in as "anonymous", a null password is "anonymous@".
    int login(const QString& user = QString(), const QString& password = QString());
    // Downloads the file into the device, which must be open for writing.
    int get(const QString& file, QIODevice* device, TransferType type = Binary);

    // The kind of the running command (inside commandFinished, the one that
    // just finished); None when nothing is pending.
    Command currentCommand() const;
    State state() const;
    // How long a command may wait for the server's next reply or data
    // (the greeting included) before it fails and the connection is
    // dropped; 30 s unless set. 0 waits for ever.
    void setTimeout(int milliseconds);
    int timeout() const;
    Error error() const;
    QString errorString() const;

public slots:
    void abort();

signals:
    void stateChanged(int state);
    void listInfo(const tavri::QUrlInfo& info);
    void readyRead();
    void dataTransferProgress(qlonglong done, qlonglong total);
    void rawCommandReply(int replyCode, const QString& detail);
    void commandStarted(int id);
    void commandFinished(int id, bool error);
    void done(bool error);

protected:
    // Queues a command of any kind. Lines end in CR LF; a ConnectToHost
    // takes the host and the port as its two lines.
    int addCommand(Command kind, const QStringList& rawLines, QIODevice* device = nullptr,
                   const QByteArray* upload = nullptr);

private slots:
    void _q_startNextCommand();
    void _q_piFinished(const QString& text);
    void _q_piError(int code, const QString& text);
    void _q_piConnectState(int state);
    void _q_piFtpReply(int code, const QString& text);

private:
    struct PendingFtpCommand;
    int queue(PendingFtpCommand* command);
    void finishCurrent(bool error);
    void stillAlive();
    void timedOut();

    QList<PendingFtpCommand*> m_pending;
    bool m_closeWaitsForStateChange = false;
    State m_state = Unconnected;
    TransferMode m_transferMode = Passive;
    Error m_error = NoError;
    QString m_errorString;
    QString m_host;
    quint16 m_port = 0;
    QString m_proxyHost;
    quint16 m_proxyPort = 0;
    QFtpPI* m_pi;
    QTimer m_watchdog;
};

} // namespace tavri
