import QtQuick 2.15

// The busy overlay: three bouncing dots on white.
Rectangle {
    id: loader

    function load(show) {
        if (show) {
            hideTimer.stop()
            visible = true
        } else {
            hideTimer.restart()
        }
    }

    color: "white"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: wheel.accepted = true
    }

    Row {
        anchors.centerIn: parent
        spacing: 15
        Repeater {
            model: 3
            Item {
                width: 15
                height: 45
                Rectangle {
                    id: dot
                    width: 15
                    height: 15
                    radius: 7.5
                    color: "#1f75de"
                    y: 15
                    SequentialAnimation on y {
                        running: loader.visible
                        loops: Animation.Infinite
                        NumberAnimation { from: 0; to: 30; easing.type: Easing.InQuad; duration: 500 + 100 * index }
                        NumberAnimation { from: 30; to: 0; easing.type: Easing.OutQuad; duration: 500 - 100 * index }
                    }
                }
            }
        }
    }

    Timer {
        id: hideTimer
        interval: 300
        repeat: false
        onTriggered: loader.visible = false
    }
}
