import QtQuick 2.15
import QtQuick.Controls 2.15

// A round icon button with a caption below; starts transparent, and is
// shown only while its button is faded in.
Item {
    id: control

    property alias button: button
    property alias source: icon.source
    property alias text: caption.text
    property alias checkable: button.checkable
    property alias checked: button.checked

    signal clicked()

    width: getScaledValue(72)
    height: width
    visible: button.opacity > 0

    RoundButton {
        id: button
        anchors.fill: parent
        opacity: 0
        padding: 0
        background: Item {}
        scale: pressed ? 0.8 : (checkable && checked ? 0.9 : 1.0)
        Behavior on scale { NumberAnimation { duration: 200 } }
        contentItem: Image {
            id: icon
            sourceSize.width: button.width
            sourceSize.height: button.height
            fillMode: Image.PreserveAspectFit
        }
        onClicked: control.clicked()
        onCheckedChanged: console.log("check: " + checked)
    }

    Text {
        id: caption
        anchors.top: button.bottom
        anchors.topMargin: getScaledValue(5)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        font.family: "Calibri"
        font.pointSize: 10
        opacity: button.opacity
    }
}
