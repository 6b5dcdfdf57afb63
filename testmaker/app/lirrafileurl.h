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
    Q_INVOKABLE QString toLocalFile(const QUrl &aUrl) const { return aUrl.isLocalFile() ? aUrl.toLocalFile() : QString(); }
    Q_INVOKABLE QUrl fromLocalFile(const QString &aPath) const
    {
        return aPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(aPath);
    }
};
