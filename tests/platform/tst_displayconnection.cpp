// The connection held across a program's reconnect: while it is held, an X
// server that resets when its last client leaves stays up however often its
// other clients come and go.

#include "platform/displayconnection.h"
#include "tests/common/guards.h"
#include "tests/common/xserver.h"

#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

const char markName[] = "TAVRI_TEST_MARK";

// One short-lived client, as the start-up's first application is. A server
// that has reset since the mark was set has lost it with its root window.
class Client
{
public:
    Client() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~Client() { xcb_disconnect(m_connection); }

    bool setMark()
    {
        if (!answers())
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, root, mark(), XCB_ATOM_STRING, 8, 4, "mark");
        return answers();
    }
    bool hasMark()
    {
        if (!answers())
            return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, root, mark(), XCB_ATOM_STRING, 0, 4), nullptr);
        const bool found = reply && xcb_get_property_value_length(reply) == 4;
        std::free(reply);
        return found;
    }

private:
    bool answers()
    {
        if (xcb_connection_has_error(m_connection))
            return false;
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        std::free(reply);
        return reply != nullptr;
    }
    xcb_atom_t mark()
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::strlen(markName), markName), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t *m_connection;
};

} // namespace

class TestDisplayConnection : public QObject
{
    Q_OBJECT

private slots:
    void theServerStaysUpWhileHeld()
    {
        testing::XServer server; // resets when its last client leaves
        QVERIFY2(server.isRunning(), qPrintable(server.errors()));
        const testing::EnvGuard display("DISPLAY", server.display().toLatin1());
        const testing::EnvGuard platform("QT_QPA_PLATFORM", "xcb");

        // A client that has just left may have set a reset going: the hold
        // waits it out.
        Client().setMark();
        platform::DisplayConnectionHold hold;
        QVERIFY(hold.isHeld());
        QVERIFY(Client().setMark());
        for (int i = 0; i < 50; ++i)
            QVERIFY2(Client().hasMark(), qPrintable(QStringLiteral("the server reset after client %1").arg(i)));
        hold.release();
        QVERIFY(!hold.isHeld());
    }

    void nothingIsHeldOffX_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("platform");
        QTest::newRow("no display") << QByteArray() << QByteArray("xcb");
        QTest::newRow("offscreen") << QByteArray(":0") << QByteArray("offscreen");
        QTest::newRow("wayland") << QByteArray(":0") << QByteArray("wayland");
    }
    void nothingIsHeldOffX()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, platform);
        const testing::EnvGuard displayGuard("DISPLAY", display);
        const testing::EnvGuard platformGuard("QT_QPA_PLATFORM", platform);
        QElapsedTimer clock;
        clock.start();
        platform::DisplayConnectionHold hold;
        QVERIFY(!hold.isHeld());
        QVERIFY(clock.elapsed() < 500); // no attempt, so no waiting
    }
};

QTEST_GUILESS_MAIN(TestDisplayConnection)
#include "tst_displayconnection.moc"
