#include "testmaker/project/lirraprojectmanager.h"

#include "testmaker/project/archiver.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QUuid>

LirraProjectManager::LirraProjectManager(QObject *parent)
    : QObject(parent)
    , m_dir(newWorkingFolder())
{
}

LirraProjectManager::~LirraProjectManager() = default;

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

QString LirraProjectManager::createProject()
{
    m_dir.reset();
    m_dir = newWorkingFolder();
    emit pathChanged(m_dir->path());
    return m_dir->path();
}

QString LirraProjectManager::openProject(QString aProject)
{
    auto fresh = std::make_unique<QTemporaryDir>();
    qInfo() << "load" << aProject;
    QString error;
    bool ok = fresh->isValid();
    if (!ok)
        error = fresh->errorString();
    // The listing refuses hostile entries before anything is written; the
    // check after unpacking catches what a listing cannot show.
    ok = ok && QFileInfo(aProject).isFile() && archiver::checkEntries(aProject, &error)
        && archiver::unpack(aProject, fresh->path(), &error);
    if (ok && !QFileInfo(fresh->path() + QStringLiteral("/config.xml")).isFile()) {
        ok = false;
        error = QStringLiteral("no config.xml in the project file");
    }
    if (!ok) {
        qDebug() << "it could not open the file" << aProject << "to" << fresh->path() << error;
        emit openFailed();
        return QString();
    }

    m_dir = std::move(fresh);
    QDir root(m_dir->path());
    if (!root.exists(QStringLiteral("preview/player"))) {
        qDebug() << "player preview dir does not exist, will create it";
        qDebug() << "create:" << root.mkpath(QStringLiteral("preview/player"));
    }
    if (!root.exists(QStringLiteral("preview/editor"))) {
        qDebug() << "editor preview dir does not exist, will create it";
        qDebug() << "create:" << root.mkpath(QStringLiteral("preview/editor"));
    }
    emit pathChanged(m_dir->path());
    return m_dir->path();
}

bool LirraProjectManager::saveProject(QString aFilePath)
{
    if (aFilePath.isEmpty()) {
        emit saveFailed();
        return false;
    }
    const QFileInfo target(aFilePath);
    // A name of our own beside the target: a file of the user's that happens
    // to be called like the archive is never added to or replaced.
    QString temporary;
    do {
        temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".saving-")
            + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".zip");
    } while (QFileInfo::exists(temporary));

    QString error;
    bool ok = archiver::pack(m_dir->path(), temporary, &error);
    // The old file steps aside under a name of its own before the new one
    // takes its place, and comes back when that fails: at no point is the
    // project lost. Freeing the old file's space happens off the GUI thread.
    const QString destination = target.absoluteFilePath();
    QString previous;
    if (ok && QFileInfo::exists(destination)) {
        previous = temporary + QStringLiteral(".old");
        if (!QFile::rename(destination, previous)) {
            ok = false;
            error = QStringLiteral("the old project file could not be replaced");
            previous.clear();
        }
    }
    if (ok && !QFile::rename(temporary, destination)) {
        ok = false;
        error = QStringLiteral("the archive could not take the project file's place");
        if (!previous.isEmpty() && QFile::rename(previous, destination))
            previous.clear();
    }
    if (ok && !previous.isEmpty())
        QThreadPool::globalInstance()->start([previous] { QFile::remove(previous); });
    if (!ok) {
        QFile::remove(temporary);
        qWarning() << "project not saved to" << aFilePath << error;
        emit saveFailed();
        return false;
    }
    emit saved();
    return true;
}
