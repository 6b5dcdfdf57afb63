import QtQuick 2.15
import QtQuick.Controls 2.15

// A switch with a grey track and a knob that turns blue when on.
Switch {
    id: control

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    font.pointSize: 14
    spacing: scaled(10)

    indicator: Rectangle {
        implicitWidth: 48
        implicitHeight: 26
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 13
        color: "#d7d8d8"
        Rectangle {
            x: control.checked ? parent.width - width : 0
            width: 26
            height: 26
            radius: 13
            color: control.checked ? "#426fb6" : "#808180"
            Behavior on x { NumberAnimation { duration: 100 } }
        }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        verticalAlignment: Text.AlignVCenter
        leftPadding: control.indicator.width + control.spacing
    }
}
