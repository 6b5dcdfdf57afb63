import QtQuick 2.15

// A panel of the palette that slides out from behind it to its right.
Item {
    id: side_panel

    property real panelWidth: 200
    property bool shown: false
    // Set the first time the panel is shown: its buttons and their pictures
    // are made then, not at start.
    property bool everShown: false

    onShownChanged: {
        if (shown)
            everShown = true
    }

    z: -1
    width: panelWidth
    height: parent.height
    state: shown ? "show" : "hide"
    visible: opacity > 0

    states: [
        State {
            name: "show"
            PropertyChanges { target: side_panel; x: side_panel.parent.width - getScaledValue(14); opacity: 1 }
        },
        State {
            name: "hide"
            PropertyChanges { target: side_panel; x: side_panel.parent.width - side_panel.panelWidth; opacity: 0 }
        }
    ]
    transitions: Transition {
        NumberAnimation { properties: "x,opacity"; duration: 200 }
    }

    // Presses on the panel never reach the canvas below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
    }

    Rectangle {
        id: panel_body
        anchors.fill: parent
        anchors.topMargin: getScaledValue(20)
        anchors.bottomMargin: getScaledValue(20)
        radius: getScaledValue(14)
        color: "white"
        border.width: 1
        border.color: "#c9d3dc"
    }
}
