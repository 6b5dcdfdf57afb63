import QtQuick 2.15
import QtQuick.Controls 2.15
import "../dialogs"

// The update popup: offers a newer version, shows the download, and starts
// the installer once the user has had the chance to save the lesson.
Popup {
    id: update_window

    // The slide panel: its flagUpdate, saveOrShowDialog() and fileSaved.
    property var slidePanel: null
    // Set once the server named a newer version; the About screen then
    // offers to reopen the popup.
    property bool hasNewVersion: false
    // Ends the program for the installer.
    property var quitProgram: function () { Qt.quit() }
    // The save question was answered yes: the next fileSaved is the
    // install's; any other save is just a save.
    property bool installAfterSave: false

    readonly property string offerText: "Доступна новая версия программы. Загрузить ее прямо сейчас?"
    readonly property string installText: "Загрузка завершена. Для установки новой версии потребуется закрытие программы.\n Запустить установку?"

    property alias check_timer: check_timer
    property alias message_text: message_text
    property alias progress: progress
    property alias btn_cancel: btn_cancel
    property alias confirm_layout: confirm_layout
    property alias btn_yes: btn_yes
    property alias btn_no: btn_no
    property alias btn_hide: btn_hide
    property alias save_changes_dialog: save_changes_dialog

    // The check runs once, two seconds after the main screen is up.
    function startCheckTimer() {
        check_timer.start()
    }

    function show() {
        open()
    }

    function showOffer() {
        message_text.text = offerText
        btn_yes.isConfirmInstallMode = false
        confirm_layout.visible = true
    }

    // A download or install the user asked for failed: say why and offer
    // to try again; "Нет" and the arrow leave as always.
    function showFailure(reason) {
        progress.visible = false
        message_text.text = reason + " Попробовать ещё раз?"
        btn_yes.isConfirmInstallMode = false
        confirm_layout.visible = true
        if (!opened)
            open()
    }

    // Only a verified, started installer is a reason to quit.
    function install() {
        if (updater.runInstaller())
            quitProgram()
    }

    x: 0
    width: parent ? parent.width : 0
    height: getScaledValue(180)
    padding: 0
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "y"; from: -update_window.height; to: 0; duration: 300 }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 }
        }
    }
    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "y"; from: 0; to: -update_window.height; duration: 300 }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300 }
        }
    }

    background: Rectangle { color: "#99000000" }

    Timer {
        id: check_timer
        interval: 2000
        repeat: false
        onTriggered: updater.checkForUpdates()
    }

    Connections {
        target: updater
        function onNotifyNewVersion() {
            update_window.showOffer()
            update_window.hasNewVersion = true
            update_window.open()
        }
        function onUpdateFailed(message) {
            update_window.showFailure(message)
        }
        function onDownloadComplete() {
            progress.visible = false
            message_text.text = update_window.installText
            btn_yes.isConfirmInstallMode = true
            confirm_layout.visible = true
            if (!update_window.opened)
                update_window.open()
        }
    }

    Connections {
        target: update_window.slidePanel
        ignoreUnknownSignals: true
        function onFileSaved() {
            if (!update_window.installAfterSave)
                return
            update_window.installAfterSave = false
            update_window.install()
        }
    }

    contentItem: Item {
        Column {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right

            Text {
                id: message_text
                objectName: "update_message"
                width: parent.width
                height: text !== "" ? update_window.height / 2 : update_window.height / 5
                color: "white"
                font.family: "Calibri"
                font.pointSize: Math.max(1, getScaledValue(18))
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
            }

            ProgressBar {
                id: progress
                objectName: "update_progress"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: false
                from: 0
                to: 1
                value: updater.progress
                width: getScaledValue(600)
                height: getScaledValue(3)
                background: Rectangle {
                    implicitWidth: getScaledValue(600)
                    implicitHeight: getScaledValue(3)
                    radius: getScaledValue(3)
                    color: "#ffffff"
                }
                contentItem: Item {
                    implicitWidth: getScaledValue(600)
                    implicitHeight: getScaledValue(3)
                    Rectangle {
                        width: progress.visualPosition * parent.width
                        height: parent.height
                        radius: getScaledValue(3)
                        color: "#1F75DE"
                    }
                }
            }

            Item { width: 1; height: getScaledValue(20); visible: btn_cancel.visible }

            UpdateButton {
                id: btn_cancel
                objectName: "update_cancel"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: progress.visible
                color: "#b8b7b6"
                text: "Отменить"
                onClicked: {
                    updater.cancelDownload()
                    progress.visible = false
                    update_window.showOffer()
                }
            }

            Row {
                id: confirm_layout
                objectName: "update_confirm"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: getScaledValue(20)

                UpdateButton {
                    id: btn_yes
                    objectName: "update_yes"
                    property bool isConfirmInstallMode: false
                    color: "#5bbf03"
                    text: "Да"
                    onClicked: {
                        if (isConfirmInstallMode) {
                            update_window.close()
                            save_changes_dialog.open()
                        } else {
                            confirm_layout.visible = false
                            message_text.text = ""
                            progress.visible = true
                            updater.downloadInstaller()
                        }
                    }
                }
                // The pair stands a little further apart than the row's spacing.
                Item { width: Math.max(0, getScaledValue(30) - 2 * confirm_layout.spacing); height: 1 }
                UpdateButton {
                    id: btn_no
                    objectName: "update_no"
                    color: "#ad0909"
                    text: "Нет"
                    onClicked: update_window.close()
                }
            }
        }

        Item {
            id: btn_hide
            objectName: "update_hide"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: getScaledValue(40)
            height: getScaledValue(24)
            Image {
                anchors.centerIn: parent
                width: getScaledValue(15)
                height: getScaledValue(9)
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/files/btn_hide_update.svg"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: update_window.close()
            }
        }
    }

    DialogWindow {
        id: save_changes_dialog
        objectName: "update_save_dialog"
        parent: update_window.parent
        width: getScaledValue(500)
        height: getScaledValue(300)
        message.text: "Для установки обновления\n программа будет перезапущена.\nСохранить изменения\n перед выходом?"
        onAccepted: {
            if (update_window.slidePanel) {
                update_window.installAfterSave = true
                update_window.slidePanel.flagUpdate = true
                update_window.slidePanel.saveOrShowDialog()
            }
        }
        onDeclined: update_window.install()
    }
}
