import QtQuick 2.15
import QtQuick.Controls 2.15

// A band with a short message; show() closes it again after 2000 ms.
Popup {
    id: notification

    property alias text: notification_text.text

    function show(text) {
        notification_text.text = text
        open()
        close_timer.restart()
    }

    function showNoTimer(text) {
        close_timer.stop()
        notification_text.text = text
        open()
    }

    x: 0
    y: parent ? Math.round(parent.height * 0.75 - height / 2) : 0
    width: parent ? parent.width : 0
    height: getScaledValue(60)
    padding: 0

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200 } }

    background: Rectangle { color: "#99000000" }

    contentItem: Text {
        id: notification_text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "white"
        font.family: "Calibri"
        font.pointSize: getScaledValue(20)
    }

    Timer {
        id: close_timer
        objectName: "notification_timer"
        interval: 2000
        repeat: false
        onTriggered: notification.close()
    }
}
