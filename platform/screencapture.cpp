/*
 * Builds the ffmpeg arguments for recording an X11 desktop and PulseAudio's default input, without
 * starting anything itself. Screen geometry and DISPLAY are read on each call, so a list describes
 * the desktop as it was at that moment.
 */
#include "platform/screencapture.h"

#include "platform/media.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace platform {

ScreenCapture::~ScreenCapture() = default;

namespace {

class X11ScreenCapture : public ScreenCapture {
public:
    QStringList videoInputArguments() const override
    {
        QRect desktop;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            desktop = screen->virtualGeometry();
        QString display = qEnvironmentVariable("DISPLAY");
        if (display.isEmpty())
            display = QStringLiteral(":0");
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-framerate"),
                              QStringLiteral("30")};
        // Without a screen the rectangle stays 0 by 0; size and offset are then left out together.
        if (desktop.width() >= 2 && desktop.height() >= 2) {
            // Clearing the lowest bit rounds down to even: 1367x769 becomes 1366x768. ffmpeg
            // applies options to the input that follows them, so they must come before "-i".
            arguments << QStringLiteral("-video_size")
                      << QStringLiteral("%1x%2").arg(desktop.width() & ~1).arg(desktop.height() & ~1);
            // The desktop's top left corner goes behind the display name, for example ":0+0,0".
            display += QStringLiteral("+%1,%2").arg(desktop.x()).arg(desktop.y());
        }
        arguments << QStringLiteral("-i") << display;
        return arguments;
    }

    QStringList audioInputs() const override
    {
        return systemAudioInputs();
    }

    QStringList audioInputArguments(const QString &) const override
    {
        // The sound server's own choice of input, whichever device is listed first.
        return {QStringLiteral("-f"), QStringLiteral("pulse"), QStringLiteral("-i"), QStringLiteral("default")};
    }
};

ScreenCapture *g_capture = nullptr;

} // namespace

ScreenCapture &systemScreenCapture()
{
    static X11ScreenCapture x11;
    return x11;
}

ScreenCapture &screenCapture()
{
    return g_capture ? *g_capture : systemScreenCapture();
}

void setScreenCapture(ScreenCapture *capture)
{
    // Not owned: the object must outlive its use here.
    g_capture = capture;
}

} // namespace platform
