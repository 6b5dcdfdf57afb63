/*
 * Runs the control connection of an FTP client as a loop of one line out, one reply in.
 * sendCommands() fills the queue, startNextCmd() writes its first line, readyRead() assembles the
 * reply and processReply() decides what follows, until the queue is empty and finished() is
 * emitted. Two flags tie the loop to the data connection: one holds back the next line until it
 * stands, the other holds back the closing reply until it has ended. Slots may call back in during
 * an emit, so m_clearCount is compared afterwards to see whether the command was cleared.
 */
#include "update/ftp/qftppi.h"

#include "update/ftp/qftp.h"
#include "update/ftp/qftpdtp.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace tavri {

namespace {

// Accepts 1-5, 0-5, 0-9 as the first three characters, so "226" passes and "960" does not.
// processReply() relies on the first digit's range for its table index.
bool isReplyCode(const QString& line)
{
    if (line.length() < 3)
        return false;
    const QChar a = line.at(0), b = line.at(1), c = line.at(2);
    return a >= QLatin1Char('1') && a <= QLatin1Char('5')
        && b >= QLatin1Char('0') && b <= QLatin1Char('5')
        && c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QFtpPI::QFtpPI(QObject* parent)
    : QObject(parent)
    , m_dtp(new QFtpDTP(this, this))
{
    m_commandSocket.setObjectName(QStringLiteral("QFtpPI_socket"));
    connect(&m_commandSocket, &QAbstractSocket::hostFound, this, &QFtpPI::hostFound);
    connect(&m_commandSocket, &QAbstractSocket::connected, this, &QFtpPI::connected);
    connect(&m_commandSocket, &QAbstractSocket::disconnected, this, &QFtpPI::connectionClosed);
    connect(&m_commandSocket, &QIODevice::readyRead, this, &QFtpPI::readyRead);
    // error names both a signal and a slot of this class; qOverload picks the slot that takes a
    // socket error.
    connect(&m_commandSocket, &QAbstractSocket::errorOccurred, this,
            qOverload<QAbstractSocket::SocketError>(&QFtpPI::error));
    connect(m_dtp, &QFtpDTP::connectState, this, &QFtpPI::dtpConnectState);
}

QFtpPI::~QFtpPI()
{
    // The socket is a member: its last signals must not reach a half-destroyed object.
    m_commandSocket.disconnect(this);
    m_commandSocket.abort();
}

void QFtpPI::connectToHost(const QString& host, quint16 port)
{
    // A connection still open from before goes first (and says so).
    if (m_commandSocket.state() != QAbstractSocket::UnconnectedState) {
        // abort() emits disconnected() from inside the call. The flag lets
        // reportClosedConnection() announce Unconnected without also failing a command.
        m_closingOurselves = true;
        m_commandSocket.abort();
        m_closingOurselves = false;
    }
    emit connectState(QFtp::HostLookup);
    m_commandSocket.setProperty("_q_networksession", property("_q_networksession"));
    m_dtp->setProperty("_q_networksession", property("_q_networksession"));
    m_state = Begin;
    m_readingReply = false;
    m_replyText.clear();
    m_closedWhileWaiting = false;
    m_connecting = true;
    m_commandSocket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

// False means "lines are still queued, nothing was done". A missing connection, or a greeting not
// yet received, returns true because the error() signal has already told the outcome.
bool QFtpPI::sendCommands(const QStringList& lines)
{
    if (!m_pendingCommands.isEmpty())
        return false;
    if (m_commandSocket.state() != QAbstractSocket::ConnectedState || m_state != Idle) {
        emit error(QFtp::NotConnected, QFtp::tr("Not connected"));
        return true;
    }
    m_pendingCommands = lines;
    startNextCmd();
    return true;
}

void QFtpPI::clearPendingCommands()
{
    m_pendingCommands.clear();
    m_dtp->abortConnection();
    m_currentCmd.clear();
    m_state = Idle;
    m_waitForDtpToConnect = false;
    m_waitForDtpToClose = false;
    // Code further up the stack, such as processReply() after an emit, compares this count and
    // stops working on the command that was just cleared.
    ++m_clearCount;
}

void QFtpPI::abort()
{
    // Lines not yet sent are dropped even when an abort is already under way; a second ABOR is not
    // written, since the replies are counted for one.
    m_pendingCommands.clear();
    if (m_abortState != None)
        return;
    if (m_state == Waiting && m_commandSocket.state() == QAbstractSocket::ConnectedState) {
        // The server answers the line it is working on, then the ABOR.
        m_abortState = AbortStarted;
        m_commandSocket.write("ABOR\r\n");
        // In an upload we are the sending side, so the data connection is cut here. A download's
        // connection stays open until its end is reported.
        if (m_currentCmd.startsWith(QLatin1String("STOR ")))
            m_dtp->abortConnection();
        return;
    }
    // While the data connection is being opened, the PASV or EPSV has been answered and the
    // transfer line is still unsent, so there is nothing an ABOR could stop.
    if (m_waitForDtpToConnect) {
        // Nothing is outstanding on the server: the command ends here.
        emit error(QFtp::UnknownError, QFtp::tr("Aborted"));
    }
}

void QFtpPI::dropConnection()
{
    // The waiting flags go before the socket is aborted: with m_waitForDtpToClose still set,
    // connectionClosed() would put the closure off instead of dealing with it.
    m_pendingCommands.clear();
    m_currentCmd.clear();
    m_readingReply = false;
    m_replyText.clear();
    m_waitForDtpToConnect = false;
    m_waitForDtpToClose = false;
    m_closedWhileWaiting = false;
    m_abortState = None;
    m_connecting = false;
    m_dtp->abortConnection();
    m_closingOurselves = true;
    // Read before abort(), which leaves the socket unconnected.
    const bool wasOpen = m_commandSocket.state() != QAbstractSocket::UnconnectedState;
    m_commandSocket.abort();
    m_closingOurselves = false;
    m_state = Begin;
    if (wasOpen)
        emit connectState(QFtp::Unconnected);
    ++m_clearCount;
}

void QFtpPI::failReply(const QString& text)
{
    // Dropping first means that receivers of the error find the queue empty and may start a new
    // connection from their slot.
    dropConnection();
    emit error(QFtp::UnknownError, text);
}

void QFtpPI::hostFound()
{
    emit connectState(QFtp::Connecting);
}

void QFtpPI::connected()
{
    // The TCP connection stands, but m_state stays Begin until the greeting arrives, and
    // sendCommands() refuses lines until then.
    m_connecting = false;
    m_state = Begin;
    // Command lines are short and each waits for its reply, so they should leave at once and not
    // be gathered into larger packets.
    m_commandSocket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit connectState(QFtp::Connected);
}

void QFtpPI::connectionClosed()
{
    if (m_waitForDtpToClose) {
        // A reply waits for the rest of the data; the closure is dealt with
        // once that reply has been handled.
        m_closedWhileWaiting = true;
        return;
    }
    reportClosedConnection();
}

void QFtpPI::reportClosedConnection()
{
    // Decided before anything is emitted, because a slot may change these fields. Begin means the
    // greeting is still due; a non-empty m_currentCmd means a command has not finished.
    const bool midCommand = !m_closingOurselves
        && (m_state == Begin || !m_currentCmd.isEmpty() || m_waitForDtpToConnect);
    m_closedWhileWaiting = false;
    m_connecting = false;
    m_commandSocket.close();
    emit connectState(QFtp::Unconnected);
    // The running command can never be answered now.
    if (midCommand)
        emit error(QFtp::UnknownError, QFtp::tr("Connection closed by the server"));
}

void QFtpPI::delayedCloseFinished()
{
    emit connectState(QFtp::Unconnected);
}

// Failures to connect are reported as Unconnected first and the error second, so receivers of the
// error already know the new state.
void QFtpPI::error(QAbstractSocket::SocketError socketError)
{
    const QString peer = m_commandSocket.peerName();
    switch (socketError) {
    case QAbstractSocket::HostNotFoundError:
        m_connecting = false;
        emit connectState(QFtp::Unconnected);
        emit error(QFtp::HostNotFound, QFtp::tr("Host %1 not found").arg(peer));
        break;
    case QAbstractSocket::ConnectionRefusedError:
        m_connecting = false;
        emit connectState(QFtp::Unconnected);
        emit error(QFtp::ConnectionRefused, QFtp::tr("Connection refused to host %1").arg(peer));
        break;
    case QAbstractSocket::SocketTimeoutError:
        m_connecting = false;
        emit connectState(QFtp::Unconnected);
        emit error(QFtp::ConnectionRefused, QFtp::tr("Connection timed out to host %1").arg(peer));
        break;
    default:
        // A connection that never came about must still end the connect;
        // a closed one is reported through disconnected().
        if (m_connecting && m_commandSocket.state() == QAbstractSocket::UnconnectedState) {
            m_connecting = false;
            emit connectState(QFtp::Unconnected);
            emit error(QFtp::ConnectionRefused, m_commandSocket.errorString());
        }
        break;
    }
}

void QFtpPI::readyRead()
{
    // The held reply still occupies m_replyText and m_replyCode. Later lines stay in the socket's
    // buffer until dtpConnectState() calls this again.
    if (m_waitForDtpToClose) {
        // Nothing more is due until the data connection closes.
        if (m_commandSocket.bytesAvailable() > maxReplyLength)
            failReply(QFtp::tr("Reply too long"));
        return;
    }

    while (m_commandSocket.canReadLine()) {
        // One byte above the limit tells the cases apart: 8192 bytes plus the newline fit, while
        // 8193 bytes without a newline are too long.
        const QByteArray raw = m_commandSocket.readLine(maxLineLength + 1);
        if (raw.size() > maxLineLength && !raw.endsWith('\n')) {
            failReply(QFtp::tr("Reply line too long"));
            return;
        }
        // Latin-1 turns each byte into one character, so the length checks on strings count bytes.
        const QString line = QString::fromLatin1(raw);
        if (m_readingReply && m_replyText.size() + line.size() > maxReplyLength) {
            failReply(QFtp::tr("Reply too long"));
            return;
        }
        if (!m_readingReply) {
            if (!isReplyCode(line))
                continue; // not a reply line: dropped
            // The digits are kept as members because a multi-line reply, or one held for the data
            // connection, needs them after this line is gone.
            for (int i = 0; i < 3; ++i)
                m_replyCode[i] = line.at(i).digitValue();
            m_replyText.clear();
            m_readingReply = true;
        }

        // A reply opened by "230-" runs until a line with the same code and no dash.
        // "230-Welcome", "more", "230 Done" give the text "Welcome", "more" and "Done" with the
        // inner line ends kept.
        const bool sameCode = line.startsWith(QString::number(
            100 * m_replyCode[0] + 10 * m_replyCode[1] + m_replyCode[2]));
        const QChar fourth = line.length() > 3 ? line.at(3) : QChar();
        if (sameCode && fourth == QLatin1Char('-')) {
            m_replyText += line.mid(4);
            continue;
        }
        // A bare "230" followed by the line end also closes the reply, with no text of its own.
        const bool last = sameCode
            && (fourth == QLatin1Char(' ') || fourth == QLatin1Char('\r') || fourth == QLatin1Char('\n'));
        if (!last) {
            m_replyText += line;
            continue;
        }
        if (fourth == QLatin1Char(' '))
            m_replyText += line.mid(4);
        // The final line end is CR LF or a lone LF, so the LF has to go before the CR can be seen
        // at the end.
        if (m_replyText.endsWith(QLatin1Char('\n')))
            m_replyText.chop(1);
        if (m_replyText.endsWith(QLatin1Char('\r')))
            m_replyText.chop(1);
        // Reset before the reply is handled, so that the next line read starts a new reply, even
        // if a slot causes reading to resume.
        m_readingReply = false;

        if (!processReply())
            return; // waits for the data connection to close
        m_replyText.clear();
        if (m_waitForDtpToClose)
            return;
    }
    // A line without an end never becomes readable as a line.
    if (m_commandSocket.bytesAvailable() > maxLineLength)
        failReply(QFtp::tr("Reply line too long"));
}

// Acts on the reply in m_replyCode and m_replyText. False asks the caller to keep both and call
// again once the data connection has closed; true means the reply is used up.
bool QFtpPI::processReply()
{
    const int first = m_replyCode[0];
    const int code = 100 * first + 10 * m_replyCode[1] + m_replyCode[2];

    // The end of a transfer is handled once all its data has arrived.
    if ((code == 226 || (code == 250 && m_currentCmd.startsWith(QLatin1String("RETR"))))
        && m_dtp->isConnected()) {
        // Control and data travel on separate connections, so the 226 can overtake the last bytes
        // of the file. Finishing now would report a download that is still incomplete.
        m_waitForDtpToClose = true;
        return false;
    }

    // After ABOR the server answers the abandoned line and then the ABOR;
    // preliminary replies answer neither.
    if (m_abortState != None && first != 1) {
        // Typical sequence: 426 for the abandoned transfer moves AbortStarted to
        // WaitForAbortToFinish and emits the error; the 226 for the ABOR then lands here and is
        // swallowed.
        if (m_abortState == WaitForAbortToFinish) {
            m_abortState = None;
            return true;
        }
        m_abortState = WaitForAbortToFinish;
        if (m_state == Waiting) {
            // An abandoned command never ends as a success.
            emit error(QFtp::UnknownError, first >= 4 ? m_replyText : QFtp::tr("Aborted"));
            return true;
        }
    }

    // Indexed by first digit minus one: 1xx keeps waiting, 2xx succeeds, 3xx asks for the next
    // line (331 after USER leads to PASS), 4xx and 5xx fail.
    static const State byFirstDigit[5] = { Waiting, Success, Idle, Failure, Failure };
    switch (m_state) {
    case Begin:
        // A 1xx greeting such as 120 matches neither branch, so the state stays Begin and the real
        // greeting is still awaited.
        if (first == 2) {
            m_state = Idle;
            emit finished(QFtp::tr("Connected to host %1").arg(m_commandSocket.peerName()));
        } else if (first >= 4) {
            // A refusing greeting: the connection is of no use.
            const QString text = m_replyText;
            // Without the flag, the closure in state Begin would emit an error of its own ahead of
            // the refusal below.
            m_closingOurselves = true;
            m_commandSocket.abort();
            m_closingOurselves = false;
            emit error(QFtp::ConnectionRefused, text);
        }
        return true;
    case Waiting:
        // 202 means the server did not carry out the command, so it counts as a failure despite
        // its first digit.
        m_state = (code == 202 || first > 5) ? Failure : byFirstDigit[first - 1];
        break;
    // No line is waiting for an answer, so a reply the server sends unasked is ignored.
    default:
        return true;
    }

    emit rawFtpReply(code, m_replyText);

    // The handlers below can emit error(), and its receiver may clear the command. A changed count
    // then means that m_state and the queue no longer belong to this reply.
    const int clears = m_clearCount;
    // Covers one reply and skips the special cases, so a PASV sent as a raw command opens no data
    // connection.
    if (m_rawCommand) {
        m_rawCommand = false;
    } else if (code == 227) {
        static const QRegularExpression numbers(QStringLiteral("(\\d+),(\\d+),(\\d+),(\\d+),(\\d+),(\\d+)"));
        const QRegularExpressionMatch m = numbers.match(m_replyText);
        // The address in the reply is not used: data only ever comes from
        // the server we are talking to.
        bool highOk = false, lowOk = false;
        const int high = m.hasMatch() ? m.captured(5).toInt(&highOk) : -1;
        const int low = m.hasMatch() ? m.captured(6).toInt(&lowOk) : -1;
        // The last two numbers are the port's high and low byte: 19 and 137 give 19 * 256 + 137 =
        // 5001. Anything unreadable or above 255 becomes -1, which openPassiveConnection()
        // rejects.
        const bool valid = highOk && lowOk && high <= 255 && low <= 255;
        openPassiveConnection(valid ? high * 256 + low : -1);
    } else if (code == 229) {
        const int paren = m_replyText.indexOf(QLatin1Char('('));
        int port = -1;
        if (paren >= 0 && paren + 1 < m_replyText.length()) {
            const QString rest = m_replyText.mid(paren + 1);
            // The character after the parenthesis is the separator. "(|||5001|)" splits into three
            // empty fields, then "5001" at index 3. With too few fields, value(3) is empty and the
            // conversion fails.
            const QStringList fields = rest.split(rest.at(0));
            bool ok = false;
            port = fields.value(3).toInt(&ok);
            if (!ok)
                port = -1;
        }
        openPassiveConnection(port);
    } else if (code == 230) {
        if (m_currentCmd.startsWith(QLatin1String("USER ")) && !m_pendingCommands.isEmpty()
            && m_pendingCommands.first().startsWith(QLatin1String("PASS "))) {
            // Logged in without a password.
            m_pendingCommands.removeFirst();
        }
        emit connectState(QFtp::LoggedIn);
    } else if (code == 213) {
        // Other commands can be answered with 213 too, so the text is taken as a size just for
        // SIZE. Text that is no number gives 0.
        if (m_currentCmd.startsWith(QLatin1String("SIZE ")))
            m_dtp->setBytesTotal(m_replyText.simplified().toLongLong());
    } else if (first == 1 && m_currentCmd.startsWith(QLatin1String("STOR "))) {
        // The upload starts on the server's preliminary reply, and the data connection must be
        // there before bytes are written to it.
        m_dtp->waitForConnection();
        m_dtp->writeData();
    }
    if (clears != m_clearCount)
        return true; // an error has ended the command meanwhile

    switch (m_state) {
    case Waiting:
        break;
    case Success:
        m_state = Idle;
        Q_FALLTHROUGH();
    case Idle:
        // The server may report success although storing the data failed on our side; the command
        // then ends with that error. It is cleared first so that it cannot be charged to a later
        // command.
        if (m_dtp->hasError()) {
            const QString text = m_dtp->errorMessage();
            m_dtp->clearError();
            emit error(QFtp::UnknownError, text);
            if (clears != m_clearCount)
                return true;
        }
        startNextCmd();
        break;
    case Failure:
        if (m_currentCmd.startsWith(QLatin1String("EPSV"))) {
            // With the flag off, startNextCmd() sends the queued PASV as it stands; left on, it
            // would turn it into EPSV again and loop on the same failure.
            m_tryExtendedTransfer = false;
            m_pendingCommands.prepend(QStringLiteral("PASV\r\n"));
        } else if (m_currentCmd.startsWith(QLatin1String("EPRT"))) {
            m_tryExtendedTransfer = false;
            m_pendingCommands.prepend(QStringLiteral("PORT\r\n"));
        } else {
            // Raised just around the emit, so directly connected slots can tell a server's refusal
            // from a broken connection.
            m_failedReply = true;
            emit error(QFtp::UnknownError, m_replyText);
            m_failedReply = false;
            if (clears != m_clearCount)
                return true;
        }
        if (m_state != Waiting) {
            // If the receiver of the error left the queue alone, the remaining lines still run;
            // after a refused EPSV the next one is the PASV queued above.
            m_state = Idle;
            startNextCmd();
        }
        break;
    default:
        break;
    }
    return true;
}

void QFtpPI::openPassiveConnection(int port)
{
    // Must precede the cast: 65537 would wrap to port 1.
    if (port < 1 || port > 65535) {
        emit error(QFtp::ConnectionRefused, QFtp::tr("Connection refused for data connection"));
        return;
    }
    // Keeps startNextCmd() from sending the transfer line, such as RETR, until dtpConnectState()
    // reports the connection.
    m_waitForDtpToConnect = true;
    m_dtp->connectToHost(m_commandSocket.peerAddress(), static_cast<quint16>(port));
}

bool QFtpPI::startNextCmd()
{
    if (m_waitForDtpToConnect)
        return true;

    if (m_pendingCommands.isEmpty()) {
        // Only a command that sent lines has something to finish.
        if (!m_currentCmd.isEmpty()) {
            // Cleared before the emit, so that a new command sent from a finished() slot keeps its
            // own m_currentCmd, and a further call with an empty queue emits nothing.
            m_currentCmd.clear();
            emit finished(m_replyText);
        }
        return true;
    }

    // The queue holds plain PORT and PASV; the real line is built here, when the control
    // connection's local address is known.
    QString line = m_pendingCommands.first();
    const QHostAddress local = m_commandSocket.localAddress();
    const bool overIPv6 = local.protocol() == QAbstractSocket::IPv6Protocol;
    if (line.startsWith(QLatin1String("PORT"))) {
        if (overIPv6 && m_tryExtendedTransfer) {
            const quint16 port = m_dtp->setupListener(local);
            line = QStringLiteral("EPRT |2|%1|%2|\r\n").arg(local.toString()).arg(port);
        } else if (!overIPv6) {
            const quint16 port = m_dtp->setupListener(local);
            const quint32 ip = local.toIPv4Address();
            // Address and port go out byte by byte, highest first: a listener on port 5001 is
            // announced as 19,137.
            line = QStringLiteral("PORT %1,%2,%3,%4,%5,%6\r\n")
                       .arg((ip >> 24) & 0xff).arg((ip >> 16) & 0xff).arg((ip >> 8) & 0xff).arg(ip & 0xff)
                       .arg((port >> 8) & 0xff).arg(port & 0xff);
        } else {
            // PORT cannot name an IPv6 address.
            m_pendingCommands.removeFirst();
            return startNextCmd();
        }
    } else if (line == QLatin1String("PASV\r\n") && overIPv6 && m_tryExtendedTransfer) {
        line = QStringLiteral("EPSV\r\n");
    }

    m_pendingCommands.removeFirst();
    // Stores the rewritten line, since processReply() recognises a failed EPSV or EPRT by how
    // m_currentCmd begins.
    m_currentCmd = line;
    m_state = Waiting;
    m_commandSocket.write(line.toLatin1());
    return true;
}

void QFtpPI::dtpConnectState(int state)
{
    switch (state) {
    case QFtpDTP::CsClosed:
        if (m_waitForDtpToClose) {
            // The held reply is run again now that its data is complete. Should the data
            // connection still count as open, the flag goes back up and the reply is kept.
            m_waitForDtpToClose = false;
            if (!processReply()) {
                m_waitForDtpToClose = true;
                return;
            }
            m_replyText.clear();
        }
        // Lines that arrived during the wait are already buffered and may bring no new signal, so
        // they are read here. This comes before the closure is reported, because that closes the
        // socket.
        readyRead();
        if (m_closedWhileWaiting && !m_waitForDtpToClose)
            reportClosedConnection();
        break;
    case QFtpDTP::CsConnected:
        // Must be cleared first: startNextCmd() returns without sending anything while it is set.
        m_waitForDtpToConnect = false;
        startNextCmd();
        break;
    case QFtpDTP::CsHostNotFound:
    case QFtpDTP::CsConnectionRefused: {
        const int clears = m_clearCount;
        emit error(QFtp::ConnectionRefused, QFtp::tr("Connection refused for data connection"));
        if (clears == m_clearCount)
            startNextCmd();
        break;
    }
    default:
        break;
    }
}

} // namespace tavri
