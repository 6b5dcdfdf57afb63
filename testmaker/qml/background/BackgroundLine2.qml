import QtQuick 2.15

// Staves: groups of five lines, one group every twelve rows, inset by a
// twelfth of the width on each side.
Rectangle {
    id: pattern

    property int lineWidth: 40
    property int lineBlock: 6
    readonly property var lines: {
        var result = []
        var period = 2 * lineBlock
        for (var i = 0; i < height / lineWidth + 1; ++i) {
            var row = i % period
            if (row > lineBlock && row < period)
                result.push({x1: width / 12, y1: i * lineWidth, x2: width * 11 / 12, y2: i * lineWidth, dashed: false})
        }
        return result
    }

    color: "transparent"
    PatternCanvas { anchors.fill: parent; lines: pattern.lines }
}
