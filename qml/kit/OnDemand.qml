import QtQuick 2.15

// Holds a screen that is made the first time it is asked for, and kept: a
// screen not on show costs nothing at start. The holder fills its parent,
// stands where the screen stood and takes the screen's z, so the screen is
// placed and stacked among the holder's siblings as before.
//
// The screen is given as a component, or as a file (source) when even its
// imports should wait: a file's modules load only when it is first made.
Item {
    id: holder

    property Component component: null
    property url source
    // The properties a screen made from source starts with.
    property var initial: ({})
    property Item item: null

    // The screen was just made.
    signal made(Item item)

    anchors.fill: parent
    z: item ? item.z : 0

    function get() {
        if (item)
            return item
        if (!component && source.toString().length > 0)
            component = Qt.createComponent(source)
        if (!component)
            return null
        if (component.status === Component.Error) {
            console.warn("cannot make", source, component.errorString())
            return null
        }
        item = component.createObject(holder, source.toString().length > 0 ? initial : {})
        if (item)
            made(item)
        return item
    }
}
