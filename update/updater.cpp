#include "update/updater.h"

#include "update/filecrc32.h"
#include "update/ftp/qftp.h"
#include "update/requestcodec.h"

#include "platform/installerlauncher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVersionNumber>
#include <QXmlStreamReader>

namespace {

const char* const defaultEndpoint = "http://update.tavri.example/client/index";
const char* const defaultFtpUser = "vesmalork";
const char* const defaultFtpPassword = "pwbnsdqe4h";

// Judges by the architecture this program was built for, not the machine's: a 32-bit build on a
// 64-bit system still asks for setup32. Other architectures give an empty name, on which
// startDownload() stops.
QString installerForBuild()
{
    const QString arch = QSysInfo::buildCpuArchitecture();
    if (arch == QLatin1String("i386"))
        return QStringLiteral("setup32");
    if (arch == QLatin1String("x86_64"))
        return QStringLiteral("setup64");
    return QString();
}

// A line break or NUL in a path would end the protocol line early.
bool safeServerPath(const QString& path)
{
    for (const QChar c : path) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            return false;
    }
    return true;
}

} // namespace

UpdaterProduct UpdaterProduct::tavri()
{
    return {QStringLiteral("tavri"), installerForBuild(), false};
}

// The installer name is fixed here, whatever the build architecture, and the last value turns on
// the detailed log.
UpdaterProduct UpdaterProduct::testMaker()
{
    return {QStringLiteral("tavri_test"), QStringLiteral("setup32"), true};
}

Updater::Updater(QObject* parent, const UpdaterProduct& product)
    : QObject(parent)
    , m_product(product)
    , m_ftp(new tavri::QFtp)
{
    // Both FTP transfers report through these two slots, so the slots rely on m_versionCheck and
    // m_downloading to know which file is meant.
    connect(m_ftp, &tavri::QFtp::commandFinished, this, &Updater::ftpCommandFinished);
    connect(m_ftp, &tavri::QFtp::dataTransferProgress, this, &Updater::updateDataTransferProgress);
}

Updater::~Updater()
{
    // m_ftp has no parent to delete it. It goes here in the body, before the members
    // m_versionBuffer and m_installerFile that its transfers write to are destroyed.
    delete m_ftp;
    m_networkManager.reset();
}

// A requestMs of 0 or less means no time limit on the update request; the value applies to checks
// started afterwards.
void Updater::setTimeLimits(int requestMs, int ftpMs)
{
    m_requestTimeLimitMs = requestMs;
    m_ftp->setTimeout(ftpMs);
}

QString Updater::updateFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/update");
}

QString Updater::maxInstallerBytesKey()
{
    return QStringLiteral("updateMaxInstallerBytes");
}

void Updater::setProgress(double value)
{
    // Stored before the signal, so that a slot reading progress() sees the new value.
    m_progress = value;
    emit progressChanged(m_progress);
}

void Updater::checkForUpdates()
{
    const QSettings settings;
    const QUrl endpoint(settings.value(QStringLiteral("updateEndpointUrl"), QString::fromLatin1(defaultEndpoint)).toString());
    if (!endpoint.isValid() || (endpoint.scheme() != QLatin1String("http") && endpoint.scheme() != QLatin1String("https"))) {
        qInfo() << "update endpoint is not an http URL";
        return;
    }

    // For the product code tavri this is 21 bytes; with the blank that encryptBlocks() appends, 22
    // bytes or 11 blocks of two.
    const std::string request = "[\"getupdate\",\"" + m_product.productCode.toStdString() + "\"]";
    const std::string encrypted = encryptBlocks(request, 2);
    if (encrypted.empty())
        return; // the codec has said why
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("data"), QString::fromUtf8(encodeScaled(encrypted).c_str()));
    const QByteArray body = form.query(QUrl::FullyEncoded).toUtf8();

    QNetworkRequest post(endpoint);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // Made for the first check: a network manager loads the bearer plugins
    // and starts their thread, which a start of the program need not wait for.
    if (!m_networkManager) {
        m_networkManager.reset(new QNetworkAccessManager);
        // Connected only when the manager is made; connecting at every check would handle one
        // reply several times.
        connect(m_networkManager.data(), &QNetworkAccessManager::finished, this, &Updater::onRequestFinished);
    }
    QNetworkReply* reply = m_networkManager->post(post, body);

    // A reply past its budget or its time ends as an aborted request.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so the bytes received are checked too. A
        // reply of exactly 1048576 bytes still passes.
        if (received > maxReplyBytes || total > maxReplyBytes)
            reply->abort();
    });
    if (m_requestTimeLimitMs > 0) {
        // As a child of the reply the timer is deleted with it and cannot fire for a reply that is
        // gone.
        auto* limit = new QTimer(reply);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
        limit->start(m_requestTimeLimitMs);
    }
}

void Updater::onRequestFinished(QNetworkReply* reply)
{
    // Deferred, because the reply is still in use while its finished signal is being delivered.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qInfo() << "error" << reply->error();
        qInfo() << reply->errorString();
        return;
    }
    parseServerReply(reply->readAll());
}

void Updater::parseServerReply(const QByteArray& body)
{
    if (m_product.detailedLog)
        qInfo() << "update server response" << body.size();

    const std::string decoded = decodeScaled(body.toStdString());
    QXmlStreamReader reader(QByteArray(decoded.data(), int(decoded.size())));
    const auto name = [&reader] { return reader.name(); };
    QString serverUrl;
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (name() == QLatin1String("SERVER")) {
            if (reader.attributes().hasAttribute(QLatin1String("host")))
                serverUrl = reader.attributes().value(QLatin1String("host")).toString();
        } else if (name() == QLatin1String("CURRENT_FILES")) {
            while (!reader.atEnd() && !reader.hasError()) {
                reader.readNext();
                if (reader.isEndElement() && name() == QLatin1String("CURRENT_FILES"))
                    break;
                if (!reader.isStartElement() || name() != QLatin1String("file"))
                    continue;
                const QXmlStreamAttributes attributes = reader.attributes();
                const QString path = attributes.value(QLatin1String("serverPath")).toString();
                if (path.isEmpty() || !safeServerPath(path))
                    continue;
                ServerFile file;
                file.crc = attributes.value(QLatin1String("crc")).toULongLong(&file.hasCrc);
                m_serverFiles.insert(path, file);
            }
        }
    }

    if (serverUrl.isEmpty())
        return;
    const QUrl server(serverUrl, QUrl::TolerantMode);
    const QString host = server.host(QUrl::FullyDecoded);
    // A port is taken when the address names one, as in ftp://host:2121;
    // an address with a port out of range is no address, not one on 21.
    const int port = server.port(defaultFtpPort);
    if (!server.isValid() || host.isEmpty() || port <= 0 || port > 65535) {
        // Without a scheme in front there is no host to connect to.
        qInfo() << "error connect to ftp";
        return;
    }
    const QSettings settings;
    m_ftp->connectToHost(host, quint16(port));
    m_ftp->login(settings.value(QStringLiteral("updateFtpUser"), QString::fromLatin1(defaultFtpUser)).toString(),
                 settings.value(QStringLiteral("updateFtpPassword"), QString::fromLatin1(defaultFtpPassword)).toString());
}

// QMap iterates in key order, so among several matches the path that sorts first wins, not the one
// the server listed first. The match is case-sensitive, and an empty part would match any path,
// which is why startDownload() rules out an empty name beforehand.
QString Updater::firstPathContaining(const QString& part) const
{
    for (auto it = m_serverFiles.constBegin(); it != m_serverFiles.constEnd(); ++it) {
        if (it.key().contains(part))
            return it.key();
    }
    return QString();
}

void Updater::ftpCommandFinished(int commandId, bool error)
{
    Q_UNUSED(commandId);
    switch (m_ftp->currentCommand()) {
    case tavri::QFtp::ConnectToHost:
        if (error)
            qInfo() << "error connect to ftp";
        break;
    case tavri::QFtp::Login: {
        if (error) {
            qInfo() << "bad ftp login/pass";
            break;
        }
        if (m_product.detailedLog)
            qInfo() << "ftp login ok";
        const QString versionPath = firstPathContaining(QStringLiteral("version.xml"));
        if (versionPath.isEmpty())
            break;
        m_versionBuffer.close();
        m_versionBuffer.setData(QByteArray());
        m_versionBuffer.open(QIODevice::WriteOnly);
        m_versionCheck = true;
        m_ftp->get(versionPath, &m_versionBuffer, tavri::QFtp::Binary);
        break;
    }
    case tavri::QFtp::Get: {
        const bool installerGet = m_downloadCommand != 0 && commandId == m_downloadCommand;
        if (installerGet)
            m_downloadCommand = 0;
        if (error || (installerGet && m_downloadTooLarge)) {
            qInfo() << "get file failed";
            if (!installerGet)
                break;
            m_downloading = false;
            m_installerFile.close();
            m_installerFile.remove();
            setProgress(0);
            if (m_downloadTooLarge)
                failDownload(QStringLiteral("installer larger than allowed"),
                             QStringLiteral("Загрузка обновления прервана: файл больше, чем ожидалось."));
            else
                failDownload(QStringLiteral("installer download failed"),
                             QStringLiteral("Не удалось загрузить обновление."));
            break;
        }
        if (m_versionCheck) {
            if (m_product.detailedLog)
                qInfo() << "got version file";
            m_versionCheck = false;
            setProgress(0);
            parseVersionFile();
        } else if (m_downloading) {
            qInfo() << "installer downloaded";
            m_downloading = false;
            m_installerFile.close();
            if (checkInstallerCrc(m_installerFile, m_expectedCrc)) {
                m_installerReady = true;
                emit downloadComplete();
            } else {
                qInfo() << "installer bad crc";
                if (m_downloadsMade < maxDownloads) {
                    startDownload();
                } else {
                    m_installerFile.remove();
                    setProgress(0);
                    failDownload(QStringLiteral("installer download given up after %1 downloads").arg(m_downloadsMade),
                                 QStringLiteral("Загруженное обновление повреждено: контрольная сумма не совпадает."));
                }
            }
        }
        break;
    }
    default:
        break;
    }
}

void Updater::parseVersionFile()
{
    // Reopening puts the read position back at the start and switches the buffer from writing to
    // reading.
    m_versionBuffer.close();
    m_versionBuffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&m_versionBuffer);
    const QVersionNumber application = QVersionNumber::fromString(appVersion());
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("version"))
            continue;
        const QString text = reader.readElementText();
        // readElementText() raises an error when the element holds child elements or is cut off;
        // such text is not compared.
        if (reader.hasError())
            break;
        const QVersionNumber server = QVersionNumber::fromString(text.trimmed());
        // Compared number by number, not as text: 1.10.0 is newer than 1.9.3.
        if (QVersionNumber::compare(server, application) > 0) {
            if (m_product.detailedLog) {
                // Written the way the support staff know these lines.
                const auto shown = [](const QVersionNumber& v) {
                    return QStringLiteral("QVersionNumber(%1)").arg(v.toString());
                };
                qInfo().noquote() << "version" << shown(server);
                qInfo().noquote() << "versionApp" << shown(application);
            }
            qInfo() << "has new version";
            emit notifyNewVersion();
        } else if (QFileInfo::exists(updateFolder())) {
            // The removal itself happens inside this log statement, which prints its result;
            // dropping the line would keep the folder.
            qInfo() << "remove update dir:" << QDir(updateFolder()).removeRecursively();
        }
    }
    m_versionBuffer.close();
}

// Works on the file on disk through its name, so whatever was written through the given QFile must
// be closed first. The CRC-32 of no data is 0, so without the size test an empty file would match
// an expected CRC of 0.
bool Updater::checkInstallerCrc(QFile& file, quint32 expectedCrc) const
{
    // An empty or unreadable file is never the installer, whatever its CRC.
    QFile probe(file.fileName());
    if (!probe.open(QIODevice::ReadOnly) || probe.size() == 0)
        return false;
    probe.close();
    return fileCrc32(file.fileName()) == expectedCrc;
}

void Updater::downloadInstaller()
{
    // Each request gets the full number of attempts; the retry in ftpCommandFinished() calls
    // startDownload() directly to keep the count.
    m_downloadsMade = 0;
    startDownload();
}

void Updater::failDownload(const QString& logLine, const QString& message)
{
    qInfo().noquote() << logLine;
    emit updateFailed(message);
}

void Updater::failInstall(const QString& logLine, const QString& message)
{
    if (!logLine.isEmpty())
        qInfo().noquote() << logLine;
    qInfo() << "run updater setup failed";
    emit updateFailed(message);
}

void Updater::startDownload()
{
    m_installerReady = false;
    const QString noInstaller = QStringLiteral("На сервере обновлений нет установщика для этого компьютера.");
    if (m_product.installerName.isEmpty()) {
        failDownload(QStringLiteral("no installer for the build architecture ") + QSysInfo::buildCpuArchitecture(),
                     noInstaller);
        return;
    }
    m_updateDir = updateFolder();
    if (!QFileInfo::exists(m_updateDir))
        QDir().mkpath(m_updateDir);

    const QString serverPath = firstPathContaining(m_product.installerName);
    if (serverPath.isEmpty()) {
        failDownload(QStringLiteral("no installer on the server"), noInstaller);
        return;
    }
    const ServerFile entry = m_serverFiles.value(serverPath);
    if (!entry.hasCrc) {
        failDownload(QStringLiteral("installer has no usable crc"), noInstaller);
        return;
    }
    const quint32 crc = quint32(entry.crc & 0xffffffffu);

    m_installerFile.close();
    m_installerFile.setFileName(m_updateDir + QStringLiteral("/setup.exe"));
    if (m_installerFile.exists() && checkInstallerCrc(m_installerFile, crc)) {
        qInfo() << "installer is here";
        m_expectedCrc = crc;
        m_installerReady = true;
        emit downloadComplete();
        return;
    }
    if (!m_installerFile.open(QIODevice::WriteOnly)) {
        failDownload(QStringLiteral("installer file cannot be written: ") + m_installerFile.errorString(),
                     QStringLiteral("Не удалось сохранить обновление на диск."));
        return;
    }
    bool limitRead = false;
    m_downloadLimit = QSettings().value(maxInstallerBytesKey(), defaultMaxInstallerBytes).toLongLong(&limitRead);
    if (!limitRead || m_downloadLimit <= 0)
        m_downloadLimit = defaultMaxInstallerBytes;
    m_downloadTooLarge = false;
    m_downloading = true;
    ++m_downloadsMade;
    qInfo() << "download installer" << serverPath;
    m_expectedCrc = crc;
    m_downloadCommand = m_ftp->get(serverPath, &m_installerFile, tavri::QFtp::Binary);
}

void Updater::updateDataTransferProgress(qlonglong readBytes, qlonglong totalBytes)
{
    if (m_versionCheck && (readBytes > maxVersionFileBytes || totalBytes > maxVersionFileBytes)) {
        m_ftp->abort();
        return;
    }
    // The installer may not grow past the size the server announced, nor,
    // when it announced none, past the setting's bound.
    if (m_downloadCommand != 0 && !m_versionCheck && !m_downloadTooLarge) {
        const qint64 limit = totalBytes > 0 ? totalBytes : m_downloadLimit;
        if (readBytes > limit) {
            m_downloadTooLarge = true;
            m_ftp->abort();
            return;
        }
    }
    // Without a size from the server there is no fraction to show.
    if (totalBytes <= 0)
        return;
    setProgress(qBound(0.0, double(readBytes) / double(totalBytes), 1.0));
}

void Updater::cancelDownload()
{
    // What the aborted get ends with is no news to the user who cancelled.
    m_downloadCommand = 0;
    m_downloading = false;
    m_ftp->abort();
    if (m_installerFile.exists()) {
        m_installerFile.close();
        m_installerFile.remove();
    }
    m_installerReady = false;
    setProgress(0);
}

bool Updater::runInstaller()
{
    const QString folder = m_updateDir.isEmpty() ? updateFolder() : m_updateDir;
    const QString path = folder + QStringLiteral("/setup.exe");
    const QString parameters = QStringLiteral(" /Skip /pid=") + QString::number(QCoreApplication::applicationPid());
    if (!m_installerReady || !QFileInfo(path).isFile()) {
        failInstall(QStringLiteral("no checked installer on disk"),
                    QStringLiteral("Установщик не найден: загрузите обновление заново."));
        return false;
    }

    // The update folder lives long and anything of the user's may write to
    // it: the file that is checked and started is a copy in a new folder
    // that only this user can enter (0700), checked again just before start.
    QTemporaryDir launchDir(folder + QStringLiteral("/run-XXXXXX"));
    const QString copy = launchDir.filePath(QStringLiteral("setup.exe"));
    if (!launchDir.isValid() || !QFile::copy(path, copy)
        || !QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner)) {
        failInstall(QStringLiteral("installer copy failed"),
                    QStringLiteral("Не удалось подготовить установщик к запуску."));
        return false;
    }
    QFile copied(copy);
    if (!checkInstallerCrc(copied, m_expectedCrc)) {
        failInstall(QStringLiteral("installer copy bad crc"),
                    QStringLiteral("Не удалось подготовить установщик к запуску."));
        return false;
    }
    platform::InstallerLauncher& launcher = platform::installerLauncher();
    const QString refused = QStringLiteral("Установщик не прошёл проверку подписи и не был запущен.");
    if (!launcher.verifySignature(copy)) {
        failInstall(QString(), refused);
        return false;
    }
    if (!checkInstallerCrc(copied, m_expectedCrc)) {
        failInstall(QStringLiteral("installer changed while it was checked"), refused);
        return false;
    }
    if (!launcher.startElevated(copy, parameters)) {
        failInstall(QString(), QStringLiteral("Не удалось запустить установщик."));
        return false;
    }
    // The installer runs from there after the program has quit.
    launchDir.setAutoRemove(false);
    return true;
}

QString Updater::appVersion() const
{
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3").arg(version.majorVersion()).arg(version.minorVersion()).arg(version.microVersion());
}
