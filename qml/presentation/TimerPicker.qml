import QtQuick 2.15
import QtQuick.Controls 2.15

// One picker of the countdown: arrows that step with wrap-around and a
// tumbler of two-digit numbers; while disabled every label shows `readValue`.
Column {
    id: timer_picker

    property alias count: tumbler.model
    property alias currentIndex: tumbler.currentIndex
    property int readValue: 0
    readonly property alias tumbler: tumbler

    spacing: getScaledValue(4)

    function step(by) {
        var n = tumbler.count
        tumbler.currentIndex = ((tumbler.currentIndex + by) % n + n) % n
    }

    function twoDigits(v) {
        return v < 10 ? "0" + v : "" + v
    }

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: getScaledValue(55)
        height: getScaledValue(31)
        source: "qrc:/files/timer/arrow.svg"
        sourceSize.width: width
        sourceSize.height: height
        opacity: timer_picker.enabled ? 1 : 0.3
        MouseArea {
            anchors.fill: parent
            onClicked: timer_picker.step(1)
        }
    }

    Tumbler {
        id: tumbler
        width: getScaledValue(120)
        height: getScaledValue(300)
        visibleItemCount: 3
        wrap: true
        delegate: Text {
            text: timer_picker.twoDigits(timer_picker.enabled ? modelData : timer_picker.readValue)
            color: "white"
            font.family: "Calibri"
            font.pixelSize: getScaledValue(100)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (tumbler.visibleItemCount / 2)
        }
    }

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: getScaledValue(55)
        height: getScaledValue(31)
        source: "qrc:/files/timer/arrow.svg"
        sourceSize.width: width
        sourceSize.height: height
        mirror: false
        transform: Scale { origin.y: getScaledValue(31) / 2; yScale: -1 }
        opacity: timer_picker.enabled ? 1 : 0.3
        MouseArea {
            anchors.fill: parent
            onClicked: timer_picker.step(-1)
        }
    }
}
