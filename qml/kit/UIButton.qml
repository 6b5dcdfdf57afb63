import QtQuick 2.15
import QtQuick.Controls 2.15

// Round icon button of the kit; the right menu slides these in and out.
Item {
    id: ui_button

    property alias button_body: round_button
    property real scale_factor: 1

    width: Math.round(64 * scale_factor)
    height: width
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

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

    MouseArea {
        id: press_area
        anchors.fill: parent
        enabled: round_button.enabled
        onClicked: round_button.clicked()
    }
}
