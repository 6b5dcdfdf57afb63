import QtQuick 2.15
import QtQuick.Shapes 1.15

// The dotted frame around an editable area.
Rectangle {
    id: frame
    color: "transparent"

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "#9DB2B2"
            strokeWidth: 1
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [1, 4]
            startX: 0.5; startY: 0.5
            PathLine { x: frame.width - 0.5; y: 0.5 }
            PathLine { x: frame.width - 0.5; y: frame.height - 0.5 }
            PathLine { x: 0.5; y: frame.height - 0.5 }
            PathLine { x: 0.5; y: 0.5 }
        }
    }
}
