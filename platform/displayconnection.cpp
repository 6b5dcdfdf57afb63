#include "platform/displayconnection.h"

#include <QThread>
#include <QtGlobal>

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {
namespace {

bool runsOnX()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb");
}

// A connection the server answers on: a client accepted while the server is
// going down for a reset gets through the handshake and is dropped after.
xcb_connection_t *connectAnswered()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        if (xcb_get_input_focus_reply_t *reply =
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)) {
            std::free(reply);
            return connection;
        }
    }
    xcb_disconnect(connection);
    return nullptr;
}

} // namespace

DisplayConnectionHold::DisplayConnectionHold()
{
    if (!runsOnX())
        return;
    // A reset takes a few milliseconds; a display that is not there at all
    // costs the start a second before Qt reports it.
    for (int attempt = 0; attempt < 20 && !m_connection; ++attempt) {
        if (attempt > 0)
            QThread::msleep(50);
        m_connection = connectAnswered();
    }
}

DisplayConnectionHold::~DisplayConnectionHold()
{
    release();
}

void DisplayConnectionHold::release()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
}

} // namespace platform
