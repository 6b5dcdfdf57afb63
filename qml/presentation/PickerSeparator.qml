import QtQuick 2.15

// The ":" between two pickers of the countdown.
Text {
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    text: ":"
    color: "white"
    font.family: "Calibri"
    font.pixelSize: getScaledValue(80)
}
