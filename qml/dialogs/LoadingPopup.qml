import QtQuick 2.15
import QtQuick.Controls 2.15

// Keeps the user from editing while work is under way; only its owner closes it.
Popup {
    id: loading_popup

    anchors.centerIn: parent
    width: getScaledValue(120)
    height: getScaledValue(60)
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle { color: "#faffffff" }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }

    background: Item {}

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 15
            Repeater {
                model: 3
                Rectangle {
                    width: 15
                    height: 15
                    radius: 7.5
                    color: "#1f75de"
                    SequentialAnimation on y {
                        running: loading_popup.visible
                        loops: Animation.Infinite
                        NumberAnimation { from: -15; to: 15; easing.type: Easing.InQuad; duration: 500 + index * 100 }
                        NumberAnimation { from: 15; to: -15; easing.type: Easing.OutQuad; duration: 500 - index * 100 }
                    }
                }
            }
        }
    }
}
