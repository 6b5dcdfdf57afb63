import QtQuick 2.15
import QtQuick.Controls 2.15

// A 32-pixel icon button of the picture editor with its label; a checked
// mode button shows a ring.
Item {
    id: mode_button

    property bool checkable: false
    property bool checked: false
    property alias icon: button.icon.source
    property alias text: label.text

    signal clicked()

    width: button.width + label.anchors.leftMargin + label.width
    height: button.height

    RoundButton {
        id: button
        width: getScaledValue(32)
        height: width
        padding: 0
        icon.width: width
        icon.height: height
        icon.color: "transparent"
        background: Rectangle {
            radius: width / 2
            color: "transparent"
            border.color: "#1F75DE"
            border.width: mode_button.checked ? 3 : 0
            anchors.margins: -4
            anchors.fill: parent
        }
        onClicked: {
            if (mode_button.checkable)
                mode_button.checked = !mode_button.checked
            mode_button.clicked()
        }
    }

    Text {
        id: label
        anchors.left: button.right
        anchors.leftMargin: getScaledValue(10)
        anchors.verticalCenter: button.verticalCenter
        font.family: "Calibri"
        font.pixelSize: getScaledValue(14)
        color: "#444444"
        MouseArea {
            anchors.fill: parent
            onClicked: button.clicked()
        }
    }
}
