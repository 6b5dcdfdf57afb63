import QtQuick 2.15

// The ruler over the canvas. Strokes that start near its top edge are drawn
// along it: the canvas's CppRuler follows its edge through rulerMoved. It is
// held by its lower part; the top quarter stays free for drawing.
Rectangle {
    id: ruler

    property bool show: false
    // The palette and the canvas of the main screen.
    property var paletteItem: null
    property var canvas: null
    readonly property string angleText: (rotation === 0 ? 0 : -rotation) + "°"

    signal rulerMoved()

    // Into -180 to 180, in half degrees.
    function wrapAngle(angle) {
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
        rulerMoved()
        if (parent) {
            x = Math.round((parent.width - width) / 2)
            y = Math.round((parent.height - height) / 2)
        }
        // Drawing along the ruler needs a drawing tool.
        if (paletteItem) {
            paletteItem.setTool(paletteItem.lastPaintTool)
            if (canvas)
                canvas.setActiveTool(paletteItem.lastPaintTool)
        }
    }

    // The angle of a point of the parent around the ruler's top-left corner.
    function angleAround(point) {
        return Math.atan2(point.y - y, point.x - x) * 180 / Math.PI
    }

    width: getScaledValue(560)
    height: getScaledValue(100)
    color: "#e6ffffff"
    border.width: 1
    border.color: "#828282"
    antialiasing: true
    transformOrigin: Item.TopLeft
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    onXChanged: rulerMoved()
    onYChanged: rulerMoved()
    onRotationChanged: rulerMoved()
    onWidthChanged: rulerMoved()

    // The scale: cells of 64 px, each with its number and four minor ticks.
    Repeater {
        model: Math.max(0, Math.floor((ruler.width - 64) / 64))
        delegate: Item {
            x: index * 64
            width: 64
            height: 40

            Rectangle {
                x: 63
                width: 2
                height: 15
                color: "#828282"
            }
            Text {
                anchors.horizontalCenter: parent.right
                y: 16
                text: index + 1
                font.family: "Calibri"
                font.pointSize: Math.max(1, getScaledValue(11))
                color: "#4d4d4d"
            }
            Repeater {
                model: 4
                delegate: Rectangle {
                    x: Math.round(32 + (index - 1.5) * 64 / 6) - 1
                    width: 2
                    height: 7
                    color: "#828282"
                }
            }
        }
    }

    Text {
        id: angle_label
        objectName: "ruler_angle"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.bottom: rule.top
        anchors.bottomMargin: 2
        text: ruler.angleText
        font.family: "Calibri"
        font.pointSize: Math.max(1, getScaledValue(14))
        color: "#4d4d4d"
    }

    Rectangle {
        id: rule
        anchors.left: parent.left
        anchors.right: size_handle.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.round(parent.height / 4)
        height: 2
        color: "#bcbcbc"
    }

    // Held from a quarter of the height above the middle down to the bottom.
    MouseArea {
        id: drag_area
        objectName: "ruler_drag"
        x: 0
        y: Math.round(parent.height / 4)
        width: parent.width
        height: parent.height - y
        drag.target: ruler
    }

    Image {
        id: rotate_handle
        objectName: "ruler_rotate"
        width: getScaledValue(32)
        height: width
        anchors.right: size_handle.left
        anchors.rightMargin: 11
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3
        source: "qrc:/files/tools/ruler_rotate.svg"
        sourceSize.width: width
        sourceSize.height: height
        scale: rotate_area.pressed ? 0.9 : 1

        Behavior on scale { NumberAnimation { duration: 200 } }

        MouseArea {
            id: rotate_area
            property real lastAngle: 0
            anchors.fill: parent
            onPressed: lastAngle = ruler.angleAround(mapToItem(ruler.parent, mouse.x, mouse.y))
            onPositionChanged: {
                var angle = ruler.angleAround(mapToItem(ruler.parent, mouse.x, mouse.y))
                ruler.rotation = ruler.wrapAngle(ruler.rotation + angle - lastAngle)
                lastAngle = angle
            }
        }
    }

    Rectangle {
        id: size_handle
        objectName: "ruler_size"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 1
        width: getScaledValue(24)
        color: size_area.pressed ? "#e0e0e0" : "#f2f2f1"

        Image {
            anchors.centerIn: parent
            width: parent.width
            height: width
            source: "qrc:/files/tools/ruler_size.svg"
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
        }

        MouseArea {
            id: size_area
            property real lastDistance: 0

            // The pointer's distance from the ruler's left-middle point.
            function distanceOf(mouse) {
                var p = mapToItem(ruler.parent, mouse.x, mouse.y)
                var dx = p.x - ruler.x
                var dy = p.y - (ruler.y + ruler.height / 2)
                return Math.sqrt(dx * dx + dy * dy)
            }

            anchors.fill: parent
            onPressed: lastDistance = distanceOf(mouse)
            onPositionChanged: {
                var distance = distanceOf(mouse)
                var d = distance - lastDistance
                lastDistance = distance
                var onBodySide = mapToItem(ruler, mouse.x, mouse.y).x >= 0
                var grown = ruler.width
                if (onBodySide)
                    grown += d
                else if (d > 0)
                    grown -= d
                var widest = ruler.parent ? ruler.parent.width : grown
                ruler.width = Math.max(210, Math.min(widest, grown))
            }
        }
    }
}
