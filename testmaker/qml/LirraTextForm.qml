import QtQuick 2.15
import QtQuick.Controls 2.15
import LirraTest 1.0
import "controls"

// The form of a typed-answer page: weight, question, and either the
// accepted answers (editor) or the pupil's answer (player).
Item {
    id: form

    property TextTest currentTest: visible ? pageModel.currentTest : null

    readonly property bool resultShown: pageModel.player && pageModel.result
    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }
    function formatPanel() {
        return (typeof lirraColorWheelDialog !== "undefined") ? lirraColorWheelDialog : null
    }
    function closeFormatPanel() {
        var panel = formatPanel()
        if (panel)
            panel.close()
    }
    function placeFormatPanel() {
        var panel = formatPanel()
        if (!panel || !panel.parent)
            return
        var p = form.mapToItem(panel.parent, 0, 0)
        panel.placeWithin(p.x + (form.width - panel.width) / 2, p.y - scaled(30) - panel.height)
    }
    // The field writes into the page only once it shows the page's own
    // question: the style's colour and the field's font arrive first.
    property bool questionLoaded: false
    function loadQuestion() {
        questionLoaded = false
        if (!currentTest)
            return
        question.text = currentTest.question()
        question.font = currentTest.questionFont()
        question.color = currentTest.questionColor()
        question.aligment = currentTest.questionAligment()
        questionLoaded = true
    }
    onCurrentTestChanged: loadQuestion()

    Connections {
        target: form.currentTest
        function onCleared() { form.loadQuestion() }
    }
    Component.onCompleted: loadQuestion()

    LirraComboBox {
        id: weightBox
        objectName: "weightBox"
        anchors.top: parent.top
        anchors.left: parent.left
        width: form.scaled(60)
        visible: !pageModel.player
        model: ["1", "2", "3", "4", "5"]
        currentIndex: form.currentTest ? form.currentTest.weight - 1 : 0
        onActivated: if (form.currentTest) form.currentTest.weight = index + 1
    }

    Item {
        id: area
        anchors.top: weightBox.visible ? weightBox.bottom : parent.top
        anchors.topMargin: weightBox.visible ? form.scaled(10) : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LirraRectangle {
            anchors.fill: parent
            visible: !pageModel.player
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                form.forceActiveFocus()
                form.closeFormatPanel()
            }
        }

        Column {
            id: column
            anchors.fill: parent
            anchors.margins: form.scaled(30)
            spacing: form.scaled(15)

            LirraTextField {
                id: question
                objectName: "questionField"
                width: parent.width
                height: Math.min(implicitHeight, form.scaled(182))
                placeholderText: qsTr("Type a question here ...")
                onTextChanged: if (!reloadAligment && form.questionLoaded) form.currentTest.setQuestion(text)
                onFontChanged: if (form.questionLoaded) form.currentTest.setQuestionFont(font)
                onColorChanged: if (form.questionLoaded) form.currentTest.setQuestionColor(color)
                onAligmentChanged: if (form.questionLoaded) form.currentTest.setQuestionAligment(aligment)
                onFormatPanelWanted: form.placeFormatPanel()
            }

            Item {
                width: parent.width
                height: pupilAnswer.height
                visible: pageModel.player
                TextField {
                    id: pupilAnswer
                    objectName: "pupilAnswer"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: form.scaled(10)
                    anchors.rightMargin: form.scaled(40)
                    font.family: "Calibri"
                    font.pointSize: 24
                    padding: 20
                    enabled: !form.resultShown
                    selectByMouse: true
                    background: Rectangle {
                        color: "transparent"
                        radius: 15
                        border.width: 2
                        border.color: {
                            if (form.resultShown) {
                                if (!form.currentTest || form.currentTest.isQuestionnaire)
                                    return "#D2D2D2"
                                return form.currentTest.passedTest() ? "#6DB648" : "#FF0707"
                            }
                            if (pageModel.player)
                                return pupilAnswer.activeFocus ? "#1F75DE" : "#D2D2D2"
                            return "#000000"
                        }
                    }
                    Component.onCompleted: text = form.currentTest ? form.currentTest.currentAnswer : ""
                    onTextChanged: if (form.currentTest) form.currentTest.currentAnswer = text
                }
            }

            Rectangle {
                objectName: "acceptedAnswers"
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                height: form.scaled(250)
                visible: form.resultShown && form.currentTest && !form.currentTest.isQuestionnaire
                color: "transparent"
                radius: 15
                border.width: 2
                border.color: "#D2D2D2"
                Text {
                    id: heading
                    width: parent.width
                    height: form.scaled(60)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: "Calibri"
                    font.pointSize: 24
                    text: qsTr("Correct answeres:")
                }
                ListView {
                    anchors.top: heading.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 15
                    clip: true
                    spacing: 20
                    model: parent.visible ? form.currentTest : null
                    delegate: Text {
                        width: ListView.view.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.family: "Calibri"
                        font.pointSize: 22
                        color: "#6DB648"
                        text: model.TextDisplayRole
                    }
                }
            }

            ListView {
                id: answers
                objectName: "answerList"
                width: parent.width
                height: column.height - question.height - column.spacing
                visible: !pageModel.player
                clip: true
                model: pageModel.player ? null : form.currentTest
                spacing: form.scaled(20)
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                ScrollBar.vertical: ScrollBar {
                    policy: answers.contentHeight > answers.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                delegate: LirraTextAnswerButton {
                    width: answers.width - form.scaled(20)
                    page: form.currentTest
                    answerIndex: index
                    text: model.TextDisplayRole
                    font: model.FontDisplayRole
                    color: model.ColorDisplayRole
                    aligment: model.AligmentDisplayRole
                }
                footer: Item {
                    width: answers.width
                    height: strip.height + form.scaled(20)
                    LirraAddAnswerStrip {
                        id: strip
                        y: form.scaled(20)
                        width: parent.width - form.scaled(48)
                        list: answers
                        onClicked: {
                            form.forceActiveFocus()
                            if (form.currentTest)
                                form.currentTest.appendAnswer()
                            answers.positionViewAtEnd()
                        }
                    }
                }
            }
        }
    }
}
