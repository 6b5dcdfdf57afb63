// Qt Quick tests of the question forms, the format panel and the result
// screen on the program's own QML, with the real pages and page model.

#include "quicksetup.h"

#include <QApplication>
#include <QtQuickTest>

int main(int argc, char **argv)
{
    // No keyboard module: without the main window's keyboard panel it would
    // open a panel of its own that outlives the application.
    qunsetenv("QT_IM_MODULE");
    QApplication app(argc, argv);
    QuickSetup setup;
    return quick_test_main_with_setup(argc, argv, "tst_lirraforms", QUICK_TEST_SOURCE_DIR "/forms", &setup);
}

#include "tst_lirraforms.moc"
