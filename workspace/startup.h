#pragma once
// Tavri's start-up: what main sets up before the event loop runs.

#include <QRect>
#include <QString>
#include <QUrl>

namespace platform {
class DisplayModeBackend;
}

namespace workspace {

struct CommandLine {
    bool noResize = false;
    QString fileToOpen; // the "f" value, as given
};

// Lowers the primary display to the best 32-bit mode within the bounds;
// true when a mode was set.
bool setDisplayMode(platform::DisplayModeBackend &backend, int maxWidth, int maxHeight);
bool setDisplayMode(int maxWidth, int maxHeight);

// Only screens taller than full HD are lowered, and never with "no-resize".
bool wantsDisplayModeChange(const QRect &screen, bool noResize);

// The log line of one message: "Debug: ...", "info: ...", ...
QString formatLogLine(QtMsgType type, const QString &message);
QString logFilePath();
// Until the organisation name is set the data folder is not where the log
// lives: messages go to standard error until then.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

// File URL of the absolute path of an existing file, else an empty URL.
QUrl resolveFileToOpen(const QString &path);
// The picture library root: "<Pictures>/Таври", or the home folder.
QUrl pictureLibraryRoot();

extern const char *const alreadyRunningText;

int tavriMain(int argc, char *argv[]);

} // namespace workspace
