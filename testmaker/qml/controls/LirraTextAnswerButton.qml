import QtQuick 2.15
import QtQuick.Controls 2.15

// One accepted answer of a typed-answer page, with its remove button.
Item {
    id: row

    property var page: null
    property int answerIndex: -1

    property alias text: answerField.text
    property alias font: answerField.font
    property alias color: answerField.color
    property alias aligment: answerField.aligment
    property alias editor: answerField
    property int maximumLenght: 777
    property alias visibleRemoveAnswer: removeButton.visible

    signal removeAnswer()

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    implicitHeight: answerField.height

    LirraTextField {
        id: answerField
        objectName: "answerField"
        anchors.left: parent.left
        anchors.right: removeButton.left
        anchors.rightMargin: row.scaled(10)
        height: implicitHeight
        placeholderText: qsTr("Type your answer here ...")
        maximumLenght: row.maximumLenght
        onTextChanged: if (!reloadAligment && row.page) row.page.setAnswerText(row.answerIndex, text)
        onFontChanged: if (row.page) row.page.setAnswerFont(row.answerIndex, font)
        onColorChanged: if (row.page) row.page.setAnswerColor(row.answerIndex, color)
        onAligmentChanged: if (row.page) row.page.setAnswerAligment(row.answerIndex, aligment)
    }

    Image {
        id: removeButton
        objectName: "answerRemoveButton"
        anchors.right: parent.right
        anchors.top: parent.top
        width: row.scaled(28)
        height: width
        source: "qrc:/icons/btn_remove.svg"
        sourceSize.width: width
        sourceSize.height: height
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (typeof lirraColorWheelDialog !== "undefined" && lirraColorWheelDialog)
                    lirraColorWheelDialog.close()
                if (row.page)
                    row.page.removeAnswer(row.answerIndex)
                row.removeAnswer()
            }
        }
    }
}
