import QtQuick 2.15
import QtQuick.Controls 2.15

// The screen after the last page: "Ready", then the percentage and grade.
Rectangle {
    id: resultPage

    property bool hasAnswer: false
    property int percent: 0
    property int grade: 0

    readonly property bool resultShown: pageModel.player && pageModel.result
    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    // Back to the editor for a test being made, else the program ends.
    function leave() {
        if (pageModel.editable) {
            if (typeof lirraRightMenu !== "undefined" && lirraRightMenu && lirraRightMenu.switchPlayerEditor) {
                lirraRightMenu.switchPlayerEditor()
            } else {
                visible = false
                pageModel.result = false
                pageModel.player = false
            }
        } else if (typeof lirraMainWindow !== "undefined" && lirraMainWindow) {
            lirraMainWindow.close()
        }
    }
    function finish() {
        if (!hasAnswer) {
            if (typeof lirraUnansweredDialog !== "undefined" && lirraUnansweredDialog)
                lirraUnansweredDialog.open()
        } else if (pageModel.saveResult || pageModel.showResult) {
            pageModel.calcResult()
        } else {
            leave()
        }
    }

    color: "white"
    onVisibleChanged: if (visible) hasAnswer = pageModel.hasAllAnsweres()

    // Swallows presses meant for the page below.
    MouseArea { anchors.fill: parent }

    Connections {
        target: pageModel
        function onCalculatedResult(percent, grade) {
            resultPage.percent = percent
            resultPage.grade = grade
            if (pageModel.saveResult)
                pageModel.printResult(percent, grade)
            if (pageModel.showResult)
                pageModel.result = true
            else
                resultPage.leave()
        }
    }

    Rectangle {
        id: readyButton
        objectName: "readyButton"
        anchors.centerIn: parent
        width: resultPage.scaled(655)
        height: resultPage.scaled(60)
        radius: 15
        visible: !resultPage.resultShown
        color: resultPage.hasAnswer ? "#6DB648" : "#A3A3A2"
        scale: readyArea.pressed && readyArea.containsMouse ? 0.9 : 1.0
        Text {
            anchors.centerIn: parent
            text: qsTr("Ready")
            color: "white"
            font.family: "Calibri"
            font.pointSize: 24
        }
        MouseArea {
            id: readyArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: resultPage.finish()
        }
    }

    Column {
        anchors.centerIn: parent
        visible: resultPage.resultShown && pageModel.showResult
        spacing: resultPage.scaled(20)
        Text {
            objectName: "percentText"
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "Calibri"
            font.pointSize: 48
            textFormat: Text.StyledText
            text: qsTr("Your result:") + " <font color=\"#6DB648\">" + resultPage.percent + "%</font>"
        }
        Text {
            objectName: "gradeText"
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: "Calibri"
            font.pointSize: 48
            textFormat: Text.StyledText
            text: qsTr("Appraisal:") + " <font color=\"#FF0707\">" + resultPage.grade + "</font>"
        }
    }
}
