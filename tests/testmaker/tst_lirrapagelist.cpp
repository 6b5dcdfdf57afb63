// Qt Quick tests of the page list on the whole main window: the save,
// open and create roads, page numbering and the test settings.

#include "quicksetup.h"

#include <QApplication>
#include <QtQuickTest>

int main(int argc, char **argv)
{
    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
    QApplication app(argc, argv);
    QuickSetup setup;
    return quick_test_main_with_setup(argc, argv, "tst_lirrapagelist", QUICK_TEST_SOURCE_DIR "/pagelist", &setup);
}

#include "tst_lirrapagelist.moc"
