import QtQuick 2.15
import QtQuick.Controls 2.15

// The framed strip with a plus under an answer list.
Item {
    id: strip

    property Flickable list: null
    signal clicked()

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    height: scaled(38)
    scale: area.pressed ? 0.9 : 1
    Behavior on scale { NumberAnimation { duration: 200 } }

    LirraRectangle { anchors.fill: parent }

    Image {
        anchors.centerIn: parent
        width: strip.scaled(24)
        height: width
        source: "qrc:/icons/btn_add_slide.svg"
        sourceSize.width: width
        sourceSize.height: height
    }

    MouseArea {
        id: area
        objectName: "addAnswerArea"
        anchors.fill: parent
        // The list stands still while the strip is pressed.
        Component.onCompleted: {
            if (strip.list)
                strip.list.interactive = Qt.binding(function() {
                    return !area.pressed && strip.list.contentHeight > strip.list.height
                })
        }
        onClicked: strip.clicked()
    }
}
