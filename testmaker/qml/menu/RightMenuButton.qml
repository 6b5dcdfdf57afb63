import QtQuick 2.15
import "../controls"

// A column button of the right menu: slides down onto the handle and fades
// out when the menu closes, and back when it opens.
LirraRoundButton {
    id: item

    property int targetY: 0
    property int indexObject: 0
    property int delay: 0
    property real scale_factor: 1
    readonly property bool shown: d.shown

    signal startedAnimation()
    signal closingSubMenu()

    width: getScaledValue(64) * scale_factor
    height: width
    transform: Translate { id: shift; y: item.targetY }

    onTargetYChanged: if (!d.shown) shift.y = targetY
    onEnabledChanged: if (d.shown && !motion.running) button.opacity = enabled ? 1 : 0.5

    function startAnimation() {
        startedAnimation()
        // The intent, not the opacity: a toggle during a running fade reverses it.
        d.shown = !d.shown
        if (delay > 0) {
            delayTimer.interval = delay
            delayTimer.restart()
        } else {
            motion.restart()
        }
    }

    QtObject {
        id: d
        property bool shown: false
    }

    Timer {
        id: delayTimer
        repeat: false
        onTriggered: motion.restart()
    }

    SequentialAnimation {
        id: motion
        PauseAnimation { duration: 20 * item.indexObject }
        ParallelAnimation {
            NumberAnimation {
                target: shift; property: "y"
                to: d.shown ? 0 : item.targetY
                duration: 300 - 15 * item.indexObject
                easing.type: Easing.InQuad
            }
            NumberAnimation {
                target: item.button; property: "opacity"
                to: d.shown ? (item.enabled ? 1 : 0.5) : 0
                duration: 300 - 15 * item.indexObject
                easing.type: Easing.InQuad
            }
        }
    }
}
