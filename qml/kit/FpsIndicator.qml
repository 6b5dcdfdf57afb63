import QtQuick 2.15
import QtQuick.Window 2.15

// Frames per second, counted from the steps of a spinning icon.
Rectangle {
    id: fps_indicator

    property int frameCounter: 0
    property int frameCounterAvg: 0
    property int counter: 0
    property int fps: 0
    property int fpsAvg: 0

    readonly property real dp: Screen.pixelDensity * 25.4 / 160

    color: "black"
    width: row.width + 10 * dp
    height: row.height + 6 * dp

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4 * dp

        Image {
            id: spinner
            width: 18 * fps_indicator.dp
            height: width
            sourceSize.width: width
            sourceSize.height: height
            anchors.verticalCenter: parent.verticalCenter
            source: "qrc:/files/palette/btn_brush.svg"
            onRotationChanged: fps_indicator.frameCounter++

            NumberAnimation on rotation {
                from: 0; to: 360; duration: 800
                loops: Animation.Infinite
                running: fps_indicator.visible
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            color: "#c0c0c0"
            font.family: "Calibri"
            font.pixelSize: 14 * fps_indicator.dp
            text: "Ø " + fps_indicator.fpsAvg + " | " + fps_indicator.fps + " fps"
        }
    }

    Timer {
        interval: 2000
        repeat: true
        running: fps_indicator.visible
        onTriggered: {
            fps_indicator.frameCounterAvg += fps_indicator.frameCounter
            fps_indicator.fps = fps_indicator.frameCounter / 2
            fps_indicator.frameCounter = 0
            fps_indicator.counter++
            if (fps_indicator.counter % 3 === 0) {
                fps_indicator.fpsAvg = fps_indicator.frameCounterAvg / (2 * fps_indicator.counter)
                fps_indicator.frameCounterAvg = 0
                fps_indicator.counter = 0
            }
        }
    }
}
