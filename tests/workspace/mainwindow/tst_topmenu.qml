import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import "qrc:/menus"
import "qrc:/dialogs"

// The exit road of the top menu: its questions and outcomes.
Item {
    id: root
    width: 1000
    height: 700

    function getScaledValue(v) { return Math.round(v) }

    QtObject {
        id: slides
        property bool hasChanges: false
        property bool flagQuit: false
        property int saves: 0
        function saveOrShowDialog() { saves++ }
    }

    QtObject {
        id: recorder
        property bool isRecording: false
    }

    Notification { id: toast }

    TopMenu {
        id: top_menu
        anchors.top: parent.top
        anchors.right: parent.right
        slidePanel: slides
        recorder: recorder
        notification: toast
    }

    SignalSpy { id: quit_spy; target: top_menu; signalName: "quitRequested" }

    TestCase {
        name: "TopMenuExit"
        when: windowShown

        function init() {
            quit_spy.clear()
            slides.flagQuit = false
            slides.saves = 0
            recorder.isRecording = false
        }

        function cleanup() {
            top_menu.exit_dialog.close()
            toast.close()
            tryCompare(top_menu.exit_dialog, "visible", false)
        }

        function test_exit_data() {
            var save = "Сохранить изменения\n перед выходом?"
            var close = "Закрыть программу?"
            return [
                { tag: "changes, Да: save, then quit", changes: true, answer: "dialog_yes", message: save, quits: 0, saves: 1, flagQuit: true },
                { tag: "changes, Нет: quit unsaved", changes: true, answer: "dialog_no", message: save, quits: 1, saves: 0, flagQuit: false },
                { tag: "changes, Escape: stay", changes: true, answer: "", message: save, quits: 0, saves: 0, flagQuit: false },
                { tag: "no changes, Да: quit", changes: false, answer: "dialog_yes", message: close, quits: 1, saves: 0, flagQuit: false },
                { tag: "no changes, Нет: stay", changes: false, answer: "dialog_no", message: close, quits: 0, saves: 0, flagQuit: false }
            ]
        }

        function test_exit(data) {
            slides.hasChanges = data.changes
            top_menu.exitAction()
            var dialog = top_menu.exit_dialog
            tryCompare(dialog, "opened", true)
            compare(dialog.message.text, data.message)
            if (data.answer === "")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(dialog.contentItem, data.answer))
            tryCompare(dialog, "visible", false)
            compare(quit_spy.count, data.quits)
            compare(slides.saves, data.saves)
            compare(slides.flagQuit, data.flagQuit)
        }

        function test_exit_button_asks() {
            top_menu.showButtons(true)
            var exit = findChild(top_menu, "btn_exit")
            tryCompare(exit, "opacity", 1)
            slides.hasChanges = false
            mouseClick(exit)
            tryCompare(top_menu.exit_dialog, "opened", true)
            compare(top_menu.exit_dialog.message.text, "Закрыть программу?")
        }

        function test_recording_refuses_exit() {
            recorder.isRecording = true
            slides.hasChanges = true
            top_menu.exitAction()
            tryCompare(toast, "opened", true)
            compare(toast.text, "Для выхода из программы необходимо остановить запись экрана!")
            verify(!top_menu.exit_dialog.visible)
            compare(quit_spy.count, 0)
            compare(slides.saves, 0)
        }

        function test_minimise_only_in_whiteboard_mode() {
            top_menu.showButtons(true)
            var minimize = findChild(top_menu, "btn_minimize")
            var toggle = findChild(top_menu, "btn_mode_switch")
            tryCompare(minimize, "visible", true)
            var spy = signalSpy.createObject(top_menu, { target: top_menu, signalName: "whiteboardMode" })
            mouseClick(toggle)
            compare(top_menu.isWhiteBoardMode, false)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], false)
            verify(!minimize.visible)
            mouseClick(toggle)
            compare(top_menu.isWhiteBoardMode, true)
            tryCompare(minimize, "visible", true)
            spy.destroy()
        }

        Component { id: signalSpy; SignalSpy {} }
    }
}
