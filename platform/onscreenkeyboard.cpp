#include "platform/onscreenkeyboard.h"

#include "platform/programlocator.h"

#include <QDebug>
#include <QList>
#include <QProcess>

namespace platform {

OnScreenKeyboard::~OnScreenKeyboard() = default;

namespace {

const int kStartTimeoutMs = 5000;
const int kEndTimeoutMs = 2000;

class ProgramOnScreenKeyboard : public OnScreenKeyboard {
public:
    bool show() override
    {
        forgetEnded();
        const QString program = findProgram(QStringLiteral("osk"));
        if (program.isEmpty()) {
            qInfo() << "no on-screen keyboard program installed";
            return false;
        }
        // A child of ours rather than a detached process: only then do we
        // know for sure which process is ours when it is to be closed. It is
        // never deleted, so that it outlives the program as a detached one would.
        auto *process = new QProcess;
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, QStringList());
        if (!process->waitForStarted(kStartTimeoutMs)) {
            qInfo() << "on-screen keyboard could not be started:" << program;
            delete process;
            return false;
        }
        m_started.append(process);
        return true;
    }

    void close() override
    {
        for (QProcess *process : qAsConst(m_started)) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(kEndTimeoutMs)) {
                process->kill();
                process->waitForFinished(kEndTimeoutMs);
            }
        }
        forgetEnded();
    }

private:
    void forgetEnded()
    {
        for (int i = m_started.size() - 1; i >= 0; --i) {
            if (m_started.at(i)->state() == QProcess::NotRunning)
                delete m_started.takeAt(i);
        }
    }

    QList<QProcess *> m_started;
};

OnScreenKeyboard *g_keyboard = nullptr;

} // namespace

OnScreenKeyboard &onScreenKeyboard()
{
    // Never destroyed: the keyboards started stay when the program ends.
    static auto *program = new ProgramOnScreenKeyboard;
    return g_keyboard ? *g_keyboard : *program;
}

void setOnScreenKeyboard(OnScreenKeyboard *keyboard)
{
    g_keyboard = keyboard;
}

} // namespace platform
