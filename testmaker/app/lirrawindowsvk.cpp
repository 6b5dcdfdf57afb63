/*
 * Passes the calls on to the shared keyboard object; the result of show() is dropped, so the
 * caller learns of no failure.
 */
#include "testmaker/app/lirrawindowsvk.h"

#include "platform/onscreenkeyboard.h"

LirraWindowsVK::LirraWindowsVK(QObject *parent)
    : QObject(parent)
{
}

void LirraWindowsVK::show()
{
    platform::onScreenKeyboard().show();
}

void LirraWindowsVK::close()
{
    platform::onScreenKeyboard().close();
}
