/*
 * Plays an FTP server on a local port so that a test can decide each reply. Control lines are
 * recorded, announced by a signal and offered to the test's script; those it does not take are
 * answered by handle() from the files map, and uploads land in another map. PASV or EPSV opens a
 * listener for one data connection, and a transfer asked for before that connection exists waits
 * in a list. The closing 226 goes out on the control connection after the data socket has
 * disconnected. Everything runs on signals, so the thread needs a running event loop.
 */
#include "tests/update/scriptedftpserver.h"

ScriptedFtpServer::ScriptedFtpServer(const QHostAddress& address, QObject* parent)
    : QObject(parent)
{
    connect(&m_control, &QTcpServer::newConnection, this, &ScriptedFtpServer::onNewConnection);
    connect(&m_dataServer, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* socket = m_dataServer.nextPendingConnection();
        if (!socket)
            return;
        // One data connection is held at a time. The listener closes after accepting it, so
        // another transfer needs a new PASV or EPSV first.
        delete m_data;
        m_data = socket;
        m_dataPeer = socket->peerAddress();
        m_dataServer.close();
        // The list is copied and emptied before the actions run, so an action that queues another
        // does not change the list being walked.
        const auto waiters = m_dataWaiters;
        m_dataWaiters.clear();
        for (const auto& action : waiters)
            action();
    });
    // Port 0 lets the system pick a free port.
    m_control.listen(address, 0);
}

int ScriptedFtpServer::count(const QString& command) const
{
    int n = 0;
    for (const QString& line : m_received) {
        // The blank keeps longer words out: "SIZE" counts "SIZE a.bin" but not "SIZES".
        if (line == command || line.startsWith(command + QLatin1Char(' ')))
            ++n;
    }
    return n;
}

void ScriptedFtpServer::reply(const QByteArray& text)
{
    if (m_client)
        m_client->write(text);
}

void ScriptedFtpServer::closeControl()
{
    // disconnectFromHost() first sends what is still in the write buffer, so a reply written just
    // before still goes out.
    if (m_client)
        m_client->disconnectFromHost();
    if (m_data)
        m_data->disconnectFromHost();
}

void ScriptedFtpServer::closeControlOnly()
{
    if (m_client)
        m_client->disconnectFromHost();
}

quint16 ScriptedFtpServer::listenForData()
{
    // A listener that is still waiting is kept, so asking twice gives the same port.
    if (!m_dataServer.isListening())
        m_dataServer.listen(m_control.serverAddress(), 0);
    return m_dataServer.serverPort();
}

void ScriptedFtpServer::whenDataConnected(std::function<void()> action)
{
    // The client may connect before or after it sends its transfer command; both orders end in the
    // action running once.
    if (m_data && m_data->state() == QAbstractSocket::ConnectedState)
        action();
    else
        m_dataWaiters << action;
}

void ScriptedFtpServer::sendData(const QByteArray& data)
{
    if (m_data)
        m_data->write(data);
}

void ScriptedFtpServer::closeData(std::function<void()> afterwards)
{
    if (!m_data) {
        if (afterwards)
            afterwards();
        return;
    }
    QTcpSocket* socket = m_data;
    // Connected before the close, because a socket with nothing left to send can disconnect within
    // that call.
    if (afterwards)
        connect(socket, &QAbstractSocket::disconnected, this, afterwards);
    socket->disconnectFromHost();
}

void ScriptedFtpServer::onNewConnection()
{
    QTcpSocket* socket = m_control.nextPendingConnection();
    if (!socket)
        return;
    m_client = socket;
    connect(socket, &QIODevice::readyRead, this, &ScriptedFtpServer::onReadyRead);
    if (!greeting.isEmpty())
        socket->write(greeting);
    if (closeAfterGreeting)
        socket->disconnectFromHost();
}

void ScriptedFtpServer::onReadyRead()
{
    // One packet may hold several commands or part of one; an incomplete line stays in the buffer
    // until the rest comes.
    while (m_client && m_client->canReadLine()) {
        QString line = QString::fromLatin1(m_client->readLine());
        if (line.endsWith(QLatin1String("\r\n")))
            line.chop(2);
        // Recorded ahead of the script, so count() also sees the commands that the script answers.
        m_received << line;
        emit lineReceived(line);
        // Splits at the first blank, so "RETR a b.bin" gives the argument "a b.bin".
        const int blank = line.indexOf(QLatin1Char(' '));
        const QString command = blank < 0 ? line : line.left(blank);
        const QString argument = blank < 0 ? QString() : line.mid(blank + 1);
        if (script && script(command, argument))
            continue;
        handle(command, argument);
    }
}

// A well-behaved server.
void ScriptedFtpServer::handle(const QString& command, const QString& argument)
{
    if (command == QLatin1String("USER")) {
        reply("331 Password required\r\n");
    } else if (command == QLatin1String("PASS")) {
        reply("230 Logged in\r\n");
    } else if (command == QLatin1String("TYPE")) {
        reply("200 Type set\r\n");
    } else if (command == QLatin1String("SIZE")) {
        if (files.contains(argument))
            reply("213 " + QByteArray::number(files.value(argument).size()) + "\r\n");
        else
            reply("550 No such file\r\n");
    } else if (command == QLatin1String("PASV")) {
        const quint16 port = listenForData();
        // The port goes out as two bytes, high one first: 50000 becomes 195,80, since 195 * 256 +
        // 80 = 50000. The host is inserted as it stands.
        reply("227 Entering Passive Mode (" + passiveHost + "," + QByteArray::number(port >> 8) + ","
              + QByteArray::number(port & 0xff) + ").\r\n");
    } else if (command == QLatin1String("EPSV")) {
        reply("229 Entering Extended Passive Mode (|||" + QByteArray::number(listenForData()) + "|)\r\n");
    } else if (command == QLatin1String("RETR")) {
        if (!files.contains(argument)) {
            reply("550 No such file\r\n");
            return;
        }
        reply("150 Opening data connection\r\n");
        const QByteArray data = files.value(argument);
        whenDataConnected([this, data] { sendFile(data); });
    } else if (command == QLatin1String("STOR")) {
        reply("150 Ready for data\r\n");
        whenDataConnected([this, argument] {
            // The socket is kept in a local variable because m_data may point to a later
            // connection by the time these handlers run.
            QTcpSocket* socket = m_data;
            uploaded[argument].clear();
            connect(socket, &QIODevice::readyRead, this, [this, socket, argument] {
                uploaded[argument] += socket->readAll();
            });
            // The client marks the end of an upload by closing the data connection, so the rest is
            // read here before 226 is sent.
            connect(socket, &QAbstractSocket::disconnected, this, [this, socket, argument] {
                uploaded[argument] += socket->readAll();
                reply("226 Stored\r\n");
            });
            // Bytes that came in before readyRead was connected give no new signal and are fetched
            // here.
            uploaded[argument] += socket->readAll();
        });
    } else if (command == QLatin1String("ABOR")) {
        reply("225 No transfer to abort\r\n");
    } else if (command == QLatin1String("QUIT")) {
        reply("221 Bye\r\n");
        closeControl();
    } else {
        reply("502 Not implemented\r\n");
    }
}

void ScriptedFtpServer::sendFile(const QByteArray& data)
{
    sendData(data);
    // The 226 waits for the disconnect, which comes after the file's bytes have been written out.
    closeData([this] { reply("226 Transfer complete\r\n"); });
}
