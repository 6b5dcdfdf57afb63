import QtQuick 2.15

// The compass over the canvas. Its needle point is the item's bottom-right
// corner, about which it turns; the needle's own rotation is the opening,
// and the pencil leg, hinged at the needle's top, stays upright. Dragging
// the pencil tip turns the compass and draws the arc on the canvas; every
// drag of a series goes into one layer, which moving, opening or hiding the
// compass closes.
Item {
    id: compass

    property var paletteItem: null
    property var canvas: null
    property real zoom: 0.5 * global_scale
    property alias mirrored: mirror_box.checked
    property bool startDraw: false
    property real displayAngle: 0
    property bool show: false
    // The opening, 0 to 85 degrees.
    property alias opening: needle.rotation

    readonly property real hingeX: 119 * zoom
    readonly property real tipY: 528 * zoom

    function wrap180(angle) {
        while (angle > 180)
            angle -= 360
        while (angle < -180)
            angle += 360
        return Math.round(angle * 2) / 2
    }

    function toggleState() {
        if (show) {
            opacity = 0
            show = false
            return
        }
        opacity = 1
        show = true
        rotation = 0
        updateDisplayAngle()
        if (parent) {
            x = Math.round((parent.width - width) / 2)
            y = Math.round((parent.height - height) / 2)
        }
    }

    function updateDisplayAngle() {
        displayAngle = wrap180(mirrored ? rotation - 180 : -rotation)
    }

    // The end of a series of drags: its layer is closed.
    function endDraw() {
        if (!startDraw)
            return
        startDraw = false
        if (canvas)
            canvas.compassPaintEnd()
    }

    // The needle point and the pencil tip in window coordinates.
    function needlePoint() {
        return compass.mapToItem(null, compass.width, compass.height)
    }
    function pencilTip() {
        return pencil.mapToItem(null, hingeX, tipY)
    }

    // The angle of a window point around the needle point.
    function angleAround(point) {
        var c = needlePoint()
        return Math.atan2(point.y - c.y, point.x - c.x) * 180 / Math.PI
    }

    // Turns the compass by the pointer's turn around the needle point.
    function turnBy(lastAngle, angle) {
        var turned = rotation + (mirrored ? (lastAngle - angle) : -(lastAngle - angle))
        while (turned >= 360)
            turned -= 360
        while (turned < 0)
            turned += 360
        rotation = turned
        updateDisplayAngle()
    }

    width: Math.round(25 * zoom)
    height: Math.round(534 * zoom)
    x: 400
    y: 300
    transformOrigin: Item.BottomRight
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    onXChanged: endDraw()
    onYChanged: endDraw()
    onVisibleChanged: {
        if (!visible)
            endDraw()
    }

    Connections {
        target: compass.canvas
        ignoreUnknownSignals: true
        function onSelectionModeChanged(mode) {
            if (mode)
                compass.endDraw()
        }
    }

    // Everything of the compass, flipped about the needle while mirrored.
    Item {
        id: frame
        width: compass.width
        height: compass.height
        transform: Scale {
            origin.x: compass.width
            xScale: compass.mirrored ? -1 : 1
        }

        Image {
            id: needle
            objectName: "compass_needle"
            x: compass.width - width / 2
            width: 50 * compass.zoom
            height: 534 * compass.zoom
            source: "qrc:/files/tools/compass/needle.svg"
            sourceSize.width: width
            sourceSize.height: height
            transformOrigin: Item.Bottom
            onRotationChanged: compass.endDraw()

            MouseArea {
                anchors.fill: parent
                drag.target: compass
            }

            Image {
                id: pencil
                objectName: "compass_pencil"
                x: needle.width / 2 - compass.hingeX
                width: 144 * compass.zoom
                height: 534 * compass.zoom
                source: "qrc:/files/tools/compass/pencil.svg"
                sourceSize.width: width
                sourceSize.height: height
                transform: Rotation {
                    origin.x: compass.hingeX
                    origin.y: 0
                    angle: -needle.rotation
                }

                // The upper parts of the pencil leg move the compass.
                MouseArea {
                    x: compass.hingeX - 20 * compass.zoom
                    width: 40 * compass.zoom
                    height: parent.height * 0.6
                    drag.target: compass
                }

                // The drawing handle at the pencil tip.
                MouseArea {
                    id: draw_area
                    objectName: "compass_draw"
                    property real lastAngle: 0
                    property point lastPos

                    x: compass.hingeX - 20 * compass.zoom
                    y: compass.tipY - height
                    width: 40 * compass.zoom
                    height: 175 * compass.zoom
                    preventStealing: true
                    onPressed: {
                        lastAngle = compass.angleAround(mapToItem(null, mouse.x, mouse.y))
                        lastPos = compass.pencilTip()
                        if (compass.paletteItem) {
                            compass.paletteItem.setTool(compass.paletteItem.lastPaintTool)
                            if (compass.canvas)
                                compass.canvas.setActiveTool(compass.paletteItem.lastPaintTool)
                        }
                    }
                    onPositionChanged: {
                        var angle = compass.angleAround(mapToItem(null, mouse.x, mouse.y))
                        compass.turnBy(lastAngle, angle)
                        lastAngle = angle
                        compass.startDraw = true
                        var tip = compass.pencilTip()
                        if (compass.canvas)
                            compass.canvas.compassPaint(compass.needlePoint(), tip, lastPos)
                        lastPos = tip
                    }
                    onReleased: {
                        if (compass.canvas)
                            compass.canvas.compassPaintStop()
                    }
                    onCanceled: {
                        if (compass.canvas)
                            compass.canvas.compassPaintStop()
                    }
                }
            }

            Image {
                id: body
                objectName: "compass_body"
                x: needle.width / 2 - width / 2
                y: -height / 2
                width: 124 * compass.zoom
                height: 214 * compass.zoom
                source: "qrc:/files/tools/compass/body.svg"
                sourceSize.width: width
                sourceSize.height: height

                MouseArea {
                    anchors.fill: parent
                    drag.target: compass
                }

                // The angle, kept upright and unmirrored so it stays readable.
                Item {
                    id: angle_box
                    width: 60 * compass.zoom / 0.5
                    height: width
                    anchors.centerIn: parent
                    rotation: -(compass.rotation + needle.rotation)
                    transform: Scale {
                        origin.x: angle_box.width / 2
                        xScale: compass.mirrored ? -1 : 1
                    }

                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: angle_text.top
                        width: 32 * compass.zoom
                        height: width
                        source: "qrc:/files/tools/compass/rotate.svg"
                        sourceSize.width: width
                        sourceSize.height: height
                    }
                    Text {
                        id: angle_text
                        objectName: "compass_angle"
                        anchors.centerIn: parent
                        text: compass.displayAngle + "°"
                        font.family: "Calibri"
                        font.pointSize: Math.max(1, 13 * compass.zoom)
                        color: "#4d4d4d"
                    }

                    // Turning the compass by its angle.
                    MouseArea {
                        property real lastAngle: 0
                        anchors.fill: parent
                        onPressed: lastAngle = compass.angleAround(mapToItem(null, mouse.x, mouse.y))
                        onPositionChanged: {
                            var angle = compass.angleAround(mapToItem(null, mouse.x, mouse.y))
                            compass.turnBy(lastAngle, angle)
                            lastAngle = angle
                        }
                    }
                }
            }

            // The opening: dragged across the needle's edge.
            Image {
                id: move_handle
                objectName: "compass_move"
                x: needle.width / 2 - width / 2
                y: needle.height * 0.35
                width: 46 * compass.zoom
                height: width
                source: "qrc:/files/tools/compass/move.svg"
                sourceSize.width: width
                sourceSize.height: height

                MouseArea {
                    property real lastDistance: 0

                    function distanceOf(mouse) {
                        var p = mapToItem(needle, mouse.x, mouse.y)
                        var dx = p.x
                        var dy = p.y - needle.height
                        return Math.sqrt(dx * dx + dy * dy)
                    }

                    anchors.fill: parent
                    anchors.margins: -20 * compass.zoom
                    onPressed: lastDistance = distanceOf(mouse)
                    onPositionChanged: {
                        var distance = distanceOf(mouse)
                        var d = distance - lastDistance
                        lastDistance = distance
                        if (compass.mirrored)
                            d = -d
                        var side = mapToItem(needle, mouse.x, mouse.y).x >= needle.width / 2 ? 1 : -1
                        needle.rotation = Math.max(0, Math.min(85, needle.rotation + side * d / 10))
                    }
                }
            }
        }

        Image {
            id: mirror_box
            objectName: "compass_mirror"
            property bool checked: false
            x: compass.width - width / 2
            y: compass.height + 4 * compass.zoom
            width: 40 * compass.zoom
            height: width
            source: "qrc:/files/tools/compass/mirror.svg"
            sourceSize.width: width
            sourceSize.height: height
            opacity: checked ? 1 : 0.6

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    mirror_box.checked = !mirror_box.checked
                    compass.rotation = -compass.rotation
                    compass.updateDisplayAngle()
                }
            }
        }
    }
}
