import QtQuick 2.15

// A row of submenu items below its parent button.
Row {
    id: menu

    property alias subObjects: menu.children
    readonly property bool showed: d.showed

    spacing: getScaledValue(35)
    z: -1

    QtObject {
        id: d
        property bool showed: false
    }

    function animateItems() {
        for (var i = 0; i < children.length; ++i) {
            if (children[i].startAnimation)
                children[i].startAnimation()
        }
    }
    function showMenu() {
        if (d.showed)
            return
        d.showed = true
        animateItems()
    }
    function closeMenu() {
        if (!d.showed)
            return
        d.showed = false
        animateItems()
    }
}
