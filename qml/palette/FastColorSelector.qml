import QtQuick 2.15
import QtQuick.Controls 2.15
import "../kit"

// The colour selector that opens where a finger rests: six colours around
// the eraser, and the size below.
Item {
    id: fast_color

    // Set by a press on one of the selector's own controls, so that the
    // press does not close it.
    property bool delayHide: false
    // The palette whose size the slider shows and sets.
    property var paletteItem: null
    property real progress: 0
    readonly property var colors: ["white", "blue", "green", "yellow", "black", "red"]

    signal selectColor(var color)
    signal selectEraser()

    function show(px, py) {
        x = Math.round(px - width / 2)
        y = Math.round(py - height / 2)
        delayHide = false
        if (paletteItem)
            size_slider.value = paletteItem.brushSize
        opacity = 1
        progress = 0
        open_animation.restart()
    }

    function hide() {
        open_animation.stop()
        delayHide = false
        opacity = 0
    }

    // Called on the turn after any press on the parent.
    function hideSelector() {
        if (!delayHide)
            hide()
        delayHide = false
    }

    width: getScaledValue(126)
    height: getScaledValue(140)
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    NumberAnimation {
        id: open_animation
        target: fast_color
        property: "progress"
        from: 0
        to: 1
        duration: 300
        easing.type: Easing.InOutCubic
    }

    Repeater {
        model: fast_color.colors
        delegate: Rectangle {
            objectName: "selector_" + modelData
            // Along an arc: the angle and the distance grow together.
            property real angle: (60 * index * fast_color.progress - 90) * Math.PI / 180
            property real radiusNow: fast_color.height / 2 * fast_color.progress
            width: getScaledValue(30)
            height: width
            radius: width / 2
            x: fast_color.width / 2 + Math.cos(angle) * radiusNow - width / 2
            y: fast_color.height / 2 + Math.sin(angle) * radiusNow - height / 2
            color: modelData
            border.width: 1
            border.color: "#cccccc"
            MouseArea {
                anchors.fill: parent
                onPressed: fast_color.delayHide = true
                onCanceled: fast_color.hide()
                onClicked: fast_color.selectColor(modelData)
            }
        }
    }

    Image {
        objectName: "selector_eraser"
        anchors.centerIn: parent
        width: getScaledValue(30)
        height: width
        sourceSize.width: width
        sourceSize.height: height
        source: "qrc:/files/btn_fast_erase.svg"
        MouseArea {
            anchors.fill: parent
            onPressed: fast_color.delayHide = true
            onCanceled: fast_color.hide()
            onClicked: fast_color.selectEraser()
        }
    }

    Connections {
        target: fast_color.paletteItem
        function onBrushSizeChanged() {
            size_slider.value = fast_color.paletteItem.brushSize
        }
    }

    QuickSlider {
        id: size_slider
        objectName: "selector_size"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.bottom
        anchors.topMargin: getScaledValue(12)
        width: getScaledValue(140)
        height: getScaledValue(30)
        from: 1
        to: 100
        value: 50
        handleColor: fast_color.paletteItem ? fast_color.paletteItem.paletteColor : "#1f75de"
        onPressedChanged: {
            if (pressed)
                fast_color.delayHide = true
        }
        onMoved: {
            if (fast_color.paletteItem)
                fast_color.paletteItem.setBrushSize(value)
        }
    }
}
