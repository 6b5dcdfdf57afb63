import QtQuick 2.15
import QtQuick.Controls 2.15
import "../dialogs"
import "../kit"

// The row at the top right: whiteboard/desktop switch, minimise and exit.
Row {
    id: top_menu

    property bool isWhiteBoardMode: !mode_switch.button_body.checked
    property int btn_size: getScaledValue(40)
    property alias exit_dialog: exit_dialog

    // What the exit asks about: the slide panel (hasChanges, flagQuit,
    // saveOrShowDialog), the screen recorder and the toast.
    property var slidePanel: null
    property var recorder: typeof screenRecorder !== "undefined" ? screenRecorder : null
    property var notification: null

    signal minimized()
    signal whiteboardMode(bool isWhiteBoardMode)
    // The user chose to leave the program.
    signal quitRequested()

    function showButtons(isShow) {
        var value = isShow ? 1 : 0
        mode_switch.opacity = value
        minimize_button.opacity = value
        exit_button.opacity = value
    }

    function exitAction() {
        if (recorder && recorder.isRecording) {
            if (notification)
                notification.show("Для выхода из программы необходимо остановить запись экрана!")
            return
        }
        var changes = slidePanel ? slidePanel.hasChanges === true : false
        exit_dialog.withChanges = changes
        exit_dialog.message.text = changes ? "Сохранить изменения\n перед выходом?" : "Закрыть программу?"
        exit_dialog.open()
    }

    spacing: getScaledValue(10)

    ToggleButton {
        id: mode_switch
        objectName: "btn_mode_switch"
        width: top_menu.btn_size
        height: top_menu.btn_size
        opacity: 0
        first: "qrc:/files/top_menu/btn_white_board_mode_on.svg"
        second: "qrc:/files/top_menu/btn_white_board_mode_off.svg"
        button_body.onToggled: top_menu.whiteboardMode(top_menu.isWhiteBoardMode)
    }

    UIButton {
        id: minimize_button
        objectName: "btn_minimize"
        scale_factor: top_menu.btn_size / 64
        opacity: 0
        visible: opacity > 0 && top_menu.isWhiteBoardMode
        button_body.icon.source: "qrc:/files/top_menu/btn_minimize_app.svg"
        button_body.onClicked: top_menu.minimized()
    }

    UIButton {
        id: exit_button
        objectName: "btn_exit"
        scale_factor: top_menu.btn_size / 64
        opacity: 0
        button_body.icon.source: "qrc:/files/top_menu/close_app_btn.svg"
        button_body.onClicked: top_menu.exitAction()
    }

    DialogWindow {
        id: exit_dialog
        objectName: "exit_dialog"
        property bool withChanges: false
        parent: Overlay.overlay
        onAccepted: {
            if (withChanges) {
                top_menu.slidePanel.flagQuit = true
                top_menu.slidePanel.saveOrShowDialog()
            } else {
                top_menu.quitRequested()
            }
        }
        onDeclined: {
            if (withChanges)
                top_menu.quitRequested()
        }
    }
}
