import QtQuick 2.15
import QtQuick.Controls 2.15

// The row of format controls: font, size, bold, italic, underline, colour
// and alignment of the text area in textField, changed at once.
Row {
    id: control

    property Item textField: null
    // The colour dialog that the colour circle opens, when the program has one.
    property var colorWheel: null

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    readonly property var sizes: [18, 24, 36, 48, 60, 84]
    property bool reloading: false

    function reload() {
        if (!textField)
            return
        reloading = true
        var list = (typeof fonts !== "undefined" && fonts) ? fonts : []
        familyBox.currentIndex = list.indexOf(textField.font.family)
        var size = textField.font.pointSize
        sizeBox.currentIndex = sizes.indexOf(size)
        sizeBox.editText = String(size)
        boldBox.checked = textField.font.bold
        italicBox.checked = textField.font.italic
        underlineBox.checked = textField.font.underline
        var a = textField.horizontalAlignment
        justifyButton.checked = a === TextEdit.AlignJustify
        centerButton.checked = a === TextEdit.AlignHCenter
        leftButton.checked = a === TextEdit.AlignLeft
        rightButton.checked = a === TextEdit.AlignRight
        if (colorWheel)
            colorWheel.color = textField.color
        reloading = false
    }
    function setSize(v) {
        if (!textField || isNaN(v) || v < 5 || v > 150)
            return false
        textField.font.pointSize = v
        return true
    }

    onTextFieldChanged: reload()
    Connections {
        target: control.textField
        function onFontChanged() { if (!control.reloading) control.reload() }
        function onHorizontalAlignmentChanged() { if (!control.reloading) control.reload() }
    }
    Connections {
        target: control.colorWheel
        ignoreUnknownSignals: true
        function onColorChanged() {
            if (!control.reloading && control.textField && control.colorWheel)
                control.textField.color = control.colorWheel.color
        }
    }

    spacing: scaled(15)

    LirraComboBox {
        id: familyBox
        objectName: "familyBox"
        anchors.verticalCenter: parent.verticalCenter
        width: control.scaled(180)
        model: (typeof fonts !== "undefined" && fonts) ? fonts : []
        // A family the program did not load is still named.
        displayText: currentIndex < 0 && control.textField ? control.textField.font.family : currentText
        onActivated: if (control.textField) control.textField.font.family = model[index]
    }

    LirraComboBox {
        id: sizeBox
        objectName: "sizeBox"
        anchors.verticalCenter: parent.verticalCenter
        width: control.scaled(90)
        editable: true
        model: control.sizes
        validatorValue: IntValidator { bottom: 5; top: 150 }
        onActivated: control.setSize(control.sizes[index])
        onAccepted: {
            control.setSize(parseInt(editText, 10))
            focus = false
            control.reload()
        }
        Keys.onReturnPressed: {
            control.setSize(parseInt(editText, 10))
            focus = false
            control.reload()
        }
        Keys.onEnterPressed: {
            control.setSize(parseInt(editText, 10))
            focus = false
            control.reload()
        }
    }

    LirraEditorCheckBox {
        id: boldBox
        objectName: "boldBox"
        anchors.verticalCenter: parent.verticalCenter
        text: "Ж"
        font.bold: true
        onToggled: if (control.textField) control.textField.font.bold = checked
    }
    LirraEditorCheckBox {
        id: italicBox
        objectName: "italicBox"
        anchors.verticalCenter: parent.verticalCenter
        text: "K"
        font.italic: true
        onToggled: if (control.textField) control.textField.font.italic = checked
    }
    LirraEditorCheckBox {
        id: underlineBox
        objectName: "underlineBox"
        anchors.verticalCenter: parent.verticalCenter
        text: "Ч"
        font.underline: true
        onToggled: if (control.textField) control.textField.font.underline = checked
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: control.scaled(8)
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Color")
            font.pointSize: 14
        }
        Rectangle {
            id: colorCircle
            objectName: "colorCircle"
            anchors.verticalCenter: parent.verticalCenter
            width: control.scaled(28)
            height: width
            radius: width / 2
            border.width: 1
            border.color: "#b5b6b6"
            color: control.textField ? control.textField.color : "black"
            scale: colorArea.pressed ? 0.9 : 1
            Behavior on scale { NumberAnimation { duration: 200 } }
            MouseArea {
                id: colorArea
                anchors.fill: parent
                onPressed: {
                    var wheel = control.colorWheel
                    if (!wheel || !wheel.parent)
                        return
                    var p = colorCircle.mapToItem(wheel.parent, colorCircle.width / 2, colorCircle.height)
                    wheel.x = p.x
                    wheel.y = p.y
                }
                onClicked: if (control.colorWheel) control.colorWheel.show()
            }
        }
    }

    ButtonGroup { id: alignGroup }
    LirraRadioButton {
        id: justifyButton
        objectName: "justifyButton"
        anchors.verticalCenter: parent.verticalCenter
        ButtonGroup.group: alignGroup
        source: "qrc:/icons/btn_align_justify.svg"
        onClicked: if (control.textField) control.textField.horizontalAlignment = TextEdit.AlignJustify
    }
    LirraRadioButton {
        id: centerButton
        objectName: "centerButton"
        anchors.verticalCenter: parent.verticalCenter
        ButtonGroup.group: alignGroup
        source: "qrc:/icons/btn_align_center.svg"
        onClicked: if (control.textField) control.textField.horizontalAlignment = TextEdit.AlignHCenter
    }
    LirraRadioButton {
        id: leftButton
        objectName: "leftButton"
        anchors.verticalCenter: parent.verticalCenter
        ButtonGroup.group: alignGroup
        source: "qrc:/icons/btn_align_left.svg"
        onClicked: if (control.textField) control.textField.horizontalAlignment = TextEdit.AlignLeft
    }
    LirraRadioButton {
        id: rightButton
        objectName: "rightButton"
        anchors.verticalCenter: parent.verticalCenter
        ButtonGroup.group: alignGroup
        source: "qrc:/icons/btn_align_right.svg"
        onClicked: if (control.textField) control.textField.horizontalAlignment = TextEdit.AlignRight
    }

    // Keeps the move icon of the panel clear of the controls.
    Item {
        width: control.scaled(24)
        height: width
    }
}
