#pragma once
// Stand-ins for the platform pieces, for tests.

#include "platform/desktopgrabber.h"
#include "platform/displaymodes.h"
#include "platform/installerlauncher.h"
#include "platform/onscreenkeyboard.h"
#include "platform/programlocator.h"
#include "platform/screencapture.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <functional>

namespace platform {

class FakeDisplayModeBackend : public DisplayModeBackend {
public:
    QVector<DisplayMode> available;
    QVector<DisplayMode> tried;                      // every setMode call, in order
    std::function<bool(const DisplayMode &)> accept; // default: accept every mode

    QVector<DisplayMode> modes() override { return available; }
    bool setMode(const DisplayMode &mode) override;
};

// Returns the given area of a fixed desktop picture.
class FakeDesktopGrabber : public DesktopGrabber {
public:
    QImage desktop;
    QVector<QRect> requests;
    QImage grab(const QRect &area) override;
};

class FakeProgramLocator : public ProgramLocator {
public:
    QHash<QString, QString> programs;
    QString find(const QString &tool) const override { return programs.value(tool); }
};

// Counts the starts and closes; `available` false acts as if none were
// installed. `running` is how many of its own it would have open.
class FakeOnScreenKeyboard : public OnScreenKeyboard {
public:
    bool available = true;
    int shown = 0;
    int closed = 0;
    int running = 0;
    bool show() override
    {
        ++shown;
        if (available)
            ++running;
        return available;
    }
    void close() override
    {
        ++closed;
        running = 0;
    }
};

// Records every check and start; `signatureValid` and `startSucceeds` say
// how they end, and `duringCheck` runs inside each check (to change the
// file while it is being checked).
class FakeInstallerLauncher : public InstallerLauncher {
public:
    bool signatureValid = true;
    bool startSucceeds = true;
    std::function<void(const QString &path)> duringCheck;
    QStringList verified;                     // paths, in order
    QVector<QPair<QString, QString>> started; // path and parameters, in order
    bool verifySignature(const QString &path) override
    {
        verified.append(path);
        if (duringCheck)
            duringCheck(path);
        return signatureValid;
    }
    bool startElevated(const QString &path, const QString &parameters) override
    {
        started.append({path, parameters});
        return startSucceeds;
    }
};

// Puts a launcher in place for its lifetime, then restores the default.
class InstallerLauncherGuard {
public:
    explicit InstallerLauncherGuard(InstallerLauncher *launcher) { setInstallerLauncher(launcher); }
    ~InstallerLauncherGuard() { setInstallerLauncher(nullptr); }
    InstallerLauncherGuard(const InstallerLauncherGuard &) = delete;
    InstallerLauncherGuard &operator=(const InstallerLauncherGuard &) = delete;
};

// Fixed capture arguments and audio inputs.
class FakeScreenCapture : public ScreenCapture {
public:
    QStringList video{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc=size=64x48:rate=30")};
    QStringList inputs;
    QStringList videoInputArguments() const override { return video; }
    QStringList audioInputs() const override { return inputs; }
    QStringList audioInputArguments(const QString &device) const override
    {
        return {QStringLiteral("-f"), QStringLiteral("fake-audio"), QStringLiteral("-i"), device};
    }
};

} // namespace platform
