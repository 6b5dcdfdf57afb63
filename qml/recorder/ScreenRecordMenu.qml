import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import "../kit"
import "../dialogs"

// The recorder's place in the right menu: "Запись" opens a row with start,
// pause and stop; a finished recording is saved through the save dialog.
Item {
    id: record_menu

    property bool isShow: false
    property int iconSize: getScaledValue(60)
    property alias button_body: main_button
    property var recorder: typeof screenRecorder !== "undefined" ? screenRecorder : null
    // The main screen (keyboard hand-over) and its busy popup.
    property var mainScreen: null
    property var loadingPopup: null
    // The recorder's own toast, placed in the right menu's parent.
    property var toastParent: null
    readonly property alias toast: record_toast
    readonly property alias saveDialog: save_dialog
    readonly property bool recording: recorder !== null && recorder.isRecording
    readonly property bool paused: recorder !== null && recorder.isPaused

    function toggle() {
        isShow = !isShow
    }

    function start() {
        if (!recorder)
            return
        if (paused) {
            recorder.startRecord()
            return
        }
        if (record_toast.visible)
            return
        record_toast.startWhenClosed = true
        record_toast.show("Начинается запись экрана...")
    }

    function handOver() {
        if (mainScreen && typeof mainScreen.keyboardHandOver === "function")
            mainScreen.keyboardHandOver()
    }

    function handBack() {
        if (mainScreen && typeof mainScreen.keyboardHandBack === "function")
            mainScreen.keyboardHandBack()
    }

    // A target typed without the suffix gets it.
    function withSuffix(url) {
        var text = url.toString()
        return text.indexOf(".mp4") >= 0 ? text : text + ".mp4"
    }

    function acceptSave(url) {
        if (loadingPopup)
            loadingPopup.open()
        recorder.saveVideo(withSuffix(url))
        handBack()
    }

    width: iconSize
    height: main_button.height

    Component.onCompleted: {
        if (recorder)
            recorder.setTempDirectory(tmpDir)
    }

    Connections {
        target: record_menu.recorder
        function onRecordingChanged(isRecording) {
            if (isRecording)
                return
            var error = record_menu.recorder.getError()
            if (error === "") {
                record_menu.handOver()
                save_dialog.open()
            } else {
                record_toast.show(error)
            }
        }
        // The recording goes on without sound; the teacher is told.
        function onSoundUnavailable(message) {
            record_toast.show(message)
        }
        function onVideoSaved(saveResult, error, showDialog) {
            if (record_menu.loadingPopup)
                record_menu.loadingPopup.close()
            if (saveResult) {
                record_toast.show("Запись экрана сохранена")
                return
            }
            record_toast.show(error !== "" ? error : "Ошибка при сохранении записи экрана")
            if (showDialog) {
                record_menu.handOver()
                save_dialog.open()
            }
        }
    }

    QuickRow {
        anchors.right: main_button.left
        anchors.rightMargin: getScaledValue(8)
        shown: record_menu.isShow && main_button.opacity > 0

        UIButton {
            objectName: "btn_start_rec"
            scale_factor: getScaledValue(44) / 64
            opacity: !record_menu.recording || record_menu.paused ? 1 : 0.3
            button_body.icon.source: "qrc:/files/screen_rec/btn_start_rec.svg"
            button_body.onClicked: record_menu.start()
        }
        UIButton {
            objectName: "btn_pause_rec"
            scale_factor: getScaledValue(44) / 64
            opacity: record_menu.recording && !record_menu.paused ? 1 : 0.3
            button_body.icon.source: "qrc:/files/screen_rec/btn_pause_rec.svg"
            button_body.onClicked: record_menu.recorder.pauseRecord()
        }
        UIButton {
            objectName: "btn_stop_rec"
            scale_factor: getScaledValue(44) / 64
            visible: record_menu.recording && record_menu.isShow
            button_body.icon.source: "qrc:/files/screen_rec/btn_stop_rec.svg"
            button_body.onClicked: record_menu.recorder.stopRecord()
        }
    }

    UIButtonText {
        id: main_button
        objectName: "btn_rec_menu"
        scale_factor: record_menu.iconSize / 64
        button_body.icon.source: "qrc:/files/screen_rec/btn_rec_menu.svg"
        button_text.text: "Запись"
        button_body.onClicked: record_menu.toggle()

        // Red while recording, green while paused; it pulses only while seen.
        Rectangle {
            id: dot
            width: getScaledValue(8)
            height: width
            radius: width / 2
            anchors.top: parent.top
            anchors.right: parent.right
            visible: record_menu.recording
            color: record_menu.paused ? "#3dba3d" : "#e02020"
            SequentialAnimation on scale {
                running: dot.visible && main_button.opacity > 0
                loops: Animation.Infinite
                NumberAnimation { from: 0.5; to: 1; duration: 200 }
                PauseAnimation { duration: 200 }
                NumberAnimation { from: 1; to: 0.5; duration: 100 }
                PauseAnimation { duration: 1000 }
            }
        }
    }

    Notification {
        id: record_toast
        objectName: "record_toast"
        property bool startWhenClosed: false
        parent: record_menu.toastParent ? record_menu.toastParent : record_menu
        closePolicy: Popup.NoAutoClose
        onClosed: {
            if (startWhenClosed) {
                startWhenClosed = false
                record_menu.recorder.startRecord()
            }
        }
    }

    FileDialog {
        id: save_dialog
        title: "Введите имя"
        modality: Qt.ApplicationModal
        selectExisting: false
        selectMultiple: false
        nameFilters: ["Видео (*.mp4)", "Все файлы (*)"]
        folder: shortcuts.desktop
        onAccepted: record_menu.acceptSave(fileUrl)
        onRejected: record_menu.handBack()
    }
}
