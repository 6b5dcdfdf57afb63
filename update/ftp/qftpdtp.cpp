/*
 * Carries the data connection of an FTP session: listings, downloads and uploads, over one socket
 * at a time. The socket is either opened towards the server by connectToHost or accepted by the
 * listener, and attachSocket wires both kinds to the same handlers. The source or target is set
 * beforehand with setData or setDevice; for incoming bytes, socketReadyRead decides by the current
 * command of m_pi and by whether a device was set. Connection changes and progress are reported as
 * signals, while errors in a listing or in writing to the device are kept as a message for
 * hasError. Unix and DOS style listing lines are parsed here too.
 */
#include "update/ftp/qftpdtp.h"

#include "update/ftp/qftppi.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTcpSocket>

namespace tavri {

namespace {

const qint64 UploadPieceSize = 16384;

// A listing date: the formats with a year first, then the ones without, which
// take the current year (or the one before when that lies in the future).
QDateTime parseUnixDate(QString text)
{
    if (text.isEmpty())
        return QDateTime();
    // The month names of the C locale begin with a capital, so "jan" is made "Jan" before parsing.
    text[0] = text.at(0).toUpper();
    const QLocale c = QLocale::c();
    static const char* const formats[] = {
        "MMM dd  yyyy", "MMM dd hh:mm", "MMM  d  yyyy", "MMM  d hh:mm", "MMM  d yyyy", "MMM dd yyyy"
    };
    for (const char* format : formats) {
        const QString f = QLatin1String(format);
        if (!f.contains(QLatin1String("hh"))) {
            const QDateTime time = c.toDateTime(text, f);
            if (time.isValid())
                return time;
            continue;
        }
        // The year goes into the text, so that February 29 reads in a leap year.
        const QDateTime now = QDateTime::currentDateTime();
        const int year = now.date().year();
        const QString withYear = f + QLatin1String(" yyyy");
        QDateTime time = c.toDateTime(text + QLatin1Char(' ') + QString::number(year), withYear);
        if (!time.isValid())
            continue;
        // The day of grace allows for a server whose clock or time zone is ahead of ours. On 3
        // January 2024, "Dec 30 23:10" first reads as December 2024, lies far ahead and becomes
        // December 2023; a time ten hours ahead keeps the current year.
        if (time > now.addDays(1))
            time = c.toDateTime(text + QLatin1Char(' ') + QString::number(year - 1), withYear);
        return time;
    }
    return QDateTime();
}

bool parseUnixLine(const QString& line, QUrlInfo* info)
{
    // Captures the type, nine mode letters, owner, group, size, three date words and the name,
    // which may contain blanks. "-rw-r--r-- 1 ftp ftp 512 Jan  5  2003 a b.txt" gives size 512,
    // date "Jan  5  2003" and name "a b.txt".
    static const QRegularExpression pattern(QStringLiteral(
        "^([\\-dl])([a-zA-Z\\-]{9,9})\\s+\\d+\\s+(\\S*)\\s+(\\S*)\\s+(\\d+)\\s+(\\S+\\s+\\S+\\s+\\S+)\\s+(\\S.*)"));
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return false;

    const QChar type = m.captured(1).at(0);
    const QString letters = m.captured(2);
    const QString owner = m.captured(3);
    QString name = m.captured(7);

    static const int bits[9] = {
        QUrlInfo::ReadOwner, QUrlInfo::WriteOwner, QUrlInfo::ExeOwner,
        QUrlInfo::ReadGroup, QUrlInfo::WriteGroup, QUrlInfo::ExeGroup,
        QUrlInfo::ReadOther, QUrlInfo::WriteOther, QUrlInfo::ExeOther
    };
    int permissions = 0;
    // The letters stand in the order of the bits table, and anything but a dash sets its bit:
    // "rw-r--r--" sets both read and write for the owner and read alone for group and others.
    for (int i = 0; i < 9; ++i) {
        if (letters.at(i) != QLatin1Char('-'))
            permissions |= bits[i];
    }

    if (type == QLatin1Char('l')) {
        // A link is listed as "current -> v2"; only "current" is its name.
        const int arrow = name.indexOf(QLatin1String(" ->"));
        if (arrow >= 0)
            name.truncate(arrow);
    }
    info->setName(name);
    info->setDir(type == QLatin1Char('d'));
    info->setFile(type == QLatin1Char('-'));
    info->setSymLink(type == QLatin1Char('l'));
    info->setOwner(owner);
    info->setGroup(m.captured(4));
    info->setSize(m.captured(5).toLongLong());
    info->setLastModified(parseUnixDate(m.captured(6)));
    info->setPermissions(permissions);

    // Without the user's identity the others' bits are what applies to us;
    // an entry without an owner name falls back to the owner's bits.
    const bool useOwner = owner.isEmpty();
    // With an owner given, "rw-r-----" counts as neither readable nor writable, since the last
    // three letters are dashes.
    info->setReadable(permissions & (useOwner ? QUrlInfo::ReadOwner : QUrlInfo::ReadOther));
    info->setWritable(permissions & (useOwner ? QUrlInfo::WriteOwner : QUrlInfo::WriteOther));
    return true;
}

} // namespace

QFtpDTP::QFtpDTP(QFtpPI* pi, QObject* parent)
    : QObject(parent)
    , m_pi(pi)
{
    m_listener.setObjectName(QStringLiteral("QFtpDTP active state server"));
    connect(&m_listener, &QTcpServer::newConnection, this, &QFtpDTP::setupSocket);
}

void QFtpDTP::setData(QByteArray* data)
{
    m_isData = true;
    // Only the pointer is kept; the bytes belong to the caller and must last until writeData has
    // handed them to the socket.
    m_data = data;
    m_device = nullptr;
    m_feedUploadFromDevice = false;
}

void QFtpDTP::setDevice(QIODevice* device)
{
    m_isData = false;
    m_data = nullptr;
    m_device = device;
    // Selects the download branch in socketReadyRead. It is kept apart from m_device so that, even
    // with no device to write to, incoming data is still taken and counted.
    m_deviceTarget = device != nullptr;
    m_deviceWriteFailed = false;
    m_feedUploadFromDevice = false;
}

void QFtpDTP::setFeedUploadFromDevice(bool feed)
{
    m_feedUploadFromDevice = feed;
}

void QFtpDTP::writeData()
{
    if (!m_socket)
        return;
    if (m_isData) {
        // With nothing to write, bytesWritten would not fire, so the progress is reported by hand.
        if (!m_data || m_data->isEmpty())
            emit dataTransferProgress(0, m_bytesTotal);
        else
            m_socket->write(*m_data);
        // disconnectFromHost first sends what is still buffered. Closing the data connection is
        // what tells the server that the file is complete.
        m_socket->disconnectFromHost();
        m_data = nullptr;
        m_isData = false;
        return;
    }
    if (!m_device)
        return;
    if (m_feedUploadFromDevice) {
        connect(m_device, &QIODevice::readyRead, this, &QFtpDTP::dataReadyRead, Qt::UniqueConnection);
        connect(m_device, &QIODevice::readChannelFinished, this, [this] {
            if (m_socket)
                m_socket->disconnectFromHost();
        }, Qt::UniqueConnection);
        // Bytes already waiting in the device may not cause another readyRead, so they are fetched
        // once by hand.
        dataReadyRead();
    } else {
        writeNextPiece();
    }
}

// The device is read piece by piece as the socket takes the earlier ones.
void QFtpDTP::writeNextPiece()
{
    if (!m_socket || !m_device)
        return;
    if (m_device->atEnd()) {
        // With bytes still unsent the close is left to a later call from socketBytesWritten, once
        // the socket has drained. A file of 40000 bytes goes out as 16384, 16384 and 7232, each
        // piece read after the one before has left.
        if (m_socket->bytesToWrite() == 0)
            m_socket->disconnectFromHost();
        return;
    }
    const QByteArray piece = m_device->read(UploadPieceSize);
    if (piece.isEmpty()) {
        m_socket->disconnectFromHost();
        return;
    }
    m_socket->write(piece);
}

void QFtpDTP::setBytesTotal(qint64 total)
{
    m_bytesTotal = total;
}

bool QFtpDTP::hasError() const
{
    return !m_errorMessage.isEmpty();
}

QString QFtpDTP::errorMessage() const
{
    return m_errorMessage;
}

void QFtpDTP::clearError()
{
    m_errorMessage.clear();
}

void QFtpDTP::connectToHost(const QHostAddress& host, quint16 port)
{
    m_bytesFromSocket.clear();
    detachSocket();
    auto socket = new QTcpSocket(this);
    socket->setObjectName(QStringLiteral("QFtpDTP Passive state socket"));
    socket->setProperty("_q_networksession", property("_q_networksession"));
    attachSocket(socket);
    // Set after attachSocket and detachSocket, as the latter clears it, and before connecting, so
    // that an early error already counts as a connection that never opened.
    m_connecting = true;
    socket->connectToHost(host, port);
}

quint16 QFtpDTP::setupListener(const QHostAddress& address)
{
    // Port 0 lets the system choose a free port, which is then returned. A listener that is
    // already open is used again; 0 means that listening failed.
    if (!m_listener.isListening() && !m_listener.listen(address, 0))
        return 0;
    return m_listener.serverPort();
}

void QFtpDTP::waitForConnection()
{
    // Does not block: it takes a connection that has already arrived, and otherwise newConnection
    // brings it to setupSocket later.
    if (m_listener.isListening() && m_listener.hasPendingConnections())
        setupSocket();
}

bool QFtpDTP::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

qint64 QFtpDTP::bytesAvailable() const
{
    return m_socket ? m_socket->bytesAvailable() + m_bytesFromSocket.size() : m_bytesFromSocket.size();
}

QByteArray QFtpDTP::readAll()
{
    // The kept bytes come first because they were received before anything now in the socket.
    QByteArray all = m_bytesFromSocket;
    m_bytesFromSocket.clear();
    if (m_socket)
        all += m_socket->readAll();
    return all;
}

void QFtpDTP::clearData()
{
    m_bytesFromSocket.clear();
}

void QFtpDTP::abortConnection()
{
    m_bytesTotal = 0;
    m_bytesDone = 0;
    m_device = nullptr;
    m_deviceTarget = false;
    m_data = nullptr;
    m_isData = false;
    m_feedUploadFromDevice = false;
    detachSocket();
}

void QFtpDTP::attachSocket(QTcpSocket* socket)
{
    m_socket = socket;
    connect(socket, &QAbstractSocket::hostFound, this, [this] { emit connectState(CsHostFound); });
    connect(socket, &QAbstractSocket::connected, this, &QFtpDTP::socketConnected);
    connect(socket, &QIODevice::readyRead, this, &QFtpDTP::socketReadyRead);
    connect(socket, &QAbstractSocket::errorOccurred, this, &QFtpDTP::socketError);
    connect(socket, &QAbstractSocket::disconnected, this, &QFtpDTP::socketConnectionClosed);
    connect(socket, &QIODevice::bytesWritten, this, &QFtpDTP::socketBytesWritten);
}

// Silently: whoever drops the connection knows it is gone.
void QFtpDTP::detachSocket()
{
    m_connecting = false;
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    // Forgotten and disconnected before abort(), so that dropping the socket does not come back as
    // a closed connection. deleteLater is needed because this can run inside a signal of that very
    // socket.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void QFtpDTP::socketConnected()
{
    m_connecting = false;
    m_bytesDone = 0;
    emit connectState(CsConnected);
}

void QFtpDTP::socketReadyRead()
{
    if (!m_socket)
        return;

    if (m_pi->currentCommand().isEmpty()) {
        // Nobody asked for this data.
        detachSocket();
        emit connectState(CsClosed);
        return;
    }

    // During an abort, arriving data is read and thrown away.
    if (m_pi->abortState() == QFtpPI::AbortStarted) {
        m_socket->readAll();
        return;
    }

    if (m_pi->currentCommand().startsWith(QLatin1String("LIST"))) {
        // An incomplete line stays in the socket until the rest arrives. m_socket is tested on
        // each round because a listInfo slot may drop the connection.
        while (m_socket && m_socket->canReadLine()) {
            const QByteArray line = m_socket->readLine();
            QUrlInfo info;
            if (parseListLine(QString::fromLatin1(line), &info))
                emit listInfo(info);
            else if (line.endsWith("No such file or directory\r\n"))
                m_errorMessage = QString::fromLatin1(line);
        }
        return;
    }

    if (m_deviceTarget) {
        // A slot of dataTransferProgress may abort or drop the connection, so both are checked
        // again before each chunk.
        while (m_socket && m_socket->bytesAvailable() > 0
               && m_pi->abortState() != QFtpPI::AbortStarted) {
            const QByteArray chunk = m_socket->readAll();
            m_bytesDone += chunk.size();
            // After one failed or short write nothing more is written, as later chunks would land
            // behind a gap.
            if (m_device && !m_deviceWriteFailed && m_device->write(chunk) != chunk.size()) {
                // Keep taking the data so that the transfer ends, but the
                // download must not end as a success.
                m_deviceWriteFailed = true;
                m_errorMessage = tr("Error writing to the device: %1").arg(m_device->errorString());
            }
            emit dataTransferProgress(m_bytesDone, m_bytesTotal);
        }
        if (m_socket && m_pi->abortState() == QFtpPI::AbortStarted)
            m_socket->readAll();
        return;
    }

    emit dataTransferProgress(m_bytesDone + m_socket->bytesAvailable(), m_bytesTotal);
    // With no device the bytes are left in the socket for readAll to collect.
    emit readyRead();
}

void QFtpDTP::socketError(QAbstractSocket::SocketError error)
{
    // Once the connection is open, errors pass without a signal here. The server closing it is the
    // normal end of a download, which Qt also reports as an error, and socketConnectionClosed
    // deals with that.
    if (error == QAbstractSocket::HostNotFoundError) {
        m_connecting = false;
        emit connectState(CsHostNotFound);
    } else if (error == QAbstractSocket::ConnectionRefusedError || m_connecting) {
        // A data connection that never opened ends the command, whatever
        // kept it from opening.
        m_connecting = false;
        emit connectState(CsConnectionRefused);
    }
}

void QFtpDTP::socketConnectionClosed()
{
    // The last data can still be waiting in the socket.
    if (m_socket && m_deviceTarget && m_socket->bytesAvailable() > 0)
        socketReadyRead();
    if (!m_isData) {
        m_device = nullptr;
        m_deviceTarget = false;
    }
    // Moves unread bytes out of the socket, so that readAll can still return them after the close.
    if (m_socket)
        m_bytesFromSocket = m_socket->readAll();
    emit connectState(CsClosed);
}

void QFtpDTP::socketBytesWritten(qlonglong bytes)
{
    m_bytesDone += bytes;
    emit dataTransferProgress(m_bytesDone, m_bytesTotal);
    // The next piece waits until the socket has sent everything, which keeps at most one piece in
    // memory. Uploads from a byte array have no device and stop at this test.
    if (m_socket && m_device && !m_feedUploadFromDevice && m_socket->bytesToWrite() == 0)
        writeNextPiece();
}

void QFtpDTP::setupSocket()
{
    // Null when the connection was already taken, since both newConnection and waitForConnection
    // lead here.
    QTcpSocket* socket = m_listener.nextPendingConnection();
    if (!socket)
        return;
    detachSocket();
    // The listener is the parent of sockets it accepts; taking this one over unties its life from
    // the listener's.
    socket->setParent(this);
    socket->setObjectName(QStringLiteral("QFtpDTP Active state socket"));
    attachSocket(socket);
    // An accepted socket is already connected and emits no connected signal, so socketConnected
    // does not reset the count for it.
    m_bytesDone = 0;
    // One connection serves one transfer; the next setupListener call opens the listener again.
    m_listener.close();
}

void QFtpDTP::dataReadyRead()
{
    // The device's readyRead stays connected after the transfer, so a late signal must find
    // nothing to do.
    if (!m_socket || !m_device)
        return;
    const QByteArray data = m_device->readAll();
    if (!data.isEmpty())
        m_socket->write(data);
}

// Tries the Unix form first, then the DOS form. When neither fits, it returns false and leaves
// info unchanged.
bool QFtpDTP::parseListLine(const QString& line, QUrlInfo* info)
{
    const QString text = line.trimmed();
    if (text.isEmpty())
        return false;
    if (parseUnixLine(text, info))
        return true;

    // Captures date with time, <DIR> or a size, and the name: "01-05-03  09:30AM  1024 setup.exe"
    // gives a file of 1024 bytes.
    static const QRegularExpression dos(QStringLiteral(
        "^(\\d\\d-\\d\\d-\\d\\d\\d?\\d?\\ \\ \\d\\d:\\d\\d[AP]M)\\s+(<DIR>|\\d+)\\s+(\\S.*)$"));
    const QRegularExpressionMatch m = dos.match(text);
    if (!m.hasMatch())
        return false;

    const QString name = m.captured(3);
    info->setName(name);
    if (m.captured(2) == QLatin1String("<DIR>")) {
        info->setDir(true);
        info->setFile(false);
    } else {
        info->setDir(false);
        info->setFile(true);
        info->setSize(m.captured(2).toLongLong());
    }
    // This form has no mode letters, so links and programs are told by the end of the name.
    info->setSymLink(name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive));
    info->setExecutable(name.endsWith(QLatin1String("exe"), Qt::CaseInsensitive)
                        || name.endsWith(QLatin1String("bat"), Qt::CaseInsensitive)
                        || name.endsWith(QLatin1String("com"), Qt::CaseInsensitive));

    QDateTime time = QLocale::c().toDateTime(m.captured(1), QStringLiteral("MM-dd-yy  hh:mmAP"));
    // Two-digit years are read as 19xx: 03 becomes 1903 and is moved to 2003, while 98 stays 1998.
    if (time.isValid() && time.date().year() < 1971)
        time = time.addYears(100);
    info->setLastModified(time);
    return true;
}

} // namespace tavri
