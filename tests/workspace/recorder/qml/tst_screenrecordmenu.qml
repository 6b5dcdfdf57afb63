import QtQuick 2.15
import QtTest 1.2
import "../../../../qml/recorder"

// The recorder's row in the right menu: what it tells the teacher.
Item {
    id: root
    width: 800
    height: 600

    // What the main screen gives the screens it holds.
    property string tmpDir: "/nonexistent"
    function getScaledValue(v) { return Math.round(v) }

    QtObject {
        id: fake_recorder
        signal recordingChanged(bool isRecording)
        signal pausedChanged(bool isPaused)
        signal videoSaved(bool saveResult, string error, bool showDialog)
        signal soundUnavailable(string message)
        property bool isRecording: false
        property bool isPaused: false
        property int starts: 0
        // Like the recorder on a machine whose audio input cannot be used.
        function startRecord() {
            ++starts
            isRecording = true
            recordingChanged(true)
            soundUnavailable("Звук не записывается: нет доступного микрофона")
        }
        function setTempDirectory(path) {}
        function getError() { return "" }
    }

    ScreenRecordMenu {
        id: menu
        x: 700
        recorder: fake_recorder
        toastParent: root
    }

    TestCase {
        name: "ScreenRecordMenu"
        when: windowShown

        function test_recording_without_sound_is_told() {
            menu.start()
            compare(menu.toast.text, "Начинается запись экрана...")
            tryCompare(fake_recorder, "starts", 1, 5000)
            // The start toast has closed; the notice follows it.
            tryCompare(menu.toast, "opened", true, 2000)
            compare(menu.toast.text, "Звук не записывается: нет доступного микрофона")
            compare(fake_recorder.starts, 1)
        }
    }
}
