/*
 * Keeps the open test unpacked in a temporary folder owned by m_dir, and replaces or deletes that
 * folder as tests are created, opened and ended. Opening unpacks into a second folder that takes
 * over m_dir only after all checks pass, while creating drops the old folder first. Saving packs
 * the current folder and leaves m_dir alone. endWorkingFolder() belongs last: it renames the
 * folder on disk, but path() goes on returning the former name.
 */
#include "testmaker/project/lirraprojectmanager.h"

#include "testmaker/model/configxml.h"
#include "testmaker/project/archiver.h"

#include "platform/files.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// Depth first, until the deadline; false when something is left.
bool removeUntil(const QString &path, const QDeadlineTimer &deadline)
{
    QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // Checked before each entry, so a removal already begun can overrun the deadline.
        if (deadline.hasExpired())
            return false;
        // A link to a folder is removed as a link; descending into it would delete files outside
        // the tree.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!removeUntil(entry.filePath(), deadline))
                return false;
        } else {
            QFile::remove(entry.filePath());
        }
    }
    // rmdir takes only an empty folder, so a file that could not be removed above shows up here as
    // false.
    return QDir().rmdir(path);
}

} // namespace

// Part of names on disk: after a change, folders left with the old suffix no longer match the
// search in endWorkingFolder().
const char LirraProjectManager::kEndedSuffix[] = ".ended";

LirraProjectManager::LirraProjectManager(QObject *parent)
    : QObject(parent)
    , m_dir(newWorkingFolder())
{
}

// Destroying m_dir deletes the folder with its contents, unless endWorkingFolder() has switched
// that off.
LirraProjectManager::~LirraProjectManager() = default;

// Never returns null: a folder that could not be made comes back as an invalid QTemporaryDir, so
// path() can use m_dir unchecked.
std::unique_ptr<QTemporaryDir> LirraProjectManager::newWorkingFolder()
{
    auto dir = std::make_unique<QTemporaryDir>();
    if (dir->isValid()) {
        QDir root(dir->path());
        root.mkpath(QStringLiteral("preview/player"));
        root.mkpath(QStringLiteral("preview/editor"));
        root.mkpath(QStringLiteral("content"));
    } else {
        qWarning() << "working folder not created:" << dir->errorString();
    }
    return dir;
}

QString LirraProjectManager::path() const
{
    return m_dir->path();
}

bool LirraProjectManager::endWorkingFolder(int budgetMs)
{
    const QDeadlineTimer deadline(budgetMs);
    const QString path = m_dir->path();
    // Otherwise the destructor of QTemporaryDir would delete what remains under the old name, with
    // no time limit.
    m_dir->setAutoRemove(false);
    QString ended = path + QLatin1String(kEndedSuffix);
    if (!QDir().rename(path, ended))
        ended = path;
    bool clean = removeUntil(ended, deadline);
    // Leftovers of earlier ends: the working folders are made beside each
    // other, and only an ended program's folder carries the suffix.
    const QFileInfo info(path);
    // Drops the random part after the last hyphen: "my-app-Ab12Cd" gives "my-app", hence the
    // pattern "my-app-*.ended".
    const QString pattern = info.fileName().section(QLatin1Char('-'), 0, -2) + QStringLiteral("-*")
        + QLatin1String(kEndedSuffix);
    const QFileInfoList leftovers = QDir(info.absolutePath()).entryInfoList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &leftover : leftovers) {
        if (deadline.hasExpired())
            return false;
        // The removal stands left of && so that it runs even when clean is already false.
        if (!leftover.isSymLink() && leftover.isWritable())
            clean = removeUntil(leftover.filePath(), deadline) && clean;
    }
    if (!clean)
        qInfo().noquote() << "working folder left for the next end:" << ended;
    return clean;
}

QString LirraProjectManager::createProject()
{
    // Deletes the old folder before the new one is made; unsaved work in it is gone from here on.
    m_dir.reset();
    m_dir = newWorkingFolder();
    emit pathChanged(m_dir->path());
    return m_dir->path();
}

QString LirraProjectManager::openProject(QString project)
{
    // Local until the end: each failing return destroys it together with anything half unpacked,
    // and m_dir is untouched.
    auto fresh = std::make_unique<QTemporaryDir>();
    qInfo() << "load" << project;
    QString error;
    const QFileInfo file(project);
    archiver::Listing listing;
    if (!fresh->isValid())
        error = QStringLiteral("no working folder: ") + fresh->errorString();
    else if (!file.exists())
        error = QStringLiteral("no such file");
    else if (!file.isFile())
        error = QStringLiteral("not a file");
    // The listing refuses hostile entries and sizes before anything is
    // written; the check after unpacking catches what a listing cannot show.
    else if (const archiver::Limits limits = archiver::limitsFor(fresh->path(), file.size());
             archiver::checkEntries(project, limits, &listing, &error)
             && archiver::unpack(project, fresh->path(), listing.unpackedBytes, &error)) {
        if (!QFileInfo(fresh->path() + QStringLiteral("/config.xml")).isFile())
            error = QStringLiteral("no config.xml in the project file");
        else
            error = configxml::refusal(fresh->path(), listing.unpackedBytes, limits.maxUnpackedBytes);
    } else if (error.isEmpty()) {
        // A failure without a reason still needs a text, because an empty error counts as success
        // below.
        error = QStringLiteral("the archive could not be unpacked");
    }
    if (!error.isEmpty()) {
        qDebug() << "it could not open the file" << project << "to" << fresh->path() << error;
        emit openFailed();
        return QString();
    }

    // The assignment destroys the previous QTemporaryDir, and with it the folder of the test open
    // until now.
    m_dir = std::move(fresh);
    QDir root(m_dir->path());
    if (!root.exists(QStringLiteral("preview/player"))) {
        qDebug() << "player preview dir does not exist, will create it";
        const bool created = root.mkpath(QStringLiteral("preview/player"));
        qDebug() << "create:" << created;
    }
    if (!root.exists(QStringLiteral("preview/editor"))) {
        qDebug() << "editor preview dir does not exist, will create it";
        const bool created = root.mkpath(QStringLiteral("preview/editor"));
        qDebug() << "create:" << created;
    }
    emit pathChanged(m_dir->path());
    return m_dir->path();
}

bool LirraProjectManager::saveProject(QString filePath)
{
    if (filePath.isEmpty()) {
        emit saveFailed();
        return false;
    }
    const QFileInfo target(filePath);
    // A name of our own beside the target: a file of the user's that happens
    // to be called like the archive is never added to or replaced.
    QString temporary;
    do {
        // For "/home/a/t.zip" this gives "/home/a/.t.zip.saving-", twelve hex digits and ".zip".
        // Being in the target's own folder keeps both on one file system, as a replacement in one
        // step requires.
        temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".saving-")
            + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".zip");
    } while (QFileInfo::exists(temporary));

    QString error;
    // The new archive takes the old one's place in one step, once it is on
    // disk: until then the old project file stays whole where it was.
    const bool ok = archiver::pack(m_dir->path(), temporary, &error)
        && platform::replaceFile(temporary, target.absoluteFilePath(), &error);
    if (!ok) {
        // Also reached when packing failed before creating anything; removing a missing file
        // merely returns false.
        QFile::remove(temporary);
        qWarning() << "project not saved to" << filePath << error;
        emit saveFailed();
        return false;
    }
    emit saved();
    return true;
}
