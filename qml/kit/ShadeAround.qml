import QtQuick 2.15

// The parent darkened but for a clear rectangle: four strips around it, so no
// picture of the whole window is kept while it is shown or hidden.
Item {
    property rect hole: Qt.rect(0, 0, 0, 0)
    property color color: "black"

    readonly property real holeLeft: Math.max(0, Math.min(width, hole.x))
    readonly property real holeTop: Math.max(0, Math.min(height, hole.y))
    readonly property real holeRight: Math.max(holeLeft, Math.min(width, hole.x + hole.width))
    readonly property real holeBottom: Math.max(holeTop, Math.min(height, hole.y + hole.height))

    anchors.fill: parent

    Rectangle {
        color: parent.color
        width: parent.width
        height: parent.holeTop
    }
    Rectangle {
        color: parent.color
        y: parent.holeBottom
        width: parent.width
        height: parent.height - parent.holeBottom
    }
    Rectangle {
        color: parent.color
        y: parent.holeTop
        width: parent.holeLeft
        height: parent.holeBottom - parent.holeTop
    }
    Rectangle {
        color: parent.color
        x: parent.holeRight
        y: parent.holeTop
        width: parent.width - parent.holeRight
        height: parent.holeBottom - parent.holeTop
    }
}
