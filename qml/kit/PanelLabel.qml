import QtQuick 2.15

// Caption of a palette control.
Text {
    color: "#737373"
    font.family: "Calibri"
    font.bold: true
    font.pixelSize: getScaledValue(12)
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
