import QtQuick 2.15

// Holds a screen that is made the first time it is asked for, and kept: a
// screen not on show costs nothing at start. The holder fills its parent,
// stands where the screen stood and takes the screen's z, so the screen is
// placed and stacked among the holder's siblings as before.
Item {
    id: holder

    property Component component: null
    property Item item: null

    anchors.fill: parent
    z: item ? item.z : 0

    function get() {
        if (!item && component)
            item = component.createObject(holder)
        return item
    }
}
