#pragma once
// Web bookmarks with a picture of their page: one file each in the data
// folder's "bookmarks" folder, read back on a pool thread.

#include <QImage>
#include <QJSValue>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QQuickItemGrabResult;

class BrowserFavorites : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int bookmarkId READ bookmarkId WRITE setBookmarkId NOTIFY bookmarkIdChanged)

public:
    explicit BrowserFavorites(QObject *parent = nullptr);

    int bookmarkId() const { return m_bookmarkId; }
    void setBookmarkId(int id);

    // The folder of the bookmark files: "<data folder>/bookmarks".
    static QString bookmarksFolder();
    // A free file name for a bookmark of this host made at this time; a
    // second bookmark of the same host in the same second gets "_2" and on.
    static QString bookmarkFile(const QString &folder, const QDateTime &time, const QUrl &url);
    // Writes a bookmark file whole or not at all.
    static bool writeBookmark(const QString &path, const QUrl &url, const QString &name, const QImage &picture);
    // The picture is read by the bounded reader, at most at previewSize when
    // one is given; a picture it refuses leaves the bookmark without one.
    static bool readBookmark(const QString &path, QUrl *url, QString *name, QImage *picture,
                             const QSize &previewSize = QSize());
    // The bookmark list shows its pictures no larger than this.
    static constexpr QSize listPreviewSize = QSize(960, 540);
    // The bookmarks as four strings each (address, name, preview file URL,
    // bookmark file), previews written to the preview folder; in the order of
    // their time stamps, unreadable files skipped.
    QStringList unpackBookmarks() const;
    // The same with a picture instead of a grab, for tests and the QML slot.
    bool addBookmarkPicture(const QUrl &url, const QString &name, const QImage &picture);

public slots:
    void setTempDirectory(QString path);
    void addBookmark(QUrl url, QString name, QQuickItemGrabResult *result);
    void deleteBookmark(QString path);
    void renameBookmark(QString path, QString newName);
    void loadBookmarks(QJSValue callback);

signals:
    void bookmarkAdded(QString url, QString name, QString previewPath, QString binaryPath);
    void bookmarkIdChanged();

private:
    QString m_tempDirectory;
    int m_bookmarkId = 0;
};
