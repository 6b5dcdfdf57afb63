// The program's window at rest: once the main screen is up, no animation and
// no repeating timer runs for something that is not shown. With the swap
// interval at 0 each one would render frames without end.
#include "workspace/qmlregistration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Animations and repeating timers that run, with the object they sit in.
QStringList runningClocks(QObject *root)
{
    // Object children and visual children: a Repeater's items have only the latter.
    QSet<QObject *> objects;
    QList<QObject *> pending{root};
    if (auto *window = qobject_cast<QQuickWindow *>(root))
        pending << window->contentItem();
    while (!pending.isEmpty()) {
        QObject *object = pending.takeLast();
        if (!object || objects.contains(object))
            continue;
        objects.insert(object);
        pending << object->children();
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            for (QQuickItem *child : item->childItems())
                pending << child;
        }
    }
    QStringList running;
    for (QObject *object : qAsConst(objects)) {
        const bool animation = object->inherits("QQuickAbstractAnimation");
        const bool timer = object->inherits("QQmlTimer") && object->property("repeat").toBool();
        // Qt's keyboard panel keeps a timer of its own in its hidden input
        // field; it changes nothing on screen (the idle benchmark reads 0 %).
        const QQmlContext *context = qmlContext(object);
        if (context && context->baseUrl().toString().startsWith(QLatin1String("qrc:/QtQuick/VirtualKeyboard/")))
            continue;
        if ((animation || timer) && object->property("running").toBool()) {
            QObject *owner = object->parent();
            running << QStringLiteral("%1 in %2 \"%3\"")
                           .arg(QString::fromLatin1(object->metaObject()->className()),
                                owner ? QString::fromLatin1(owner->metaObject()->className()) : QStringLiteral("-"),
                                owner ? owner->objectName() : QString());
        }
    }
    return running;
}

} // namespace

class TestIdle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TavriTest"));
        QSettings().clear();
        // The updater never looks past loopback from a test.
        QSettings().setValue(QStringLiteral("updateEndpointUrl"), QStringLiteral("http://127.0.0.1:9/client/index"));
        QVERIFY(m_dir.isValid());
    }

    void nothingRunsUnseen()
    {
        QQmlApplicationEngine engine;
        workspace::registerServices(engine, {QUrl::fromLocalFile(m_dir.path()), QUrl(), m_dir.path()});
        workspace::registerQmlTypes();
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        engine.load(QUrl(QStringLiteral("qrc:/LoaderScreen.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);

        // The splash's dots move while the splash is up: the check sees them.
        QTRY_VERIFY(!runningClocks(window).isEmpty());

        // The main screen is built and shown behind the splash, which lifts
        // when its second is over by the clock, however fast the frames come.
        auto *splash = window->findChild<QQuickItem *>(QStringLiteral("splash"));
        QVERIFY(splash);
        QObject *panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = window->findChild<QObject *>(QStringLiteral("left_menu"))) || !splash->isVisible(),
                                 20000);
        if (panel && splash->isVisible()) {
            // A press on the splash does not reach the screen behind it: here
            // the handle that slides the slide panel out.
            auto *handle = panel->findChild<QQuickItem *>(QStringLiteral("left_menu_handle"));
            QVERIFY(handle);
            QTest::mouseClick(window, Qt::LeftButton, {},
                              handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint());
            if (splash->isVisible())
                QCOMPARE(panel->property("isShow").toBool(), false);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!splash->isVisible(), 20000);
        QVERIFY2(sinceLoad.elapsed() >= 1000, qPrintable(QString::number(sinceLoad.elapsed())));
        auto *screen = window->findChild<QQuickItem *>(QStringLiteral("main_screen"));
        QVERIFY(screen && screen->isVisible());
        // Fades and slides of the start come to their end.
        QTRY_VERIFY2_WITH_TIMEOUT(runningClocks(window).isEmpty(), qPrintable(runningClocks(window).join(", ")), 5000);

        // Each panel shown and hidden again leaves nothing running.
        struct Panel {
            const char *name;
            const char *shown;
            const char *show; // a function, or empty to set the flag
            const char *hide;
        };
        const Panel panels[] = {{"left_menu", "isShow", "", ""},
                                {"right_menu", "isShow", "toggleState", "toggleState"},
                                {"palette", "isShown", "show", "hide"}};
        for (const Panel &p : panels) {
            QObject *panel = window->findChild<QObject *>(QLatin1String(p.name));
            QVERIFY2(panel, p.name);
            for (bool on : {true, false}) {
                const char *call = on ? p.show : p.hide;
                if (*call)
                    QVERIFY(QMetaObject::invokeMethod(panel, call));
                else
                    panel->setProperty(p.shown, on);
                QTRY_COMPARE(panel->property(p.shown).toBool(), on);
            }
            QTRY_VERIFY2_WITH_TIMEOUT(runningClocks(window).isEmpty(),
                                      qPrintable(QLatin1String(p.name) + QLatin1String(": ") + runningClocks(window).join(", ")),
                                      5000);
        }
    }

private:
    QTemporaryDir m_dir;
};

int main(int argc, char **argv)
{
    // As the program does: frames as fast as they come.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
    QApplication app(argc, argv);
    TestIdle test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_idle.moc"
