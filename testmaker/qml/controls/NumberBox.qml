import QtQuick 2.15
import QtQuick.Controls 2.15

// A whole number from 0 to 100; what is typed is brought within [from, to]
// when the box loses the focus.
TextField {
    id: box

    property int from: 0
    property int to: 100
    property int value: -1
    // The width that shows the widest number whole; narrower, the field
    // scrolls its digits out of sight.
    readonly property real fitWidth: Math.ceil(widest.advanceWidth) + leftPadding + rightPadding + 2

    TextMetrics {
        id: widest
        font: box.font
        text: "100"
    }

    function clamped(v) { return Math.max(from, Math.min(to, v)) }
    function commit() {
        var typed = parseInt(text, 10)
        if (isNaN(typed)) {
            // Nothing typed keeps the number it had.
            text = value >= 0 ? String(value) : ""
            return
        }
        var v = clamped(typed)
        text = String(v)
        value = v
    }

    horizontalAlignment: TextInput.AlignHCenter
    font.pointSize: 14
    selectByMouse: true
    validator: RegExpValidator { regExp: /[0-9]{0,3}/ }
    background: Rectangle {
        color: "white"
        border.width: 1
        border.color: "#999999"
    }

    onActiveFocusChanged: if (!activeFocus) commit()
    onAccepted: focus = false
    Keys.onEnterPressed: focus = false
    onFromChanged: if (value >= 0) value = clamped(value)
    onToChanged: if (value >= 0) value = clamped(value)
    onValueChanged: text = value >= 0 ? String(value) : ""
    Component.onCompleted: text = value >= 0 ? String(value) : ""
}
