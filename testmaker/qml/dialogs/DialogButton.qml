import QtQuick 2.15

// The coloured button of the dialogs; it shrinks a little while pressed.
Rectangle {
    id: button

    property alias text: label.text
    property real uiScale: 1
    signal clicked()

    width: Math.round(140 * uiScale)
    height: Math.round(40 * uiScale)
    radius: Math.round(5 * uiScale)
    scale: area.pressed ? 0.9 : 1
    Behavior on scale { NumberAnimation { duration: 200 } }

    Text {
        id: label
        anchors.centerIn: parent
        color: "white"
        font.family: "Calibri"
        font.pointSize: Math.max(1, Math.round(14 * button.uiScale))
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
