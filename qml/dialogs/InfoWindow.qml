import QtQuick 2.15
import QtQuick.Controls 2.15
import "../kit"

// The About screen.
Rectangle {
    id: info_window

    // The update window, once the program has one: its hasNewVersion, its
    // opacity and its show().
    property var updateWindow: null

    function show() {
        opacity = 1
    }

    function hide() {
        opacity = 0
    }

    function versionText() {
        if (typeof updater !== "undefined" && updater && typeof updater.appVersion === "function")
            return updater.appVersion()
        return ""
    }

    anchors.fill: parent
    z: 3
    color: "white"
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    UIButton {
        id: close_button
        objectName: "info_close"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        scale_factor: getScaledValue(32) / 64
        button_body.icon.source: "qrc:/files/top_menu/close_app_btn.svg"
        button_body.onClicked: info_window.hide()
    }

    Column {
        anchors.centerIn: parent
        spacing: getScaledValue(20)

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: "Многофункциональный интерактивный редактор «Таври»\n" + info_window.versionText()
            font.family: "Calibri"
            font.bold: true
            font.pointSize: getScaledValue(16)
        }

        // Keeps its place while there is no newer version to offer.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: getScaledValue(140)
            height: getScaledValue(40)

            Button {
                id: update_button
                objectName: "info_update"
                anchors.fill: parent
                visible: info_window.updateWindow !== null && info_window.updateWindow.hasNewVersion === true
                // Whether the popup is on show, not its opacity, which a
                // closed popup does not leave at 0.
                opacity: info_window.updateWindow && info_window.updateWindow.visible ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 200 } }
                background: Rectangle { radius: getScaledValue(5); color: "#5bbf03" }
                contentItem: Text {
                    text: "Обновить"
                    color: "white"
                    font.family: "Calibri"
                    font.pointSize: getScaledValue(14)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: info_window.updateWindow.show()
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Поддержка:"
            font.family: "Calibri"
            font.pointSize: getScaledValue(16)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "support@tavri.example"
            color: "#3668b1"
            font.family: "Calibri"
            font.bold: true
            font.pointSize: getScaledValue(22)
        }

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/files/logo.svg"
            width: getScaledValue(170)
            height: width * 200 / 340
            sourceSize.width: width
            sourceSize.height: height
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: "Таври — редактор для уроков на интерактивной доске.\n"
                  + "Рисование кистями MyPaint (libmypaint), интерфейс на Qt,\n"
                  + "распознавание фигур с помощью OpenCV."
            color: "#555555"
            font.family: "Calibri"
            font.pointSize: getScaledValue(14)
        }
    }
}
