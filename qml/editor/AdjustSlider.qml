import QtQuick 2.15
import QtQuick.Controls 2.15

// A labelled slider of the picture editor; `released` only when the value
// differs from the one it had when pressed.
Row {
    id: adjust_slider

    property alias from: slider.from
    property alias to: slider.to
    property alias value: slider.value
    property alias text: label.text
    property alias slider: slider

    signal released()

    spacing: getScaledValue(50)

    Slider {
        id: slider
        property real pressedValue: 0
        width: getScaledValue(230)
        height: getScaledValue(20)
        padding: 0
        value: 0
        onPressedChanged: {
            if (pressed)
                pressedValue = value
            else if (value !== pressedValue)
                adjust_slider.released()
        }
        background: Rectangle {
            width: slider.width
            height: slider.height
            radius: getScaledValue(20)
            color: "#D7D8D8"
        }
        handle: Rectangle {
            x: slider.visualPosition * (slider.width - width)
            width: slider.height
            height: slider.height
            radius: height / 2
            color: "#1F75DE"
        }
    }

    Text {
        id: label
        anchors.verticalCenter: slider.verticalCenter
        font.family: "Calibri"
        font.pixelSize: getScaledValue(14)
        color: "#444444"
    }
}
