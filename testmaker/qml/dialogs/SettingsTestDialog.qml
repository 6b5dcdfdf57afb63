import QtQuick 2.15
import QtQuick.Controls 2.15
import "../controls"

// Grades and play options of the test.
CustomDialog {
    id: dialog

    width: content.width + scaled(140)
    height: content.height + scaled(160)
    moveIcon.visible: false

    // Bounds that keep the thresholds of grades 5 to 1 strictly decreasing.
    readonly property var initialFrom: [67, 43, 3, 1, 0]
    readonly property var initialTo: [100, 86, 65, 41, 1]

    function gradeBox(i) { return boxes.itemAt(i) ? boxes.itemAt(i).box : null }

    Column {
        id: content
        anchors.centerIn: parent
        spacing: dialog.scaled(30)

        Row {
            spacing: dialog.scaled(20)
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Result") + ":"
                font.pointSize: 14
            }
            Repeater {
                id: boxes
                model: 5
                Row {
                    property alias box: numberBox
                    spacing: dialog.scaled(6)
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: (5 - index) + " " + qsTr("from")
                        color: "#e2340f"
                        font.pointSize: 14
                    }
                    NumberBox {
                        id: numberBox
                        objectName: "gradeBox" + index
                        width: Math.max(dialog.scaled(58), fitWidth)
                        from: dialog.initialFrom[index]
                        to: dialog.initialTo[index]
                        value: pageModel.grades.length > index ? pageModel.grades[index] : -1
                        onValueChanged: if (value >= 0) pageModel.setGrade(index, value)
                        onActiveFocusChanged: {
                            if (activeFocus)
                                return
                            var before = dialog.gradeBox(index - 1)
                            var after = dialog.gradeBox(index + 1)
                            if (before)
                                before.from = value + 1
                            if (after)
                                after.to = value - 1
                        }
                        Connections {
                            target: pageModel
                            function onGradesChanged(grades) {
                                if (grades.length > index)
                                    numberBox.value = grades[index]
                            }
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "%"
                        font.pointSize: 14
                    }
                }
            }
        }

        SwitchButton {
            objectName: "shuffleSwitch"
            text: qsTr("Shuffle answeres")
            checked: pageModel.shuffle
            onToggled: pageModel.shuffle = checked
        }
        SwitchButton {
            objectName: "showResultSwitch"
            text: qsTr("Show result")
            checked: pageModel.showResult
            onToggled: pageModel.showResult = checked
        }
        Column {
            SwitchButton {
                objectName: "saveResultSwitch"
                text: qsTr("Save result")
                checked: pageModel.saveResult
                onToggled: pageModel.saveResult = checked
            }
            Text {
                leftPadding: dialog.scaled(64)
                text: qsTr("Function is available in offline mode. A file with result saves on desktop")
                font.family: "Calibri"
                font.pointSize: 12
            }
        }
    }
}
