/*
 * Filters display modes by size and colour depth and sorts the rest, leaving the input list
 * untouched.
 */
#include "platform/displaymodes.h"

#include <algorithm>

namespace platform {

DisplayModeBackend::~DisplayModeBackend() = default;

QVector<DisplayMode> chooseDisplayModes(const QVector<DisplayMode> &available, int maxWidth, int maxHeight)
{
    QVector<DisplayMode> kept;
    for (const DisplayMode &m : available) {
        if (m.width <= maxWidth && m.height <= maxHeight && m.bitsPerPixel == 32)
            kept.append(m);
    }
    // The stable sort keeps the given order for modes equal in area and rate. For example,
    // 1920x1080 (2073600 pixels) precedes 1680x1050 (1764000).
    std::stable_sort(kept.begin(), kept.end(), [](const DisplayMode &a, const DisplayMode &b) {
        const qint32 areaA = qint32(a.width) * qint32(a.height);
        const qint32 areaB = qint32(b.width) * qint32(b.height);
        if (areaA != areaB)
            return areaA > areaB;
        return a.refreshRate > b.refreshRate;
    });
    return kept;
}

} // namespace platform
