/*
 * Runs one ffmpeg process to its end and turns a missing program, failed start, timeout, bad exit
 * or absent result into false with a log line; the calling thread is blocked meanwhile.
 */
#include "testmaker/media/soundconverter.h"

#include "platform/programlocator.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>

namespace soundconverter {

namespace {
// Ten megabytes of sound convert in seconds; two minutes means ffmpeg hangs.
int g_timeoutMs = 120000;
}

int timeoutMs() { return g_timeoutMs; }
// A negative value makes QProcess wait without limit; a new value holds for conversions that reach
// their wait later.
void setTimeoutMs(int ms) { g_timeoutMs = ms; }

bool convert(const QString &source, const QString &target)
{
    const QString ffmpeg = platform::findProgram(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        qInfo() << "ffmpeg not found, sound not converted";
        return false;
    }
    // An absolute path keeps a name beginning with "-" or "proto:" from being
    // taken as an option or a protocol.
    const QString input = QFileInfo(source).absoluteFilePath();
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // With -y an existing target is overwritten; otherwise ffmpeg would stop and ask.
    process.start(ffmpeg, {QStringLiteral("-y"), QStringLiteral("-i"), input,
                           QStringLiteral("-c:a"), QStringLiteral("libvorbis"),
                           QStringLiteral("-q:a"), QStringLiteral("4"), target});
    if (!process.waitForStarted()) {
        qInfo() << "ffmpeg did not start:" << process.errorString();
        return false;
    }
    // ffmpeg reads commands from its standard input; once that is closed, it cannot wait there.
    process.closeWriteChannel();
    if (!process.waitForFinished(g_timeoutMs)) {
        qInfo() << "ffmpeg did not finish in" << g_timeoutMs << "ms, stopped";
        process.kill();
        // Gives the killed process time to end before the QProcess object is destroyed.
        process.waitForFinished(5000);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qInfo() << "ffmpeg failed with exit code" << process.exitCode();
        return false;
    }
    const QFileInfo result(target);
    if (!result.isFile() || result.size() == 0) {
        qInfo() << "ffmpeg left no sound file at" << target;
        return false;
    }
    return true;
}

} // namespace soundconverter
