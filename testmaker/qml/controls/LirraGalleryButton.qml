import QtQuick 2.15
import QtQuick.Controls 2.15

// Icon button of the library window with its caption beside it; fades in and out.
Item {
    id: gallery_button

    property bool shown: true
    property bool active: true
    property alias icon: round_button.icon.source
    property alias text: caption.text
    property int iconSize: getScaledValue(40)
    // The bottom bar sets its captions under the icons to keep the row narrow.
    property bool captionBelow: false

    signal clicked()

    width: captionBelow ? Math.max(round_button.width, caption.width)
                        : round_button.width + (caption.text.length > 0 ? getScaledValue(6) + caption.width : 0)
    height: captionBelow ? iconSize + getScaledValue(2) + caption.height : iconSize
    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: shown && active

    Behavior on opacity { NumberAnimation { duration: 200 } }

    RoundButton {
        id: round_button
        x: gallery_button.captionBelow ? Math.round((gallery_button.width - width) / 2) : 0
        width: gallery_button.iconSize
        height: width
        padding: 0
        icon.width: width
        icon.height: height
        icon.color: "transparent"
        opacity: gallery_button.active ? 1 : 0.5
        background: Item {}
        scale: pressed || caption_area.pressed ? 0.9 : 1
        Behavior on scale { NumberAnimation { duration: 100 } }
        onClicked: gallery_button.clicked()
    }

    Text {
        id: caption
        x: gallery_button.captionBelow ? Math.round((gallery_button.width - width) / 2) : round_button.width + getScaledValue(6)
        y: gallery_button.captionBelow ? round_button.height + getScaledValue(2) : Math.round((gallery_button.height - height) / 2)
        font.family: "Calibri"
        font.pixelSize: gallery_button.captionBelow ? getScaledValue(12) : getScaledValue(15)
        color: "#737373"

        MouseArea {
            id: caption_area
            anchors.fill: parent
            onClicked: gallery_button.clicked()
        }
    }
}
