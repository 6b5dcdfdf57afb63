import QtQuick 2.15
import QtTest 1.2
import QtMultimedia 5.15
import QtQuick.Window 2.15
import "qrc:/qml"
import "qrc:/qml/controls"

// The link control on a stand-in page, the player on a short local video,
// and the player's slider.
Item {
    id: root
    width: 1280
    height: 720

    QtObject {
        id: page
        property string video: ""
        property string tumbnail: ""
        property string sourceVideo: ""
        property bool videoFailed: false
    }
    QtObject {
        id: notification
        property var messages: []
        function show(text) { messages = messages.concat([text]) }
    }

    QtObject {
        id: bottomMenu
        property int stopped: 0
        function stopAudio() { stopped++ }
    }

    LirraVideo {
        id: control
        x: 100
        y: 100
        uiScale: 1
        page: page
        player: player
        bottomMenu: bottomMenu
        notification: notification
    }

    LirraPlayerSlider {
        id: slider
        x: 100
        y: 600
        width: 400
        duration: 60000
    }

    LirraVideoPlayer {
        id: player
        anchors.fill: parent
        uiScale: 1
        source: ""
    }

    // Busy dots on any frame drawn over a local video that plays with all
    // its data at hand.
    property bool busyWhilePlaying: false
    property var playerVideo: null
    Connections {
        target: root.Window.window
        function onFrameSwapped() {
            if (root.playerVideo && player.busy && root.playerVideo.playbackState === MediaPlayer.PlayingState
                    && root.playerVideo.status === MediaPlayer.Buffered)
                root.busyWhilePlaying = true
        }
    }

    SignalSpy { id: removedSpy; target: control; signalName: "removed" }
    SignalSpy { id: loadSpy; target: control; signalName: "loadVideo" }
    SignalSpy { id: releasedSpy; target: slider; signalName: "released" }
    SignalSpy { id: movedSpy; target: slider; signalName: "mouseMoved" }
    SignalSpy { id: framesSpy; target: root.Window.window; signalName: "frameSwapped" }

    TestCase {
        name: "LirraPlayerSlider"
        when: windowShown

        function init() {
            // The player covers everything while it is up.
            player.hide()
            tryCompare(player, "visible", false)
            slider.seek(0)
            releasedSpy.clear()
            movedSpy.clear()
        }

        // A 60 s video released at the middle of the track seeks to 30 s.
        function test_pressJumpsReleaseReports() {
            mousePress(slider, 200, slider.height / 2)
            verify(slider.seeking)
            compare(slider.position, 30000)
            mouseRelease(slider, 200, slider.height / 2)
            verify(!slider.seeking)
            compare(releasedSpy.count, 1)
            compare(slider.position, 30000)
        }

        function test_movingWithTheButtonDown() {
            mousePress(slider, 100, slider.height / 2)
            mouseMove(slider, 300, slider.height / 2, -1, Qt.LeftButton)
            verify(movedSpy.count > 0)
            compare(slider.position, 45000)
            // Past the end the knob stops at the end.
            mouseMove(slider, 460, slider.height / 2, -1, Qt.LeftButton)
            compare(slider.position, 60000)
            mouseRelease(slider, 460, slider.height / 2)
        }

        function test_seekPlacesTheKnob() {
            slider.seek(15000)
            var knob = findChild(slider, "knob")
            compare(knob.x + knob.width / 2, 100)
            compare(slider.position, 15000)
        }

        // The knob keeps its centre on the track however far it is dragged.
        function test_draggingTheKnob() {
            slider.seek(30000)
            var knob = findChild(slider, "knob")
            mousePress(knob, knob.width / 2, knob.height / 2)
            verify(slider.seeking)
            mouseMove(knob, knob.width / 2 + 10, knob.height / 2, -1, Qt.LeftButton)
            mouseMove(knob, knob.width / 2 + 400, knob.height / 2, -1, Qt.LeftButton)
            compare(knob.x + knob.width / 2, 400)
            compare(slider.position, 60000)
            mouseMove(knob, -600, knob.height / 2, -1, Qt.LeftButton)
            compare(knob.x + knob.width / 2, 0)
            compare(slider.position, 0)
            mouseRelease(knob, knob.width / 2, knob.height / 2)
            verify(!slider.seeking)
            compare(releasedSpy.count, 1)
        }
    }

    TestCase {
        name: "LirraVideo"
        when: windowShown

        function init() {
            player.hide()
            tryCompare(player, "visible", false)
            page.video = ""
            page.tumbnail = ""
            page.sourceVideo = ""
            page.videoFailed = false
            notification.messages = []
            control.hide()
            control.busyVideo = false
            control.busyThumbnail = false
            control.textField.text = ""
            removedSpy.clear()
            loadSpy.clear()
        }

        function test_linkWaitsThenShowsThePreview() {
            compare(control.opacity, 0)
            page.sourceVideo = "https://video.example/1"
            compare(control.opacity, 1)
            verify(control.busy)
            compare(control.textField.text, "https://video.example/1")
            verify(!control.textField.visible)
            page.tumbnail = testThumbnail
            verify(control.busyThumbnail === false && control.busy)
            page.video = testVideo
            verify(!control.busy)
            verify(findChild(control, "preview").visible)
            verify(!control.textField.visible)
        }

        // A link that gives no video ends the wait with a message and
        // leaves the link in the field, also for a control made afterwards.
        function test_failedLinkEndsTheWait() {
            page.sourceVideo = "https://bad.example/1"
            verify(control.busy)
            page.videoFailed = true
            verify(!control.busy)
            verify(control.textField.visible)
            compare(control.textField.text, "https://bad.example/1")
            compare(notification.messages, ["Не удалось загрузить видео по ссылке"])
            var component = Qt.createComponent("qrc:/qml/controls/LirraVideo.qml")
            var later = component.createObject(root, { page: page, notification: notification })
            verify(later)
            compare(later.opacity, 1)
            verify(!later.busy)
            compare(later.textField.text, "https://bad.example/1")
            later.destroy()
        }

        // A video without a thumbnail is shown without waiting for one.
        function test_videoWithoutThumbnailEndsTheWait() {
            page.sourceVideo = "https://video.example/5"
            verify(control.busy)
            page.video = testVideo
            verify(!control.busy)
            verify(findChild(control, "preview").visible)
        }

        function test_enterSubmitsTheTrimmedLink() {
            control.show()
            control.textField.forceActiveFocus()
            control.textField.text = "  https://video.example/2 "
            keyClick(Qt.Key_Return)
            compare(loadSpy.count, 1)
            compare(loadSpy.signalArguments[0][0], "https://video.example/2")
            compare(control.textField.text, "")
            verify(control.busy)
        }

        function test_emptyFieldSubmitsNothing() {
            control.show()
            control.textField.forceActiveFocus()
            control.textField.text = "   "
            keyClick(Qt.Key_Return)
            compare(loadSpy.count, 0)
            verify(!control.busy)
        }

        function test_removeHidesAndClears() {
            page.sourceVideo = "https://video.example/3"
            var remove = findChild(control, "removeButton")
            verify(remove.visible)
            mouseClick(remove)
            compare(removedSpy.count, 1)
            compare(control.opacity, 0)
            verify(!control.busy)
            compare(control.textField.text, "")
        }

        function test_playOpensThePlayer() {
            page.sourceVideo = "https://video.example/4"
            page.tumbnail = testThumbnail
            page.video = testVideo
            var before = bottomMenu.stopped
            mouseClick(findChild(control, "playButton"))
            compare(bottomMenu.stopped, before + 1)
            tryCompare(player, "opacity", 1)
            verify(player.playing)
            player.hide()
            tryCompare(player, "visible", false)
        }
    }

    TestCase {
        name: "LirraVideoPlayer"
        when: windowShown

        property var video: findChild(player, "video")
        property var veil: findChild(player, "veil")
        property int step: 0

        // A move to a point the pointer is not at yet brings the controls up.
        function reveal() {
            step = (step + 7) % 70
            mouseMove(player, 400 + step, 300 + step)
            tryCompare(veil, "opacity", 1)
        }

        function initTestCase() {
            verify(testVideo !== "", "ffmpeg could not make the test video")
            root.playerVideo = video
            player.source = testVideo
        }

        function init() {
            player.show()
            tryCompare(player, "opacity", 1)
        }

        function cleanup() {
            player.hide()
            tryCompare(player, "visible", false)
            findChild(player, "loopButton").checked = false
            player.source = testVideo
        }

        function test_playsAndEndUnchecks() {
            player.playing = true
            tryCompare(video, "playbackState", MediaPlayer.PlayingState, 10000)
            tryVerify(function() { return video.duration > 1500 }, 10000)
            tryVerify(function() { return player.seeking > 0 }, 10000)
            compare(video.volume, 0.7)
            verify(!video.muted)
            // Two seconds later the end has unchecked the play button.
            tryCompare(player, "playing", false, 10000)
        }

        // A local file never waits for data: no busy dots while it plays,
        // at its end, or when it is played again from there.
        function test_localVideoShowsNoBusyDots() {
            for (var round = 0; round < 2; ++round) {
                root.busyWhilePlaying = false
                player.playing = true
                tryCompare(video, "playbackState", MediaPlayer.PlayingState, 10000)
                tryVerify(function() { return player.seeking > 0 }, 10000)
                tryCompare(player, "playing", false, 10000)
                compare(root.busyWhilePlaying, false, "busy dots while playing, round " + round)
                compare(player.busy, false, "busy dots after the end, round " + round)
            }
        }

        function test_timelineSeeksOnRelease() {
            player.playing = true
            tryVerify(function() { return video.duration > 1500 }, 10000)
            player.playing = false
            reveal()
            var timeline = findChild(player, "timeline")
            mouseClick(timeline, timeline.width / 2, timeline.height / 2)
            compare(player.position, Math.round(video.duration / 2))
            tryVerify(function() { return Math.abs(video.position - video.duration / 2) < 300 }, 10000)
        }

        function test_loopToggle() {
            reveal()
            var loop = findChild(player, "loopButton")
            mouseClick(loop)
            compare(player.loop, MediaPlayer.Infinite)
            mouseClick(loop)
            compare(player.loop, 1)
        }

        function test_closeButtonPausesAndHides() {
            player.playing = true
            tryCompare(video, "playbackState", MediaPlayer.PlayingState, 10000)
            reveal()
            mouseClick(findChild(player, "closeButton"))
            verify(!player.playing)
            compare(video.playbackState, MediaPlayer.PausedState)
            tryCompare(player, "visible", false)
            verify(video.muted)
        }

        function test_controlsHideAfterThreeSeconds() {
            reveal()
            tryCompare(veil, "opacity", 0, 15000) // 3 s of stillness, however loaded the machine
            reveal()
        }

        // Frames of a playing video under a still pointer are no movement:
        // once hidden, the controls stay hidden.
        function test_controlsStayHiddenWhilePlaying() {
            compare(framesSpy.valid, true)
            var loop = findChild(player, "loopButton")
            loop.checked = true // the clip is shorter than the wait
            player.playing = true
            tryCompare(video, "playbackState", MediaPlayer.PlayingState, 10000)
            reveal()
            tryCompare(veil, "opacity", 0, 15000)
            framesSpy.clear()
            tryVerify(function() { return framesSpy.count >= 30 }, 20000)
            compare(veil.opacity, 0)
            verify(player.playing)
            reveal()
            player.playing = false
        }

        function test_clickTogglesPlayback() {
            reveal()
            mouseClick(player, 300, 200)
            verify(player.playing)
            mouseClick(player, 300, 200)
            verify(!player.playing)
        }

        function test_errorIsOnlyLogged() {
            player.source = "file:///nonexistent/clip.ogv"
            player.playing = true
            tryVerify(function() { return video.error !== MediaPlayer.NoError }, 10000)
            verify(player.busy)
            player.playing = false
        }
    }
}
