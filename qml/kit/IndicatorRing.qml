import QtQuick 2.15

// The ring around a menu button that marks it as on.
Rectangle {
    property int ringWidth: 2
    property color ringColor: "#5ab039"

    anchors.centerIn: parent
    width: parent.width + 2 * ringWidth
    height: width
    radius: width / 2
    color: "transparent"
    border.width: ringWidth
    border.color: ringColor
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
