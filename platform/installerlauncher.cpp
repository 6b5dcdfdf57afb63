/*
 * Checks an installer's signature with one outside program and starts it with raised rights
 * through another, both found by findProgram. The two steps share no state: startElevated does not
 * look at the signature, so a caller has to run verifySignature first and go on only when it
 * returns true. A missing certificate, file or tool ends either step with false. Callers reach the
 * launcher through installerLauncher(), which hands out a replacement while one is set.
 */
#include "platform/installerlauncher.h"

#include "platform/programlocator.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <unistd.h>

namespace platform {

InstallerLauncher::~InstallerLauncher() = default;

QString InstallerLauncher::trustedCertificateKey()
{
    return QStringLiteral("updateTrustedCertificate");
}

namespace {

// The check reads the whole installer; a check that hangs counts as failed.
constexpr int verifyTimeLimitMs = 120000;

class SystemInstallerLauncher : public InstallerLauncher {
public:
    // Blocks the calling thread until the tool ends or a time limit runs out. The setting is read
    // on each call, so a changed certificate path counts from the next check.
    bool verifySignature(const QString &path) override
    {
        const QString certificate = QSettings().value(trustedCertificateKey()).toString();
        if (certificate.isEmpty() || !QFileInfo(certificate).isFile()) {
            qInfo() << "no trusted certificate for installers configured";
            return false;
        }
        if (!QFileInfo(path).isFile())
            return false;
        const QString tool = findProgram(QStringLiteral("osslsigncode"));
        if (tool.isEmpty()) {
            qInfo() << "osslsigncode not found: the installer's signature cannot be checked";
            return false;
        }
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(tool, {QStringLiteral("verify"), QStringLiteral("-CAfile"), certificate,
                           QStringLiteral("-in"), path});
        if (!check.waitForStarted(verifyTimeLimitMs)) {
            qInfo() << "signature check did not start";
            return false;
        }
        if (!check.waitForFinished(verifyTimeLimitMs)) {
            check.kill();
            // Gives the killed process time to end before the QProcess is destroyed.
            check.waitForFinished(5000);
            qInfo() << "signature check did not finish in time";
            return false;
        }
        // The exit code means something only after a normal exit, so a crashed tool counts as a
        // refusal.
        const bool ok = check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
        if (!ok)
            qInfo() << "installer signature refused";
        return ok;
    }

    bool startElevated(const QString &path, const QString &parameters) override
    {
        // Only a plain file in a folder that no one else may enter or
        // change: nobody can put another file there between the check and
        // the start.
        const QFileInfo file(path);
        const QFileInfo folder(file.absolutePath());
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Any group or other bit refuses the folder: mode 0700 passes, 0750 does not.
        if (file.isSymLink() || !file.isFile() || folder.isSymLink() || !folder.isDir()
            || (folder.permissions() & others) || folder.ownerId() != ::getuid()) {
            qInfo() << "installer is not in a private folder: not started";
            return false;
        }
        const QString tool = findProgram(QStringLiteral("pkexec"));
        if (tool.isEmpty()) {
            qInfo() << "pkexec not found: the installer cannot be started with elevated rights";
            return false;
        }
        QStringList arguments{QFileInfo(path).absoluteFilePath()};
        // No shell is involved: " /Skip /pid=42" becomes the two arguments "/Skip" and "/pid=42".
        arguments += QProcess::splitCommand(parameters);
        // True means that pkexec started, not that the user agreed or the installer ran.
        return QProcess::startDetached(tool, arguments);
    }
};

// Not owned: whoever sets it keeps it alive until it is replaced or reset.
InstallerLauncher *g_launcher = nullptr;

} // namespace

InstallerLauncher &installerLauncher()
{
    static SystemInstallerLauncher system;
    return g_launcher ? *g_launcher : system;
}

void setInstallerLauncher(InstallerLauncher *launcher)
{
    g_launcher = launcher;
}

} // namespace platform
