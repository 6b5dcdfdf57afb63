import QtQuick 2.15
import QtQuick.Controls 2.15
import "../scale.js" as Scale
import "../dialogs"

// Shown instead of the main window when the test given on the command line
// cannot be played; closing the message ends the program. When the file
// itself could not be opened, the window says so first.
ApplicationWindow {
    id: lirraCannotStartWindow

    property bool projectOpenFailed: false
    property real global_scale: calcScale(width, height)
    function calcScale(w, h) { return Scale.calcScale(w, h, 720) }
    function getScaledValue(v) { return Math.round(v * global_scale) }

    minimumWidth: 1280
    minimumHeight: 720
    visible: true

    DialogOkWindow {
        id: openFailedDialog
        objectName: "openFailedDialog"
        width: getScaledValue(580)
        message: qsTr("The project could not be opened")
        onClosed: notReadyDialog.open()
    }

    NotReadyStartDialog {
        id: notReadyDialog
        objectName: "notReadyDialog"
        onClosed: {
            console.debug("test is not ready. the app was closed")
            lirraCannotStartWindow.close()
        }
    }

    Component.onCompleted: {
        showFullScreen()
        if (projectOpenFailed)
            openFailedDialog.open()
        else
            notReadyDialog.open()
    }
}
