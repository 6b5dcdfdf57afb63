/*
 * Prepares the application and QML engine for the main screen's tests and gives those tests a few
 * C++ helpers. runMainScreenTests makes the application and hands the setup object to Qt Quick
 * Test, which calls applicationAvailable first and qmlEngineAvailable once an engine exists. From
 * then on QML reaches the helpers through testHelper.
 */
#include "tests/common/mainscreensetup.h"

#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QtQuickTest>

MainScreenSetup::MainScreenSetup(QObject *parent)
    : QObject(parent)
{
}

void MainScreenSetup::applicationAvailable()
{
    // Must precede the first QSettings(), or clear() would empty settings stored under another
    // organization name.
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
    // Runs last, so an override finds the services and testHelper in place.
    engineReady(*engine);
}

workspace::ContextValues MainScreenSetup::contextValues()
{
    return {QUrl::fromLocalFile(m_library.path()), QUrl(), m_run.path()};
}

void MainScreenSetup::engineReady(QQmlEngine &)
{
}

int MainScreenSetup::layerCount(QObject *canvasObject) const
{
    auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
    // -1 marks an object that is no canvas, as 0 means an empty one.
    return canvas ? canvas->layers().size() : -1;
}

int MainScreenSetup::inkAt(QObject *canvasObject, int x, int y) const
{
    auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
    if (!canvas)
        return -1;
    int most = 0;
    for (const QPointer<ImageLayer> &layer : canvas->layers()) {
        // Takes the strongest single layer's alpha; the layers are not blended.
        if (layer)
            most = qMax(most, qAlpha(layer->pixelAt(QPoint(x, y))));
    }
    return most;
}

void MainScreenSetup::clearCanvas(QObject *canvasObject) const
{
    if (auto *canvas = qobject_cast<PaintCanvas *>(canvasObject))
        canvas->PaintCanvas::clearSlide(false);
}

int runMainScreenTests(int argc, char **argv, const char *name, const char *sourceDir, MainScreenSetup &setup)
{
    // The environment and attribute are set before QApplication, which reads them while starting.
    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
    // The main screen brings its own panel, made when first needed; the module
    // must not open a window of its own before that.
    qputenv("QT_VIRTUALKEYBOARD_DESKTOP_DISABLE", "1");
    qputenv("QML_NO_TOUCH_COMPRESSION", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return quick_test_main_with_setup(argc, argv, name, sourceDir, &setup);
}
