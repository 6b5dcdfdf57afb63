import QtQuick 2.15
import QtQuick.Controls 2.15

// The yes/no question; Escape or a press outside closes it without an answer.
Popup {
    id: dialog_window

    property alias message: message_text

    signal accepted()
    signal declined()

    anchors.centerIn: parent
    width: getScaledValue(400)
    height: getScaledValue(200)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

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
            id: message_text
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: buttons.top
            anchors.margins: getScaledValue(10)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            color: "#a3a3a2"
            font.family: "Calibri"
            font.pointSize: getScaledValue(18)
        }

        Row {
            id: buttons
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: getScaledValue(25)
            spacing: getScaledValue(30)

            Button {
                id: yes_button
                objectName: "dialog_yes"
                width: getScaledValue(140)
                height: getScaledValue(40)
                background: Rectangle { radius: getScaledValue(5); color: "#5bbf03"; opacity: yes_button.pressed ? 0.8 : 1 }
                contentItem: Text {
                    text: "Да"
                    color: "white"
                    font.family: "Calibri"
                    font.pointSize: getScaledValue(14)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    dialog_window.close()
                    dialog_window.accepted()
                }
            }

            Button {
                id: no_button
                objectName: "dialog_no"
                width: getScaledValue(140)
                height: getScaledValue(40)
                background: Rectangle { radius: getScaledValue(5); color: "#ad0909"; opacity: no_button.pressed ? 0.8 : 1 }
                contentItem: Text {
                    text: "Нет"
                    color: "white"
                    font.family: "Calibri"
                    font.pointSize: getScaledValue(14)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    dialog_window.close()
                    dialog_window.declined()
                }
            }
        }
    }
}
