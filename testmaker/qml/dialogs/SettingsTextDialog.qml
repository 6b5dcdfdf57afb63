import QtQuick 2.15
import QtQuick.Controls 2.15
import "../controls"

// The floating format panel; it edits whichever text field has the focus
// and nothing while it is hidden.
CustomDialog {
    id: panel

    property Item textField: placeholder
    property alias formatControl: formatControl
    property alias colorWheel: formatControl.colorWheel

    width: formatControl.width + 30
    height: formatControl.height + 30
    frame.radius: scaled(15)
    leftUpCorner.visible: false
    rightUpCorner.visible: false
    leftBottomCorner.visible: false
    rightBottomCorner.visible: false
    visibleClose: false

    function close() {
        opacity = 0
        focus = false
        if (colorWheel && colorWheel.close)
            colorWheel.close()
        closed()
    }

    onOpacityChanged: if (opacity === 0) textField = placeholder

    // Puts the panel's top left corner at (x, y) in its parent, kept whole
    // on screen where the place asked for lies partly outside.
    function placeWithin(px, py) {
        var w = parent ? parent.width : px + width
        var h = parent ? parent.height : py + height
        x = Math.max(0, Math.min(px, w - width))
        y = Math.max(0, Math.min(py, h - height))
    }

    TextArea {
        id: placeholder
        visible: false
    }

    LirraFormatControl {
        id: formatControl
        objectName: "formatControl"
        anchors.centerIn: parent
        textField: panel.textField
    }
}
