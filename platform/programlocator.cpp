/*
 * Turns a tool name into the path of an executable by trying several places and stopping at the
 * first hit. Nothing is cached: each call reads the setting and searches again, so a newly
 * installed program is found without a restart. programLocator() returns the locator that was set,
 * or else a static one.
 */
#include "platform/programlocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

ProgramLocator::~ProgramLocator() = default;

// The order is a preference, since find takes the first name that exists in a place: "yt-dlp" wins
// over "youtube-dl".
QStringList ProgramLocator::fileNames(const QString &tool)
{
    if (tool == QLatin1String("7z"))
        return {QStringLiteral("7zz"), QStringLiteral("7z"), QStringLiteral("7za")};
    if (tool == QLatin1String("youtube-dl"))
        return {QStringLiteral("yt-dlp"), QStringLiteral("youtube-dl")};
    if (tool == QLatin1String("osk"))
        return {QStringLiteral("onboard"), QStringLiteral("florence"), QStringLiteral("matchbox-keyboard")};
    return {tool};
}

QString ProgramLocator::settingsKey(const QString &tool)
{
    return QStringLiteral("programs/") + tool;
}

namespace {

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString SystemProgramLocator::find(const QString &tool) const
{
    const QString configured = QSettings().value(settingsKey(tool)).toString();
    // A configured value that leads to no executable is passed over, and the usual search goes on.
    if (!configured.isEmpty()) {
        if (isExecutableFile(configured))
            return QFileInfo(configured).absoluteFilePath();
        // The setting may also be a bare name, which is looked up in PATH.
        const QString onPath = QStandardPaths::findExecutable(configured);
        if (!onPath.isEmpty())
            return onPath;
    }
    const QStringList names = fileNames(tool);
    if (QCoreApplication::instance()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        // All names are tried here before PATH is, so a "7za" beside the program wins over a "7zz"
        // in PATH.
        for (const QString &name : names) {
            const QString candidate = programDir.filePath(name);
            if (isExecutableFile(candidate))
                return candidate;
        }
    }
    for (const QString &name : names) {
        const QString onPath = QStandardPaths::findExecutable(name);
        if (!onPath.isEmpty())
            return onPath;
    }
    return QString();
}

namespace {
ProgramLocator *g_locator = nullptr;
}

ProgramLocator &programLocator()
{
    static SystemProgramLocator system;
    return g_locator ? *g_locator : system;
}

void setProgramLocator(ProgramLocator *locator)
{
    g_locator = locator;
}

} // namespace platform
