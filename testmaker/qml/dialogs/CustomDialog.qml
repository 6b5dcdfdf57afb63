import QtQuick 2.15
import QtQuick.Controls 2.15

// A floating panel for tool dialogs: fades in and out, can be dragged within
// the main window, and keeps wheel and hover events from the page below.
FocusScope {
    id: dialog

    property alias frame: frame
    property alias leftUpCorner: leftUpCorner
    property alias rightUpCorner: rightUpCorner
    property alias leftBottomCorner: leftBottomCorner
    property alias rightBottomCorner: rightBottomCorner
    property alias moveIcon: moveIcon
    property alias visibleClose: closeButton.visible
    property bool dragable: true
    default property alias content: frame.data

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    signal closed()

    function show() {
        opacity = 1
        forceActiveFocus()
    }
    function close() {
        opacity = 0
        focus = false
        closed()
    }

    opacity: 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200 } }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        drag.target: dialog.dragable ? dialog : null
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: dialog.parent ? dialog.parent.width - dialog.width : 0
        drag.maximumY: dialog.parent ? dialog.parent.height - dialog.height : 0
        onWheel: wheel.accepted = true
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        color: "white"
        border.width: 1
        border.color: "#d7d8d8"
        radius: dialog.scaled(10)
    }

    Rectangle {
        id: leftUpCorner
        anchors.left: parent.left
        anchors.top: parent.top
        width: frame.radius; height: frame.radius
        color: "white"; border.width: 1; border.color: "#d7d8d8"
    }
    Rectangle {
        id: rightUpCorner
        anchors.right: parent.right
        anchors.top: parent.top
        width: frame.radius; height: frame.radius
        color: "white"; border.width: 1; border.color: "#d7d8d8"
    }
    Rectangle {
        id: leftBottomCorner
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: frame.radius; height: frame.radius
        color: "white"; border.width: 1; border.color: "#d7d8d8"
    }
    Rectangle {
        id: rightBottomCorner
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: frame.radius; height: frame.radius
        color: "white"; border.width: 1; border.color: "#d7d8d8"
    }

    Image {
        id: moveIcon
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: dialog.scaled(20)
        anchors.rightMargin: dialog.scaled(15)
        source: "qrc:/icons/btn_move.svg"
    }

    Item {
        id: closeButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 2
        width: dialog.scaled(52)
        height: width
        Image {
            anchors.fill: parent
            source: "qrc:/icons/btn_close_app.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
        MouseArea {
            anchors.fill: parent
            onClicked: dialog.close()
        }
    }
}
