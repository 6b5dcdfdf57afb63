import QtQuick 2.15

// The row of a quick panel, opening to the left of its main button.
Rectangle {
    id: quick_row

    property bool shown: false
    default property alias items: row.data

    anchors.verticalCenter: parent.verticalCenter
    width: row.width + 2 * getScaledValue(10)
    height: row.height + 2 * getScaledValue(8)
    radius: height / 2
    color: "white"
    border.width: 1
    border.color: "#c9d3dc"
    opacity: shown ? 1 : 0
    visible: opacity > 0
    transform: Translate { x: quick_row.shown ? 0 : getScaledValue(30); Behavior on x { NumberAnimation { duration: 150 } } }

    Behavior on opacity { NumberAnimation { duration: 150 } }

    // Presses on the row never reach the canvas below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: getScaledValue(10)
    }
}
