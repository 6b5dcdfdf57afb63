import QtQuick 2.15
import QtQuick.Controls 2.15
import "dialogs"

// The update popup: offers a newer version, shows the download, and starts
// the installer once the user has had the chance to save the test.
Popup {
    id: updateWindow

    property real uiScale: 1
    function scaled(v) { return Math.round(v * uiScale) }

    // The page list panel (its updateAfterSave, save() and fileSaved) and
    // the main window, which closes for the installer.
    property var leftMenu: null
    property var mainWindow: null
    property bool hasNewVersion: false
    // Ends the program for the installer when the user did not save.
    property var quitProgram: function () { Qt.quit() }

    readonly property string offerText: "Доступна новая версия программы. Загрузить ее прямо сейчас?"
    readonly property string installText: "Загрузка завершена. Для установки новой версии потребуется закрытие программы.\n Запустить установку?"

    property alias checkTimer: check_timer
    property alias messageText: message_text
    property alias progressBar: progress
    property alias cancelButton: btn_cancel
    property alias confirmLayout: confirm_layout
    property alias yesButton: btn_yes
    property alias noButton: btn_no
    property alias hideButton: btn_hide
    property alias saveChangesDialog: save_changes_dialog

    // The update client; screens built without one show nothing of it.
    readonly property var client: typeof updater !== "undefined" ? updater : null

    // Whether the save that the install waits for went wrong.
    property bool saveFailed: false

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

    // Only a verified, started installer is a reason to close.
    function installAfterSave() {
        if (leftMenu)
            leftMenu.updateAfterSave = false
        if (saveFailed)
            return
        if (client && client.runInstaller() && mainWindow)
            mainWindow.close()
    }

    function installWithoutSaving() {
        if (client && client.runInstaller())
            quitProgram()
    }

    x: 0
    width: parent ? parent.width : 0
    height: scaled(180)
    padding: 0
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "y"; from: -updateWindow.height; to: 0; duration: 300 }
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 }
        }
    }
    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "y"; from: 0; to: -updateWindow.height; duration: 300 }
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 300 }
        }
    }

    background: Rectangle { color: "#99000000" }

    // The check runs once, two seconds after the main window is built.
    Timer {
        id: check_timer
        interval: 2000
        repeat: false
        onTriggered: if (updateWindow.client) updateWindow.client.checkForUpdates()
    }
    Component.onCompleted: check_timer.start()

    Connections {
        target: updateWindow.client
        function onNotifyNewVersion() {
            updateWindow.showOffer()
            updateWindow.hasNewVersion = true
            updateWindow.open()
        }
        function onUpdateFailed(message) {
            updateWindow.showFailure(message)
        }
        function onDownloadComplete() {
            progress.visible = false
            message_text.text = updateWindow.installText
            btn_yes.isConfirmInstallMode = true
            confirm_layout.visible = true
            if (!updateWindow.opened)
                updateWindow.open()
        }
    }

    Connections {
        target: updateWindow.leftMenu
        ignoreUnknownSignals: true
        function onFileSaved() {
            if (updateWindow.leftMenu.updateAfterSave)
                updateWindow.installAfterSave()
        }
    }
    Connections {
        target: typeof projectManager !== "undefined" ? projectManager : null
        ignoreUnknownSignals: true
        function onSaveFailed() { updateWindow.saveFailed = true }
    }
    Connections {
        target: typeof pageModel !== "undefined" ? pageModel : null
        ignoreUnknownSignals: true
        function onSaveFailed() { updateWindow.saveFailed = true }
    }

    contentItem: Item {
        Column {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right

            Text {
                id: message_text
                objectName: "updateMessage"
                width: parent.width
                height: text !== "" ? updateWindow.height / 2 : updateWindow.height / 5
                color: "white"
                font.family: "Calibri"
                font.pointSize: Math.max(1, updateWindow.scaled(18))
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
            }

            ProgressBar {
                id: progress
                objectName: "updateProgress"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: false
                from: 0
                to: 1
                value: updateWindow.client ? updateWindow.client.progress : 0
                width: updateWindow.scaled(600)
                height: updateWindow.scaled(3)
                background: Rectangle {
                    implicitWidth: updateWindow.scaled(600)
                    implicitHeight: updateWindow.scaled(3)
                    radius: updateWindow.scaled(3)
                    color: "#ffffff"
                }
                contentItem: Item {
                    implicitWidth: updateWindow.scaled(600)
                    implicitHeight: updateWindow.scaled(3)
                    Rectangle {
                        width: progress.visualPosition * parent.width
                        height: parent.height
                        radius: updateWindow.scaled(3)
                        color: "#1F75DE"
                    }
                }
            }

            Item { width: 1; height: updateWindow.scaled(20); visible: btn_cancel.visible }

            DialogButton {
                id: btn_cancel
                objectName: "updateCancel"
                anchors.horizontalCenter: parent.horizontalCenter
                uiScale: updateWindow.uiScale
                visible: progress.visible
                color: "#b8b7b6"
                text: "Отменить"
                onClicked: {
                    if (updateWindow.client)
                        updateWindow.client.cancelDownload()
                    progress.visible = false
                    updateWindow.showOffer()
                }
            }

            Row {
                id: confirm_layout
                objectName: "updateConfirm"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: updateWindow.scaled(20)

                DialogButton {
                    id: btn_yes
                    objectName: "updateYes"
                    property bool isConfirmInstallMode: false
                    uiScale: updateWindow.uiScale
                    color: "#5bbf03"
                    text: "Да"
                    onClicked: {
                        if (isConfirmInstallMode) {
                            updateWindow.close()
                            save_changes_dialog.open()
                        } else {
                            confirm_layout.visible = false
                            message_text.text = ""
                            progress.visible = true
                            if (updateWindow.client)
                                updateWindow.client.downloadInstaller()
                        }
                    }
                }
                // The pair stands a little further apart than the row's spacing.
                Item { width: Math.max(0, updateWindow.scaled(30) - 2 * confirm_layout.spacing); height: 1 }
                DialogButton {
                    id: btn_no
                    objectName: "updateNo"
                    uiScale: updateWindow.uiScale
                    color: "#ad0909"
                    text: "Нет"
                    onClicked: updateWindow.close()
                }
            }
        }

        Item {
            id: btn_hide
            objectName: "updateHide"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: updateWindow.scaled(40)
            height: updateWindow.scaled(24)
            Image {
                anchors.centerIn: parent
                width: updateWindow.scaled(15)
                height: updateWindow.scaled(9)
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/icons/btn_hide_update.svg"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: updateWindow.close()
            }
        }
    }

    DialogWindow {
        id: save_changes_dialog
        objectName: "updateSaveDialog"
        parent: updateWindow.parent
        width: updateWindow.scaled(500)
        height: updateWindow.scaled(300)
        message: "Для установки обновления\n программа будет перезапущена.\nСохранить изменения\n перед выходом?"
        onAccepted: {
            if (!updateWindow.leftMenu)
                return
            updateWindow.saveFailed = false
            updateWindow.leftMenu.updateAfterSave = true
            updateWindow.leftMenu.save()
        }
        onDeclined: updateWindow.installWithoutSaving()
    }
}
