import QtQuick 2.15
import QtQuick.Controls 2.15

// A multi-line text field with its format; the full field comes with the
// question forms.
Item {
    id: field

    property alias text: area.text
    property alias font: area.font
    property alias color: area.color
    property alias aligment: area.horizontalAlignment
    property alias placeholderText: area.placeholderText
    property alias textArea: area
    property int maximumLenght: 0
    property alias visibleRemove: removeButton.visible
    property bool reloadAligment: false
    property bool editabled: !pageModel.player
    property bool activateDrag: false
    property Item dragTarget: null
    property alias dragArea: dragMouse
    readonly property bool dragActive: dragMouse.drag.active

    signal remove()

    implicitHeight: Math.max(area.implicitHeight, getScaledValue(60))

    Flickable {
        anchors.fill: parent
        contentHeight: area.implicitHeight
        clip: true
        TextArea.flickable: TextArea {
            id: area
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            enabled: field.editabled
            background: Item {}
            onTextChanged: {
                if (field.maximumLenght > 0 && text.length > field.maximumLenght) {
                    remove(field.maximumLenght, text.length)
                    cursorPosition = text.length
                }
            }
        }
    }

    LirraRectangle { anchors.fill: parent; visible: !pageModel.player }

    MouseArea {
        id: dragMouse
        anchors.fill: parent
        enabled: field.activateDrag && !pageModel.player && !area.activeFocus
        drag.target: field.dragTarget
        drag.axis: Drag.YAxis
        onClicked: area.forceActiveFocus()
    }

    Image {
        id: removeButton
        visible: false
        width: getScaledValue(28)
        height: width
        anchors.horizontalCenter: parent.right
        anchors.verticalCenter: parent.top
        source: "qrc:/icons/btn_remove.svg"
        sourceSize.width: width
        sourceSize.height: height
        MouseArea {
            anchors.fill: parent
            onClicked: field.remove()
        }
    }
}
