import QtQuick 2.15
import QtQuick.Controls 2.15

// A check box shown as its text, framed while checked.
CheckBox {
    id: box

    font.pointSize: 18
    indicator: Rectangle {
        width: box.width
        height: box.height
        color: "transparent"
        border.width: 1
        border.color: "#b5b6b6"
        visible: box.checked
    }
    contentItem: Text {
        text: box.text
        font: box.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
