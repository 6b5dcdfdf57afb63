import QtQuick 2.15

// The bar at the top of the window that shows a short message and fades out.
Rectangle {
    id: bar

    property real uiScale: 1
    property alias text: label.text

    function show(message) {
        label.text = message
        opacity = 1
        fadeTimer.restart()
    }

    height: Math.round(60 * uiScale)
    color: "#80000000"
    opacity: 0
    Behavior on opacity { NumberAnimation { duration: 200 } }

    Text {
        id: label
        anchors.centerIn: parent
        color: "white"
        font.family: "Calibri"
        font.pointSize: 18
    }

    Timer {
        id: fadeTimer
        interval: 1000
        repeat: false
        onTriggered: bar.opacity = 0
    }
}
