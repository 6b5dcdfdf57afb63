import QtQuick 2.15

// Holds a screen that is made, from its file, the first time it is asked for,
// and kept: a screen not on show costs nothing at start, not even its types and
// imports. The holder fills its parent, stands where the screen stood and takes
// the screen's z, so the screen is placed and stacked among the holder's
// siblings as before.
Item {
    id: holder

    property url source
    // The properties the screen starts with.
    property var initial: ({})
    property Item item: null

    // The screen was just made.
    signal made(Item item)

    anchors.fill: parent
    z: item ? item.z : 0

    function get() {
        if (item)
            return item
        var component = Qt.createComponent(source)
        if (component.status !== Component.Ready) {
            console.warn("cannot make", source, component.errorString())
            return null
        }
        item = component.createObject(holder, initial)
        if (item)
            made(item)
        return item
    }
}
