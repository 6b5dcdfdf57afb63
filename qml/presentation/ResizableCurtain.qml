import QtQuick 2.15
import "../kit"
import "../kit/geometry.js" as Geometry

// A black curtain that can be placed, moved and resized over the board; its
// controls show after a press on it and hide after a press elsewhere.
Rectangle {
    id: curtain

    property int minWidth: 200
    property int minHeight: 200
    property bool wasClosed: false
    property bool isShowControls: false
    property bool isShowNoAnimate: false

    signal aboutToClose(var window)

    // The geometry when a handle was pressed; handle drags resize from it.
    property rect pressRect

    color: "black"
    opacity: 0
    visible: opacity > 0

    Behavior on opacity {
        enabled: !curtain.isShowNoAnimate
        NumberAnimation { duration: 200 }
    }

    onVisibleChanged: {
        if (!visible && wasClosed) {
            aboutToClose(curtain)
            curtain.destroy()
        }
    }

    function show() {
        if (visible)
            return
        opacity = 1
        width = Math.round(parent.width * 0.85)
        height = Math.round(parent.height * 0.85)
        x = Math.round((parent.width - width) / 2)
        y = Math.round((parent.height - height) / 2)
        isShowControls = true
    }

    function showFromRect(rect) {
        opacity = 1
        x = rect.x
        y = rect.y
        width = rect.width
        height = rect.height
        isShowNoAnimate = false
    }

    function close() {
        wasClosed = true
        if (!visible) {
            // Never seen (closed before its fade-in began): nothing to fade.
            aboutToClose(curtain)
            curtain.destroy()
            return
        }
        opacity = 0
    }

    // A press at this point of the parent, outside the curtain, hides the controls.
    function pressedElsewhere(px, py) {
        if (px < x || px > x + width || py < y || py > y + height)
            isShowControls = false
    }

    // Moves one side; the opposite side stays, the size keeps its minimum and
    // the curtain stays inside its parent.
    function moveEdge(edge, to) {
        var r = Geometry.moveEdge(Qt.rect(x, y, width, height), edge, to, minWidth, minHeight,
                                  parent.width, parent.height)
        x = r.x
        y = r.y
        width = r.width
        height = r.height
    }
    function moveLeft(to) { moveEdge("left", to) }
    function moveRight(to) { moveEdge("right", to) }
    function moveTop(to) { moveEdge("top", to) }
    function moveBottom(to) { moveEdge("bottom", to) }

    MouseArea {
        id: body
        anchors.fill: parent
        drag.target: curtain
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: curtain.parent ? curtain.parent.width - curtain.width : 0
        drag.maximumY: curtain.parent ? curtain.parent.height - curtain.height : 0
        onPressed: {
            curtain.isShowControls = true
            // Other curtains hide their controls.
            if (curtain.parent && curtain.parent.curtainPressed)
                curtain.parent.curtainPressed(curtain)
        }
    }

    Item {
        id: controls
        anchors.fill: parent
        opacity: curtain.isShowControls ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        UIButton {
            objectName: "curtain_close_button"
            anchors.centerIn: parent
            scale_factor: 32 / 64
            button_body.icon.source: "qrc:/files/btn_flashlight_close.svg"
            button_body.onClicked: curtain.close()
        }

        // Edge handles: top, bottom, right, left.
        DragHandle {
            objectName: "curtain_handle_top"
            source: "qrc:/files/btn_layer_size_up.svg"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: 13
            onPressedAt: curtain.pressRect = Qt.rect(curtain.x, curtain.y, curtain.width, curtain.height)
            onDragged: curtain.moveTop(curtain.pressRect.y + dy)
        }
        DragHandle {
            objectName: "curtain_handle_bottom"
            source: "qrc:/files/btn_layer_size_up.svg"
            rotation: 180
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 13
            onPressedAt: curtain.pressRect = Qt.rect(curtain.x, curtain.y, curtain.width, curtain.height)
            onDragged: curtain.moveBottom(curtain.pressRect.y + curtain.pressRect.height + dy)
        }
        DragHandle {
            objectName: "curtain_handle_right"
            source: "qrc:/files/btn_layer_size_up.svg"
            rotation: 90
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 13
            onPressedAt: curtain.pressRect = Qt.rect(curtain.x, curtain.y, curtain.width, curtain.height)
            onDragged: curtain.moveRight(curtain.pressRect.x + curtain.pressRect.width + dx)
        }
        DragHandle {
            objectName: "curtain_handle_left"
            source: "qrc:/files/btn_layer_size_up.svg"
            rotation: -90
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 13
            onPressedAt: curtain.pressRect = Qt.rect(curtain.x, curtain.y, curtain.width, curtain.height)
            onDragged: curtain.moveLeft(curtain.pressRect.x + dx)
        }

        // Corner handles: top-left, top-right, bottom-right, bottom-left.
        DragHandle {
            objectName: "curtain_handle_top_left"
            source: "qrc:/files/btn_window_size_left.svg"
            rotation: 90
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 13
            onPressedAt: curtain.pressRect = Qt.rect(curtain.x, curtain.y, curtain.width, curtain.height)
            onDragged: { curtain.moveLeft(curtain.pressRect.x + dx); curtain.moveTop(curtain.pressRect.y + dy) }
        }
        DragHandle {
            objectName: "curtain_handle_top_right"
            source: "qrc:/files/btn_window_size_left.svg"
            rotation: 180
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 13
            onPressedAt: curtain.pressRect = Qt.rect(curtain.x, curtain.y, curtain.width, curtain.height)
            onDragged: { curtain.moveRight(curtain.pressRect.x + curtain.pressRect.width + dx); curtain.moveTop(curtain.pressRect.y + dy) }
        }
        DragHandle {
            objectName: "curtain_handle_bottom_right"
            source: "qrc:/files/btn_window_size_left.svg"
            rotation: -90
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 13
            // Whole pixels, so repeated small drags never drift.
            onPressedAt: curtain.pressRect = Qt.rect(curtain.x, curtain.y, curtain.width, curtain.height)
            onDragged: {
                curtain.moveRight(Math.round(curtain.pressRect.x + curtain.pressRect.width + dx))
                curtain.moveBottom(Math.round(curtain.pressRect.y + curtain.pressRect.height + dy))
            }
        }
        DragHandle {
            objectName: "curtain_handle_bottom_left"
            source: "qrc:/files/btn_window_size_left.svg"
            rotation: 0
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 13
            onPressedAt: curtain.pressRect = Qt.rect(curtain.x, curtain.y, curtain.width, curtain.height)
            onDragged: { curtain.moveLeft(curtain.pressRect.x + dx); curtain.moveBottom(curtain.pressRect.y + curtain.pressRect.height + dy) }
        }
    }
}
