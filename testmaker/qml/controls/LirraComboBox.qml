import QtQuick 2.15
import QtQuick.Controls 2.15

// A small combo box whose content is a text input following the edit text.
ComboBox {
    id: box

    property var validatorValue: null

    width: getScaledValue(120)
    height: getScaledValue(40)
    font.pointSize: 10

    contentItem: TextInput {
        leftPadding: getScaledValue(8)
        rightPadding: box.indicator.width + getScaledValue(4)
        text: box.editable ? box.editText : box.displayText
        font: box.font
        readOnly: !box.editable
        // A box that is not typed into opens from a press anywhere on it;
        // an enabled input would take those presses for itself.
        enabled: box.editable
        validator: box.validatorValue
        verticalAlignment: Text.AlignVCenter
        clip: true
        selectByMouse: true
        onTextEdited: box.editText = text
        onAccepted: box.accepted()
    }

    indicator: Image {
        x: box.width - width - getScaledValue(6)
        y: (box.height - height) / 2
        width: getScaledValue(18)
        height: width
        source: "qrc:/icons/btn_arrow_down.svg"
        sourceSize.width: width
        sourceSize.height: height
        rotation: box.popup.visible ? 180 : 0
    }

    background: Rectangle {
        color: "white"
        border.width: 1
        border.color: "#b5b6b6"
    }

    popup: Popup {
        y: box.height
        width: box.width
        implicitHeight: Math.min(contentItem.implicitHeight, getScaledValue(300))
        padding: 1
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            ScrollIndicator.vertical: ScrollIndicator {}
        }
        background: Rectangle {
            border.width: 1
            border.color: "#b5b6b6"
            radius: 2
        }
    }
}
