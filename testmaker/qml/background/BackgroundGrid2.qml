import QtQuick 2.15

// Squares of 80 pixels with dashed lines through their middles.
Rectangle {
    id: pattern

    property int gridWidth: 80
    readonly property var lines: {
        var result = []
        var half = gridWidth / 2
        for (var x = 0; x <= width; x += half)
            result.push({x1: x, y1: 0, x2: x, y2: height, dashed: (x % gridWidth) !== 0})
        for (var y = 0; y <= height; y += half)
            result.push({x1: 0, y1: y, x2: width, y2: y, dashed: (y % gridWidth) !== 0})
        return result
    }

    color: "transparent"
    PatternCanvas { anchors.fill: parent; lines: pattern.lines }
}
