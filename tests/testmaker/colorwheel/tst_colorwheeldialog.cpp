// Runs the Qt Quick test of the test maker's colour dialog from the
// program's resources.

#include "testmaker/app/qmlregistration.h"
#include "testmaker/app/startup.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { lirra::initResources(); }
    void qmlEngineAvailable(QQmlEngine *) { lirra::registerQmlTypes(); }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_colorwheeldialog", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_colorwheeldialog.moc"
