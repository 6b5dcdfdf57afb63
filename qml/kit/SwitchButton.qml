import QtQuick 2.15
import QtQuick.Controls 2.15

Switch {
    id: switch_button

    font.family: "Calibri"
    font.pointSize: 14
    leftPadding: track.width + getScaledValue(10)

    indicator: Rectangle {
        id: track
        implicitWidth: 48
        implicitHeight: 26
        x: 0
        y: (switch_button.height - height) / 2
        radius: 13
        color: "#d7d8d8"

        Rectangle {
            width: 26
            height: 26
            radius: 13
            x: switch_button.checked ? track.width - width : 0
            color: switch_button.checked ? "#426fb6" : "#808180"
            Behavior on x { NumberAnimation { duration: 100 } }
        }
    }

    contentItem: Text {
        text: switch_button.text
        font: switch_button.font
        verticalAlignment: Text.AlignVCenter
    }
}
