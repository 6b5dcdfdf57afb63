#pragma once
// File URLs from QML dialogs turned into local paths and back, through Qt's
// URL rules rather than by cutting text.

#include <QObject>
#include <QString>
#include <QUrl>

class LirraFileUrl : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Empty for anything that is not a local file.
    Q_INVOKABLE QString toLocalFile(const QUrl &url) const { return url.isLocalFile() ? url.toLocalFile() : QString(); }
    Q_INVOKABLE QUrl fromLocalFile(const QString &path) const
    {
        return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
    }
};
