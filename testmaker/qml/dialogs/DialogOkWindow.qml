import QtQuick 2.15
import QtQuick.Controls 2.15

// A message with one "Ok" button.
Popup {
    id: dialog

    property string message: ""
    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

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
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: okButton.top
            anchors.topMargin: dialog.scaled(20)
            anchors.bottomMargin: dialog.scaled(20)
            anchors.leftMargin: dialog.scaled(60)
            anchors.rightMargin: dialog.scaled(60)
            text: dialog.message
            font.family: "Calibri"
            font.pointSize: Math.max(1, dialog.scaled(18))
            wrapMode: Text.WordWrap
            color: "#a3a3a2"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        DialogButton {
            id: okButton
            objectName: "okButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: dialog.scaled(20)
            text: qsTr("Ok")
            color: "#5bbf03"
            uiScale: dialog.uiScale
            onClicked: dialog.close()
        }
    }
}
