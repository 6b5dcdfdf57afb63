import QtQuick 2.15

// Squares of 40 pixels.
Rectangle {
    id: pattern

    property int gridWidth: 40
    readonly property var lines: {
        var result = []
        for (var x = 0; x <= width; x += gridWidth)
            result.push({x1: x, y1: 0, x2: x, y2: height, dashed: false})
        for (var y = 0; y <= height; y += gridWidth)
            result.push({x1: 0, y1: y, x2: width, y2: y, dashed: false})
        return result
    }

    color: "transparent"
    PatternCanvas { anchors.fill: parent; lines: pattern.lines }
}
