import QtQuick 2.15
import QtQuick.Controls 2.15
import QtMultimedia 5.15
import QtGraphicalEffects 1.15
import "controls"

// The full-screen player of a page's video: play and pause, a timeline, the
// volume, repeating and closing; the controls hide 3 s after the mouse stops.
Rectangle {
    id: player

    property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                           ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    // The stream of the page on show, as the loader resolved it.
    property string source: (typeof pageModel !== "undefined" && pageModel && pageModel.currentTest)
                            ? pageModel.currentTest.video : ""
    property alias playing: playButton.checked
    property int position: 0
    readonly property int seeking: video.position
    readonly property int loop: video.loops
    readonly property bool busy: video.status === MediaPlayer.Stalled || video.status === MediaPlayer.Buffering
                                 || video.status === MediaPlayer.Loading || video.status === MediaPlayer.UnknownStatus
                                 || (buffering && video.playbackState === MediaPlayer.PlayingState)
                                 || video.error !== MediaPlayer.NoError
    property string videoLink: ""

    // Where the pointer was last seen over the player: the window re-sends
    // hover events with every changed frame, and those at the same point are
    // no movement.
    property real pointerX: -1
    property real pointerY: -1
    function pointerAt(x, y) {
        if (x === pointerX && y === pointerY)
            return
        pointerX = x
        pointerY = y
        veil.reveal()
    }

    // A playing video whose position stays put over two reports in a row
    // (a second apart) is waiting for data. One repeated report is no sign:
    // the start of playback and its end report the position they stand at.
    property bool buffering: false
    property int lastReport: -1
    property int repeatedReports: 0
    function forgetReports() {
        buffering = false
        repeatedReports = 0
        lastReport = -1
    }

    function show() {
        pointerX = -1
        opacity = 1
    }
    function hide() {
        playing = false
        opacity = 0
    }

    onPositionChanged: video.seek(position)

    color: "black"
    opacity: 0
    visible: opacity > 0
    z: 2
    Behavior on opacity { NumberAnimation { duration: 200 } }

    // Nothing below the player takes a click while it is up.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    Video {
        id: video
        objectName: "video"
        anchors.fill: parent
        source: player.source
        volume: volumeSlider.position / 10
        muted: !player.visible
        loops: loopButton.checked ? MediaPlayer.Infinite : 1

        onPositionChanged: {
            if (position !== player.lastReport || playbackState !== MediaPlayer.PlayingState)
                player.repeatedReports = 0
            else
                player.repeatedReports += 1
            player.buffering = player.repeatedReports >= 2
            player.lastReport = position
            if (!timeline.seeking)
                timeline.seek(position)
        }
        onStatusChanged: {
            if (status === MediaPlayer.EndOfMedia) {
                player.forgetReports()
                playButton.checked = false
            }
        }
        onPlaybackStateChanged: player.forgetReports()
        onSourceChanged: player.forgetReports()
        onErrorChanged: {
            if (error !== MediaPlayer.NoError)
                console.log("error: " + errorString)
        }
    }

    LoaderScreen {
        anchors.fill: parent
        color: "transparent"
        visible: player.busy && player.visible
    }

    MouseArea {
        id: controlsArea
        objectName: "controlsArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: veil.opacity > 0 ? Qt.ArrowCursor : Qt.BlankCursor
        // The first movement after the controls hid arrives as an entry.
        onEntered: player.pointerAt(mouseX, mouseY)
        onPositionChanged: player.pointerAt(mouse.x, mouse.y)
        onClicked: playButton.checked = !playButton.checked
    }

    Rectangle {
        id: veil
        objectName: "veil"
        anchors.fill: parent
        color: "#80000000"
        opacity: 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        function reveal() {
            opacity = 1
            hideTimer.restart()
        }

        Timer {
            id: hideTimer
            interval: 3000
            repeat: false
            onTriggered: veil.opacity = 0
        }

        // Movements over the controls keep them up as well.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onPositionChanged: player.pointerAt(mouse.x, mouse.y)
            onClicked: playButton.checked = !playButton.checked
        }

        AbstractButton {
            id: playButton
            objectName: "playButton"
            anchors.centerIn: parent
            width: player.scaled(112)
            height: width
            checkable: true
            onCheckedChanged: checked ? video.play() : video.pause()
            contentItem: Image {
                source: playButton.checked ? "qrc:/icons/video_player/btn_pause.svg"
                                           : "qrc:/icons/video_player/btn_play.svg"
                sourceSize.width: width
                sourceSize.height: height
            }
        }

        LirraPlayerSlider {
            id: timeline
            objectName: "timeline"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: player.scaled(120)
            width: parent.width - player.scaled(80)
            duration: video.duration
            onMouseMoved: veil.reveal()
            // Also when it is the position sought last: the video has moved on.
            onReleased: {
                player.position = position
                video.seek(position)
            }
            onWidthChanged: if (!seeking) seek(video.position)
        }

        LirraPlayerSlider {
            id: volumeSlider
            objectName: "volumeSlider"
            anchors.right: timeline.right
            anchors.top: timeline.bottom
            anchors.topMargin: player.scaled(20)
            width: 120
            duration: 10
            onMouseMoved: veil.reveal()
            Component.onCompleted: seek(7)
        }

        AbstractButton {
            id: loopButton
            objectName: "loopButton"
            anchors.left: timeline.left
            anchors.top: timeline.bottom
            anchors.topMargin: player.scaled(10)
            width: player.scaled(64)
            height: width
            checkable: true
            contentItem: Item {
                Image {
                    id: loopIcon
                    anchors.fill: parent
                    source: "qrc:/icons/video_player/btn_loop.svg"
                    sourceSize.width: width
                    sourceSize.height: height
                    visible: !loopButton.checked
                }
                ColorOverlay {
                    anchors.fill: parent
                    source: loopIcon
                    color: "#1F75DE"
                    visible: loopButton.checked
                }
            }
        }

        AbstractButton {
            id: closeButton
            objectName: "closeButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: player.scaled(20)
            width: player.scaled(52)
            height: width
            onClicked: player.hide()
            contentItem: Image {
                source: "qrc:/icons/btn_close_app.svg"
                sourceSize.width: width
                sourceSize.height: height
            }
        }
    }
}
