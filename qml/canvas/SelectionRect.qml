import QtQuick 2.15

// The rubber band: a drag spans the band, its release asks for the layers it
// covers; a press held still adds the layer under it to the selection. In its
// square form it picks a square area that never leaves the item.
MouseArea {
    id: selection_area

    property point startSelection
    property alias rect: band
    property bool isSquare: false
    property bool isMultiSelect: true
    // The press has not travelled more than 10 pixels yet.
    property bool hold: false

    signal endSelection(var multi)

    anchors.fill: parent

    function hideBand() {
        band.visible = false
    }

    onPressed: {
        startSelection = Qt.point(mouse.x, mouse.y)
        band.x = mouse.x
        band.y = mouse.y
        band.width = 0
        band.height = 0
        band.visible = true
        isMultiSelect = false
        hold = true
    }

    onPositionChanged: {
        var dx = mouse.x - startSelection.x
        var dy = mouse.y - startSelection.y
        if (isSquare) {
            // The side is cut by the room left on the side the pointer went to.
            var roomX = dx >= 0 ? width - startSelection.x : startSelection.x
            var roomY = dy >= 0 ? height - startSelection.y : startSelection.y
            var side = Math.max(0, Math.min(Math.max(Math.abs(dx), Math.abs(dy)), roomX, roomY))
            band.x = dx >= 0 ? startSelection.x : startSelection.x - side
            band.y = dy >= 0 ? startSelection.y : startSelection.y - side
            band.width = side
            band.height = side
        } else {
            band.x = Math.min(startSelection.x, mouse.x)
            band.y = Math.min(startSelection.y, mouse.y)
            band.width = Math.abs(dx)
            band.height = Math.abs(dy)
            if (Math.sqrt(dx * dx + dy * dy) > 10)
                hold = false
        }
    }

    onPressAndHold: {
        if (isSquare || !hold)
            return
        isMultiSelect = true
        hideBand()
        endSelection(true)
    }

    onReleased: {
        // A tap that trembled a few pixels is still a tap on the layer below.
        if (!isSquare && hold) {
            band.x = startSelection.x
            band.y = startSelection.y
            band.width = 0
            band.height = 0
        }
        hideBand()
        endSelection(isMultiSelect)
    }

    onCanceled: hideBand()

    Rectangle {
        id: band
        objectName: "selection_band"
        visible: false
        color: "transparent"
        border.width: 2
        border.color: "#3668b1"
    }
}
