#pragma once
// Start-up and shell of lirratest, in pieces that tests can run one by one.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtGlobal>

class QLockFile;
class QMessageLogContext;
class LirraPageModel;
class LirraProjectManager;

namespace lirra {

// Qt's application-local data folder as it resolves now, made when missing.
QString ensureAppLocalDataFolder();
QString lockFileName(); // "tavritest.lock"
// Waits up to 100 ms for the single-instance lock.
bool takeInstanceLock(QLockFile &lock);
// The warning a second instance shows; returns the exit code 1.
int reportSecondInstance();

// "/log-hh-mm-ss-ddd-MM.txt", fixed when the program starts.
QString logFileName();
QString logLine(QtMsgType type, const QString &message);
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
void installLog(); // the handler, then the two first lines

QStringList loadFonts(const QString &fontsFolder);
QUrl picturesRoot();

// The project file given on the command line: exactly one argument.
QString projectArgument(const QStringList &arguments);
// Reads the given project (or the empty working folder) into the model and
// connects the two afterwards. False when a given project could not be opened.
bool openStartProject(LirraProjectManager &manager, LirraPageModel &model, const QString &project);
QUrl firstWindow(bool projectGiven, const LirraPageModel &model);
// The properties the first window starts with: the cannot-start window first
// says that the file itself could not be opened, when that is why.
QVariantMap firstWindowProperties(const QUrl &window, bool projectOpened);

void initResources();
int run(int argc, char *argv[]);

} // namespace lirra
