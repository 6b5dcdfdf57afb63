import QtQuick 2.15
import QtQuick.Controls 2.15

// A radio button drawn as its icon, framed while checked.
RadioButton {
    id: button

    property url source: ""

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    font.pointSize: 14
    padding: 0
    spacing: 0

    indicator: Rectangle {
        x: 0
        y: (button.height - height) / 2
        width: icon.width + 10
        height: icon.height + 10
        color: "transparent"
        border.width: button.checked ? 1 : 0
        border.color: "#b5b6b6"
        Image {
            id: icon
            anchors.centerIn: parent
            width: button.scaled(28)
            height: width
            source: button.source
            sourceSize.width: width
            sourceSize.height: height
        }
    }
    contentItem: Item {
        implicitWidth: button.indicator.width
        implicitHeight: button.indicator.height
    }
}
