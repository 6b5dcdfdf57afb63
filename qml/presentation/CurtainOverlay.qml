import QtQuick 2.15
import "../kit"

// The screen curtain: a black sheet that slides down from the top and can be
// dragged to cover between a fifth and all of the window; it carries a clock
// and the countdown timer.
Rectangle {
    id: curtain_overlay

    property real targetYInertia: 0
    property var notification: null
    readonly property alias timer: curtain_timer
    readonly property alias timerToggle: timer_toggle.button_body
    readonly property real minY: -0.8 * height
    readonly property real maxY: 0

    // Pointer y (in the window) at the last move, for the glide after a drag.
    property real lastPointerY: 0
    readonly property bool gliding: glide.running

    function show() {
        state = "show"
    }

    function clampY(value) {
        return Math.max(minY, Math.min(maxY, value))
    }

    // Where the sheet glides after a release: on by seven times the last step.
    function inertiaTarget(from, lastStep) {
        return clampY(from + 7 * lastStep)
    }

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    color: "black"
    opacity: 0.98
    z: 2
    y: -height
    visible: y > -height
    state: "hide"

    states: [
        State { name: "hide"; PropertyChanges { target: curtain_overlay; y: -curtain_overlay.height } },
        State { name: "show"; PropertyChanges { target: curtain_overlay; y: -curtain_overlay.height / 2 } }
    ]
    transitions: Transition {
        NumberAnimation { property: "y"; duration: 200; easing.type: Easing.InOutQuad }
    }

    NumberAnimation {
        id: glide
        target: curtain_overlay
        property: "y"
        duration: 500
        easing.type: Easing.OutExpo
    }

    MouseArea {
        id: drag_area
        anchors.fill: parent
        cursorShape: Qt.SizeVerCursor
        property real pressOffset: 0

        onPressed: {
            glide.stop()
            var p = mapToItem(curtain_overlay.parent, mouse.x, mouse.y)
            pressOffset = p.y - curtain_overlay.y
            curtain_overlay.lastPointerY = p.y
            curtain_overlay.targetYInertia = curtain_overlay.y
        }
        onPositionChanged: {
            var p = mapToItem(curtain_overlay.parent, mouse.x, mouse.y)
            curtain_overlay.y = curtain_overlay.clampY(p.y - pressOffset)
            curtain_overlay.targetYInertia = curtain_overlay.y
            curtain_overlay.lastPointerY = p.y
        }
        onReleased: {
            var p = mapToItem(curtain_overlay.parent, mouse.x, mouse.y)
            curtain_overlay.targetYInertia = curtain_overlay.inertiaTarget(curtain_overlay.targetYInertia,
                                                                           p.y - curtain_overlay.lastPointerY)
            glide.to = curtain_overlay.targetYInertia
            glide.restart()
        }
    }

    // Close button and grip at the bottom centre.
    UIButton {
        id: close_button
        objectName: "curtain_close"
        scale_factor: getScaledValue(40) / 64
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: grip.top
        anchors.bottomMargin: getScaledValue(30)
        button_body.icon.source: "qrc:/files/btn_flashlight_close.svg"
        button_body.onClicked: curtain_overlay.state = "hide"
    }
    Rectangle {
        id: grip
        objectName: "curtain_grip"
        width: getScaledValue(46)
        height: getScaledValue(4)
        radius: getScaledValue(15)
        color: "white"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: getScaledValue(28)
    }

    // The clock, refreshed while the sheet is seen.
    Text {
        id: clock
        objectName: "curtain_clock"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: getScaledValue(30)
        color: "white"
        font.family: "Calibri"
        font.pointSize: getScaledValue(40)
        text: new Date().toLocaleTimeString()
        Timer {
            interval: 100
            repeat: true
            running: curtain_overlay.visible
            onTriggered: clock.text = new Date().toLocaleTimeString()
        }
    }

    ToggleButton {
        id: timer_toggle
        objectName: "curtain_timer_toggle"
        width: getScaledValue(47)
        height: width
        anchors.right: clock.left
        anchors.rightMargin: getScaledValue(30)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: getScaledValue(35)
        first: "qrc:/files/timer/timer_off.svg"
        second: "qrc:/files/timer/timer_on.svg"
    }
    Text {
        anchors.right: timer_toggle.left
        anchors.rightMargin: 10
        anchors.verticalCenter: timer_toggle.verticalCenter
        text: "Таймер"
        color: "white"
        font.family: "Calibri"
        font.pointSize: getScaledValue(18)
    }

    CurtainTimer {
        id: curtain_timer
        objectName: "curtain_timer"
        // Centred between the window's top and the close button, and shrunk
        // to fit there: on a half-drawn sheet the full ring would be cut at
        // the screen's top, hang over the board and cover the close button
        // and the grip, whose presses it swallows.
        readonly property real shownTop: Math.max(0, -curtain_overlay.y)
        readonly property real roomTop: shownTop + getScaledValue(20)
        readonly property real roomBottom: close_button.y - getScaledValue(20)
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round((roomTop + roomBottom - height) / 2)
        scale: Math.max(0.1, Math.min(1, (roomBottom - roomTop) / height))
        opacity: timer_toggle.button_body.checked ? 1 : 0
        overlay: curtain_overlay
        notification: curtain_overlay.notification
        timerToggle: timer_toggle.button_body
    }
}
