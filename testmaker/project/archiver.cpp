#include "testmaker/project/archiver.h"

#include "testmaker/pages/mediapaths.h"
#include "platform/programlocator.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

namespace archiver {

namespace {

int g_packTimeoutMs = 600000;
int g_unpackTimeoutMs = 30000;

struct Run {
    bool ok = false;
    QByteArray output;
};

// Starts 7-Zip, gives it no input (a password question then fails at once
// instead of waiting) and waits for it within the limit.
Run run7z(const QStringList &arguments, int timeoutMs, bool readOutput, QString *error)
{
    Run result;
    const QString program = platform::findProgram(QStringLiteral("7z"));
    if (program.isEmpty()) {
        *error = QStringLiteral("7-Zip not found");
        return result;
    }
    QProcess process;
    if (!readOutput)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("7-Zip did not start: ") + process.errorString();
        return result;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        *error = QStringLiteral("7-Zip did not finish within %1 ms").arg(timeoutMs);
        return result;
    }
    if (readOutput)
        result.output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("7-Zip failed with exit code %1").arg(process.exitCode());
        return result;
    }
    result.ok = true;
    return result;
}

bool unsafeEntryPath(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))
        || (path.size() > 1 && path.at(1) == QLatin1Char(':')))
        return true;
    const QStringList steps = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return steps.contains(QStringLiteral(".."));
}

} // namespace

int packTimeoutMs() { return g_packTimeoutMs; }
int unpackTimeoutMs() { return g_unpackTimeoutMs; }

void setTimeoutsMs(int pack, int unpack)
{
    g_packTimeoutMs = pack;
    g_unpackTimeoutMs = unpack;
}

bool pack(const QString &folder, const QString &archive, QString *error)
{
    // "--" ends the switches: no file name is ever read as one.
    const Run result = run7z({QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mcu"),
                              QStringLiteral("-bd"), QStringLiteral("--"), archive,
                              folder + QStringLiteral("/.")},
                             g_packTimeoutMs, false, error);
    if (!result.ok)
        return false;
    if (!QFileInfo(archive).isFile()) {
        *error = QStringLiteral("7-Zip made no archive");
        return false;
    }
    return true;
}

bool checkEntries(const QString &archive, QString *error)
{
    const Run result = run7z({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"), archive},
                             g_unpackTimeoutMs, true, error);
    if (!result.ok)
        return false;
    const QStringList lines = QString::fromUtf8(result.output).split(QLatin1Char('\n'));
    bool inEntries = false;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("----------"))) {
            inEntries = true;
            continue;
        }
        if (!inEntries)
            continue;
        if (line.startsWith(QLatin1String("Path = "))) {
            const QString path = line.mid(7);
            if (unsafeEntryPath(path)) {
                *error = QStringLiteral("unsafe entry in the archive: ") + path;
                return false;
            }
        } else if (line.startsWith(QLatin1String("Attributes = "))) {
            // The last word is the Unix mode, "l..." for a symbolic link.
            const QStringList words = line.mid(13).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString mode = words.isEmpty() ? QString() : words.last().right(10);
            if (mode.startsWith(QLatin1Char('l'))) {
                *error = QStringLiteral("symbolic link in the archive");
                return false;
            }
        } else if (line.startsWith(QLatin1String("Symbolic Link = ")) && line.size() > 16) {
            *error = QStringLiteral("symbolic link in the archive");
            return false;
        }
    }
    return true;
}

bool unpack(const QString &archive, const QString &folder, QString *error)
{
    const Run result = run7z({QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-bd"),
                              QStringLiteral("-o") + folder, QStringLiteral("--"), archive},
                             g_unpackTimeoutMs, false, error);
    if (!result.ok)
        return false;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink() || !mediapaths::isInside(folder, path)) {
            *error = QStringLiteral("unsafe file unpacked: ") + path;
            return false;
        }
    }
    return true;
}

} // namespace archiver
