/*
 * Runs FTP requests strictly one at a time from the list m_pending, whose head is the running
 * command. A request becomes a PendingFtpCommand holding its protocol lines; queue() gives it an
 * id and, if the list was empty, has it started from the event loop. The protocol object m_pi
 * sends the lines and answers through its signals, which lead to finishCurrent(): that reports the
 * result, removes the head and starts the next command. A failure also throws away the commands
 * still waiting. A single-shot timer, restarted by replies and transfer progress, fails a command
 * that hears nothing for too long.
 */
#include "update/ftp/qftp.h"

#include "update/ftp/qftpdtp.h"
#include "update/ftp/qftppi.h"

#include <QIODevice>
#include <QTimer>

namespace tavri {

namespace {

// Shared by every client of the process; the first command gets 1.
QBasicAtomicInt nextCommandId = Q_BASIC_ATOMIC_INITIALIZER(1);

// CR, LF or NUL in an argument would end the protocol line early and let the
// rest of the argument through as a command of its own.
bool breaksLine(const QString& argument)
{
    for (const QChar c : argument) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return true;
    }
    return false;
}

} // namespace

// One queued request, owned by the list from queue() until it is deleted there. The device is only
// borrowed, so it has to stay alive while the command is pending.
struct QFtp::PendingFtpCommand
{
    PendingFtpCommand(Command kind, const QStringList& lines)
        : command(kind), rawCmds(lines) {}
    ~PendingFtpCommand() { delete data; }

    int id = 0;
    Command command;
    QStringList rawCmds;
    QIODevice* device = nullptr;
    QByteArray* data = nullptr; // owned: the bytes of an upload
    bool isData = false;
    // Set when an argument could not be sent; the command then fails on start.
    bool refused = false;
};

QFtp::QFtp(QObject* parent)
    : QObject(parent)
    , m_errorString(tr("Unknown error"))
    , m_pi(new QFtpPI(this))
{
    connect(m_pi, &QFtpPI::connectState, this, &QFtp::_q_piConnectState);
    connect(m_pi, &QFtpPI::finished, this, &QFtp::_q_piFinished);
    connect(m_pi, qOverload<int, const QString&>(&QFtpPI::error), this, &QFtp::_q_piError);
    connect(m_pi, &QFtpPI::rawFtpReply, this, &QFtp::_q_piFtpReply);
    connect(&m_pi->dtp(), &QFtpDTP::readyRead, this, &QFtp::readyRead);
    connect(&m_pi->dtp(), &QFtpDTP::dataTransferProgress, this, &QFtp::dataTransferProgress);
    connect(&m_pi->dtp(), &QFtpDTP::listInfo, this, &QFtp::listInfo);

    // Replies and data keep a command alive; silence ends it.
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(30000);
    connect(&m_watchdog, &QTimer::timeout, this, &QFtp::timedOut);
    connect(m_pi, &QFtpPI::rawFtpReply, this, &QFtp::stillAlive);
    connect(&m_pi->dtp(), &QFtpDTP::dataTransferProgress, this, &QFtp::stillAlive);
}

QFtp::~QFtp()
{
    // Whoever deletes us is not told about the abandoned command. QUIT is
    // never sent: dropping the sockets ends both connections.
    blockSignals(true);
    abort();
    // Frees whatever abort() left in the list. m_pi is a child object and goes later, in the
    // QObject destructor.
    qDeleteAll(m_pending);
    m_pending.clear();
}

int QFtp::connectToHost(const QString& host, quint16 port)
{
    m_pi->setTryExtendedTransfer(true);
    // Host and port travel as plain strings, not protocol lines; _q_startNextCommand picks them
    // out by position.
    return queue(new PendingFtpCommand(ConnectToHost, { host, QString::number(port) }));
}

int QFtp::login(const QString& user, const QString& password)
{
    // Only a null string gets the default; an empty but non-null name or password is sent as
    // given.
    const QString name = user.isNull() ? QStringLiteral("anonymous") : user;
    const QString word = password.isNull() ? QStringLiteral("anonymous@") : password;
    auto command = new PendingFtpCommand(Login, {
        QLatin1String("USER ") + name + QLatin1String("\r\n"),
        QLatin1String("PASS ") + word + QLatin1String("\r\n") });
    command->refused = breaksLine(name) || breaksLine(word);
    return queue(command);
}

int QFtp::get(const QString& file, QIODevice* device, TransferType type)
{
    auto command = new PendingFtpCommand(Get, {
        type == Binary ? QStringLiteral("TYPE I\r\n") : QStringLiteral("TYPE A\r\n"),
        QLatin1String("SIZE ") + file + QLatin1String("\r\n"),
        m_transferMode == Passive ? QStringLiteral("PASV\r\n") : QStringLiteral("PORT\r\n"),
        QLatin1String("RETR ") + file + QLatin1String("\r\n") });
    command->device = device;
    command->refused = breaksLine(file);
    return queue(command);
}

int QFtp::addCommand(Command kind, const QStringList& rawLines, QIODevice* device, const QByteArray* upload)
{
    auto command = new PendingFtpCommand(kind, rawLines);
    command->device = device;
    if (upload) {
        // The command takes its own copy, because the upload runs long after this call has
        // returned.
        command->data = new QByteArray(*upload);
        command->isData = true;
    }
    // These three kinds carry plain values or nothing, so the line rule does not apply to them.
    // For the rest, "NOOP\r\n" passes, while "NOOP\r\nDELE a\r\n" still holds a CR after its last
    // two characters are cut and is refused.
    if (kind != ConnectToHost && kind != SetProxy && kind != SetTransferMode) {
        for (const QString& line : rawLines) {
            if (!line.endsWith(QLatin1String("\r\n")) || breaksLine(line.chopped(2)))
                command->refused = true;
        }
    }
    if (kind == ConnectToHost)
        m_pi->setTryExtendedTransfer(true);
    return queue(command);
}

int QFtp::queue(PendingFtpCommand* command)
{
    command->id = nextCommandId.fetchAndAddRelaxed(1);
    m_pending.append(command);
    // Starting through the event loop lets the caller receive the id before commandStarted is
    // emitted. With more than one entry nothing is scheduled, since finishCurrent goes on to the
    // next. That also covers a command queued from a commandFinished slot, where the finished one
    // is still in the list.
    if (m_pending.size() == 1)
        QTimer::singleShot(0, this, &QFtp::_q_startNextCommand);
    return command->id;
}

QFtp::Command QFtp::currentCommand() const
{
    return m_pending.isEmpty() ? None : m_pending.first()->command;
}

QFtp::State QFtp::state() const
{
    return m_state;
}

void QFtp::setTimeout(int milliseconds)
{
    m_watchdog.setInterval(qMax(0, milliseconds));
    // A running wait begins again with the new length, or is stopped when the new value is 0.
    if (m_watchdog.isActive())
        stillAlive();
}

int QFtp::timeout() const
{
    return m_watchdog.interval();
}

void QFtp::stillAlive()
{
    // A QTimer with interval 0 would fire at once, so waiting for ever has to mean a stopped
    // timer.
    if (m_pending.isEmpty() || m_watchdog.interval() == 0)
        m_watchdog.stop();
    else
        m_watchdog.start();
}

void QFtp::timedOut()
{
    if (m_pending.isEmpty())
        return;
    // A late answer on a connection left open could be taken for the answer to a later command.
    m_pi->dropConnection();
    _q_piError(UnknownError, tr("The server did not answer in time"));
}

QFtp::Error QFtp::error() const
{
    return m_error;
}

QString QFtp::errorString() const
{
    return m_errorString;
}

void QFtp::abort()
{
    if (m_pending.isEmpty())
        return;
    // The waiting commands go without a commandFinished of their own. The running one stays at the
    // head, where finishCurrent expects it.
    while (m_pending.size() > 1)
        delete m_pending.takeLast();
    m_pi->abort();
}

void QFtp::_q_startNextCommand()
{
    if (m_pending.isEmpty())
        return;
    PendingFtpCommand* c = m_pending.first();

    m_error = NoError;
    m_errorString = tr("Unknown error");
    // Bytes kept from an earlier transfer must not turn up in what this command reads.
    m_pi->dtp().clearData();
    stillAlive();
    emit commandStarted(c->id);

    if (c->refused) {
        _q_piError(UnknownError, tr("Line break or NUL character in a command argument"));
        return;
    }

    // Through a proxy the real target goes into the user name: "USER bob" for host files and port
    // 2121 becomes "USER bob@files:2121". Ports 0 and 21 are left out. trimmed() takes off the old
    // CR LF, so it is added again.
    if (!m_proxyHost.isEmpty() && c->command == Login && !c->rawCmds.isEmpty()) {
        QString user = c->rawCmds.first().trimmed() + QLatin1Char('@') + m_host;
        if (m_port != 0 && m_port != 21)
            user += QLatin1Char(':') + QString::number(m_port);
        c->rawCmds[0] = user + QLatin1String("\r\n");
    }

    QFtpDTP& dtp = m_pi->dtp();
    switch (c->command) {
    // This kind and SetProxy send nothing and finish on the spot. _q_piFinished deletes c and may
    // already have started the next command, so c must not be touched afterwards.
    case SetTransferMode:
        _q_piFinished(tr("Transfer mode set"));
        return;
    case SetProxy:
        m_proxyHost = c->rawCmds.value(0);
        m_proxyPort = c->rawCmds.value(1).toUShort();
        _q_piFinished(tr("Proxy set to %1:%2").arg(m_proxyHost).arg(m_proxyPort));
        return;
    case ConnectToHost:
        m_pi->setProperty("_q_networksession", property("_q_networksession"));
        if (!m_proxyHost.isEmpty()) {
            // The connection goes to the proxy; the real target is only remembered for the USER
            // line of the Login that follows.
            m_host = c->rawCmds.value(0);
            m_port = c->rawCmds.value(1).toUShort();
            m_pi->connectToHost(m_proxyHost, m_proxyPort);
        } else {
            m_pi->connectToHost(c->rawCmds.value(0), c->rawCmds.value(1).toUShort());
        }
        return;
    case Get:
        dtp.setDevice(c->device);
        dtp.setBytesTotal(0);
        break;
    case Put:
        if (c->isData) {
            dtp.setData(c->data);
            dtp.setBytesTotal(c->data->size());
        } else if (c->device) {
            if (!c->device->isOpen())
                c->device->open(QIODevice::ReadOnly);
            dtp.setDevice(c->device);
            // Has to come after setDevice, which resets this flag. A sequential device cannot tell
            // its size, so its total is given as 0.
            dtp.setFeedUploadFromDevice(c->device->isSequential());
            dtp.setBytesTotal(c->device->isSequential() ? 0 : c->device->size());
        }
        break;
    case Close:
        m_state = Closing;
        emit stateChanged(m_state);
        break;
    default:
        break;
    }
    m_pi->sendCommands(c->rawCmds);
}

void QFtp::_q_piFinished(const QString& text)
{
    Q_UNUSED(text);
    if (m_pending.isEmpty())
        return;
    // The reply to a Close can arrive before the connection is down. The command then stays
    // pending until _q_piConnectState calls here again.
    if (m_pending.first()->command == Close && m_state != Unconnected) {
        m_closeWaitsForStateChange = true;
        return;
    }
    finishCurrent(false);
}

void QFtp::finishCurrent(bool error)
{
    PendingFtpCommand* c = m_pending.first();
    // Emitted while c is still at the head, so that currentCommand() names the finished command
    // inside the slots.
    emit commandFinished(c->id, error);
    m_pending.removeOne(c);
    delete c;
    if (m_pending.isEmpty()) {
        m_watchdog.stop();
        emit done(error);
    }
    else
        _q_startNextCommand();
}

void QFtp::_q_piError(int code, const QString& text)
{
    if (m_pending.isEmpty()) {
        qWarning("QFtpPrivate::_q_piError was called without pending command!");
        return;
    }
    PendingFtpCommand* c = m_pending.first();

    // A server without SIZE only leaves the total unknown.
    if (m_pi->failedReply() && c->command == Get && m_pi->currentCommand().startsWith(QLatin1String("SIZE "))) {
        m_pi->dtp().setBytesTotal(0);
        return;
    }
    // A refused ALLO does not end an upload: the command stays pending and no error is recorded.
    if (m_pi->failedReply() && c->command == Put && m_pi->currentCommand().startsWith(QLatin1String("ALLO ")))
        return;

    m_error = static_cast<Error>(code);
    switch (c->command) {
    case ConnectToHost: m_errorString = tr("Connecting to host failed:\n%1").arg(text); break;
    case Login: m_errorString = tr("Login failed:\n%1").arg(text); break;
    case List: m_errorString = tr("Listing directory failed:\n%1").arg(text); break;
    case Cd: m_errorString = tr("Changing directory failed:\n%1").arg(text); break;
    case Get: m_errorString = tr("Downloading file failed:\n%1").arg(text); break;
    case Put: m_errorString = tr("Uploading file failed:\n%1").arg(text); break;
    case Remove: m_errorString = tr("Removing file failed:\n%1").arg(text); break;
    case Mkdir: m_errorString = tr("Creating directory failed:\n%1").arg(text); break;
    case Rmdir: m_errorString = tr("Removing directory failed:\n%1").arg(text); break;
    default: m_errorString = text; break;
    }

    // Unsent lines of the failed command must be gone before finishCurrent, which may start a
    // command queued by a commandFinished slot.
    m_pi->clearPendingCommands();
    while (m_pending.size() > 1)
        delete m_pending.takeLast();
    finishCurrent(true);
}

void QFtp::_q_piConnectState(int state)
{
    m_state = static_cast<State>(state);
    emit stateChanged(m_state);
    if (m_closeWaitsForStateChange) {
        // Cleared before the call, because _q_piFinished sets it again if the new state is still
        // not Unconnected.
        m_closeWaitsForStateChange = false;
        _q_piFinished(tr("Connection closed"));
    }
}

void QFtp::_q_piFtpReply(int code, const QString& text)
{
    if (currentCommand() == RawCommand) {
        m_pi->setRawCommandActive(true);
        emit rawCommandReply(code, text);
    }
}

} // namespace tavri
