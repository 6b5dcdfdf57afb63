import QtQuick 2.15
import QtQuick.Controls 2.15
import "controls"

// The form of a choice page: weight, question and answers. The single- and
// multiple-choice forms are this with their own rows.
Item {
    id: form

    property bool multi: false
    property var page: null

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
        if (!page)
            return
        question.text = page.question()
        question.font = page.questionFont()
        question.color = page.questionColor()
        question.aligment = page.questionAligment()
        questionLoaded = true
    }
    onPageChanged: loadQuestion()

    Connections {
        target: form.page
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
        currentIndex: form.page ? form.page.weight - 1 : 0
        onActivated: if (form.page) form.page.weight = index + 1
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

        LirraTextField {
            id: question
            objectName: "questionField"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: form.scaled(30)
            height: Math.min(implicitHeight, form.scaled(182))
            placeholderText: qsTr("Type a question here ...")
            enabled: !form.multi || !pageModel.player
            onTextChanged: if (!reloadAligment && form.questionLoaded) form.page.setQuestion(text)
            onFontChanged: if (form.questionLoaded) form.page.setQuestionFont(font)
            onColorChanged: if (form.questionLoaded) form.page.setQuestionColor(color)
            onAligmentChanged: if (form.questionLoaded) form.page.setQuestionAligment(aligment)
            onFormatPanelWanted: form.placeFormatPanel()
        }

        ListView {
            id: answers
            objectName: "answerList"
            anchors.top: question.bottom
            anchors.topMargin: form.scaled(30)
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: form.scaled(30)
            anchors.rightMargin: form.scaled(30)
            anchors.bottomMargin: form.scaled(30)
            clip: true
            model: form.page
            spacing: count > 0 ? form.scaled(32) : 0
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            // Every row stays, so that the exclusive group knows all of them.
            cacheBuffer: 100000

            ButtonGroup { id: singleGroup }

            ScrollBar.vertical: ScrollBar {
                policy: answers.contentHeight > answers.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            delegate: form.multi ? multiRow : singleRow

            footer: Item {
                width: answers.width
                height: pageModel.player ? 0 : strip.height + form.scaled(32)
                visible: !pageModel.player
                LirraAddAnswerStrip {
                    id: strip
                    y: form.scaled(32)
                    x: form.scaled(70)
                    width: parent.width - form.scaled(70) - form.scaled(48)
                    list: answers
                    onClicked: {
                        form.closeFormatPanel()
                        if (form.page)
                            form.page.appendAnswer()
                        answers.positionViewAtEnd()
                    }
                }
            }
        }
    }

    Component {
        id: singleRow
        LirraSingAnswerButton {
            page: form.page
            width: answers.width - form.scaled(20)
            answerIndex: index
            group: singleGroup
            text: model.TextDisplayRole
            font: model.FontDisplayRole
            color: model.ColorDisplayRole
            aligment: model.AligmentDisplayRole
            picture: model.PictureDisplayRole
            onAddPicture: form.askPicture(index)
        }
    }
    Component {
        id: multiRow
        LirraMultiAnswerButton {
            page: form.page
            width: answers.width - form.scaled(20)
            answerIndex: index
            text: model.TextDisplayRole
            font: model.FontDisplayRole
            color: model.ColorDisplayRole
            aligment: model.AligmentDisplayRole
            picture: model.PictureDisplayRole
            onAddPicture: form.askPicture(index)
        }
    }

    function askPicture(row) {
        if (typeof lirraImageGallery === "undefined" || !lirraImageGallery)
            return
        lirraImageGallery.answerIndex = row
        lirraImageGallery.forAnswerImage = true
        lirraImageGallery.show()
    }
}
