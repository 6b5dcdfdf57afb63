import QtQuick 2.15

// A handle picture whose drags report the pointer's travel since the press
// in scene coordinates, so the item it resizes can move under it. The hit
// area reaches `margin` beyond the picture on every side.
Image {
    id: drag_handle

    property int margin: 10
    property int size: 32
    readonly property alias pressed: area.pressed
    readonly property alias containsMouse: area.containsMouse

    signal dragged(real dx, real dy)
    signal pressedAt(real sceneX, real sceneY)
    signal released()

    width: size
    height: size
    sourceSize.width: width
    sourceSize.height: height

    MouseArea {
        id: area
        anchors.fill: parent
        anchors.margins: -drag_handle.margin
        hoverEnabled: true
        preventStealing: true
        property point start

        onPressed: {
            start = mapToItem(null, mouse.x, mouse.y)
            drag_handle.pressedAt(start.x, start.y)
        }
        onPositionChanged: {
            if (!pressed)
                return
            var p = mapToItem(null, mouse.x, mouse.y)
            drag_handle.dragged(p.x - start.x, p.y - start.y)
        }
        onReleased: drag_handle.released()
    }
}
