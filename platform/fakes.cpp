/*
 * Records each call before answering it, so tests can check rejected modes and empty areas too.
 */
#include "platform/fakes.h"

namespace platform {

bool FakeDisplayModeBackend::setMode(const DisplayMode &mode)
{
    tried.append(mode);
    return accept ? accept(mode) : true;
}

QImage FakeDesktopGrabber::grab(const QRect &area)
{
    requests.append(area);
    if (area.isEmpty())
        return QImage();
    QImage result(area.size(), QImage::Format_RGB32);
    result.fill(Qt::black);
    // Parts outside the desktop stay black: with area.left() at -5, desktop column 0 lands in
    // result column 5.
    const QRect part = area.intersected(desktop.rect());
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            result.setPixel(x - area.left(), y - area.top(), desktop.pixel(x, y));
    return result;
}

} // namespace platform
