import QtQuick 2.15
import QtQuick.Controls 2.15

// A round tool button with its icon in its own colours and a label below.
ToolButton {
    id: button

    property int iconSize: getScaledValue(42)

    display: AbstractButton.TextUnderIcon
    icon.width: iconSize
    icon.height: iconSize
    icon.color: "transparent"
    font.family: "Calibri"
    font.pointSize: 12
    background: Item {}
    scale: pressed ? 0.9 : 1
    Behavior on scale { NumberAnimation { duration: 200 } }
}
