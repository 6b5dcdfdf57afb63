// Runs the recorder control's Qt Quick tests (qml/tst_*.qml) against a
// recorder written in QML, in a widgets application as the program is (the
// save dialog takes its native form there).

#include <QApplication>
#include <QtQuickTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return quick_test_main(argc, argv, "tst_screenrecordmenu", QUICK_TEST_SOURCE_DIR);
}
