#pragma once

namespace platform {

// Points fontconfig at our rule set (system configuration plus the alias of
// "Calibri" to Carlito) unless the user chose a configuration. Call before
// the first application object exists; argv0 locates the program folder.
void useFontAliases(const char *argv0);

// The web engine's sandbox refuses to start as root; only then is it turned off.
void allowWebEngineWhenRoot();

} // namespace platform

namespace platform {

// SIGTERM and SIGINT end the event loop instead of the process, so that the
// normal shutdown (lock released, run folder removed) still happens.
// Call once the application object exists.
void quitOnTerminationSignals();

} // namespace platform

class QCoreApplication;

namespace platform {

// Qt's own Russian texts (file dialogs, standard buttons): the system's Qt
// catalogues, or those deployed beside the program. Call once the
// application object exists; false when no catalogue was found.
bool installQtTranslations(QCoreApplication &app);

} // namespace platform
