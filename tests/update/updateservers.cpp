/*
 * Plays the servers an update talks to: an HTTP endpoint inside this process and an FTP script in
 * a child process, with the settings, log capture and file helpers around them. UpdateRoadHelper
 * joins the parts: it writes the served files, points the settings at the endpoint, starts the FTP
 * server and then builds the reply, which has to come last because it carries the FTP port. An
 * incoming request is decoded, recorded with its problems and answered according to mode. Log
 * capture lives in file-level variables, so one capture at a time may be installed.
 */
#include "tests/update/updateservers.h"

#include "update/bigint.h"
#include "update/filecrc32.h"
#include "update/requestcodec.h"
#include "update/updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QXmlStreamWriter>

#include <sstream>

namespace updatetest {

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

// Shared by the static LogCapture functions. The lines outlive a capture and stay readable until
// clear() or the next capture.
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

// Qt takes a plain function as message handler, so the state has to be global. Passing the message
// on keeps the test framework's own handling of it working.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_messages << message;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

UpdateSettings::UpdateSettings(quint16 endpointPort)
{
    set(QStringLiteral("updateEndpointUrl"), QStringLiteral("http://127.0.0.1:%1/client/index").arg(endpointPort));
    set(QStringLiteral("updateRequestModulus"), QString::number(modulus));
    set(QStringLiteral("updateRequestExponent"), QString::number(exponent));
    set(QStringLiteral("updateFtpUser"), ftpUser);
    set(QStringLiteral("updateFtpPassword"), ftpPassword);
}

UpdateSettings::~UpdateSettings()
{
    QSettings settings;
    // Newest first, because a key may have been changed twice. With A replaced by B and B by C,
    // the list holds A, B; going backwards writes B and then A, while going forwards would leave
    // B.
    for (auto it = m_before.crbegin(); it != m_before.crend(); ++it) {
        // An invalid value means the key did not exist before, so it is removed instead of being
        // written back empty.
        if (it->second.isValid())
            settings.setValue(it->first, it->second);
        else
            settings.remove(it->first);
    }
}

// The present value is saved before the new one is written; the destructor depends on that order.
void UpdateSettings::set(const QString& key, const QVariant& value)
{
    QSettings settings;
    m_before.append({key, settings.value(key)});
    settings.setValue(key, value);
}

void UpdateSettings::remove(const QString& key)
{
    QSettings settings;
    m_before.append({key, settings.value(key)});
    settings.remove(key);
}

// Each number decrypts to two characters, low byte first: 16961 is 0x4241 and gives 'A' (0x41),
// then 'B' (0x42). Bits above the lowest 16 are ignored.
std::string decryptBlocks(const std::string& text)
{
    std::istringstream in(text);
    std::string number;
    std::string out;
    const BigInt d(privateExponent), n(modulus);
    while (in >> number) {
        const BigInt m = BigInt::powm(BigInt(number), d, n);
        const long long value = std::stoll(m.getString(10));
        out += char(value & 0xff);
        out += char((value >> 8) & 0xff);
    }
    // A lone 'A' arrives as 65 and yields 'A' and a NUL, which goes here. NULs that really ended
    // the text would go as well.
    while (!out.empty() && out.back() == '\0')
        out.pop_back();
    return out;
}

QByteArray replyXml(const QString& host, const QList<ServerEntry>& files)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("UPDATE"));
    // A null host leaves SERVER out altogether, while an empty one that is not null still writes
    // host="".
    if (!host.isNull()) {
        w.writeStartElement(QStringLiteral("SERVER"));
        w.writeAttribute(QStringLiteral("host"), host);
        w.writeEndElement();
    }
    w.writeStartElement(QStringLiteral("CURRENT_FILES"));
    for (const ServerEntry& f : files) {
        w.writeStartElement(QStringLiteral("file"));
        if (!f.crc.isNull())
            w.writeAttribute(QStringLiteral("crc"), f.crc);
        w.writeAttribute(QStringLiteral("serverPath"), f.path);
        w.writeEndElement();
    }
    // Also closes CURRENT_FILES and UPDATE, which are still open here.
    w.writeEndDocument();
    return xml;
}

// Goes through a temporary file because fileCrc32 takes a file name. The result is the decimal
// text that the crc attribute carries.
QString crcText(const QByteArray& data)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("f")));
    file.open(QIODevice::WriteOnly);
    file.write(data);
    // Flushes the buffered bytes before the file is read by name.
    file.close();
    return QString::number(fileCrc32(file.fileName()));
}

UpdateEndpoint::UpdateEndpoint(QObject* parent)
    : QObject(parent)
{
    // With port 0 the system picks a free port, so port() has its value once the constructor is
    // done.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &UpdateEndpoint::onConnection);
}

void UpdateEndpoint::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // Frees the socket when the connection ends; one still open goes with the endpoint, its
        // parent.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { handle(socket); });
    }
}

// Runs for each arriving piece of a request. The bytes gather in a property of the socket, and the
// function returns early until the headers and the full body are there.
void UpdateEndpoint::handle(QTcpSocket* socket)
{
    // Bytes that come after the answer must not record the request a second time.
    if (socket->property("answered").toBool())
        return;
    QByteArray data = socket->property("data").toByteArray() + socket->readAll();
    socket->setProperty("data", data);
    const int headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    qint64 length = -1;
    QByteArray contentType;
    // Skips the request line. Splitting at '\n' leaves a '\r' on each line, which trimmed() takes
    // off.
    for (const QByteArray& raw : lines.mid(1)) {
        const QByteArray line = raw.trimmed();
        const int colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "content-type")
            contentType = value;
    }
    const QByteArray body = data.mid(headerEnd + 4);
    // A body of 30 bytes with a Content-Length of 50 waits for more. Without that header length
    // stays -1 and the request gets no answer.
    if (length < 0 || body.size() < length)
        return;
    socket->setProperty("answered", true);

    // Problems are noted but do not stop the answer, so the client runs on and the test reads the
    // list afterwards.
    if (!lines.first().startsWith("POST /client/index "))
        problems << QStringLiteral("request line: ") + QString::fromLatin1(lines.first().trimmed());
    if (contentType != "application/x-www-form-urlencoded")
        problems << QStringLiteral("content type: ") + QString::fromLatin1(contentType);
    // Blanks have to come percent-encoded. A form body uses '+' for a blank, but QUrlQuery leaves
    // '+' as it is, so either raw character is reported.
    if (body.contains(' ') || body.contains('+') || !body.startsWith("data="))
        problems << QStringLiteral("body form: ") + QString::fromLatin1(body.left(40));
    const QString value = QUrlQuery(QString::fromUtf8(body)).queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded);
    // Undoes the encoding from the outside in: percent-encoding, then scaling, then the cipher.
    const std::string request = decryptBlocks(decodeScaled(value.toStdString()));
    requests << QString::fromStdString(request);
    // The blank after the bracket belongs to the text: for "tavri" it is ["getupdate","tavri"] and
    // one blank.
    const std::string expected = "[\"getupdate\",\"" + expectedProduct.toStdString() + "\"] ";
    if (request != expected)
        problems << QStringLiteral("request text: ") + QString::fromStdString(request);

    // The connection stays open without a byte sent. The request has been recorded by now, so
    // tests can still count it.
    if (mode == Silent)
        return;
    if (mode == Endless) {
        // With no Content-Length the body lasts until the connection closes, and this side keeps
        // it open.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
        // As a child of the socket, the timer ends together with the connection.
        auto* pump = new QTimer(socket);
        connect(pump, &QTimer::timeout, socket, [socket] {
            // Tops up while less than 1 MiB is waiting, so a slow client leaves less than 1.25 MiB
            // queued here.
            if (socket->bytesToWrite() < 1024 * 1024)
                socket->write(QByteArray(256 * 1024, '7'));
        });
        pump->start(1);
        return;
    }
    QByteArray payload;
    QByteArray statusText = "OK";
    if (status == 200)
        payload = QByteArray::fromStdString(encodeScaled(reply.toStdString()));
    else
        statusText = "Internal Server Error";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + " " + statusText
                  + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(payload.size()) + "\r\n\r\n" + payload);
    // Closes after the pending bytes are written, so the reply is not cut short.
    socket->disconnectFromHost();
}

// Closing the child's input lets it end by itself. After ten seconds it is killed, and the last
// wait collects it before QProcess is destroyed.
FtpServer::~FtpServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

// Blocks until the script reports READY or a failure is known; error is written just on failure.
bool FtpServer::start(const QString& root, QString* error, const QStringList& extra)
{
    // Port 0: the server takes a free port and prints it.
    m_process.start(Python, QStringList{QStringLiteral(FTP_SERVER_SCRIPT), QStringLiteral("--host"),
                                        QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("0"),
                                        QStringLiteral("--root"), root, QStringLiteral("--user"), ftpUser,
                                        QStringLiteral("--password"), ftpPassword}
                                + extra);
    if (!m_process.waitForStarted(20000)) {
        *error = QStringLiteral("the FTP server did not start");
        return false;
    }
    while (!m_ready) {
        // Lines already buffered are taken first, since waitForReadyRead waits for new data. The
        // 20 seconds apply to each wait, not to the whole start.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(20000)) {
            *error = m_error.isEmpty() ? QStringLiteral("the FTP server did not get ready") : m_error;
            return false;
        }
        readLines();
        if (!m_error.isEmpty()) {
            *error = m_error;
            return false;
        }
        // Checked after readLines(), so a READY or ERROR among the child's last lines still
        // counts.
        if (m_process.state() == QProcess::NotRunning && !m_ready) {
            *error = QStringLiteral("the FTP server ended: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
    }
    // PORT has to come before READY, as readLines() ignores it afterwards. Text that is no number
    // also ends up as 0.
    if (m_port == 0) {
        *error = QStringLiteral("the FTP server named no port");
        return false;
    }
    return true;
}

// Takes complete lines and leaves a partial one in the buffer for the next call. "PORT 2121" sets
// the port to 2121, and "CMD RETR /version.xml" is kept as "RETR /version.xml".
void FtpServer::readLines()
{
    while (m_process.canReadLine()) {
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        if (line == QLatin1String("READY"))
            m_ready = true;
        else if (line.startsWith(QLatin1String("PORT ")) && !m_ready)
            m_port = quint16(line.mid(5).toUInt());
        else if (line.startsWith(QLatin1String("ERROR ")))
            m_error = line.mid(6);
        else if (line.startsWith(QLatin1String("CMD ")))
            m_commands << line.mid(4);
    }
}

// QProcess fills its buffer from the event loop or during a wait, so output that has not been
// taken in yet shows up in a later call.
QStringList FtpServer::commands()
{
    readLines();
    return m_commands;
}

void FtpServer::clearCommands()
{
    // Lines already buffered are read first, or they would count among the commands after the
    // clearing.
    readLines();
    m_commands.clear();
}

QStringList FtpServer::retrieved()
{
    QStringList files;
    for (const QString& c : commands()) {
        if (c.startsWith(QLatin1String("RETR ")))
            files << c.mid(5);
    }
    return files;
}

bool privateLaunchFolder(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // Qt on Unix reports the current user's rights next to the owner's, so 0700 sets both groups
    // of flags. The comparison is exact: one bit for group or others makes it fail.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                               | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // The folder must lie directly in the update folder, as in run-x/setup.exe, and the file must
    // still exist.
    return file.isFile() && folder.isDir() && folder.permissions() == ownerOnly
           && folder.absolutePath() == QFileInfo(Updater::updateFolder()).absoluteFilePath()
           && folder.fileName().startsWith(QLatin1String("run-"));
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tries the import in the same interpreter that FtpServer::start uses; a missing module makes
// Python exit with a code other than 0.
bool havePyftpdlib()
{
    if (!QFile::exists(Python))
        return false;
    QProcess probe;
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

bool writeFile(const QString& root, const QString& path, const QByteArray& data)
{
    const QString target = root + QLatin1Char('/') + path;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The same size and seed give the same bytes on each run.
QByteArray installerBytes(int size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char& c : data)
        c = char(generator.bounded(256));
    return data;
}

// Two captures must not live at once: the second would store collect as the previous handler, and
// collect would then call itself without end.
LogCapture::LogCapture()
{
    g_messages.clear();
    g_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList LogCapture::messages()
{
    return g_messages;
}

void LogCapture::clear()
{
    g_messages.clear();
}

// Compares whole messages, not parts of them.
bool LogCapture::contains(const QString& line)
{
    return g_messages.contains(line);
}

} // namespace updatetest

#include "platform/fakes.h"
#include "update/updater.h"

#include <QCoreApplication>

namespace updatetest {

// A failed step leaves its reason in m_error and ends the set-up there, without a reply to serve.
// Tests have to look at serverError() first.
UpdateRoadHelper::UpdateRoadHelper(const QString& productCode, const QString& installerName, QObject* parent)
    : QObject(parent)
    , m_launcher(new platform::FakeInstallerLauncher)
{
    platform::setInstallerLauncher(m_launcher.data());
    m_endpoint.expectedProduct = productCode;
    // Big enough for the progress to be seen on its way.
    const QByteArray installer = installerBytes(16 * 1024 * 1024, 11);
    const QByteArray version = "<versions><version>2.1.4</version></versions>";
    const QString installerPath = QStringLiteral("pub/%1.exe").arg(installerName);
    if (!writeFile(m_root.path(), QStringLiteral("version.xml"), version)
        || !writeFile(m_root.path(), installerPath, installer)) {
        m_error = QStringLiteral("the FTP folder could not be written");
        return;
    }
    m_settings.reset(new UpdateSettings(m_endpoint.port()));
    if (!havePyftpdlib()) {
        m_error = QStringLiteral("needs /usr/bin/python3 with pyftpdlib (python3-pyftpdlib)");
        return;
    }
    if (!m_ftp.start(m_root.path(), &m_error))
        return;
    m_versionCrc = crcText(version);
    // The folder on disk is the server's root, so pub/x.exe is listed as /pub/x.exe.
    m_installerServerPath = QLatin1Char('/') + installerPath;
    m_installerCrc = crcText(installer);
    setInstallerCrcWrong(false);
}

void UpdateRoadHelper::setInstallerCrcWrong(bool wrong)
{
    // Flipping the lowest bit is sure to give another number: 100 becomes 101, and 101 becomes
    // 100. version.xml keeps its right CRC, so the installer alone fails.
    const QString crc = wrong ? QString::number(m_installerCrc.toULongLong() ^ 1) : m_installerCrc;
    m_endpoint.reply = replyXml(m_ftp.url(), {{QStringLiteral("/version.xml"), m_versionCrc},
                                              {m_installerServerPath, crc}});
}

// The launcher is unregistered before its member is freed, so no pointer to it stays behind. The
// members then go in reverse order, which ends the FTP server before its folder is deleted.
UpdateRoadHelper::~UpdateRoadHelper()
{
    m_log.reset();
    platform::setInstallerLauncher(nullptr);
}

QStringList UpdateRoadHelper::requestProblems() const
{
    return m_endpoint.problems;
}

int UpdateRoadHelper::requestCount() const
{
    return m_endpoint.requests.size();
}

void UpdateRoadHelper::setSignatureValid(bool valid)
{
    m_launcher->signatureValid = valid;
}

int UpdateRoadHelper::signatureChecks() const
{
    return m_launcher->verified.size();
}

int UpdateRoadHelper::starts() const
{
    return m_launcher->started.size();
}

QString UpdateRoadHelper::lastStartPath() const
{
    // Entries are pairs of path and parameters. Before the first start the answer is a null
    // string, as last() needs a list that is not empty.
    return m_launcher->started.isEmpty() ? QString() : m_launcher->started.last().first;
}

QString UpdateRoadHelper::lastStartParameters() const
{
    return m_launcher->started.isEmpty() ? QString() : m_launcher->started.last().second;
}

QString UpdateRoadHelper::lastCheckedPath() const
{
    return m_launcher->verified.isEmpty() ? QString() : m_launcher->verified.last();
}

bool UpdateRoadHelper::inPrivateFolder(const QString& path) const
{
    return privateLaunchFolder(path);
}

// Compares CRCs instead of bytes. After a failed set-up m_installerCrc is empty and the answer is
// false.
bool UpdateRoadHelper::holdsInstaller(const QString& path) const
{
    return !path.isEmpty() && crcText(readFile(path)) == m_installerCrc;
}

QString UpdateRoadHelper::expectedInstallerPath() const
{
    return Updater::updateFolder() + QStringLiteral("/setup.exe");
}

// The blank at the front is part of the text: process 4321 gives " /Skip /pid=4321". The id is
// that of the test program itself.
QString UpdateRoadHelper::expectedParameters() const
{
    return QStringLiteral(" /Skip /pid=%1").arg(QCoreApplication::applicationPid());
}

bool UpdateRoadHelper::installerOnDisk() const
{
    return QFileInfo::exists(expectedInstallerPath());
}

void UpdateRoadHelper::removeInstaller()
{
    QFile::remove(expectedInstallerPath());
}

void UpdateRoadHelper::captureLog()
{
    // The old capture has to go first. A single reset(new LogCapture) would build the new one
    // while the old is still installed.
    m_log.reset();
    m_log.reset(new LogCapture);
}

bool UpdateRoadHelper::logged(const QString& line) const
{
    return LogCapture::contains(line);
}

} // namespace updatetest
