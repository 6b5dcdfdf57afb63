#include "tests/common/mainscreensetup.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QtQuickTest>
#include <QtWebEngine/qtwebengineglobal.h>

MainScreenSetup::MainScreenSetup(QObject *parent)
    : QObject(parent)
{
}

void MainScreenSetup::applicationAvailable()
{
    QCoreApplication::setOrganizationName(QStringLiteral("TavriTest"));
    QSettings().clear();
    // The updater never looks past loopback from a test.
    QSettings().setValue(QStringLiteral("updateEndpointUrl"), QStringLiteral("http://127.0.0.1:9/client/index"));
    platform::setOnScreenKeyboard(&m_keyboard);
}

void MainScreenSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    workspace::registerQmlTypes();
    workspace::registerServices(*engine, contextValues());
    engine->rootContext()->setContextProperty(QStringLiteral("testHelper"), this);
    engineReady(*engine);
}

workspace::ContextValues MainScreenSetup::contextValues()
{
    return {QUrl::fromLocalFile(m_library.path()), QUrl(), m_run.path()};
}

void MainScreenSetup::engineReady(QQmlEngine &)
{
}

int runMainScreenTests(int argc, char **argv, const char *name, const char *sourceDir, MainScreenSetup &setup)
{
    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    QtWebEngine::initialize();
    QApplication app(argc, argv);
    return quick_test_main_with_setup(argc, argv, name, sourceDir, &setup);
}
