#pragma once

#include <QImage>
#include <QRect>

namespace platform {

// A picture of a rectangle of the desktop, in desktop pixels.
class DesktopGrabber {
public:
    virtual ~DesktopGrabber();
    virtual QImage grab(const QRect &area) = 0;
};

// The grabber in use: the screens' own by default; tests put in a fake.
DesktopGrabber &desktopGrabber();
void setDesktopGrabber(DesktopGrabber *grabber); // nullptr restores the default

// The desktop picture (RGB32) of an area given by its corners: the top-left
// corner and the width and height are truncated to whole pixels; an empty
// area gives a null picture.
QRect desktopArea(const QRectF &area);
QImage grabDesktopArea(const QRectF &area);

} // namespace platform
