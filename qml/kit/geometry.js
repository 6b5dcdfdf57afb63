.pragma library
// Frames of the presentation tools (curtains, spotlight, screen cutter): an
// edge moved with the opposite edge fixed, never below the minimum size and
// never outside the bounds (0, 0, boundsW, boundsH).

function rect(x, y, w, h) {
    return { x: x, y: y, width: w, height: h }
}

// Moves one edge ("left", "right", "top", "bottom") of r to `to`.
function moveEdge(r, edge, to, minW, minH, boundsW, boundsH) {
    var left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height
    if (edge === "left")
        left = Math.max(0, Math.min(to, right - minW))
    else if (edge === "right")
        right = Math.min(boundsW, Math.max(to, left + minW))
    else if (edge === "top")
        top = Math.max(0, Math.min(to, bottom - minH))
    else if (edge === "bottom")
        bottom = Math.min(boundsH, Math.max(to, top + minH))
    return rect(left, top, right - left, bottom - top)
}

// Resizes r from a corner ("topLeft", "topRight", "bottomLeft",
// "bottomRight") by the pointer's vertical travel dy, keeping r's ratio and
// the opposite corner; the width never below minW, and a frame that would
// leave the bounds is cut at the edge with the other side from the ratio.
function resizeCornerKeepingRatio(r, corner, dy, minW, boundsW, boundsH) {
    var ratio = r.width / r.height
    var fromTop = corner === "topLeft" || corner === "topRight"
    var fromLeft = corner === "topLeft" || corner === "bottomLeft"
    var h = fromTop ? r.height - dy : r.height + dy
    var w = h * ratio
    if (w < minW) {
        w = minW
        h = w / ratio
    }
    // The fixed corner and the room in the direction the frame grows.
    var fixedX = fromLeft ? r.x + r.width : r.x
    var fixedY = fromTop ? r.y + r.height : r.y
    var roomW = fromLeft ? fixedX : boundsW - fixedX
    var roomH = fromTop ? fixedY : boundsH - fixedY
    if (w > roomW) {
        w = roomW
        h = w / ratio
    }
    if (h > roomH) {
        h = roomH
        w = h * ratio
    }
    return rect(fromLeft ? fixedX - w : fixedX, fromTop ? fixedY - h : fixedY, w, h)
}

// Where (px, py) lies against the ellipse inscribed in r: below 1 inside.
function ellipseDistance(px, py, r) {
    var a = r.width / 2, b = r.height / 2
    if (a <= 0 || b <= 0)
        return Infinity
    var x = px - (r.x + a), y = py - (r.y + b)
    return x * x / (a * a) + y * y / (b * b)
}

// Top-left corner of a w × h frame moved to (x, y) but kept inside the bounds.
function clampPosition(x, y, w, h, boundsW, boundsH) {
    return { x: Math.max(0, Math.min(x, boundsW - w)), y: Math.max(0, Math.min(y, boundsH - h)) }
}
