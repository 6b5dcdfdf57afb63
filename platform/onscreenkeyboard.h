#pragma once

namespace platform {

// The system's on-screen keyboard, a program of its own that the user closes.
class OnScreenKeyboard {
public:
    virtual ~OnScreenKeyboard();
    // Starts it outside our process without waiting; false when it could not
    // be started (none installed, or the start failed).
    virtual bool show() = 0;
};

// On Linux the program found as the tool "osk" (onboard, florence,
// matchbox-keyboard, or the setting "programs/osk").
OnScreenKeyboard &onScreenKeyboard();
void setOnScreenKeyboard(OnScreenKeyboard *keyboard); // nullptr restores the default

} // namespace platform
