// Runs the Qt Quick tests of the main window against the program's own QML
// resources, with a recording canvas and the real Utils.

#include "tests/workspace/mainwindow/fakepaintcanvas.h"
#include "workspace/qmlregistration.h"

#include "platform/fakes.h"
#include "platform/onscreenkeyboard.h"

#include <QApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TavriTest"));
        QSettings().clear();
        platform::setOnScreenKeyboard(&m_keyboard);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        // The program's own types, then the recording canvas in place of
        // the canvas (the later registration of a name is the one QML uses).
        workspace::registerQmlTypes();
        qmlRegisterType<FakePaintCanvas>("PaintCanvas", 1, 0, "PaintCanvas");
        QQmlContext *context = engine->rootContext();
        workspace::registerServices(*engine, {QUrl::fromLocalFile(m_dir.path()), QUrl(), m_dir.path()});
        context->setContextProperty(QStringLiteral("testHelper"), this);
    }

    // Starts of the system's on-screen keyboard so far.
    Q_INVOKABLE int keyboardStarts() const { return m_keyboard.shown; }
    // Whether a resource or file of that path exists (":/brushes/...").
    Q_INVOKABLE bool fileExists(const QString &path) const { return QFile::exists(path); }

private:
    QTemporaryDir m_dir;
    platform::FakeOnScreenKeyboard m_keyboard;
};

int main(int argc, char **argv)
{
    // As the program does: the panel of the main screen is Qt's virtual keyboard.
    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
    // The tray icon and its menu need the widgets application, as in the program.
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_mainwindow", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_mainwindow.moc"
