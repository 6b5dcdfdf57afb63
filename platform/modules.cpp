/*
 * Resolves functions by name from shared libraries that are loaded on first use. moduleFunction
 * tries the folders in order, keeps the library that loads in a table common to all callers, and
 * resolves the function anew on each call. One mutex covers the tables and the loading.
 */
#include "platform/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QStringList>
#include <QtDebug>

namespace platform {

namespace {

QStringList moduleFolders()
{
    QStringList folders;
    // The program's folder is known only once the application object exists; before that just the
    // build's folder is searched.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/modules");
    folders << QStringLiteral(TAVRI_MODULE_DIR);
    return folders;
}

} // namespace

QFunctionPointer moduleFunction(const char *module, const char *function)
{
    // Called from the camera monitor's thread as well as the GUI thread.
    static QMutex mutex;
    static QHash<QByteArray, QLibrary *> loaded;
    static QHash<QByteArray, bool> warned;
    const QMutexLocker lock(&mutex);

    QLibrary *library = loaded.value(module);
    if (!library) {
        for (const QString &folder : moduleFolders()) {
            auto *candidate = new QLibrary(QDir(folder).filePath(QString::fromLatin1(module)));
            if (candidate->load()) {
                library = candidate;
                break;
            }
            delete candidate;
        }
        // Only a success is stored, so a missing module is searched for again on the next call.
        if (library)
            loaded.insert(module, library); // never unloaded: its code may still run
    }
    QFunctionPointer found = library ? library->resolve(function) : nullptr;
    // One key per function, such as "tavri_media/tavriListCameras", so each missing function gets
    // its own single warning.
    const QByteArray key = QByteArray(module) + '/' + function;
    if (!found && !warned.value(key)) {
        warned.insert(key, true);
        qWarning() << "module" << module << "or its function" << function << "is missing from"
                   << moduleFolders();
    }
    return found;
}

} // namespace platform
