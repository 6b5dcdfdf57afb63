import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import "qrc:/dialogs"

// The question dialog, the toast and the busy popup.
Item {
    id: root
    width: 800
    height: 600

    function getScaledValue(v) { return Math.round(v) }

    MouseArea {
        id: below
        anchors.fill: parent
        property int presses: 0
        onPressed: presses++
    }

    DialogWindow {
        id: dialog
        message.text: "Очистить все?"
    }

    Notification { id: toast }

    LoadingPopup { id: busy }

    SignalSpy { id: accepted_spy; target: dialog; signalName: "accepted" }
    SignalSpy { id: declined_spy; target: dialog; signalName: "declined" }

    TestCase {
        id: dialogs_test
        name: "Dialogs"
        when: windowShown

        property bool openWhenAnswered: true

        Connections {
            target: dialog
            function onAccepted() { dialogs_test.openWhenAnswered = dialog.opened }
            function onDeclined() { dialogs_test.openWhenAnswered = dialog.opened }
        }

        function init() {
            accepted_spy.clear()
            declined_spy.clear()
            below.presses = 0
        }

        function cleanup() {
            dialog.close()
            busy.close()
            toast.close()
            tryCompare(dialog, "visible", false)
            tryCompare(busy, "visible", false)
        }

        function openDialog() {
            dialog.open()
            tryCompare(dialog, "opened", true)
        }

        function test_closed_without_answer_data() {
            return [ { tag: "Escape", escape: true }, { tag: "press outside", escape: false } ]
        }

        function test_closed_without_answer(data) {
            openDialog()
            if (data.escape)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(root, 10, 10)
            tryCompare(dialog, "visible", false)
            compare(accepted_spy.count, 0)
            compare(declined_spy.count, 0)
            // Modal: the press that closed it went no further.
            compare(below.presses, 0)
        }

        function test_answers_data() {
            return [
                { tag: "Да", button: "dialog_yes", accepted: 1, declined: 0 },
                { tag: "Нет", button: "dialog_no", accepted: 0, declined: 1 }
            ]
        }

        function test_answers(data) {
            openDialog()
            openWhenAnswered = true
            mouseClick(findChild(dialog.contentItem, data.button))
            compare(accepted_spy.count, data.accepted)
            compare(declined_spy.count, data.declined)
            // It closes first, then answers.
            compare(openWhenAnswered, false)
            tryCompare(dialog, "visible", false)
        }

        function test_dialog_message() {
            openDialog()
            compare(dialog.message.text, "Очистить все?")
        }

        SignalSpy { id: timer_spy; signalName: "runningChanged" }

        function test_second_toast_restarts_the_timer() {
            var timer = findChild(toast, "notification_timer")
            verify(timer)
            timer_spy.target = timer
            toast.show("Проект сохранен")
            tryCompare(toast, "opened", true)
            verify(timer.running)
            timer_spy.clear()
            toast.show("Изображение сохранено в библиотеку")
            compare(toast.text, "Изображение сохранено в библиотеку")
            verify(toast.visible)
            // Stopped and started again: the full 2000 ms count again.
            compare(timer_spy.count, 2)
            verify(timer.running)
            compare(timer.interval, 2000)
            tryCompare(toast, "visible", false, 5000)
        }

        function test_toast_without_timer_stays() {
            var timer = findChild(toast, "notification_timer")
            toast.show("first")
            toast.showNoTimer("Начинается запись экрана...")
            verify(!timer.running)
            compare(toast.text, "Начинается запись экрана...")
            tryCompare(toast, "opened", true)
        }

        function test_busy_popup_swallows_input() {
            busy.open()
            tryCompare(busy, "opened", true)
            mouseClick(root, 20, 20)
            mouseClick(root, root.width / 2, root.height / 2)
            keyClick(Qt.Key_Escape)
            compare(below.presses, 0)
            verify(busy.opened)
            busy.close()
            tryCompare(busy, "visible", false)
            mouseClick(root, 20, 20)
            compare(below.presses, 1)
        }
    }
}
