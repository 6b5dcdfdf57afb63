/*
 * Makes C++ classes and objects known to QML in two separate steps. registerQmlTypes has to run
 * before any QML that imports LirraTest 1.0 is loaded, while setContextProperties puts objects
 * under fixed names into one context. The strings are what QML code refers to, so renaming one
 * means changing the QML as well.
 */
#include "testmaker/app/qmlregistration.h"

#include "testmaker/app/lirrafileurl.h"
#include "testmaker/colorwheel/lirracolorwheel.h"

#include "testmaker/pages/lirracustomtest.h"
#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirramultitest.h"
#include "testmaker/pages/lirrasingletest.h"
#include "testmaker/pages/lirratesttype.h"
#include "testmaker/pages/lirratexttest.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace lirra {

void registerQmlTypes()
{
    // Registering the pointer under its name lets Qt's meta-type system find it by that text.
    qRegisterMetaType<LirraCustomTest *>("LirraCustomTest*");
    qRegisterMetaType<QList<int>>("QList<int>");
    const char *uri = "LirraTest";
    // QML can use the enums of an uncreatable type, but an attempt to create one fails with this
    // message.
    qmlRegisterUncreatableType<LirraTestType>(uri, 1, 0, "TestType", QStringLiteral("Cannot create TestType in QML"));
    qmlRegisterUncreatableType<LirraResourceType>(uri, 1, 0, "EmptyType", QStringLiteral("Cannot create EmptyType in QML"));
    qmlRegisterType<LirraCustomTest>(uri, 1, 0, "LirraCustomTest");
    qmlRegisterType<LirraMainPage>(uri, 1, 0, "MainPage");
    qmlRegisterType<LirraSingleTest>(uri, 1, 0, "SingleTest");
    qmlRegisterType<LirraMultiTest>(uri, 1, 0, "MultiTest");
    qmlRegisterType<LirraTextTest>(uri, 1, 0, "TextTest");
    qmlRegisterType<LirraEmptyTest>(uri, 1, 0, "EmptyTest");
    qmlRegisterType<LirraColorWheel>(uri, 1, 0, "ColorWheel");
    // A plain type rather than a singleton: a singleton's factory would add
    // function-type symbols to the program's exports.
    qmlRegisterType<LirraFileUrl>(uri, 1, 0, "FileUrl");
}

// The context does not take ownership, so the objects must outlive its use of them. Calling this
// again replaces the values under the same names.
void setContextProperties(QQmlContext *context, const ContextObjects &objects)
{
    // Objects not built yet are published as null so that the screens can
    // test for them.
    context->setContextProperty(QStringLiteral("pageModel"), objects.pageModel);
    context->setContextProperty(QStringLiteral("gallery"), objects.gallery);
    context->setContextProperty(QStringLiteral("fonts"), objects.fonts);
    context->setContextProperty(QStringLiteral("projectManager"), objects.projectManager);
    context->setContextProperty(QStringLiteral("imagesRoot"), objects.imagesRoot);
    context->setContextProperty(QStringLiteral("updater"), objects.updater);
    context->setContextProperty(QStringLiteral("wvk"), objects.wvk);
}

} // namespace lirra
