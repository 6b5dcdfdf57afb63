import QtQuick 2.15
import QtQuick.Controls 2.15

// The multi-line text field of every question, answer, title and text
// block. It hands itself to the format panel when it takes the focus.
FocusScope {
    id: field

    property alias text: area.text
    property alias font: area.font
    property alias color: area.color
    property alias aligment: area.horizontalAlignment
    property alias placeholderText: area.placeholderText
    property alias leftPadding: area.leftPadding
    property alias rightPadding: area.rightPadding
    property alias leftInset: area.leftInset
    property int maximumLenght: 0
    property alias visibleRemove: removeButton.visible
    property bool reloadAligment: false
    property bool editabled: !pageModel.player
    property bool activateDrag: false
    property Item dragTarget: null
    property alias dragArea: dragMouse
    readonly property bool dragActive: dragMouse.drag.active
    property alias textArea: area

    signal remove()
    signal pressAndHold(var mouse)
    signal doubledClicked(var mouse)
    signal clicked(var mouse)
    signal pressed(var mouse)
    signal released(var mouse)
    // The field took the focus while the format panel was hidden: the
    // screen that holds the field places the panel.
    signal formatPanelWanted()

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }
    function formatPanel() {
        return (typeof lirraColorWheelDialog !== "undefined") ? lirraColorWheelDialog : null
    }

    property bool dragSuspended: false
    property bool keepSelection: false

    implicitWidth: scaled(400)
    implicitHeight: Math.max(area.implicitHeight, scaled(60))

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        TextArea.flickable: TextArea {
            id: area
            objectName: "textArea"
            enabled: field.editabled
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            selectedTextColor: "white"
            textFormat: TextEdit.PlainText
            font.family: "Calibri"
            font.pointSize: 18
            background: null
            rightPadding: removeButton.visible ? removeButton.width : 6

            onTextChanged: {
                if (field.maximumLenght > 0 && length > field.maximumLenght) {
                    remove(field.maximumLenght, length)
                    cursorPosition = length
                }
            }
            onHorizontalAlignmentChanged: {
                // Laid out anew only when the text is set again.
                field.reloadAligment = true
                var kept = text
                text = ""
                text = kept
                field.reloadAligment = false
            }
            onActiveFocusChanged: {
                var panel = field.formatPanel()
                if (activeFocus) {
                    if (panel) {
                        var wasVisible = panel.visible
                        panel.textField = area
                        if (!wasVisible)
                            field.formatPanelWanted()
                        // Shown a moment later, so that the screens holding
                        // the field can still tell it was hidden and place it.
                        Qt.callLater(function() {
                            if (area.activeFocus)
                                panel.opacity = 1
                        })
                    }
                } else if (!field.keepSelection) {
                    deselect()
                    field.dragSuspended = false
                }
            }
            onPressed: field.pressed(event)
            onReleased: {
                field.released(event)
                field.clicked(event)
            }
            onPressAndHold: {
                field.pressAndHold(event)
                if (event.source === Qt.MouseEventNotSynthesized)
                    field.openContextMenu()
            }
        }

        ScrollBar.vertical: ScrollBar {
            policy: flick.contentHeight > flick.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
    }

    function openContextMenu() {
        keepSelection = true
        contextMenu.popup()
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onReleased: field.openContextMenu()
    }

    Menu {
        id: contextMenu
        objectName: "contextMenu"
        topPadding: 1
        bottomPadding: 1
        onClosed: field.keepSelection = false
        background: Rectangle {
            implicitWidth: 200
            implicitHeight: 40
            color: "white"
            border.width: 1
            border.color: "#F6F6F6"
        }
        MenuItem {
            text: qsTr("Copy")
            enabled: area.selectedText.length > 0
            font.family: "Calibri"
            font.pointSize: 14
            leftPadding: 15
            onTriggered: area.copy()
        }
        MenuItem {
            text: qsTr("Paste")
            font.family: "Calibri"
            font.pointSize: 14
            leftPadding: 15
            onTriggered: area.paste()
        }
    }

    LirraRectangle {
        anchors.fill: parent
        visible: !pageModel.player
    }

    MouseArea {
        id: dragMouse
        anchors.fill: parent
        enabled: field.activateDrag && !field.dragSuspended && !pageModel.player
        drag.target: field.dragTarget
        drag.axis: Drag.YAxis
        onClicked: {
            field.dragSuspended = true
            area.forceActiveFocus()
        }
    }

    Image {
        id: removeButton
        objectName: "removeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        width: field.scaled(28)
        height: width
        visible: false
        source: "qrc:/icons/btn_remove.svg"
        sourceSize.width: width
        sourceSize.height: height
        MouseArea {
            anchors.fill: parent
            onClicked: {
                var panel = field.formatPanel()
                if (panel)
                    panel.close()
                field.remove()
            }
        }
    }
}
