/*
 * Stores web bookmarks as single files and hands QML their list, with the page pictures as PNG
 * previews. Adding writes the bookmark file first, then the preview, and then announces both
 * through bookmarkAdded. Loading runs unpackBookmarks on a pool thread and passes its flat list to
 * a JavaScript callback. Both paths put their previews in m_tempDirectory, so setTempDirectory has
 * to be called before either. writeBookmark and readBookmark share one layout, address, name,
 * picture, and must change together.
 */
#include "workspace/browser/browserfavorites.h"

#include "canvas/layers/picturereader.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJSEngine>
#include <QQuickItemGrabResult>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>
#include <QtDebug>

BrowserFavorites::BrowserFavorites(QObject *parent)
    : QObject(parent)
{
}

void BrowserFavorites::setBookmarkId(int id)
{
    if (m_bookmarkId == id)
        return;
    m_bookmarkId = id;
    emit bookmarkIdChanged();
}

QString BrowserFavorites::bookmarksFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("bookmarks"));
}

void BrowserFavorites::setTempDirectory(QString path)
{
    m_tempDirectory = QDir(path).filePath(QStringLiteral("bookmarks"));
    // mkpath also succeeds when the folder is already there, so the fallback to the plain path is
    // taken only when the subfolder cannot be made.
    if (!QDir().mkpath(m_tempDirectory)) {
        qWarning() << "failed to create bookmarks dir";
        m_tempDirectory = path;
    }
}

QString BrowserFavorites::bookmarkFile(const QString &folder, const QDateTime &time, const QUrl &url)
{
    // The fields run from year to second and are zero-padded, so sorting by name sorts by time;
    // unpackBookmarks relies on this.
    const QString stem = time.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) + QLatin1Char('_')
        + url.host(QUrl::FullyDecoded);
    QString path = QDir(folder).filePath(stem + QStringLiteral(".bookmark"));
    // Counting starts at 2 because the first file carries no number: with stem.bookmark and
    // stem_2.bookmark present, the result is stem_3.bookmark.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(stem + QStringLiteral("_%1.bookmark").arg(n));
    return path;
}

bool BrowserFavorites::writeBookmark(const QString &path, const QUrl &url, const QString &name,
                                     const QImage &picture)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream stream(&file);
    stream << url << name << picture;
    // Without the commit below QSaveFile leaves an earlier file at this path as it was, so a
    // failed rename does not cost the old bookmark.
    if (stream.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool BrowserFavorites::readBookmark(const QString &path, QUrl *url, QString *name, QImage *picture, const QSize &previewSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&file);
    stream >> *url >> *name;
    // The picture as Qt's QImage operator writes it (null marker, then PNG),
    // read by the bounded reader instead of that operator, which takes any
    // format at any size. A picture that is refused leaves the bookmark
    // without one.
    qint32 marker = 0;
    stream >> marker;
    // A file that ends before the marker is unreadable as a bookmark, unlike one whose marker is
    // 0, which is a valid bookmark without a picture.
    if (stream.status() != QDataStream::Ok)
        return false;
    *picture = QImage();
    if (marker != 0) {
        picturereader::Options options;
        options.format = "png";
        options.maxPixels = picturereader::maxThumbnailPixels;
        options.shownSize = previewSize;
        picturereader::Status status = picturereader::Status::Ok;
        *picture = picturereader::read(&file, options, &status);
        if (status != picturereader::Status::Ok)
            qWarning() << "bookmark picture left out" << path;
    }
    return true;
}

bool BrowserFavorites::addBookmarkPicture(const QUrl &url, const QString &name, const QImage &picture)
{
    const QString folder = bookmarksFolder();
    QDir().mkpath(folder);
    // The file name depends on what is in the folder already, so the folder is made first and the
    // name is chosen right before writing.
    const QString path = bookmarkFile(folder, QDateTime::currentDateTime(), url);
    if (!writeBookmark(path, url, name, picture))
        return false;
    const QString preview = QDir(m_tempDirectory).filePath(QStringLiteral("bookmark_%1.png").arg(m_bookmarkId));
    picture.save(preview);
    // The id names the preview and is then moved on before the signal: with id 3 the preview is
    // bookmark_3.png, and slots of bookmarkAdded already see 4.
    setBookmarkId(m_bookmarkId + 1);
    emit bookmarkAdded(url.toString(), name, QUrl::fromLocalFile(preview).toString(),
                       QFileInfo(path).absoluteFilePath());
    return true;
}

void BrowserFavorites::addBookmark(QUrl url, QString name, QQuickItemGrabResult *result)
{
    // A missing grab becomes a null image, so the bookmark is still written, just without a
    // picture.
    addBookmarkPicture(url, name, result ? result->image() : QImage());
}

void BrowserFavorites::deleteBookmark(QString path)
{
    if (!QFile::remove(path))
        qWarning() << "error deleteBookmark" << path;
}

void BrowserFavorites::renameBookmark(QString path, QString newName)
{
    QUrl url;
    QString name;
    QImage picture;
    // No preview size is passed, because the picture is written back below and would otherwise be
    // stored shrunk.
    if (!readBookmark(path, &url, &name, &picture)) {
        qWarning() << "error open file for reading renameBookmark" << path;
        return;
    }
    // The path stays the same, so the bookmark keeps its time stamp and its place in the list; the
    // new name lives inside the file.
    if (!writeBookmark(path, url, newName, picture))
        qWarning() << "error open file for writing renameBookmark" << path;
}

QStringList BrowserFavorites::unpackBookmarks() const
{
    QDir folder(bookmarksFolder());
    // Names start with their time stamp: sorted by name is the order of creation.
    const QFileInfoList files = folder.entryInfoList(QStringList{QStringLiteral("*.bookmark")},
                                                     QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QStringList result;
    // Counts readable bookmarks, not files: if the second of three files cannot be read, the
    // previews are numbered 0 and 1.
    int i = 0;
    for (const QFileInfo &info : files) {
        QUrl url;
        QString name;
        QImage picture;
        if (!readBookmark(info.absoluteFilePath(), &url, &name, &picture, listPreviewSize)) {
            qWarning() << "failed to open file" << info.absoluteFilePath();
            continue;
        }
        const QString preview = QDir(m_tempDirectory).filePath(QStringLiteral("bookmark_%1.png").arg(i));
        picture.save(preview);
        result << url.toString() << name << QUrl::fromLocalFile(QFileInfo(preview).absoluteFilePath()).toString()
               << info.absoluteFilePath();
        ++i;
    }
    return result;
}

void BrowserFavorites::loadBookmarks(QJSValue callback)
{
    auto *watcher = new QFutureWatcher<QStringList>;
    // With this object as the context, the lambda runs on this object's thread and not on the pool
    // thread that read the files. The watcher has no parent, so the lambda also disposes of it.
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, callback]() mutable {
        const QStringList list = watcher->result();
        watcher->deleteLater();
        // Four strings make one bookmark, so 12 strings are reported as 3.
        qInfo() << "bookmarks loaded:" << list.size() / 4;
        QJSEngine *engine = qjsEngine(this);
        if (!engine || !callback.isCallable())
            return;
        QJSValue array = engine->newArray(uint(list.size()));
        for (int i = 0; i < list.size(); ++i)
            array.setProperty(quint32(i), list.at(i));
        callback.call(QJSValueList{array});
    });
    // The future is set after the connection is made, so a load that ends at once cannot finish
    // unnoticed.
    watcher->setFuture(QtConcurrent::run([this] { return unpackBookmarks(); }));
}
