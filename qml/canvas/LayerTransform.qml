import QtQuick 2.15
import QtQuick.Controls 2.15
import PaintCanvas 1.0
import "../kit"

// The frame around the selected layers: dragging it moves them, its handles
// and a pinch scale and turn them, its menu acts on them. Its parent's
// coordinates are the canvas's; the canvas applies every change itself.
Rectangle {
    id: layer_transform

    property var canvas: null
    property bool allowSelection: !pinch_area.pinch.active
    property bool locking: false
    property size minSize: canvas ? canvas.minSelectionSize : Qt.size(1, 1)
    property size maxSize: canvas ? canvas.maxSelectionSize : Qt.size(100000, 100000)
    // Taken afresh with every selection the canvas sends.
    property bool sideResizeEnabled: false
    property bool galleryLayerSelected: false
    readonly property bool menuOpen: menu_button.button_body.checked
    readonly property bool opensUp: parent ? y + height / 2 > parent.height / 2 : false

    signal rectChanged(var newRect)
    signal rotated(var angle, var center)
    signal menuClicked(var action)

    x: 500
    y: 500
    width: 400
    height: 300
    rotation: 0
    color: "transparent"
    border.color: "#9DB2B2"
    border.width: 2
    antialiasing: true
    opacity: 0
    visible: false

    function setRect(rect) {
        locking = canvas ? canvas.selectedLayersIsLock() : false
        sideResizeEnabled = isEnabledSideResize()
        galleryLayerSelected = canvas ? canvas.isSelectedGalleryLayer() : false
        if (!(rect.width > 0)) {
            closeMenu()
            opacity = 0
            visible = false
            return
        }
        transformOrigin = Item.Center
        rotation = 0
        x = rect.x
        y = rect.y
        width = rect.width
        height = rect.height
        opacity = 1
        visible = true
    }

    function isEnabledSideResize() {
        return canvas !== null && canvas.selectedLayersSize === 1
            && !canvas.isSelectedGalleryLayer() && !canvas.isSelectedSquareShape()
    }

    function limitSize(initWidth, initHeight) {
        width = height * initWidth / initHeight
        if (width < minSize.width) {
            width = minSize.width
            height = width * initHeight / initWidth
        } else if (width > maxSize.width) {
            width = maxSize.width
            height = width * initHeight / initWidth
        }
    }

    function closeMenu() {
        menu_button.button_body.checked = false
    }

    function openMenu() {
        menu_button.button_body.checked = true
    }

    // A turn by degrees (clockwise on screen, as Item.rotation) about pivot.
    function rotateAround(point, pivot, degrees) {
        var a = degrees * Math.PI / 180
        var c = Math.cos(a)
        var s = Math.sin(a)
        var dx = point.x - pivot.x
        var dy = point.y - pivot.y
        return Qt.point(pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c)
    }

    // The point of the frame that an Item.TransformOrigin names, in the frame's own coordinates.
    function originPoint(origin) {
        switch (origin) {
        case Item.TopLeft: return Qt.point(0, 0)
        case Item.Top: return Qt.point(width / 2, 0)
        case Item.TopRight: return Qt.point(width, 0)
        case Item.Left: return Qt.point(0, height / 2)
        case Item.Right: return Qt.point(width, height / 2)
        case Item.BottomLeft: return Qt.point(0, height)
        case Item.Bottom: return Qt.point(width / 2, height)
        case Item.BottomRight: return Qt.point(width, height)
        default: return Qt.point(width / 2, height / 2)
        }
    }

    // Where the frame's centre is on screen, whatever it turns about.
    function rotatedCentre() {
        var o = originPoint(transformOrigin)
        return rotateAround(Qt.point(x + width / 2, y + height / 2), Qt.point(x + o.x, y + o.y), rotation)
    }

    // Pins the point at (offsetX, offsetY) of the frame while it is resized;
    // the frame stays where it is on screen.
    function startWindowTransform(offsetX, offsetY, origin) {
        var o = originPoint(transformOrigin)
        var p = rotateAround(Qt.point(x, y), Qt.point(o.x + x - offsetX, o.y + y - offsetY), rotation)
        transformOrigin = origin
        x = p.x
        y = p.y
    }

    function restoreWindowTransform() {
        var c = rotatedCentre()
        transformOrigin = Item.Center
        x = c.x - width / 2
        y = c.y - height / 2
        if (canvas)
            canvas.endTransform()
    }

    // The canvas takes the frame unturned about its centre and turns it itself.
    function notifyChangeRect() {
        var c = rotatedCentre()
        rectChanged(Qt.rect(c.x - width / 2, c.y - height / 2, width, height))
    }

    function pointerInParent(item, mouse) {
        return item.mapToItem(layer_transform.parent, mouse.x, mouse.y)
    }

    onXChanged: {
        if (move_area.drag.active)
            rectChanged(Qt.rect(x, y, width, height))
    }
    onYChanged: {
        if (move_area.drag.active)
            rectChanged(Qt.rect(x, y, width, height))
    }

    PinchArea {
        id: pinch_area
        objectName: "pinch_area"
        anchors.fill: parent
        enabled: !layer_transform.locking

        property real startWidth: 0
        property real startHeight: 0
        property real startRotation: 0

        pinch.target: pinch_target
        pinch.minimumRotation: -3600
        pinch.maximumRotation: 3600
        pinch.dragAxis: Pinch.XAndYAxis

        onPinchStarted: {
            var frame = layer_transform
            startWidth = frame.width
            startHeight = frame.height
            startRotation = frame.rotation
            pinch_area.pinch.minimumScale = Math.max(frame.minSize.width / frame.width, frame.minSize.height / frame.height)
            pinch_area.pinch.maximumScale = Math.min(frame.maxSize.width / frame.width, frame.maxSize.height / frame.height)
            // Sized once, so that the frame growing does not grow it again.
            pinch_target.anchors.fill = undefined
            pinch_target.width = frame.width
            pinch_target.height = frame.height
            pinch_target.x = 0
            pinch_target.y = 0
            pinch_target.scale = 1
            pinch_target.rotation = frame.rotation
        }
        onPinchUpdated: {
            // The target follows the event only after this handler; the
            // same clamped values are taken from the event itself.
            var frame = layer_transform
            var s = Math.min(Math.max(pinch.scale, pinch_area.pinch.minimumScale), pinch_area.pinch.maximumScale)
            var r = Math.min(Math.max(startRotation + pinch.rotation, -3600), 3600)
            var c = frame.rotatedCentre()
            frame.width = startWidth * s
            frame.height = startHeight * s
            frame.x = c.x - frame.width / 2
            frame.y = c.y - frame.height / 2
            var step = r - frame.rotation
            frame.rotation = r
            frame.rotated(step, Qt.point(c.x, c.y))
            frame.rectChanged(Qt.rect(frame.x, frame.y, frame.width, frame.height))
        }
        onPinchFinished: {
            pinch_target.scale = 1
            pinch_target.rotation = 0
            pinch_target.anchors.fill = pinch_area
            if (layer_transform.canvas)
                layer_transform.canvas.endTransform()
        }

        Rectangle {
            id: pinch_target
            anchors.fill: parent
            color: "transparent"
        }

        MouseArea {
            id: move_area
            objectName: "move_area"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            visible: !layer_transform.locking

            property bool leftPressed: false

            drag.target: leftPressed ? layer_transform : null
            // The layers stay under the pointer from the first pixel on.
            drag.smoothed: false
            drag.minimumX: -layer_transform.width / 2
            drag.maximumX: layer_transform.parent ? layer_transform.parent.width - layer_transform.width / 2 : 0
            drag.minimumY: -layer_transform.height / 2
            drag.maximumY: layer_transform.parent ? layer_transform.parent.height - layer_transform.height / 2 : 0

            function finish() {
                leftPressed = false
                if (layer_transform.canvas)
                    layer_transform.canvas.endTransform()
            }

            onPressed: {
                if (mouse.button === Qt.RightButton) {
                    layer_transform.openMenu()
                    return
                }
                layer_transform.closeMenu()
                // A layer covering the selection here takes the press: the
                // rubber band below selects it.
                var p = layer_transform.pointerInParent(move_area, mouse)
                if (layer_transform.canvas && layer_transform.canvas.hasLayersAboveSelection(Qt.point(p.x, p.y))) {
                    mouse.accepted = false
                    return
                }
                leftPressed = true
            }
            onReleased: finish()
            onCanceled: finish()
            onDoubleClicked: {
                if (layer_transform.canvas)
                    layer_transform.canvas.selectedLayersDoubleClick()
            }
        }
    }

    // Rotation handle, above the frame's top edge.
    Image {
        id: rotate_handle
        objectName: "rotate_handle"
        width: getScaledValue(40)
        height: width
        x: (layer_transform.width - width) / 2
        y: -height - 10
        source: "qrc:/files/btn_layer_rotate.svg"
        sourceSize.width: width
        sourceSize.height: height
        visible: !layer_transform.locking
        enabled: !pinch_area.pinch.active

        MouseArea {
            id: rotate_area
            anchors.fill: parent
            preventStealing: true

            onPositionChanged: {
                var frame = layer_transform
                var p = frame.pointerInParent(rotate_area, mouse)
                var c = frame.rotatedCentre()
                var theta = Math.atan2(p.y - c.y, p.x - c.x) * 180 / Math.PI + 90
                var step = theta - frame.rotation
                frame.rotation = theta
                frame.rotated(step, Qt.point(c.x, c.y))
            }
            onReleased: {
                if (layer_transform.canvas)
                    layer_transform.canvas.endTransform()
            }
            onCanceled: {
                if (layer_transform.canvas)
                    layer_transform.canvas.endTransform()
            }
        }
    }

    // Resize handles: four corners that keep the proportions, and the bottom,
    // right and left sides that change one axis of a single plain layer.
    Repeater {
        model: [
            { name: "corner_bottom_left", corner: true, fx: 0, fy: 1, turn: 0, origin: Item.TopRight },
            { name: "corner_bottom_right", corner: true, fx: 1, fy: 1, turn: -90, origin: Item.TopLeft },
            { name: "corner_top_right", corner: true, fx: 1, fy: 0, turn: 180, origin: Item.BottomLeft },
            { name: "corner_top_left", corner: true, fx: 0, fy: 0, turn: 90, origin: Item.BottomRight },
            { name: "side_bottom", corner: false, fx: 0.5, fy: 1, turn: 0, origin: Item.Top },
            { name: "side_right", corner: false, fx: 1, fy: 0.5, turn: 90, origin: Item.Left },
            { name: "side_left", corner: false, fx: 0, fy: 0.5, turn: 90, origin: Item.Right }
        ]

        delegate: Image {
            id: handle
            objectName: modelData.name
            width: getScaledValue(30)
            height: width
            x: layer_transform.width * modelData.fx - width / 2
            y: layer_transform.height * modelData.fy - height / 2
            rotation: modelData.turn
            source: modelData.corner ? "qrc:/files/btn_window_size_left.svg" : "qrc:/files/btn_layer_size_up.svg"
            sourceSize.width: width
            sourceSize.height: height
            visible: !layer_transform.locking && (modelData.corner || layer_transform.sideResizeEnabled)
            enabled: !pinch_area.pinch.active
            opacity: handle_area.containsMouse || handle_area.pressed ? 1 : 0.5

            Behavior on opacity { NumberAnimation { duration: 200 } }

            MouseArea {
                id: handle_area
                anchors.fill: parent
                anchors.margins: modelData.corner ? -10 : -15
                hoverEnabled: true
                preventStealing: true

                property point pressAt
                property real initWidth: 0
                property real initHeight: 0
                readonly property bool onLeft: modelData.fx === 0
                readonly property bool onTop: modelData.fy === 0

                onPressed: {
                    var frame = layer_transform
                    pressAt = frame.pointerInParent(handle_area, mouse)
                    initWidth = frame.width
                    initHeight = frame.height
                    var pin = frame.originPoint(modelData.origin)
                    frame.startWindowTransform(pin.x, pin.y, modelData.origin)
                }
                onPositionChanged: {
                    if (!pressed)
                        return
                    var frame = layer_transform
                    var p = frame.pointerInParent(handle_area, mouse)
                    // The travel in the frame's own axes.
                    var d = frame.rotateAround(Qt.point(p.x - pressAt.x, p.y - pressAt.y), Qt.point(0, 0), -frame.rotation)
                    var oldWidth = frame.width
                    var oldHeight = frame.height
                    if (modelData.corner) {
                        var h = initHeight + (onTop ? -d.y : d.y)
                        frame.height = Math.min(Math.max(h, frame.minSize.height), frame.maxSize.height)
                        frame.limitSize(initWidth, initHeight)
                    } else if (modelData.fy === 1) {
                        frame.height = Math.min(Math.max(initHeight + d.y, frame.minSize.height), frame.maxSize.height)
                    } else {
                        var w = onLeft ? initWidth - d.x : initWidth + d.x
                        frame.width = Math.min(Math.max(w, frame.minSize.width), frame.maxSize.width)
                    }
                    if (onLeft)
                        frame.x -= frame.width - oldWidth
                    if (onTop)
                        frame.y -= frame.height - oldHeight
                    frame.notifyChangeRect()
                }
                onReleased: layer_transform.restoreWindowTransform()
                onCanceled: layer_transform.restoreWindowTransform()
            }
        }
    }

    // The menu button and its panel stay upright however the frame turns.
    Item {
        id: menu_holder
        width: getScaledValue(50)
        height: width
        x: (layer_transform.width - width) / 2
        y: (layer_transform.height - height) / 2
        rotation: -layer_transform.rotation

        ToggleButton {
            id: menu_button
            objectName: "layer_menu_button"
            anchors.fill: parent
            first: "qrc:/files/left_menu/btn_layer_menu_off.svg"
            second: "qrc:/files/left_menu/btn_layer_menu_on.svg"
            visible: !layer_transform.locking
        }

        Rectangle {
            id: menu_panel
            objectName: "layer_menu"
            x: menu_holder.width + 5
            y: layer_transform.opensUp ? menu_holder.height / 2 - height : menu_holder.height / 2
            width: menu_column.width + 2 * getScaledValue(10)
            height: menu_column.height + 2 * getScaledValue(10)
            color: "white"
            border.color: "#9DB2B2"
            visible: layer_transform.menuOpen && !layer_transform.locking

            Column {
                id: menu_column
                x: getScaledValue(10)
                y: getScaledValue(10)
                spacing: getScaledValue(5)

                Repeater {
                    model: [
                        { label: "Дублировать", icon: "duplicate", action: "duplicate" },
                        { label: "Группировать", icon: "group", action: "group" },
                        { label: "Разгруппировать", icon: "group", action: "ungroup" },
                        { label: "Редактировать", icon: "edit", action: "edit" },
                        { label: "На передний план", icon: "foreground", action: "foreground" },
                        { label: "На задний план", icon: "background", action: "background" },
                        { label: "Заблокировать", icon: "lock", action: "locking" },
                        { label: "Сохранить в библиотеку", icon: "save", action: "save" },
                        { label: "Удалить", icon: "delete", action: "delete" }
                    ]

                    delegate: Item {
                        id: entry
                        objectName: "layer_menu_" + modelData.action
                        width: entry_row.width
                        height: entry_row.height
                        scale: entry_area.pressed ? 0.9 : 1
                        visible: layer_transform.isEntryShown(modelData.action)

                        Behavior on scale { NumberAnimation { duration: 200 } }

                        Row {
                            id: entry_row
                            spacing: getScaledValue(8)
                            Image {
                                width: getScaledValue(45)
                                height: width
                                source: "qrc:/files/layer_menu/" + modelData.icon + ".svg"
                                sourceSize.width: width
                                sourceSize.height: height
                            }
                            Text {
                                objectName: "label"
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.label
                                color: "#737373"
                                font.family: "Calibri"
                                font.pointSize: getScaledValue(11)
                            }
                        }

                        MouseArea {
                            id: entry_area
                            anchors.fill: parent
                            onClicked: {
                                var action = modelData.action
                                layer_transform.menuClicked(action)
                                if (action !== "group" && action !== "ungroup")
                                    layer_transform.closeMenu()
                            }
                        }
                    }
                }
            }
        }

        UIButton {
            id: unlock_button
            objectName: "unlock_button"
            anchors.fill: parent
            visible: layer_transform.locking
            button_body.icon.source: "qrc:/files/layer_menu/btn_lock.svg"
            button_body.onClicked: {
                if (layer_transform.canvas)
                    layer_transform.canvas.lockingSelectedLayers(false)
                layer_transform.locking = false
            }
        }
    }

    // Whether the menu offers action for the present selection.
    function isEntryShown(action) {
        if (!canvas)
            return false
        var state = canvas.layerGroupState
        switch (action) {
        case "group": return state === PaintCanvas.LayerGroupUngrouped
        case "ungroup": return state === PaintCanvas.LayerGroupGrouped
        case "edit": return !canvas.isSelectedTextLayer
        case "locking": return state !== PaintCanvas.LayerGroupUngrouped
        case "save": return !galleryLayerSelected
        default: return true
        }
    }
}
