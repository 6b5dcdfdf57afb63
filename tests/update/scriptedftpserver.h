// A small FTP server inside the test process, for the behaviour that real
// servers don't show on demand: every reply can be scripted per line.
#pragma once

#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

class ScriptedFtpServer : public QObject
{
    Q_OBJECT

public:
    explicit ScriptedFtpServer(const QHostAddress& address = QHostAddress::LocalHost,
                               QObject* parent = nullptr);

    bool isListening() const { return m_control.isListening(); }
    quint16 port() const { return m_control.serverPort(); }
    QHostAddress address() const { return m_control.serverAddress(); }

    // Every line the server got, without its CR LF.
    QStringList received() const { return m_received; }
    bool hasClient() const { return m_client != nullptr; }
    bool clientConnected() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }
    // Bytes written to the client but not yet sent.
    qint64 pendingToClient() const { return m_client ? m_client->bytesToWrite() : 0; }
    int count(const QString& command) const;

    // Files served by SIZE and RETR, and those that STOR received.
    QMap<QString, QByteArray> files;
    QMap<QString, QByteArray> uploaded;
    // Sent when a client connects; empty sends nothing.
    QByteArray greeting = "220 scripted server ready\r\n";
    bool closeAfterGreeting = false;
    // The host that a 227 reply names.
    QByteArray passiveHost = "127,0,0,1";
    // Called first for every line; returning true skips the usual reply.
    std::function<bool(const QString& command, const QString& argument)> script;

    void reply(const QByteArray& text);
    void closeControl();
    void closeControlOnly();
    // Listens for one data connection and returns the port.
    quint16 listenForData();
    // Runs once the data connection is there (at once when it already is).
    void whenDataConnected(std::function<void()> action);
    void sendData(const QByteArray& data);
    // Closes the data connection after what was sent, then runs the action.
    void closeData(std::function<void()> afterwards = {});
    QTcpSocket* dataSocket() const { return m_data; }
    // Where the last data connection came from.
    QHostAddress dataPeer() const { return m_dataPeer; }
    QHostAddress controlPeer() const { return m_client ? m_client->peerAddress() : QHostAddress(); }

signals:
    void lineReceived(const QString& line);

private:
    void onNewConnection();
    void onReadyRead();
    void handle(const QString& command, const QString& argument);
    void sendFile(const QByteArray& data);

    QTcpServer m_control;
    QTcpServer m_dataServer;
    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_data;
    QHostAddress m_dataPeer;
    QStringList m_received;
    QList<std::function<void()>> m_dataWaiters;
};
