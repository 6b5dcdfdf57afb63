import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The about window.
Rectangle {
    id: info

    property real uiScale: 1
    function scaled(v) { return Math.round(v * uiScale) }
    signal updateRequested()

    function show() { opacity = 1 }

    color: "white"
    z: 3
    opacity: 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200 } }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: wheel.accepted = true
    }

    Item {
        objectName: "infoCloseButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        width: info.scaled(32)
        height: width
        Image {
            anchors.fill: parent
            source: "qrc:/icons/btn_close_app.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
        MouseArea {
            anchors.fill: parent
            onClicked: info.opacity = 0
        }
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: info.scaled(180)
        anchors.bottomMargin: info.scaled(25)

        Text {
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            font.family: "Calibri"
            font.bold: true
            font.pointSize: Math.max(1, info.scaled(16))
            color: "black"
            text: "Многофункциональный интерактивный редактор «Таври»\n"
                  + (updater ? updater.appVersion() : Qt.application.version)
        }

        Rectangle {
            id: updateButton
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: info.scaled(15)
            width: info.scaled(140)
            height: info.scaled(40)
            radius: info.scaled(5)
            color: "#5bbf03"
            opacity: 0
            Text {
                anchors.centerIn: parent
                color: "white"
                font.family: "Calibri"
                text: "Обновить"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: info.updateRequested()
            }
        }

        Item { Layout.fillHeight: true }

        Text {
            Layout.alignment: Qt.AlignHCenter
            font.family: "Calibri"
            font.pointSize: Math.max(1, info.scaled(16))
            text: "Поддержка:"
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            font.family: "Calibri"
            font.pointSize: Math.max(1, info.scaled(22))
            font.bold: true
            color: "#3668b1"
            text: "support@tavri.example"
        }

        Item { Layout.fillHeight: true }

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: info.scaled(20)
            source: "qrc:/icons/logo.svg"
            sourceSize.width: info.scaled(170)
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            font.family: "Calibri"
            font.pointSize: Math.max(1, info.scaled(14))
            text: "Авторы и правообладатели: команда разработчиков «Таври»\n"
                  + "Дистрибьютор: «Таври»\n"
                  + "Разработано в России"
        }
    }
}
