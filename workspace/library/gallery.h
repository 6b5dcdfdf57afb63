#pragma once
// File operations of the picture library, shared by both programs: every
// argument arrives from QML as a file URL, every result is a local path with
// "/" separators, empty on failure (the reason goes to the log).

#include <QObject>
#include <QString>
#include <QUrl>

class Gallery : public QObject
{
    Q_OBJECT
public:
    explicit Gallery(QObject *parent = nullptr);

    Q_INVOKABLE QString addFile(const QUrl &urlSrc, const QUrl &newLocation);
    Q_INVOKABLE QString addFolder(const QUrl &newLocation);
    Q_INVOKABLE void removeFile(const QUrl &path);
    Q_INVOKABLE QString renameFile(const QUrl &urlSrc, const QString &newName);
    Q_INVOKABLE QString getNavigationText(const QUrl &urlSrc, const QUrl &root);
    Q_INVOKABLE void pasteFile(const QUrl &urlSrc, const QUrl &targetDir, bool deleteSrc);
    Q_INVOKABLE int getNumFilesInFolder(const QUrl &path);

    // The screens compare returned paths with their item URLs and hand
    // chosen URLs on as paths; both conversions are made here, not by gluing text.
    Q_INVOKABLE QUrl fileUrl(const QString &path) const;
    Q_INVOKABLE QString localPath(const QUrl &url) const;

    static QString uniqueFilePath(const QUrl &file, const QUrl &folder);
    static QString uniqueFolderPath(const QUrl &folder, const QString &name);
    // False (and nothing copied) when dest lies inside source.
    static bool copyFolder(const QString &sourceFolder, const QString &destFolder);

    // A name for a new or renamed entry: one path component, no way out of its folder.
    static bool isValidName(const QString &name);
    // True when path is folder itself or lies somewhere below it.
    static bool isInsideFolder(const QString &path, const QString &folder);

private:
    static QString copyFileInto(const QUrl &urlSrc, const QUrl &newLocation);
};
