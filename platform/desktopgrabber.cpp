/*
 * Turns a fractional desktop rectangle into whole pixels, has the current grabber take the
 * picture, and delivers it as RGB32. The grabber is a replaceable global pointer, with a
 * screen-based one standing in when none is set.
 */
#include "platform/desktopgrabber.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace platform {

DesktopGrabber::~DesktopGrabber() = default;

namespace {

// Composes the area from every screen it touches; uncovered parts stay black.
class ScreenDesktopGrabber : public DesktopGrabber {
public:
    QImage grab(const QRect &area) override
    {
        if (area.isEmpty())
            return QImage();
        QImage result(area.size(), QImage::Format_RGB32);
        result.fill(Qt::black);
        QPainter painter(&result);
        for (QScreen *screen : QGuiApplication::screens()) {
            const QRect part = screen->geometry().intersected(area);
            if (part.isEmpty())
                continue;
            // grabWindow counts from the screen's own corner: for a screen starting at x 1920 and
            // an area starting at 2000, local x is 80.
            const QPoint local = part.topLeft() - screen->geometry().topLeft();
            const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), part.width(), part.height());
            painter.drawPixmap(part.topLeft() - area.topLeft(), shot);
        }
        return result;
    }
};

// Not owned: whoever sets a grabber keeps it alive until it is replaced or reset.
DesktopGrabber *g_grabber = nullptr;

} // namespace

DesktopGrabber &desktopGrabber()
{
    static ScreenDesktopGrabber screens;
    return g_grabber ? *g_grabber : screens;
}

void setDesktopGrabber(DesktopGrabber *grabber)
{
    g_grabber = grabber;
}

QRect desktopArea(const QRectF &area)
{
    const QPointF topLeft = area.topLeft();
    const QPointF bottomRight = area.bottomRight();
    // Width comes from the unrounded corners: left 10.6 and right 20.4 give x 10 and width 9, not
    // 10.
    const int width = int(std::abs(bottomRight.x() - topLeft.x()));
    const int height = int(std::abs(bottomRight.y() - topLeft.y()));
    return QRect(int(topLeft.x()), int(topLeft.y()), width, height);
}

QImage grabDesktopArea(const QRectF &area)
{
    const QRect rect = desktopArea(area);
    if (rect.isEmpty())
        return QImage();
    QImage picture = desktopGrabber().grab(rect);
    // A replacement grabber may return another format, so the RGB32 result is ensured here.
    if (!picture.isNull() && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    return picture;
}

} // namespace platform
