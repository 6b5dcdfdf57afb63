#pragma once

#include <QString>

namespace platform {

// Starts a downloaded installer: only one whose signature checks out, and
// with the rights an installer needs. Both steps fail closed.
class InstallerLauncher {
public:
    virtual ~InstallerLauncher();
    // True only when the file carries a valid signature of a trusted signer.
    virtual bool verifySignature(const QString &path) = 0;
    // Starts the program outside our process, asking the user for elevated
    // rights; `parameters` is one command-line text (" /Skip /pid=42").
    // True when it was started.
    virtual bool startElevated(const QString &path, const QString &parameters) = 0;

    // The setting naming the PEM file of the certificate that installers
    // must be signed with (Linux).
    static QString trustedCertificateKey();
};

// On Linux: osslsigncode verifies the Authenticode signature against the
// certificate named in the setting, and pkexec starts the installer.
InstallerLauncher &installerLauncher();
void setInstallerLauncher(InstallerLauncher *launcher); // nullptr restores the default

} // namespace platform
