import QtQuick 2.15

// Paints the lines a pattern lists: {x1, y1, x2, y2, dashed}, 1 pixel in
// "#d2d2d2"; dashed lines are 6 on, 6 off.
Canvas {
    id: canvas

    property var lines: []

    onLinesChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.lineWidth = 1
        ctx.strokeStyle = "#d2d2d2"
        for (var i = 0; i < lines.length; ++i) {
            var l = lines[i]
            ctx.beginPath()
            if (l.dashed) {
                // Qt's 2D context has no dash pattern: the dashes are drawn one by one.
                var length = Math.max(Math.abs(l.x2 - l.x1), Math.abs(l.y2 - l.y1))
                var dx = (l.x2 - l.x1) / length, dy = (l.y2 - l.y1) / length
                for (var s = 0; s < length; s += 12) {
                    var e = Math.min(s + 6, length)
                    ctx.moveTo(l.x1 + dx * s + 0.5, l.y1 + dy * s + 0.5)
                    ctx.lineTo(l.x1 + dx * e + 0.5, l.y1 + dy * e + 0.5)
                }
            } else {
                ctx.moveTo(l.x1 + 0.5, l.y1 + 0.5)
                ctx.lineTo(l.x2 + 0.5, l.y2 + 0.5)
            }
            ctx.stroke()
        }
    }
}
