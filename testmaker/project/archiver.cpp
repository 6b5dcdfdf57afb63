/*
 * Packs, lists and unpacks test archives by running 7-Zip as a child process under a time limit.
 * An archive is meant to pass through limitsFor, then checkEntries, which judges the listing
 * before anything is written to disk, then unpack, which looks again at what really arrived. A
 * function that returns false has put the reason in error, so callers must pass a valid pointer.
 */
#include "testmaker/project/archiver.h"

#include "platform/programlocator.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStorageInfo>
#include <functional>

namespace archiver {

namespace {

// Ten minutes for packing and thirty seconds for unpacking; the shorter limit also covers the
// listing in checkEntries.
int g_packTimeoutMs = 600000;
int g_unpackTimeoutMs = 30000;

// Called for each line of 7-Zip's output; false stops 7-Zip at once.
using LineReader = std::function<bool(const QByteArray &line)>;

// Starts 7-Zip, gives it no input (a password question then fails at once
// instead of waiting) and waits for it within the limit. Output is read as
// it comes when a reader is given, and dropped otherwise.
bool run7z(const QStringList &arguments, int timeoutMs, const LineReader &readLine, QString *error)
{
    const QString program = platform::findProgram(QStringLiteral("7z"));
    if (program.isEmpty()) {
        *error = QStringLiteral("7-Zip not found");
        return false;
    }
    QProcess process;
    // With no reader nobody would empty the output buffer, so the output goes to the null device
    // instead of piling up in memory.
    if (!readLine)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        *error = QStringLiteral("7-Zip did not start: ") + process.errorString();
        return false;
    }
    process.closeWriteChannel();
    // Waits after the kill so that the QProcess is not destroyed while its program still runs.
    const auto stop = [&process] {
        process.kill();
        process.waitForFinished(5000);
    };
    // With all false, only complete lines are taken and a half-received one waits for its rest.
    // With all true, a last line without a line end is taken too. An empty readLine must not get
    // here, as calling it would throw.
    const auto readLines = [&](bool all) {
        while (process.canReadLine() || (all && process.bytesAvailable() > 0)) {
            if (!readLine(process.readLine()))
                return false;
        }
        return true;
    };
    for (;;) {
        if (readLine && !readLines(false)) {
            // The reader that refused the line has already set the error text.
            stop();
            return false;
        }
        if (process.state() == QProcess::NotRunning)
            break;
        // The limit covers the whole run, not one wait: after 29950 of 30000 ms, at most 50 ms are
        // waited. With a reader, each wait is capped at 100 ms so that the state is checked often.
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0) {
            stop();
            *error = QStringLiteral("7-Zip did not finish within %1 ms").arg(timeoutMs);
            return false;
        }
        if (readLine)
            process.waitForReadyRead(int(qMin<qint64>(left, 100)));
        else
            process.waitForFinished(int(left));
    }
    // The program can end just after the last read with output still buffered, so the rest must go
    // through the reader before the run counts as good.
    if (readLine && !readLines(true))
        return false;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("7-Zip failed with exit code %1").arg(process.exitCode());
        return false;
    }
    return true;
}

// Refuses names that could lead out of the target folder: absolute ones, those with a drive
// letter, and those with a ".." step after either kind of slash. "a\..\b" splits into "a", "..",
// "b" and is refused, while "notes..txt" is a single step and passes.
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

Limits limitsFor(const QString &folder, qint64 archiveBytes)
{
    const QSettings settings;
    Limits limits;
    limits.maxEntries = settings.value(QStringLiteral("testProjects/maxEntries"), kMaxEntries).toLongLong();
    limits.maxUnpackedBytes =
        settings.value(QStringLiteral("testProjects/maxUnpackedBytes"), kMaxUnpackedBytes).toLongLong();
    const qint64 ratio =
        settings.value(QStringLiteral("testProjects/maxUnpackedRatio"), kMaxUnpackedRatio).toLongLong();
    // Lowers the cap for small archives, dividing first so that the product cannot overflow. With
    // a cap of 1000, an allowance of 100 and a ratio of 10, the bound is 90: an archive of 50
    // bytes may unpack to 600, one of 95 keeps the 1000. A negative size or a ratio of zero leaves
    // the cap alone.
    if (archiveBytes >= 0 && ratio > 0 && archiveBytes < (limits.maxUnpackedBytes - kUnpackedAllowance) / ratio)
        limits.maxUnpackedBytes = qMin(limits.maxUnpackedBytes, archiveBytes * ratio + kUnpackedAllowance);
    limits.freeBytes = QStorageInfo(folder).bytesAvailable();
    return limits;
}

bool pack(const QString &folder, const QString &archive, QString *error)
{
    // "--" ends the switches: no file name is ever read as one.
    if (!run7z({QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mcu"), QStringLiteral("-bd"),
                QStringLiteral("--"), archive, folder + QStringLiteral("/.")},
               g_packTimeoutMs, LineReader(), error))
        return false;
    if (!QFileInfo(archive).isFile()) {
        *error = QStringLiteral("7-Zip made no archive");
        return false;
    }
    return true;
}

bool checkEntries(const QString &archive, const Limits &limits, Listing *listing, QString *error)
{
    *listing = Listing();
    bool inEntries = false;
    const auto readLine = [&](const QByteArray &raw) {
        // Trimming also removes the space after an "=" with no value, so such a line matches none
        // of the prefixes below.
        const QByteArray line = raw.trimmed();
        // The listing opens with a block about the archive itself, which has its own "Path = "
        // line. Entries start only after the dashes, so that path is neither checked nor counted.
        if (!inEntries) {
            inEntries = line.startsWith("----------");
            return true;
        }
        if (line.startsWith("Path = ")) {
            const QString path = QString::fromUtf8(line.mid(7));
            if (unsafeEntryPath(path)) {
                *error = QStringLiteral("unsafe entry in the archive: ") + path;
                return false;
            }
            // Counted before comparing: with a maximum of 3, the fourth entry stops the listing.
            if (++listing->entries > limits.maxEntries) {
                *error = QStringLiteral("more than %1 entries in the archive").arg(limits.maxEntries);
                return false;
            }
        } else if (line.startsWith("Size = ")) {
            bool ok = false;
            const qint64 size = line.mid(7).toLongLong(&ok);
            if (ok && size > 0)
                listing->unpackedBytes += size;
            // The running sum is tested at every size line, so 7-Zip is stopped at the entry that
            // goes over rather than after the full listing.
            if (listing->unpackedBytes > limits.maxUnpackedBytes) {
                *error = QStringLiteral("the archive unpacks to more than %1 bytes").arg(limits.maxUnpackedBytes);
                return false;
            }
            if (listing->unpackedBytes > limits.freeBytes) {
                *error = QStringLiteral("the archive unpacks to more than the %1 bytes free").arg(limits.freeBytes);
                return false;
            }
        } else if (line.startsWith("Attributes = ")) {
            // The last word is the Unix mode, "l..." for a symbolic link.
            const QList<QByteArray> words = line.mid(13).simplified().split(' ');
            // In "A lrwxrwxrwx" the last word starts with "l" and is refused; "drwxr-xr-x" is a
            // folder and passes.
            if (words.last().right(10).startsWith('l')) {
                *error = QStringLiteral("symbolic link in the archive");
                return false;
            }
        } else if (line.startsWith("Symbolic Link = ") && line.size() > 16) {
            *error = QStringLiteral("symbolic link in the archive");
            return false;
        }
        return true;
    };
    return run7z({QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"), archive}, g_unpackTimeoutMs,
                 readLine, error);
}

bool unpack(const QString &archive, const QString &folder, qint64 maxBytes, QString *error)
{
    // "-y" answers every prompt with yes, so none can hold up the run, and 7-Zip wants the folder
    // joined directly to "-o". On failure, whatever was already unpacked stays in the folder for
    // the caller to remove.
    if (!run7z({QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-bd"), QStringLiteral("-o") + folder,
                QStringLiteral("--"), archive},
               g_unpackTimeoutMs, LineReader(), error))
        return false;
    // The walk does not follow links, so all it meets lies inside folder; a
    // link is refused before anything could go through it.
    qint64 total = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) {
            *error = QStringLiteral("unsafe file unpacked: ") + path;
            return false;
        }
        if (info.isFile())
            total += info.size();
    }
    // The listing only repeats the sizes the archive states, so the real file sizes are added up
    // here. Files that were in the folder before the call count as well, so it has to start empty
    // for the total to be the archive's own.
    if (total > maxBytes) {
        *error = QStringLiteral("the archive unpacked to %1 bytes, more than its listing said").arg(total);
        return false;
    }
    return true;
}

} // namespace archiver
