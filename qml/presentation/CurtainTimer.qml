import QtQuick 2.15
import QtQuick.Controls 2.15

// The countdown on the screen curtain: three pickers for the duration, a ring
// for the time left, start/pause and reset. The countdown goes on whether the
// curtain is shown or not.
Rectangle {
    id: curtain_timer

    // When the current countdown started, moved forward by every pause.
    property date startTime: new Date()
    property real totalTime: 0
    property date pausedTime: new Date()
    property bool paused: false
    property bool done: false
    // The fraction of the time left, 1 for a full ring.
    property real remaining: 1
    readonly property bool running: update_timer.running
    // The start button is offered: not done and a duration chosen.
    readonly property bool startOffered: !done && chosenTime !== 0
    readonly property int chosenTime: hours.currentIndex * 3600000 + minutes.currentIndex * 60000
                                      + seconds.currentIndex * 1000

    // The screen curtain and the toast it reports to; the switch that shows this timer.
    property var overlay: null
    property var notification: null
    property var timerToggle: null
    // The clock, replaceable by tests.
    property var now: function () { return new Date() }

    readonly property alias hoursPicker: hours
    readonly property alias minutesPicker: minutes
    readonly property alias secondsPicker: seconds
    readonly property alias startButton: start_button

    signal finished()

    width: getScaledValue(640)
    height: width
    radius: width / 2
    color: "transparent"
    border.color: "#212020"
    border.width: getScaledValue(40)
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    function initTimer() {
        startTime = now()
        totalTime = chosenTime
        setTime(totalTime)
    }

    function setTime(ms) {
        var t = Math.max(0, ms)
        hours.readValue = Math.floor(t / 3600000) % 24
        minutes.readValue = Math.floor(t / 60000) % 60
        seconds.readValue = Math.floor(t / 1000) % 60
    }

    function start() {
        if (done || chosenTime === 0 || running)
            return
        if (paused) {
            startTime = new Date(startTime.getTime() + (now().getTime() - pausedTime.getTime()))
            paused = false
        } else {
            initTimer()
        }
        sound.active = true
        update_timer.start()
    }

    function pause() {
        if (!running)
            return
        update_timer.stop()
        paused = true
        pausedTime = now()
    }

    function reset() {
        initTimer()
        paused = false
        done = false
        update_timer.stop()
        remaining = 1
        ring.requestPaint()
    }

    // One step of the countdown.
    function tick() {
        var elapsed = now().getTime() - startTime.getTime()
        var rest = totalTime > 0 ? 1 - elapsed / totalTime : 0
        if (rest <= 0) {
            rest = 0
            done = true
            update_timer.stop()
            if (sound.item)
                sound.item.play()
            if (overlay && overlay.state !== "show") {
                if (notification)
                    notification.show("Время истекло")
            } else if (!curtain_timer.visible && timerToggle) {
                timerToggle.checked = true
            }
            finished()
        }
        remaining = rest
        setTime(totalTime - elapsed)
    }

    Timer {
        id: update_timer
        interval: 100
        repeat: true
        onTriggered: curtain_timer.tick()
    }

    // By its file, made once a timer runs: the media framework loads only
    // when a sound may be played.
    Loader {
        id: sound
        active: false
        source: "TimerSound.qml"
    }

    onRemainingChanged: ring.requestPaint()
    onDoneChanged: ring.requestPaint()

    // The ring of the time left, drawn over the border; 0 points up.
    Canvas {
        id: ring
        anchors.fill: parent
        rotation: -90
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var rest = curtain_timer.remaining
            if (!curtain_timer.done && rest <= 0)
                return
            ctx.lineWidth = curtain_timer.border.width
            ctx.strokeStyle = curtain_timer.done ? "#f3e538" : "#71b72e"
            ctx.beginPath()
            var r = (width - curtain_timer.border.width) / 2
            if (curtain_timer.done || rest >= 1) {
                ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI, false)
            } else {
                // Counter-clockwise from 0 to a: the coloured part is what is left.
                var a = 360 - 360 * rest
                ctx.arc(width / 2, height / 2, r, 0, a * Math.PI / 180, true)
            }
            ctx.stroke()
        }
    }

    // Presses never reach the board through the timer.
    MouseArea {
        anchors.fill: parent
    }

    Row {
        id: pickers
        anchors.centerIn: parent
        spacing: getScaledValue(6)
        opacity: curtain_timer.done ? 0 : 1
        enabled: !curtain_timer.running && !curtain_timer.paused && !curtain_timer.done

        Behavior on opacity { NumberAnimation { duration: 200 } }

        TimerPicker { id: hours; count: 13; currentIndex: 0 }
        PickerSeparator {}
        TimerPicker { id: minutes; count: 60; currentIndex: 5 }
        PickerSeparator {}
        TimerPicker { id: seconds; count: 60; currentIndex: 0 }
    }

    Text {
        anchors.centerIn: parent
        text: "Время истекло"
        color: "white"
        font.family: "Calibri"
        font.pixelSize: getScaledValue(80)
        opacity: curtain_timer.done ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    // Start and pause.
    Item {
        id: start_button
        objectName: "timer_start"
        property bool checked: curtain_timer.running
        width: getScaledValue(110)
        height: width
        anchors.left: parent.right
        anchors.leftMargin: getScaledValue(40)
        anchors.verticalCenter: parent.verticalCenter
        visible: curtain_timer.startOffered
        enabled: !curtain_timer.done

        Image {
            anchors.fill: parent
            source: start_button.checked ? "qrc:/files/timer/pause.svg" : "qrc:/files/timer/play.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
        MouseArea {
            anchors.fill: parent
            onClicked: start_button.checked ? curtain_timer.pause() : curtain_timer.start()
        }
    }

    Item {
        id: reset_button
        objectName: "timer_reset"
        width: getScaledValue(110)
        height: width
        anchors.right: parent.left
        anchors.rightMargin: getScaledValue(40)
        anchors.verticalCenter: parent.verticalCenter

        Image {
            anchors.fill: parent
            source: "qrc:/files/timer/reset.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
        MouseArea {
            anchors.fill: parent
            onClicked: curtain_timer.reset()
        }
    }
}
