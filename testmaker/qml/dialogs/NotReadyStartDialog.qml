import QtQuick 2.15

DialogOkWindow {
    width: scaled(580)
    message: qsTr("This test is not ready to start it.\r\nPlease, open editor and fill all fields")
}
