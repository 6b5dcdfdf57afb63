#pragma once
// An X server started without -noreset resets each time its last client
// leaves, and drops whoever connects while it does. A program that is the
// display's only client and connects twice in a row (as Tavri's start-up does,
// with a short-lived application object before the real one) would meet that
// reset. One more connection, held across the gap, keeps the server up.

struct xcb_connection_t;

namespace platform {

class DisplayConnectionHold
{
public:
    // Connects to $DISPLAY when the program will run on X; a reset already
    // under way (another client just left) is waited out, briefly.
    DisplayConnectionHold();
    ~DisplayConnectionHold();
    DisplayConnectionHold(const DisplayConnectionHold &) = delete;
    DisplayConnectionHold &operator=(const DisplayConnectionHold &) = delete;

    bool isHeld() const { return m_connection != nullptr; }
    // Lets go of the connection once another one keeps the server up.
    void release();

private:
    xcb_connection_t *m_connection = nullptr;
};

} // namespace platform
