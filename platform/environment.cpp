/*
 * Prepares the process at start-up through environment variables, signal handlers and a
 * translator. The environment variables must be set before the libraries that read them start,
 * while the signal and translation steps need an existing application object.
 */
#include "platform/environment.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>
#include <unistd.h>

namespace platform {

void useFontAliases(const char *argv0)
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    // The link leads to the real executable even when the program was started through a symlink or
    // PATH; argv0 is the fallback.
    QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty() && argv0)
        exe = QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath();
    const QString conf = QFileInfo(exe).absolutePath() + QStringLiteral("/fonts.conf");
    if (QFileInfo::exists(conf))
        qputenv("FONTCONFIG_FILE", conf.toLocal8Bit());
}

void allowWebEngineWhenRoot()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace platform

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>

namespace platform {
namespace {

// The handler writes to end 0 and the notifier reads from end 1; -1 means not yet set up.
int g_signalPipe[2] = {-1, -1};

// Only write() is called, because it is async-signal-safe and most Qt calls are not; the event
// loop does the rest.
void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

void quitOnTerminationSignals()
{
    // A second call returns here, so there is one notifier. If no socket pair can be made, the
    // signals keep their previous handling.
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[1], &byte, 1);
        QCoreApplication::exit(0);
    });
    // The handlers go in last, when the socket they write to already exists.
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace platform

#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

bool installQtTranslations(QCoreApplication &app)
{
    const QStringList folders{QLibraryInfo::location(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    // "qt_ru" gathers the catalogues of the Qt modules (widgets, Quick, dialogs).
    auto *translator = new QTranslator(&app);
    // The first folder that loads wins, so Qt's own catalogue goes before the deployed one.
    for (const QString &folder : folders) {
        if (translator->load(QStringLiteral("qt_ru"), folder)) {
            app.installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

} // namespace platform
