#pragma once
// The one place where Tavri's service objects, context properties and QML
// types are made known to QML.

#include <QString>
#include <QUrl>

class QQmlEngine;

namespace workspace {

struct ContextValues {
    QUrl imagesRoot;
    QUrl initialFileToOpen;
    QString tmpDir;
};

// Creates the service objects as children of the engine and publishes them
// with the other context properties.
void registerServices(QQmlEngine &engine, const ContextValues &values);
void registerQmlTypes();

} // namespace workspace
