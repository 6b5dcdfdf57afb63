import QtQuick 2.15

// A button of the update popup: white text on a coloured plate that
// shrinks a little while pressed.
Rectangle {
    id: update_button

    property alias text: caption.text
    signal clicked()

    width: getScaledValue(140)
    height: getScaledValue(40)
    radius: getScaledValue(5)
    scale: press_area.pressed ? 0.9 : 1

    Behavior on scale { NumberAnimation { duration: 200 } }

    Text {
        id: caption
        anchors.centerIn: parent
        color: "white"
        font.family: "Calibri"
        font.pointSize: Math.max(1, getScaledValue(14))
    }

    MouseArea {
        id: press_area
        anchors.fill: parent
        onClicked: update_button.clicked()
    }
}
