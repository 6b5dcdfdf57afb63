import QtQuick 2.15
import "../controls"

// An item of a right-menu submenu: slides out to the left of its button.
LirraRoundButton {
    id: item

    property int targetX: 0
    property int indexObject: 0
    property real scale_factor: 1
    readonly property bool shown: d.shown

    signal startedAnimation()

    width: getScaledValue(64) * scale_factor
    height: width
    transform: Translate { id: shift; x: item.targetX }

    onTargetXChanged: if (!d.shown) shift.x = targetX

    function startAnimation() {
        startedAnimation()
        // The intent, not the opacity: a toggle during a running fade reverses it.
        d.shown = !d.shown
        motion.restart()
    }

    QtObject {
        id: d
        property bool shown: false
    }

    SequentialAnimation {
        id: motion
        PauseAnimation { duration: 20 * item.indexObject }
        ParallelAnimation {
            NumberAnimation {
                target: shift; property: "x"
                to: d.shown ? 0 : item.targetX
                duration: 200 - 10 * item.indexObject
                easing.type: Easing.InQuad
            }
            NumberAnimation {
                target: item.button; property: "opacity"
                to: d.shown ? 1 : 0
                duration: 200 - 10 * item.indexObject
                easing.type: Easing.InQuad
            }
        }
    }
}
