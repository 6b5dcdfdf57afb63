import QtQuick 2.15
import QtQuick.Controls 2.15

// A round tool button: an icon in its own colours over a small label.
ToolButton {
    id: button

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    property int iconSize: scaled(42)

    display: AbstractButton.TextUnderIcon
    icon.width: iconSize
    icon.height: iconSize
    icon.color: "transparent"
    font.family: "Calibri"
    font.pointSize: Math.max(1, scaled(12))
    hoverEnabled: true
    background: Rectangle {
        color: "transparent"
        radius: width / 2
    }
    scale: pressed && hovered ? 0.9 : 1
    Behavior on scale { NumberAnimation { duration: 200 } }
}
