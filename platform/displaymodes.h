#pragma once

#include <QVector>
#include <memory>

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int bitsPerPixel = 32;
    quint64 backendId = 0; // the backend's own handle of the mode
};

// The modes worth trying when a screen is too large: 32-bit modes within the
// bounds, larger area first, then higher refresh rate.
QVector<DisplayMode> chooseDisplayModes(const QVector<DisplayMode> &available, int maxWidth, int maxHeight);

class DisplayModeBackend {
public:
    virtual ~DisplayModeBackend();
    virtual QVector<DisplayMode> modes() = 0;
    // A temporary change for this run; the user's stored setting is kept.
    virtual bool setMode(const DisplayMode &mode) = 0;
};

// XRandR on the primary output where the display offers it; otherwise a
// backend that lists nothing and changes nothing.
std::unique_ptr<DisplayModeBackend> createDisplayModeBackend();

} // namespace platform
