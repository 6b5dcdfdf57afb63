#include "platform/onscreenkeyboard.h"

#include "platform/programlocator.h"

#include <QDebug>
#include <QProcess>

namespace platform {

OnScreenKeyboard::~OnScreenKeyboard() = default;

namespace {

class ProgramOnScreenKeyboard : public OnScreenKeyboard {
public:
    bool show() override
    {
        const QString program = findProgram(QStringLiteral("osk"));
        if (program.isEmpty()) {
            qInfo() << "no on-screen keyboard program installed";
            return false;
        }
        // Detached, so that it outlives us and never blocks the GUI thread.
        if (!QProcess::startDetached(program, QStringList())) {
            qInfo() << "on-screen keyboard could not be started:" << program;
            return false;
        }
        return true;
    }
};

OnScreenKeyboard *g_keyboard = nullptr;

} // namespace

OnScreenKeyboard &onScreenKeyboard()
{
    static ProgramOnScreenKeyboard program;
    return g_keyboard ? *g_keyboard : program;
}

void setOnScreenKeyboard(OnScreenKeyboard *keyboard)
{
    g_keyboard = keyboard;
}

} // namespace platform
