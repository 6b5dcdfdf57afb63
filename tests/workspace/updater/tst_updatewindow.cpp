// Runs the update popup's Qt Quick tests against the program's resources and
// its own updater, with the loopback update servers and a recording
// installer launcher.

#include "tests/update/updateservers.h"
#include "workspace/qmlregistration.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QtQuickTest>

// quick_test_main_with_setup finds these slots by name: applicationAvailable runs once the
// application exists, qmlEngineAvailable when the engine is ready to take types and properties,
// cleanupTestCase after the tests.
class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TavriUpdateWindowTest"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1.3.0"));
        // The default QSettings picks its store by organization name, so the name has to be set
        // before this wipe.
        QSettings().clear();
        m_helper.reset(new updatetest::UpdateRoadHelper(QStringLiteral("tavri"), QStringLiteral("setup64")));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        workspace::registerQmlTypes();
        workspace::registerServices(*engine, {QUrl::fromLocalFile(m_dir.path()), QUrl(), m_dir.path()});
        // The context takes no ownership: m_helper keeps the object, which must stay alive while
        // QML can still call it.
        engine->rootContext()->setContextProperty(QStringLiteral("testHelper"), m_helper.data());
    }

    void cleanupTestCase()
    {
        m_helper.reset();
    }

private:
    QTemporaryDir m_dir;
    QScopedPointer<updatetest::UpdateRoadHelper> m_helper;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_updatewindow", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_updatewindow.moc"
