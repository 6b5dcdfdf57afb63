#pragma once

#include <QStringList>

namespace platform {

// What ffmpeg is told to record: the screen, and sound when there is an input.
class ScreenCapture {
public:
    virtual ~ScreenCapture();
    // Input arguments for the whole desktop, 30 frames a second.
    virtual QStringList videoInputArguments() const = 0;
    // The names of the audio inputs, first the one that is recorded.
    virtual QStringList audioInputs() const = 0;
    // Input arguments for recording the audio input of that name.
    virtual QStringList audioInputArguments(const QString &device) const = 0;
};

// On Linux: X11's screen (x11grab of $DISPLAY at the desktop's size, in even
// pixels as H.264 needs) and PulseAudio's default input when any input exists.
ScreenCapture &screenCapture();
ScreenCapture &systemScreenCapture(); // the system's, whatever is set
void setScreenCapture(ScreenCapture *capture); // nullptr restores the default

} // namespace platform
