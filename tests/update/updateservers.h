// Loopback servers for the updater's tests: the update endpoint (HTTP, in
// this process), which decodes and checks each request and answers with an
// encoded XML document, and the FTP server (pyftpdlib, tests/update/
// ftpserver.py) on a free port of 127.0.0.1, which the reply names.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVariant>

#include <string>

namespace updatetest {

// The key pair of the request cipher that the tests configure.
constexpr long long modulus = 28113616901225441LL;
constexpr long long exponent = 5;
constexpr long long privateExponent = 11245446625320149LL;

const QString ftpUser = QStringLiteral("tavri-test");
const QString ftpPassword = QStringLiteral("pw-7Yq2-loopback");

// Points every update setting at the loopback servers; restores the
// settings as they were when it goes.
class UpdateSettings
{
public:
    explicit UpdateSettings(quint16 endpointPort);
    ~UpdateSettings();
    void set(const QString& key, const QVariant& value);
    void remove(const QString& key);

private:
    QList<QPair<QString, QVariant>> m_before;
};

// Inverse of encryptBlocks with the test key; trailing NULs of a short last
// block are dropped.
std::string decryptBlocks(const std::string& text);

// The reply document: a SERVER naming host, and the files.
struct ServerEntry {
    QString path;
    QString crc; // as written in the attribute; a null string leaves it out
};
QByteArray replyXml(const QString& host, const QList<ServerEntry>& files);
QString crcText(const QByteArray& data);

class UpdateEndpoint : public QObject
{
    Q_OBJECT

public:
    enum Mode { Answer, Silent, Endless };

    explicit UpdateEndpoint(QObject* parent = nullptr);
    quint16 port() const { return m_server.serverPort(); }

    // What the next requests get.
    Mode mode = Answer;
    int status = 200;
    QByteArray reply; // the XML document, sent encoded
    // The product code every request must carry.
    QString expectedProduct = QStringLiteral("tavri");

    // Decoded request texts, and what was wrong with any request.
    QStringList requests;
    QStringList problems;

private:
    void onConnection();
    void handle(QTcpSocket* socket);

    QTcpServer m_server;
};

// tests/update/ftpserver.py serving a folder on a free port of 127.0.0.1.
class FtpServer
{
public:
    ~FtpServer();
    // False with the reason in error when it could not start; `extra` are
    // more arguments of the script.
    bool start(const QString& root, QString* error, const QStringList& extra = {});
    quint16 port() const { return m_port; }
    // The SERVER host of a reply naming this server.
    QString url() const { return QStringLiteral("ftp://127.0.0.1:%1").arg(m_port); }
    QStringList commands();
    void clearCommands();
    QStringList retrieved(); // the RETR arguments so far

private:
    void readLines();

    QProcess m_process;
    QStringList m_commands;
    QString m_error;
    bool m_ready = false;
    quint16 m_port = 0;
};

bool havePyftpdlib();
// The installer copy that was checked and started: a file in a new folder
// of the update folder that only this user can enter.
bool privateLaunchFolder(const QString& path);
QByteArray readFile(const QString& path);

// Writes a file below root, making its folders.
bool writeFile(const QString& root, const QString& path, const QByteArray& data);
QByteArray installerBytes(int size, quint32 seed);

// Collects the messages logged while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    static QStringList messages();
    static void clear();
    static bool contains(const QString& line);
};

} // namespace updatetest

namespace platform {
class FakeInstallerLauncher;
}

namespace updatetest {

// What the Qt Quick tests of the update popups need: both servers serving
// a newer version and the program's installer, the update settings, a
// recording installer launcher and the log, all undone when it goes.
class UpdateRoadHelper : public QObject
{
    Q_OBJECT

public:
    UpdateRoadHelper(const QString& productCode, const QString& installerName, QObject* parent = nullptr);
    ~UpdateRoadHelper() override;

    Q_INVOKABLE QString serverError() const { return m_error; }
    Q_INVOKABLE int ftpPort() const { return m_ftp.port(); }
    // The installer the server lists gets a CRC-32 it does not have, so
    // every download of it fails the check.
    Q_INVOKABLE void setInstallerCrcWrong(bool wrong);
    Q_INVOKABLE QStringList requestProblems() const;
    Q_INVOKABLE int requestCount() const;
    Q_INVOKABLE void setSignatureValid(bool valid);
    Q_INVOKABLE int signatureChecks() const;
    Q_INVOKABLE int starts() const;
    Q_INVOKABLE QString lastStartPath() const;
    Q_INVOKABLE QString lastCheckedPath() const;
    // A folder that only the program's user may enter (0700), inside the
    // update folder.
    Q_INVOKABLE bool inPrivateFolder(const QString& path) const;
    // The file at path has the bytes the server serves as the installer.
    Q_INVOKABLE bool holdsInstaller(const QString& path) const;
    Q_INVOKABLE QString lastStartParameters() const;
    Q_INVOKABLE QString expectedInstallerPath() const;
    Q_INVOKABLE QString expectedParameters() const;
    Q_INVOKABLE bool installerOnDisk() const;
    Q_INVOKABLE void removeInstaller();
    // From now on the log is kept (the test framework installs its own
    // message handler when it starts, so this comes after that).
    Q_INVOKABLE void captureLog();
    Q_INVOKABLE bool logged(const QString& line) const;

private:
    QString m_error;
    QTemporaryDir m_root;
    FtpServer m_ftp;
    UpdateEndpoint m_endpoint;
    QScopedPointer<UpdateSettings> m_settings;
    QScopedPointer<platform::FakeInstallerLauncher> m_launcher;
    QScopedPointer<LogCapture> m_log;
    QString m_versionCrc;
    QString m_installerServerPath;
    QString m_installerCrc;
};

} // namespace updatetest
