import QtQuick 2.15

// The six quick colours, sliding up one after another from under their button.
Item {
    id: fast_colors

    property bool show: false
    readonly property var colors: ["white", "blue", "green", "yellow", "black", "red"]
    readonly property int circleSize: getScaledValue(36)
    readonly property int spacing: getScaledValue(8)

    signal selectColor(var color)

    function toggle() {
        show = !show
        for (var i = 0; i < circles.count; ++i)
            circles.itemAt(i).slide()
    }

    width: circleSize
    height: circleSize

    Repeater {
        id: circles
        model: fast_colors.colors
        delegate: Rectangle {
            id: circle
            objectName: "fast_color_" + modelData
            // From the top: 0 for the first colour; the last sits nearest the button.
            property int fromTop: index
            property int fromBottom: fast_colors.colors.length - 1 - index
            property int animIndex: fast_colors.show ? fromBottom : fromTop
            readonly property real shownY: -(fromBottom + 1) * (fast_colors.circleSize + fast_colors.spacing)

            function slide() {
                slide_animation.restart()
            }

            width: fast_colors.circleSize
            height: width
            radius: width / 2
            color: modelData
            border.width: 1
            border.color: "#cccccc"
            opacity: fast_colors.show ? 1 : 0
            visible: opacity > 0
            y: 0

            Behavior on opacity { NumberAnimation { duration: 175 } }

            SequentialAnimation {
                id: slide_animation
                PauseAnimation { duration: circle.animIndex * 20 }
                NumberAnimation {
                    target: circle; property: "y"
                    to: fast_colors.show ? circle.shownY : 0
                    duration: Math.max(0, 150 - circle.animIndex * 10)
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: fast_colors.selectColor(modelData)
            }
        }
    }
}
