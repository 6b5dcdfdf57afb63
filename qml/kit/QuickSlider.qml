import QtQuick 2.15
import QtQuick.Controls 2.15

// Size slider of the quick panels. The value follows the finger, so a drag
// changes the size as it goes and `moved` always sees the value under it.
Slider {
    id: quick_slider

    property color handleColor: "#1f75de"

    width: getScaledValue(140)
    height: getScaledValue(44)
    live: true

    background: Rectangle {
        x: quick_slider.leftPadding
        y: quick_slider.topPadding + quick_slider.availableHeight / 2 - height / 2
        width: quick_slider.availableWidth
        height: getScaledValue(4)
        radius: height / 2
        color: "#d7d8d8"
    }
    handle: Rectangle {
        x: quick_slider.leftPadding + quick_slider.visualPosition * (quick_slider.availableWidth - width)
        y: quick_slider.topPadding + quick_slider.availableHeight / 2 - height / 2
        width: getScaledValue(22)
        height: width
        radius: width / 2
        color: quick_slider.handleColor
        border.width: 1
        border.color: "#808180"
    }
}
