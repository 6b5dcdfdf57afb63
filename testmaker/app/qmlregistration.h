/*
 * Bundles the start-up objects, as plain pointers and values, for one call that hands them to a
 * QML context, beside the type registration.
 */
#pragma once

#include <QStringList>
#include <QUrl>

class QObject;
class QQmlContext;

namespace lirra {

struct ContextObjects {
    QObject *pageModel = nullptr;
    QObject *gallery = nullptr;
    QStringList fonts;
    QObject *projectManager = nullptr;
    QUrl imagesRoot;
    QObject *updater = nullptr;
    QObject *wvk = nullptr;
};

void registerQmlTypes();
void setContextProperties(QQmlContext *context, const ContextObjects &objects);

} // namespace lirra
