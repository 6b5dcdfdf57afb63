import QtQuick 2.15
import "../kit"

// The magnifier: a floating window showing a square of the canvas enlarged;
// drawing in it draws on the canvas at the magnified place.
Rectangle {
    id: loupe_window

    property int minWidth: 100
    property int minHeight: 100
    property int maxWidth: 600
    property int maxHeight: 600
    property int headerHeight: getScaledValue(50)
    property rect sourceRect
    // Window pixels per canvas pixel.
    property real divider: 1.0
    // The canvas magnified and the palette whose eraser size is shown.
    property var canvas: null
    property var palette: null
    readonly property alias body: body

    signal hideLoupe()

    color: "white"
    border.width: 1
    border.color: "#9DB2B2"
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    function show(srcRect) {
        opacity = 1
        sourceRect = srcRect
        width = 600
        height = 600 + headerHeight
        divider = 600 / srcRect.width
        if (parent) {
            x = Math.round((parent.width - width) / 2)
            y = Math.round((parent.height - height) / 2)
        }
    }

    function close() {
        opacity = 0
        hideLoupe()
    }

    // The body's pointer, as the canvas takes it: fractions of the body and
    // 0 press, 1 move, 2 release.
    function feed(bx, by, type) {
        if (canvas && body.width > 0 && body.height > 0)
            canvas.loupeMouseEvent(bx / body.width, by / body.height, type, sourceRect)
    }

    // Header: drags the window.
    Item {
        id: header
        width: parent.width
        height: loupe_window.headerHeight

        MouseArea {
            anchors.fill: parent
            drag.target: loupe_window
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: loupe_window.parent ? loupe_window.parent.width - loupe_window.width : 0
            drag.maximumY: loupe_window.parent ? loupe_window.parent.height - loupe_window.height : 0
        }
        Image {
            anchors.left: parent.left
            anchors.leftMargin: getScaledValue(5)
            anchors.verticalCenter: parent.verticalCenter
            width: getScaledValue(40)
            height: width
            source: "qrc:/files/text_menu/nav.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
        UIButton {
            objectName: "loupe_close"
            anchors.right: parent.right
            anchors.rightMargin: getScaledValue(5)
            anchors.verticalCenter: parent.verticalCenter
            scale_factor: getScaledValue(40) / 64
            button_body.icon.source: "qrc:/files/top_menu/close_app_btn.svg"
            button_body.onClicked: loupe_window.close()
        }
    }

    ShaderEffectSource {
        id: body
        objectName: "loupe_body"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        anchors.topMargin: 0
        sourceItem: loupe_window.visible ? loupe_window.canvas : null
        sourceRect: loupe_window.sourceRect
        live: true
        hideSource: false

        MouseArea {
            id: body_area
            anchors.fill: parent
            onPressed: loupe_window.feed(mouse.x, mouse.y, 0)
            onPositionChanged: loupe_window.feed(mouse.x, mouse.y, 1)
            onReleased: loupe_window.feed(mouse.x, mouse.y, 2)
            onCanceled: loupe_window.feed(mouseX, mouseY, 2)
        }

        // The eraser's size at the magnified scale.
        Rectangle {
            objectName: "loupe_eraser"
            visible: body_area.pressed && loupe_window.palette !== null
                     && loupe_window.palette.activeTool === "eraser"
            width: loupe_window.palette ? loupe_window.palette.brushSize * loupe_window.divider : 0
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: "#33000000"
            x: body_area.mouseX - width / 2
            y: body_area.mouseY - height / 2
        }
    }

    // Resize handles at the bottom corners: the height follows the pointer,
    // the width keeps the body's ratio of the press.
    Repeater {
        model: ["left", "right"]
        delegate: DragHandle {
            objectName: "loupe_resize_" + modelData
            size: getScaledValue(32)
            source: "qrc:/files/btn_window_size_left.svg"
            rotation: modelData === "right" ? -90 : 0
            x: modelData === "left" ? 0 : loupe_window.width - width
            y: loupe_window.height - height
            opacity: containsMouse ? 1 : 0.5
            Behavior on opacity { NumberAnimation { duration: 200 } }
            property real pressBodyW: 0
            property real pressBodyH: 0
            property real pressRight: 0
            onPressedAt: {
                pressBodyW = loupe_window.width
                pressBodyH = loupe_window.height - loupe_window.headerHeight
                pressRight = loupe_window.x + loupe_window.width
            }
            onDragged: {
                var h = Math.max(pressBodyH + dy, loupe_window.minHeight)
                var w = h * pressBodyW / pressBodyH
                loupe_window.width = w
                loupe_window.height = h + loupe_window.headerHeight
                if (modelData === "left")
                    loupe_window.x = pressRight - w
            }
        }
    }
}
