import QtQuick 2.15

// Ruled lines 40 pixels apart over the whole width.
Rectangle {
    id: pattern

    property int lineWidth: 40
    readonly property var lines: {
        var result = []
        for (var y = 0; y <= height; y += lineWidth)
            result.push({x1: 0, y1: y, x2: width, y2: y, dashed: false})
        return result
    }

    color: "transparent"
    PatternCanvas { anchors.fill: parent; lines: pattern.lines }
}
