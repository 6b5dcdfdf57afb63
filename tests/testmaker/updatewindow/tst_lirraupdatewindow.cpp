// Runs the test maker's update popup tests against its resources and its own
// updater, with the loopback update servers, a recording installer launcher
// and a project manager whose saves the test decides.

#include "testmaker/app/qmlregistration.h"
#include "testmaker/app/startup.h"
#include "tests/update/updateservers.h"
#include "update/updater.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QtQuickTest>

// What the popup hears of a save: saved() or saveFailed().
class SavingProjectManager : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void report(bool ok)
    {
        if (ok)
            emit saved();
        else
            emit saveFailed();
    }

signals:
    void saved();
    void saveFailed();
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("LirraUpdateWindowTest"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1.2.0"));
        QSettings().clear();
        lirra::initResources();
        m_helper.reset(new updatetest::UpdateRoadHelper(QStringLiteral("tavri_test"), QStringLiteral("setup32")));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        lirra::registerQmlTypes();
        m_updater.reset(new Updater(nullptr, UpdaterProduct::testMaker()));
        lirra::ContextObjects objects;
        objects.projectManager = &m_projectManager;
        objects.updater = m_updater.data();
        lirra::setContextProperties(engine->rootContext(), objects);
        engine->rootContext()->setContextProperty(QStringLiteral("testHelper"), m_helper.data());
    }

    void cleanupTestCase()
    {
        m_helper.reset();
    }

private:
    SavingProjectManager m_projectManager;
    QScopedPointer<Updater> m_updater;
    QScopedPointer<updatetest::UpdateRoadHelper> m_helper;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_lirraupdatewindow", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_lirraupdatewindow.moc"
