import QtQuick 2.15
import "../kit"
import "../kit/geometry.js" as Geometry

// The spotlight: the window darkened but for an elliptic spot with a soft
// rim; the spot is dragged and resized, and presses inside it reach the board.
Item {
    id: flashlight_window

    property var rightMenu: null
    readonly property alias spot: spot

    anchors.fill: parent
    z: 2
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    ShadeAround {
        color: Qt.rgba(0, 0, 0, 0.98)
        hole: Qt.rect(spot.x + 1, spot.y + 1, spot.width - 2, spot.height - 2)
    }

    // The spot is centred at its smallest size the first time only; later
    // openings find it where it was left. (Its own visible flag cannot tell:
    // it reads false while the hidden overlay is still fading in.)
    property bool spotPlaced: false

    function show() {
        opacity = 1
        if (!spotPlaced) {
            spot.width = spot.minWidth
            spot.height = spot.minHeight
            spot.x = Math.round((width - spot.width) / 2)
            spot.y = Math.round((height - spot.height) / 2)
            spotPlaced = true
        }
    }

    function close() {
        opacity = 0
        if (rightMenu && rightMenu.isLocked)
            rightMenu.toggleState()
    }

    function spotRect() {
        return Qt.rect(spot.x, spot.y, spot.width, spot.height)
    }

    function setSpotRect(r) {
        spot.x = r.x
        spot.y = r.y
        spot.width = r.width
        spot.height = r.height
    }

    // Drags the spot from anywhere outside the ellipse; inside it the press
    // is left to the board.
    MouseArea {
        id: drag_area
        anchors.fill: parent
        hoverEnabled: true
        property point pressPoint
        property point pressSpot

        onPressed: {
            if (Geometry.ellipseDistance(mouse.x, mouse.y, flashlight_window.spotRect()) < 1) {
                mouse.accepted = false
                return
            }
            pressPoint = Qt.point(mouse.x, mouse.y)
            pressSpot = Qt.point(spot.x, spot.y)
        }
        onPositionChanged: {
            if (!pressed)
                return
            var p = Geometry.clampPosition(pressSpot.x + mouse.x - pressPoint.x, pressSpot.y + mouse.y - pressPoint.y,
                                           spot.width, spot.height, flashlight_window.width, flashlight_window.height)
            spot.x = p.x
            spot.y = p.y
        }
    }

    Item {
        id: spot
        objectName: "flashlight_spot"

        property int minWidth: 300
        property int minHeight: 300
        property int maxWidth: flashlight_window.width
        property int maxHeight: flashlight_window.height
        property real initWidth: 0
        property real initHeight: 0
        property rect pressRect

        x: 600
        y: 400
        width: minWidth
        height: minHeight
        visible: flashlight_window.spotPlaced

        function startResize() {
            pressRect = Qt.rect(x, y, width, height)
            initWidth = width
            initHeight = height
        }
        function moveEdge(edge, to) {
            flashlight_window.setSpotRect(Geometry.moveEdge(pressRect, edge, to, minWidth, minHeight,
                                                            flashlight_window.width, flashlight_window.height))
        }
        function resizeCorner(corner, dy) {
            flashlight_window.setSpotRect(Geometry.resizeCornerKeepingRatio(
                                              pressRect, corner, dy, minWidth,
                                              flashlight_window.width, flashlight_window.height))
        }

        // Dark outside the inscribed ellipse, with a soft rim.
        ShaderEffect {
            anchors.fill: parent
            property real overlayOpacity: flashlight_window.opacity
            fragmentShader: "
                varying highp vec2 qt_TexCoord0;
                uniform lowp float qt_Opacity;
                uniform lowp float overlayOpacity;
                void main() {
                    highp vec2 p = qt_TexCoord0 * 2.0 - 1.0;
                    highp float d = dot(p, p);
                    lowp float alpha = d < 0.95 ? 0.0 : min(1.0, (d - 0.95) / 0.05) * 0.98 * overlayOpacity;
                    gl_FragColor = vec4(0.0, 0.0, 0.0, alpha) * qt_Opacity;
                }"
        }

        UIButton {
            objectName: "flashlight_close"
            scale_factor: 40 / 64
            x: parent.width + 30 - width
            y: -30
            button_body.icon.source: "qrc:/files/btn_flashlight_close.svg"
            button_body.onClicked: flashlight_window.close()
        }

        // Edge handles: white bars 15 px outside the middle of each edge.
        Repeater {
            model: [
                { edge: "top", horizontal: true },
                { edge: "bottom", horizontal: true },
                { edge: "left", horizontal: false },
                { edge: "right", horizontal: false }
            ]
            delegate: Rectangle {
                objectName: "flashlight_edge_" + modelData.edge
                width: modelData.horizontal ? 22 : 5
                height: modelData.horizontal ? 5 : 22
                radius: 5
                color: "white"
                x: modelData.edge === "left" ? -15 - width : modelData.edge === "right" ? spot.width + 15
                                                                                         : (spot.width - width) / 2
                y: modelData.edge === "top" ? -15 - height : modelData.edge === "bottom" ? spot.height + 15
                                                                                         : (spot.height - height) / 2
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -10
                    preventStealing: true
                    property point start
                    onPressed: {
                        start = mapToItem(null, mouse.x, mouse.y)
                        spot.startResize()
                    }
                    onPositionChanged: {
                        var p = mapToItem(null, mouse.x, mouse.y)
                        var e = modelData.edge
                        var r = spot.pressRect
                        if (e === "left")
                            spot.moveEdge(e, r.x + p.x - start.x)
                        else if (e === "right")
                            spot.moveEdge(e, r.x + r.width + p.x - start.x)
                        else if (e === "top")
                            spot.moveEdge(e, r.y + p.y - start.y)
                        else
                            spot.moveEdge(e, r.y + r.height + p.y - start.y)
                    }
                }
            }
        }

        // Corner handles at the corners of the largest rectangle inside the ellipse.
        Repeater {
            model: ["topLeft", "topRight", "bottomLeft", "bottomRight"]
            delegate: Rectangle {
                objectName: "flashlight_corner_" + modelData
                readonly property real innerW: Math.round(spot.width / Math.SQRT2)
                readonly property real innerH: Math.round(spot.height / Math.SQRT2)
                readonly property bool isLeft: modelData === "topLeft" || modelData === "bottomLeft"
                readonly property bool isTop: modelData === "topLeft" || modelData === "topRight"
                width: 22
                height: 5
                radius: 5
                color: "white"
                rotation: (isLeft === isTop) ? -45 : 45
                x: (isLeft ? (spot.width - innerW) / 2 - 10 - width : (spot.width + innerW) / 2 + 10)
                y: (isTop ? (spot.height - innerH) / 2 - 10 - height : (spot.height + innerH) / 2 + 10)
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -10
                    preventStealing: true
                    property point start
                    onPressed: {
                        start = mapToItem(null, mouse.x, mouse.y)
                        spot.startResize()
                    }
                    onPositionChanged: {
                        var p = mapToItem(null, mouse.x, mouse.y)
                        spot.resizeCorner(modelData, p.y - start.y)
                    }
                }
            }
        }
    }
}
