import QtQuick 2.15
import LirraTest 1.0

// The colour dialog of the text format panel: the wheel and two rows of
// swatches. Every change of the wheel's colour runs onColorChanged.
CustomDialog {
    id: dialog
    objectName: "color_wheel_dialog"

    property alias color: lirraColorWheel.color
    property alias wheel: lirraColorWheel

    width: scaled(240)
    height: scaled(410)
    frame.radius: scaled(24)
    visibleClose: false
    clip: false
    leftUpCorner.visible: false
    moveIcon.width: scaled(22)
    moveIcon.fillMode: Image.PreserveAspectFit
    moveIcon.anchors.topMargin: scaled(13)
    moveIcon.anchors.rightMargin: scaled(13)

    readonly property var swatches: [
        ["#FFFFFF", "#0070C0", "#FFC000", "#FFFF00", "#51D053", "#FF0000"],
        ["#000000", "#C351D0", "#059E8F", "#00B0F0", "#966423", "#9E2525"]
    ]

    Item {
        objectName: "color_wheel_dialog_close"
        x: dialog.scaled(5)
        y: dialog.scaled(5)
        width: dialog.scaled(42)
        height: width
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "white"
        }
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

    ColorWheel {
        id: lirraColorWheel
        objectName: "lirraColorWheel"
        width: dialog.scaled(300)
        height: dialog.scaled(300)
        anchors.horizontalCenter: parent.horizontalCenter
        y: dialog.scaled(30)
    }

    // Above the frame's corner squares, which the lower swatches reach into.
    Column {
        parent: dialog
        z: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: dialog.scaled(10)
        anchors.rightMargin: dialog.scaled(10)
        anchors.bottomMargin: dialog.scaled(8)
        spacing: dialog.scaled(10)

        Repeater {
            model: dialog.swatches
            delegate: Row {
                id: swatch_row
                property var colors: modelData
                spacing: dialog.scaled(12)
                Repeater {
                    model: swatch_row.colors
                    delegate: Rectangle {
                        objectName: "swatch_" + modelData
                        width: (dialog.width - dialog.scaled(20) - 5 * dialog.scaled(12)) / 6
                        height: width
                        radius: width / 2
                        color: modelData
                        border.width: 1
                        border.color: "#B2B1B0"
                        MouseArea {
                            anchors.fill: parent
                            onClicked: lirraColorWheel.color = modelData
                        }
                    }
                }
            }
        }
    }
}
