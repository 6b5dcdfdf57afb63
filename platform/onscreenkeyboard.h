#pragma once

namespace platform {

// The system's on-screen keyboard, a program of its own that the user closes.
class OnScreenKeyboard {
public:
    virtual ~OnScreenKeyboard();
    // Starts one more instance without waiting for it to end; false when it
    // could not be started (none installed, or the start failed).
    virtual bool show() = 0;
    // Ends the instances that show() started and that still run; a keyboard
    // started by anyone else is left alone.
    virtual void close() = 0;
};

// On Linux the program found as the tool "osk" (onboard, florence,
// matchbox-keyboard, or the setting "programs/osk"). Started instances
// outlive the program unless close() ends them.
OnScreenKeyboard &onScreenKeyboard();
void setOnScreenKeyboard(OnScreenKeyboard *keyboard); // nullptr restores the default

} // namespace platform
