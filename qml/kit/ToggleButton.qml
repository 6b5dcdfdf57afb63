import QtQuick 2.15
import QtQuick.Controls 2.15

// A check box drawn as two pictures: `first` unchecked, `second` checked.
Item {
    id: toggle_button

    property url first
    property url second
    property alias button_body: check_box

    implicitWidth: 64
    implicitHeight: 64
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    CheckBox {
        id: check_box
        anchors.fill: parent
        padding: 0
        spacing: 0
        scale: pressed ? 0.9 : 1

        Behavior on scale { NumberAnimation { duration: 200 } }

        background: Image {
            width: check_box.width
            height: check_box.height
            source: toggle_button.first
            sourceSize.width: width
            sourceSize.height: height
            opacity: check_box.checked ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
        indicator: Image {
            width: check_box.width
            height: check_box.height
            source: toggle_button.second
            sourceSize.width: width
            sourceSize.height: height
            opacity: check_box.checked ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
        contentItem: Item {}
    }
}
