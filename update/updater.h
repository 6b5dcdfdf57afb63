// The update client of both programs: asks the update server whether a
// newer version exists, fetches the installer over FTP, checks it and starts
// it elevated. Failures are info lines in the log; once the user has asked
// for the download or the install, a failure also ends in updateFailed.
#pragma once

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace tavri {
class QFtp;
}

// What sets the programs apart: the product code the server knows them by,
// the installer they ask for, and how much the log tells.
struct UpdaterProduct {
    QString productCode;
    // Part of the installer's server path; empty when this build has none.
    QString installerName;
    // The test maker's log lines about the reply, login and versions.
    bool detailedLog = false;

    static UpdaterProduct tavri();
    static UpdaterProduct testMaker();
};

class Updater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    explicit Updater(QObject* parent = nullptr, const UpdaterProduct& product = UpdaterProduct::tavri());
    ~Updater() override;

    double progress() const { return m_progress; }

    // Budgets of what the servers send.
    static constexpr qint64 maxReplyBytes = 1024 * 1024;
    static constexpr qint64 maxVersionFileBytes = 64 * 1024;
    // How often a download that fails its CRC-32 is made in all.
    static constexpr int maxDownloads = 3;
    // The FTP port when the reply's SERVER names none.
    static constexpr quint16 defaultFtpPort = 21;
    // The setting bounding an installer download whose size the server does
    // not announce, and its default.
    static QString maxInstallerBytesKey();
    static constexpr qint64 defaultMaxInstallerBytes = qint64(1024) * 1024 * 1024;

    // The whole update request may take requestMs; each FTP command may
    // wait ftpMs for the server's next reply or data.
    void setTimeLimits(int requestMs, int ftpMs);

    // The application-local data folder followed by "/update".
    static QString updateFolder();

signals:
    void notifyNewVersion();
    void progressChanged(double progress);
    void downloadComplete();
    // The download or the install the user asked for failed; `message` says
    // why, in the teacher's words.
    void updateFailed(const QString& message);

private slots:
    void ftpCommandFinished(int commandId, bool error);
    void updateDataTransferProgress(qlonglong readBytes, qlonglong totalBytes);

public:
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void downloadInstaller();
    Q_INVOKABLE void cancelDownload();
    // True only when the installer was verified and started: the caller
    // quits for it then, and only then.
    Q_INVOKABLE bool runInstaller();
    Q_INVOKABLE QString appVersion() const;

private:
    struct ServerFile {
        quint64 crc = 0;
        bool hasCrc = false; // a missing or unreadable crc matches nothing
    };

    void onRequestFinished(QNetworkReply* reply);
    void parseServerReply(const QByteArray& body);
    void parseVersionFile();
    bool checkInstallerCrc(QFile& file, quint32 expectedCrc) const;
    void startDownload();
    QString firstPathContaining(const QString& part) const;
    void setProgress(double value);
    void failDownload(const QString& logLine, const QString& message);
    void failInstall(const QString& logLine, const QString& message);

    UpdaterProduct m_product;
    QSharedPointer<QNetworkAccessManager> m_networkManager;
    QFile m_installerFile;
    tavri::QFtp* m_ftp;
    QBuffer m_versionBuffer;
    QMap<QString, ServerFile> m_serverFiles;
    bool m_versionCheck = false;
    bool m_downloading = false;
    double m_progress = 0;
    quint32 m_expectedCrc = 0;
    QString m_updateDir;
    int m_downloadsMade = 0;
    // The get of the installer now running, 0 when none; a cancelled get
    // is no longer this one, so its failure says nothing to the user.
    int m_downloadCommand = 0;
    // The running download may grow to this many bytes.
    qint64 m_downloadLimit = 0;
    bool m_downloadTooLarge = false;
    // The installer on disk had the expected CRC-32 when it was last checked.
    bool m_installerReady = false;
    int m_requestTimeLimitMs = 60000;
};
