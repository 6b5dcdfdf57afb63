import QtQuick 2.15
import QtQuick.Controls 2.15

// The page background: one of four ruled patterns or none, and a colour.
// The main window writes every change into the current page at once.
CustomDialog {
    id: selector

    property color backgroundColor: "white"
    property int backgroundType: -1
    readonly property var colors: ["white", "#FDFFF0", "#605C61", "#FFD6F6", "#FAE6E6", "#E6FAE7",
                                   "#112569", "#A82F2F", "#85138F", "#EDA437", "#E8DE27", "#000000"]

    width: getScaledValue(700)
    height: getScaledValue(258)
    frame.radius: getScaledValue(30)
    visibleClose: false
    rightUpCorner.visible: false
    moveIcon.anchors.right: undefined
    moveIcon.anchors.left: selector.left
    moveIcon.anchors.leftMargin: getScaledValue(20)

    onVisibleChanged: {
        if (!visible || !pageModel.currentTest)
            return
        var page = pageModel.currentTest
        if (page.background.length >= 3)
            return
        backgroundColor = page.backgroundColor
        backgroundType = Number(page.background)
    }

    Text {
        anchors.top: parent.top
        anchors.topMargin: getScaledValue(15)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Background")
        color: "#a3a3a2"
        font.family: "Calibri"
        font.pointSize: 18
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: getScaledValue(15)
        spacing: getScaledValue(25)

        Row {
            objectName: "patternRow"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: getScaledValue(10)
            Repeater {
                model: 4
                Rectangle {
                    readonly property int number: index + 1
                    readonly property bool checked: selector.backgroundType === number
                    objectName: "pattern" + number
                    width: getScaledValue(160)
                    height: getScaledValue(90)
                    border.width: checked ? 2 : 1
                    border.color: checked ? "#106b9c" : "#9DB2B2"
                    Image {
                        anchors.fill: parent
                        anchors.margins: parent.border.width
                        source: "qrc:/icons/backgrounds/" + parent.number + ".png"
                        sourceSize.width: width
                        sourceSize.height: height
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: selector.backgroundType = parent.checked ? -1 : parent.number
                    }
                }
            }
        }

        Row {
            objectName: "colorRow"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: getScaledValue(20)
            Repeater {
                model: selector.colors
                Rectangle {
                    objectName: "color" + index
                    width: getScaledValue(25)
                    height: width
                    radius: width / 2
                    color: modelData
                    border.width: 2
                    border.color: Qt.colorEqual(selector.backgroundColor, modelData) ? "black" : "#aaaaaa"
                    scale: colorMouse.pressed ? 0.9 : 1
                    Behavior on scale { NumberAnimation { duration: 200 } }
                    MouseArea {
                        id: colorMouse
                        anchors.fill: parent
                        onClicked: selector.backgroundColor = modelData
                    }
                }
            }
        }
    }
}
