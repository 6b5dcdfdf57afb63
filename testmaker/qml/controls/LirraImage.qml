import QtQuick 2.15
import LirraTest 1.0

// The first picture of a list; in the editor framed with a remove button.
// A click shows the whole list full screen; with activateDrag the control
// drags another item vertically.
FocusScope {
    id: view

    property var source: []
    property alias visibleRemove: removeButton.visible
    property alias sourceWidth: picture.sourceSize.width
    property alias sourceHeight: picture.sourceSize.height
    property bool activateDrag: false
    property alias dragArea: dragMouse
    property Item dragTarget: null
    readonly property bool dragActive: dragMouse.drag.active

    signal remove()
    signal fullscreenPicture()

    FileUrl { id: localFiles }

    // Off after a click until the focus goes elsewhere, so that a click
    // meant for the picture does not start a drag.
    property bool dragSuspended: false
    onActiveFocusChanged: if (!activeFocus) dragSuspended = false

    readonly property bool editor: !pageModel.player
    visible: source !== undefined && source !== null && source.length > 0

    Image {
        id: picture
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: view.visible ? localFiles.fromLocalFile(view.source[0]) : ""
    }

    LirraRectangle {
        anchors.fill: parent
        visible: view.editor
    }

    MouseArea {
        id: dragMouse
        anchors.fill: parent
        enabled: view.activateDrag && view.editor && !view.dragSuspended
        drag.target: view.dragTarget
        drag.axis: Drag.YAxis
        onClicked: view.openViewer()
    }
    MouseArea {
        anchors.fill: parent
        enabled: !dragMouse.enabled
        onClicked: view.openViewer()
    }

    function openViewer() {
        if (typeof lirraColorWheelDialog !== "undefined" && lirraColorWheelDialog)
            lirraColorWheelDialog.close()
        forceActiveFocus()
        dragSuspended = true
        fullscreenPicture()
        if (typeof lirraGalleryViewer !== "undefined" && lirraGalleryViewer)
            lirraGalleryViewer.show(source)
    }

    Image {
        id: removeButton
        width: getScaledValue(28)
        height: width
        anchors.horizontalCenter: parent.right
        anchors.verticalCenter: parent.top
        z: 2
        source: "qrc:/icons/btn_remove.svg"
        sourceSize.width: width
        sourceSize.height: height
        visible: view.editor
        MouseArea {
            anchors.fill: parent
            onClicked: view.remove()
        }
    }
}
