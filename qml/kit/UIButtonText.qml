import QtQuick 2.15
import QtQuick.Controls 2.15

// Round icon button with a caption under it.
Item {
    id: ui_button

    property alias button_body: round_button
    property alias button_text: caption
    property alias mouse_area: press_area
    property real scale_factor: 1

    width: Math.round(64 * scale_factor)
    height: width + caption.anchors.topMargin + caption.height
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 100 } }

    RoundButton {
        id: round_button

        property int anim_index: 0
        property int targetY: 0
        property int targetOpacity: 0
        property bool show: true

        function slideY(y, opacity, index) {
            targetY = y
            targetOpacity = opacity
            anim_index = index
            slide_animation.restart()
        }

        width: ui_button.width
        height: ui_button.width
        padding: 0
        icon.width: width
        icon.height: height
        icon.color: "transparent"
        background: Item {}
        scale: press_area.pressed ? 0.9 : 1

        Behavior on scale { NumberAnimation { duration: 200 } }

        ParallelAnimation {
            id: slide_animation
            SequentialAnimation {
                PauseAnimation { duration: round_button.anim_index * 20 }
                NumberAnimation {
                    target: ui_button; property: "y"; to: round_button.targetY
                    duration: Math.max(0, 200 - round_button.anim_index * 15); easing.type: Easing.InQuad
                }
            }
            SequentialAnimation {
                PauseAnimation { duration: round_button.anim_index * 20 }
                NumberAnimation {
                    target: ui_button; property: "opacity"; to: round_button.targetOpacity
                    duration: Math.max(0, 200 - round_button.anim_index * 15); easing.type: Easing.InQuad
                }
            }
        }
    }

    Text {
        id: caption
        anchors.top: round_button.bottom
        anchors.topMargin: getScaledValue(3)
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#737373"
        font.family: "Calibri"
        font.pixelSize: getScaledValue(12)
        horizontalAlignment: Text.AlignHCenter
    }

    MouseArea {
        id: press_area
        anchors.fill: parent
        enabled: round_button.enabled
        onClicked: round_button.clicked()
    }
}
