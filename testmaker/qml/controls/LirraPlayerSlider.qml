import QtQuick 2.15

// The video player's slider: a rounded track filled up to the knob. The
// position follows the knob; seek() moves the knob from outside.
Item {
    id: slider

    property int duration: 0
    readonly property int position: track.width > 0
                                    ? Math.round(duration / track.width * (knob.x + knob.width / 2)) : 0
    readonly property bool seeking: trackArea.pressed || knobArea.pressed

    signal pressed()
    signal mouseMoved()
    signal released()

    function seek(offset) {
        var centre = duration > 0 ? offset / duration * track.width : 0
        placeKnob(centre)
    }
    function placeKnob(centre) {
        knob.x = Math.max(0, Math.min(track.width, centre)) - knob.width / 2
    }

    implicitHeight: knob.height

    Rectangle {
        id: track
        objectName: "track"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 10
        radius: height / 2
        color: "#d3d2d2"

        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: Math.max(0, knob.x + knob.width / 2)
            radius: parent.radius
            color: knob.color
        }
    }

    MouseArea {
        id: trackArea
        objectName: "trackArea"
        anchors.fill: parent
        onPressed: {
            slider.placeKnob(mouse.x)
            slider.pressed()
        }
        onPositionChanged: {
            if (!pressed)
                return
            slider.placeKnob(mouse.x)
            slider.mouseMoved()
        }
        onReleased: slider.released()
    }

    Rectangle {
        id: knob
        objectName: "knob"
        width: 18
        height: 18
        radius: width / 2
        x: -width / 2
        anchors.verticalCenter: parent.verticalCenter
        color: "#1F75DE"

        MouseArea {
            id: knobArea
            anchors.fill: parent
            drag.target: knob
            drag.axis: Drag.XAxis
            drag.threshold: 0
            drag.minimumX: -knob.width / 2
            drag.maximumX: track.width - knob.width / 2
            onPressed: slider.pressed()
            onPositionChanged: if (pressed) slider.mouseMoved()
            onReleased: slider.released()
        }
    }
}
