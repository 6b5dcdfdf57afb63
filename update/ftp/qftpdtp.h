// The FTP data connection: file data into a device, listings into QUrlInfo.
#pragma once

#include "update/ftp/qurlinfo.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QIODevice;
class QTcpSocket;

namespace tavri {

class QFtpPI;

class QFtpDTP : public QObject
{
    Q_OBJECT

public:
    enum ConnectState {
        CsHostFound = 0,
        CsConnected = 1,
        CsClosed = 2,
        CsHostNotFound = 3,
        CsConnectionRefused = 4
    };

    explicit QFtpDTP(QFtpPI* pi, QObject* parent = nullptr);

    // Targets of the running transfer: an upload's bytes, or the device that
    // a download writes into (or an upload reads from).
    void setData(QByteArray* data);
    void setDevice(QIODevice* device);
    // An upload from a sequential device is fed as the device becomes readable.
    void setFeedUploadFromDevice(bool feed);
    void writeData();
    void setBytesTotal(qint64 total);

    bool hasError() const;
    QString errorMessage() const;
    void clearError();

    void connectToHost(const QHostAddress& host, quint16 port);
    // Active mode: listens on the address and returns the port (0 on failure).
    quint16 setupListener(const QHostAddress& address);
    void waitForConnection();

    bool isConnected() const;
    qint64 bytesAvailable() const;
    QByteArray readAll();
    void clearData();
    // Drops the data connection and the transfer, without reporting anything.
    void abortConnection();

    // One line of a Unix or MS-DOS style listing; false when it is neither.
    static bool parseListLine(const QString& line, QUrlInfo* info);

signals:
    void listInfo(const tavri::QUrlInfo& info);
    void readyRead();
    void dataTransferProgress(qlonglong done, qlonglong total);
    void connectState(int state);

private slots:
    void socketConnected();
    void socketReadyRead();
    void socketError(QAbstractSocket::SocketError error);
    void socketConnectionClosed();
    void socketBytesWritten(qlonglong bytes);
    void setupSocket();
    void dataReadyRead();

private:
    void attachSocket(QTcpSocket* socket);
    void detachSocket();
    void writeNextPiece();

    QFtpPI* m_pi;
    QTcpSocket* m_socket = nullptr;
    QTcpServer m_listener;
    QByteArray m_bytesFromSocket;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = 0;
    QPointer<QIODevice> m_device;
    QByteArray* m_data = nullptr;
    bool m_isData = false;
    bool m_deviceTarget = false;
    bool m_deviceWriteFailed = false;
    bool m_connecting = false;
    QString m_errorMessage;
    bool m_feedUploadFromDevice = false;
};

} // namespace tavri
