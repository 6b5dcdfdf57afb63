.pragma library
// The size rule of the test maker's windows: sizes follow the window's
// height and aspect ratio; small windows get a fixed scale.

function map(v, inMin, inMax, outMin, outMax) {
    return (v - inMin) / (inMax - inMin) * (outMax - outMin) + outMin
}

function calcScale(width, height, heightLimit) {
    if (height < heightLimit)
        return 0.62
    var h = Math.min(Math.max(height, 721), 1081)
    var s = map(h, 721, 1081, 0.75, 1)
    var r = Math.min(Math.max(width / height, 4 / 3), 16 / 9)
    var m = map(r, 4 / 3, 16 / 9, 0.9375, 1)
    return s * m
}
