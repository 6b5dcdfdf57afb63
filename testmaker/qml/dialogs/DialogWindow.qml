import QtQuick 2.15
import QtQuick.Controls 2.15

// A question with "Yes" and "No"; closing it any other way answers nothing.
// Whoever asks through ask() hears the answer alone: a later question on the
// same dialog never reaches it, however this one was closed.
Popup {
    id: dialog

    property string message: ""
    // [onYes, onNo] of the question being asked, or empty.
    property var pendingAnswer: []
    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    signal accepted()
    signal declined()

    function ask(onYes, onNo) {
        pendingAnswer = [onYes || null, onNo || null]
        open()
    }
    function answer(yes) {
        var handler = pendingAnswer.length === 2 ? pendingAnswer[yes ? 0 : 1] : null
        pendingAnswer = []
        close()
        if (yes)
            accepted()
        else
            declined()
        if (handler)
            handler()
    }

    // Escape, a press outside or close() from anywhere: the question is dropped.
    onAboutToHide: pendingAnswer = []

    width: scaled(400)
    height: scaled(200)
    anchors.centerIn: parent
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0

    Overlay.modal: Rectangle { color: "#44000000" }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }

    background: Rectangle {
        color: "white"
        border.width: 1
        border.color: "#9DB2B2"
    }

    contentItem: Item {
        Text {
            id: messageText
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: buttons.top
            anchors.margins: dialog.scaled(20)
            text: dialog.message
            font.family: "Calibri"
            font.pointSize: Math.max(1, dialog.scaled(18))
            wrapMode: Text.WordWrap
            color: "#a3a3a2"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: dialog.scaled(20)
            spacing: dialog.scaled(20)

            DialogButton {
                objectName: "yesButton"
                text: qsTr("Yes")
                color: "#5bbf03"
                uiScale: dialog.uiScale
                onClicked: dialog.answer(true)
            }
            DialogButton {
                objectName: "noButton"
                text: qsTr("No")
                color: "#ad0909"
                uiScale: dialog.uiScale
                onClicked: dialog.answer(false)
            }
        }
    }
}
