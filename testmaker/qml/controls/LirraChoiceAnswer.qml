import QtQuick 2.15
import QtQuick.Controls 2.15

// One answer of a choice page: the check control, the answer's picture and
// text, and in the editor the picture and remove buttons. The single- and
// multiple-choice rows differ in the check control and the result marks.
Item {
    id: row

    property bool multi: false
    property var page: null
    property int answerIndex: -1

    property alias text: answerField.text
    property alias font: answerField.font
    property alias color: answerField.color
    property alias aligment: answerField.aligment
    property alias editor: answerField
    property bool checked: false
    property int maximumLenght: 777
    property string picture: ""
    property bool correctAnswer: false
    property ButtonGroup group: ownGroup

    signal removePicture()
    signal removeAnswer()
    signal addPicture()

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }
    function closeFormatPanel() {
        if (typeof lirraColorWheelDialog !== "undefined" && lirraColorWheelDialog)
            lirraColorWheelDialog.close()
    }
    function videoPlaying() {
        return typeof lirraVideoPlayer !== "undefined" && lirraVideoPlayer && lirraVideoPlayer.playing
    }

    readonly property bool resultShown: pageModel.player && pageModel.result
    // While the row itself re-reads its state it writes nothing back.
    property bool reloading: false

    function load() {
        if (!page || answerIndex < 0)
            return
        reloading = true
        if (pageModel.player) {
            correctAnswer = page.isCorrect(answerIndex)
            checked = page.currentAnswer(answerIndex)
        } else {
            checked = page.isCorrect(answerIndex)
        }
        reloading = false
    }

    onCheckedChanged: {
        if (check.checked !== checked)
            check.checked = checked
        if (reloading || !page || answerIndex < 0)
            return
        if (pageModel.player)
            page.setAnswer(answerIndex, checked)
        else
            page.setAnswerCorrect(answerIndex, checked)
    }

    Component.onCompleted: load()

    implicitHeight: Math.max(check.height, content.implicitHeight)

    ButtonGroup { id: ownGroup }

    AbstractButton {
        id: check
        objectName: "answerCheck"
        anchors.left: parent.left
        anchors.top: parent.top
        width: row.scaled(42)
        height: width
        checkable: true
        enabled: !row.resultShown
        ButtonGroup.group: row.multi ? null : row.group
        onCheckedChanged: if (row.checked !== checked) row.checked = checked
        onClicked: if (row.multi) row.closeFormatPanel()
        readonly property string iconSource: {
            if (!row.resultShown)
                return checked ? "qrc:/icons/btn_answer_active.svg" : "qrc:/icons/btn_answer_inactive.svg"
            if (row.multi) {
                if (checked)
                    return row.correctAnswer ? "qrc:/icons/player/btn_correct.svg"
                                             : "qrc:/icons/player/btn_incorrect.svg"
                return "qrc:/icons/btn_answer_inactive.svg"
            }
            if (checked && !row.correctAnswer)
                return "qrc:/icons/player/btn_incorrect.svg"
            if (row.correctAnswer)
                return "qrc:/icons/player/btn_correct.svg"
            return "qrc:/icons/btn_answer_inactive.svg"
        }
        contentItem: Image {
            source: check.iconSource
            sourceSize.width: check.width
            sourceSize.height: check.height
        }
        background: null
    }

    Column {
        id: content
        anchors.left: check.right
        anchors.leftMargin: row.scaled(10)
        anchors.right: removeButton.left
        anchors.rightMargin: row.scaled(10)
        anchors.top: parent.top
        spacing: row.scaled(10)

        Item {
            width: parent.width
            height: row.picture !== "" ? row.scaled(29) + answerPicture.height : 0
            visible: row.picture !== ""
            LirraImage {
                id: answerPicture
                objectName: "answerPicture"
                y: row.scaled(29)
                width: row.scaled(260)
                height: row.scaled(168)
                source: row.picture !== "" ? [row.picture] : []
                onRemove: {
                    row.picture = ""
                    if (row.page)
                        row.page.removeAnswerPicture(row.answerIndex)
                    row.removePicture()
                }
            }
        }

        LirraTextField {
            id: answerField
            objectName: "answerField"
            width: Math.min(parent.width, row.width - 3 * removeButton.width)
            placeholderText: qsTr("Type your answer here ...")
            maximumLenght: row.maximumLenght
            enabled: !pageModel.player
            rightPadding: addPictureButton.visible ? addPictureButton.width + 8 : 6
            onTextChanged: if (!reloadAligment && row.page) row.page.setAnswerText(row.answerIndex, text)
            onFontChanged: if (row.page) row.page.setAnswerFont(row.answerIndex, font)
            onColorChanged: if (row.page) row.page.setAnswerColor(row.answerIndex, color)
            onAligmentChanged: if (row.page) row.page.setAnswerAligment(row.answerIndex, aligment)
            onEnabledChanged: {
                if (!row.multi && !row.videoPlaying())
                    row.load()
            }

            Image {
                id: addPictureButton
                objectName: "addPictureButton"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: row.scaled(28)
                height: width
                visible: !pageModel.player && row.picture === ""
                source: "qrc:/icons/btn_add_picture_into_answer.svg"
                sourceSize.width: width
                sourceSize.height: height
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        row.closeFormatPanel()
                        row.addPicture()
                    }
                }
            }
        }

        Text {
            objectName: "answerMark"
            visible: row.multi && row.resultShown
            leftPadding: row.scaled(30)
            font.family: "Calibri"
            font.pointSize: 16
            text: row.correctAnswer ? qsTr("Correct") : qsTr("Uncorrect")
            color: row.checked === row.correctAnswer ? "#6DB648" : "#FF0707"
        }
    }

    Image {
        id: removeButton
        objectName: "answerRemoveButton"
        anchors.right: parent.right
        anchors.top: parent.top
        width: row.scaled(28)
        height: width
        visible: !pageModel.player
        source: "qrc:/icons/btn_remove.svg"
        sourceSize.width: width
        sourceSize.height: height
        MouseArea {
            anchors.fill: parent
            onClicked: {
                row.closeFormatPanel()
                if (row.page)
                    row.page.removeAnswer(row.answerIndex)
                row.removeAnswer()
            }
        }
    }
}
