import QtQuick 2.15
import "../kit"
import "../kit/geometry.js" as Geometry

// The screen cutter: the window darkened but for a frame; the framed region
// becomes a picture layer (the board's content, or the desktop's in desktop
// mode).
Item {
    id: scissors_window

    property bool isWhiteBoardMode: true
    property var rightMenu: null
    readonly property alias frame: frame

    signal takeScreenshot(var result, rect roi)
    signal takeDesktopScreenshot(rect roi)

    anchors.fill: parent
    z: 2
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    ShadeAround {
        color: Qt.rgba(0, 0, 0, 0.8)
        hole: Qt.rect(frame.x, frame.y, frame.width, frame.height)
    }

    function show() {
        opacity = 1
        if (!frame.visible) {
            frame.opacity = 1
            frame.width = frame.minWidth
            frame.height = frame.minHeight
            frame.x = Math.round((width - frame.width) / 2)
            frame.y = Math.round((height - frame.height) / 2)
        }
    }

    function finish() {
        opacity = 0
        if (rightMenu && rightMenu.isLocked)
            rightMenu.toggleState()
    }

    function close() {
        frame.opacity = 0
        finish()
    }

    function frameRect() {
        return Qt.rect(frame.x, frame.y, frame.width, frame.height)
    }

    function cut() {
        frame.opacity = 0
        cut_delay.restart()
    }

    // After the frame's fade, so neither it nor its controls are in the picture.
    Timer {
        id: cut_delay
        interval: 300
        onTriggered: {
            var roi = scissors_window.frameRect()
            if (scissors_window.isWhiteBoardMode) {
                scissors_window.parent.grabToImage(function (result) {
                    scissors_window.takeScreenshot(result, roi)
                })
            } else {
                scissors_window.takeDesktopScreenshot(roi)
            }
            scissors_window.finish()
        }
    }

    // Nothing below can be used while the cutter is open.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    Item {
        id: frame
        objectName: "scissors_frame"

        property int minWidth: 300
        property int minHeight: 300
        property rect pressRect

        opacity: 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        function setRect(r) {
            x = r.x
            y = r.y
            width = r.width
            height = r.height
        }
        function moveEdge(edge, to) {
            setRect(Geometry.moveEdge(Qt.rect(x, y, width, height), edge, to, minWidth, minHeight,
                                      scissors_window.width, scissors_window.height))
        }

        MouseArea {
            anchors.fill: parent
            drag.target: frame
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: scissors_window.width - frame.width
            drag.maximumY: scissors_window.height - frame.height
        }

        UIButton {
            objectName: "scissors_close"
            scale_factor: 32 / 64
            x: parent.width - 10 - width
            y: 10
            button_body.icon.source: "qrc:/files/top_menu/close_app_btn.svg"
            button_body.onClicked: scissors_window.close()
        }

        UIButton {
            objectName: "scissors_cut"
            scale_factor: 45 / 64
            anchors.centerIn: parent
            button_body.icon.source: "qrc:/files/right_menu/tools/btn_scissors.svg"
            button_body.onClicked: scissors_window.cut()
        }

        // Edge handles (top and bottom inside, the sides outside) and three
        // corners; the close button takes the top right.
        Repeater {
            model: [
                { name: "top", icon: "btn_layer_size_up", angle: 0, edges: ["top"] },
                { name: "bottom", icon: "btn_layer_size_up", angle: 180, edges: ["bottom"] },
                { name: "right", icon: "btn_layer_size_up", angle: 90, edges: ["right"] },
                { name: "left", icon: "btn_layer_size_up", angle: -90, edges: ["left"] },
                { name: "top_left", icon: "btn_window_size_left", angle: 90, edges: ["left", "top"] },
                { name: "bottom_right", icon: "btn_window_size_left", angle: -90, edges: ["right", "bottom"] },
                { name: "bottom_left", icon: "btn_window_size_left", angle: 0, edges: ["left", "bottom"] }
            ]
            delegate: DragHandle {
                objectName: "scissors_handle_" + modelData.name
                size: 32
                source: "qrc:/files/" + modelData.icon + ".svg"
                rotation: modelData.angle
                readonly property var edges: modelData.edges
                x: edges.indexOf("left") >= 0 ? (edges.length > 1 ? 3 : -11 - width)
                   : edges.indexOf("right") >= 0 ? (edges.length > 1 ? frame.width - 3 - width : frame.width + 11)
                   : (frame.width - width) / 2
                y: edges.indexOf("top") >= 0 ? 3
                   : edges.indexOf("bottom") >= 0 ? frame.height - 3 - height
                   : (frame.height - height) / 2
                onPressedAt: frame.pressRect = Qt.rect(frame.x, frame.y, frame.width, frame.height)
                onDragged: {
                    var r = frame.pressRect
                    for (var i = 0; i < edges.length; ++i) {
                        var e = edges[i]
                        if (e === "left")
                            frame.moveEdge(e, r.x + dx)
                        else if (e === "right")
                            frame.moveEdge(e, r.x + r.width + dx)
                        else if (e === "top")
                            frame.moveEdge(e, r.y + dy)
                        else
                            frame.moveEdge(e, r.y + r.height + dy)
                    }
                }
            }
        }
    }
}
