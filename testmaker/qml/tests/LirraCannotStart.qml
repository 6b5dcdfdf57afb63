import QtQuick 2.15
import QtQuick.Controls 2.15
import "../scale.js" as Scale
import "../dialogs"

// Shown instead of the main window when the test given on the command line
// cannot be played; closing the message ends the program.
ApplicationWindow {
    id: lirraCannotStartWindow

    property real global_scale: calcScale(width, height)
    function calcScale(w, h) { return Scale.calcScale(w, h, 720) }
    function getScaledValue(v) { return Math.round(v * global_scale) }

    minimumWidth: 1280
    minimumHeight: 720
    visible: true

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
        notReadyDialog.open()
    }
}
