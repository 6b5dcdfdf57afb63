/*
 * Makes the C++ side of the program usable from QML in two ways. registerServices() creates single
 * long-lived objects and sets them, with a few plain values, on the engine's root context, while
 * registerQmlTypes() names classes that QML creates for itself. Both have to run before QML that
 * uses the names is loaded, since importing an unregistered module fails. The strings are a
 * contract with the QML files, so renaming one here means renaming it there.
 */
#include "workspace/qmlregistration.h"

#include "canvas/paintcanvas.h"
#include "canvas/tools/ruler.h"
#include "canvas/tools/shapeai.h"
#include "update/updater.h"
#include "workspace/browser/browserfavorites.h"
#include "workspace/camera/cameramonitor.h"
#include "workspace/colorwheel/colorwheel.h"
#include "workspace/editor/tavriimage.h"
#include "workspace/library/gallery.h"
#include "workspace/recorder/screenrecorder.h"
#include "workspace/slides/slidemodel.h"
#include "workspace/text/documenthandler.h"
#include "workspace/utils/utils.h"

#include <QQmlEngine>
#include <QQmlContext>
#include <QtQml>
#include <QTimer>

namespace workspace {

void registerServices(QQmlEngine &engine, const ContextValues &values)
{
    // Service objects first, in their order, each a child of the engine.
    auto *utils = new Utils(&engine);
    auto *gallery = new Gallery(&engine);
    auto *cameraMonitor = new CameraMonitor(&engine, &engine);
    auto *browserFavorites = new BrowserFavorites(&engine);
    auto *screenRecorder = new ScreenRecorder(&engine);
    auto *updater = new Updater(&engine, UpdaterProduct::tavri());

    // A context takes no ownership of an object set on it. The engine does, as the parent, so the
    // services last as long as the engine that hands them out.
    QQmlContext *context = engine.rootContext();
    context->setContextProperty(QStringLiteral("RELEASE_BUILD"), true);
    context->setContextProperty(QStringLiteral("utils"), utils);
    context->setContextProperty(QStringLiteral("gallery"), gallery);
    context->setContextProperty(QStringLiteral("camMonitor"), cameraMonitor);
    context->setContextProperty(QStringLiteral("browserFavorites"), browserFavorites);
    context->setContextProperty(QStringLiteral("screenRecorder"), screenRecorder);
    context->setContextProperty(QStringLiteral("imagesRoot"), values.imagesRoot);
    context->setContextProperty(QStringLiteral("initialFileToOpen"), values.initialFileToOpen);
    context->setContextProperty(QStringLiteral("tmpDir"), values.tmpDir);
    context->setContextProperty(QStringLiteral("updater"), updater);
}

void registerQmlTypes()
{
    // The first string is the module to import, the numbers are its version, and the last string
    // is the element name.
    qmlRegisterType<ColorWheel>("ColorWheel", 1, 0, "ColorWheel");
    qmlRegisterType<DocumentHandler>("io.qt.examples.texteditor", 1, 0, "DocumentHandler");
    qmlRegisterType<PaintCanvas>("PaintCanvas", 1, 0, "PaintCanvas");
    qmlRegisterType<ShapeAI>("ShapeAI", 1, 0, "ShapeAI");
    qmlRegisterType<SlideModel>("SlideModel", 1, 0, "SlideModel");
    // Two types share this module, so one import of Tavri 1.0 brings in both.
    qmlRegisterType<TavriImage>("Tavri", 1, 0, "TImage");
    qmlRegisterType<QTimer>("Tavri", 1, 0, "WallClockTimer");
    qmlRegisterType<Ruler>("CppRuler", 1, 0, "CppRuler");
}

} // namespace workspace
