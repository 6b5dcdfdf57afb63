#include "desktopgrabber.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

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
            const QPoint local = part.topLeft() - screen->geometry().topLeft();
            const QPixmap shot = screen->grabWindow(0, local.x(), local.y(), part.width(), part.height());
            painter.drawPixmap(part.topLeft() - area.topLeft(), shot);
        }
        return result;
    }
};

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

} // namespace platform
