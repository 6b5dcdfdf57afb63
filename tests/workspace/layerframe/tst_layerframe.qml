import QtQuick 2.15
import QtTest 1.2

// The layer frame and the rubber band on the whole main screen, driven by
// mouse and touch, with the real canvas behind them. The root stands in for
// the loader screen's window, main_window.
Item {
    id: main_window
    width: 1280
    height: 860

    property int flags: Qt.Window | Qt.FramelessWindowHint
    property color color: "#FFFFFFFF"
    function showMinimized() {}
    function requestActivate() {}

    Loader {
        id: loader
        anchors.fill: parent
        source: "qrc:/main.qml"
        onLoaded: item.visible = true
    }

    SignalSpy { id: history_spy; target: test_case.canvas; signalName: "historyChanged" }
    SignalSpy { id: rect_spy; target: test_case.frame; signalName: "rectChanged" }

    TestCase {
        id: test_case
        name: "LayerFrame"
        when: windowShown && loader.status === Loader.Ready

        property var screen: loader.item
        property var canvas: loader.item ? findChild(loader.item, "paint_canvas") : null
        property var frame: loader.item ? findChild(loader.item, "layer_transform") : null
        property var pen: loader.item ? findChild(loader.item, "pen_main") : null

        // Bottom first: red, green, blue.
        readonly property var red: Qt.rect(300, 250, 200, 150)
        readonly property var green: Qt.rect(650, 300, 200, 150)
        readonly property var blue: Qt.rect(420, 320, 200, 150)

        function initTestCase() {
            compare(loader.status, Loader.Ready, "main.qml did not load")
            // The pen is chosen on the turn after the screen is complete; that
            // choice leaves selection mode, so it must be over first.
            tryCompare(findChild(screen, "palette"), "activeTool", "brush")
            wait(0)
        }

        function init() {
            show([red, green], ["#ff0000", "#00ff00"])
        }

        function cleanup() {
            frame.closeMenu()
            pen.button_body.checked = false
        }

        function show(rects, colors) {
            testHelper.showLayers(canvas, rects, colors)
            if (!pen.button_body.checked)
                mouseClick(pen)
            verify(canvas.selectionMode)
            verify(!frame.visible)
            history_spy.clear()
            rect_spy.clear()
        }

        function selected() {
            return testHelper.selectedIndices(canvas)
        }

        // A press, moves in steps through every point and a release at the last.
        function drag(points) {
            mousePress(screen, points[0].x, points[0].y)
            for (var i = 1; i < points.length; ++i) {
                var from = points[i - 1]
                var to = points[i]
                for (var s = 1; s <= 4; ++s)
                    mouseMove(screen, from.x + (to.x - from.x) * s / 4, from.y + (to.y - from.y) * s / 4, -1, Qt.LeftButton)
            }
            var last = points[points.length - 1]
            mouseRelease(screen, last.x, last.y)
        }

        function centreOf(item) {
            return item.mapToItem(screen, item.width / 2, item.height / 2)
        }

        function dragItem(item, dx, dy) {
            var c = centreOf(item)
            drag([c, Qt.point(c.x + dx, c.y + dy)])
        }

        function compareRect(actual, expected, tolerance, what) {
            var t = tolerance === undefined ? 0.5 : tolerance
            verify(Math.abs(actual.x - expected.x) <= t && Math.abs(actual.y - expected.y) <= t
                   && Math.abs(actual.width - expected.width) <= t && Math.abs(actual.height - expected.height) <= t,
                   (what || "rect") + ": " + actual + " instead of " + expected)
        }

        function frameRect() {
            return Qt.rect(frame.x, frame.y, frame.width, frame.height)
        }

        function selectOne(rect) {
            mouseClick(screen, rect.x + rect.width / 2, rect.y + rect.height / 2)
            compare(frame.visible, true)
            history_spy.clear()
            rect_spy.clear()
        }

        function selectBoth() {
            drag([Qt.point(260, 200), Qt.point(880, 470)])
            compare(selected(), [0, 1])
            history_spy.clear()
            rect_spy.clear()
        }

        // One gesture left one undo state: a single undo brings back the start.
        function verifyOneUndoState(count) {
            compare(history_spy.count, 1, "undo states recorded")
            verify(canvas.isHistoryBack)
            canvas.historyAction(true)
            verify(!canvas.isHistoryBack, "more than one undo state")
            compare(testHelper.layerCount(canvas), count)
        }

        function test_band_selects_covered_layers_data() {
            return [
                { tag: "around red", from: Qt.point(280, 230), to: Qt.point(520, 420), indices: [0], bbox: red },
                { tag: "around red, dragged up and left", from: Qt.point(520, 420), to: Qt.point(280, 230), indices: [0], bbox: red },
                { tag: "around both", from: Qt.point(280, 230), to: Qt.point(880, 470), indices: [0, 1],
                  bbox: Qt.rect(300, 250, 550, 200) },
                { tag: "red whole, green in part", from: Qt.point(280, 230), to: Qt.point(700, 420), indices: [0], bbox: red },
                { tag: "empty canvas", from: Qt.point(900, 500), to: Qt.point(1000, 600), indices: [], bbox: null }
            ]
        }

        function test_band_selects_covered_layers(data) {
            drag([data.from, data.to])
            compare(selected(), data.indices)
            compare(frame.visible, data.bbox !== null)
            if (data.bbox)
                compareRect(frameRect(), data.bbox, 1.5, "frame")
            compare(frame.rotation, 0)
            verify(!findChild(screen, "selection_band").visible, "the band stays on screen")
            compare(history_spy.count, 0)
        }

        function test_click_selects_one() {
            selectOne(red)
            mouseClick(screen, 700, 350)
            compare(selected(), [1])
            compareRect(frameRect(), green)
            mouseClick(screen, 950, 600)
            compare(selected(), [])
            compare(frame.visible, false)
        }

        function test_press_and_hold_adds_the_layer() {
            selectOne(red)
            mousePress(screen, 700, 350)
            tryCompare(test_case, "selectedCount", 2)
            mouseRelease(screen, 700, 350)
            compare(selected(), [0, 1])
            compareRect(frameRect(), Qt.rect(300, 250, 550, 200), 1.5)
        }
        property int selectedCount: canvas ? canvas.selectedLayersSize : 0

        function test_press_on_covering_layer_selects_it() {
            show([red, green, blue], ["#ff0000", "#00ff00", "#0000ff"])
            selectOne(Qt.rect(300, 250, 100, 60))
            compare(selected(), [0])
            // Inside red's frame, where blue lies on top of it.
            mouseClick(screen, 460, 360)
            compare(selected(), [2])
            compareRect(testHelper.layerRect(canvas, 0), red)
            compareRect(frameRect(), blue)
            compare(history_spy.count, 0)
        }

        function test_move_area_moves_the_selection() {
            selectOne(red)
            // Off the centre, where the menu button is.
            drag([Qt.point(340, 280), Qt.point(390, 295), Qt.point(440, 330)])
            compareRect(testHelper.layerRect(canvas, 0), Qt.rect(400, 300, 200, 150))
            compareRect(frameRect(), Qt.rect(400, 300, 200, 150))
            verify(rect_spy.count > 1)
            compareRect(testHelper.layerRect(canvas, 1), green)
            verifyOneUndoState(2)
            compareRect(testHelper.layerRect(canvas, 0), red)
        }

        function test_move_keeps_the_centre_inside() {
            selectOne(red)
            drag([Qt.point(340, 280), Qt.point(100, 300), Qt.point(-360, 55)])
            compare(frame.x, -frame.width / 2)
            compareRect(testHelper.layerRect(canvas, 0), Qt.rect(-100, 250 - 225, 200, 150), 1)
        }

        function test_move_with_two_layers_keeps_their_places() {
            selectBoth()
            drag([Qt.point(400, 325), Qt.point(300, 400)])
            compareRect(testHelper.layerRect(canvas, 0), Qt.rect(200, 325, 200, 150), 1)
            compareRect(testHelper.layerRect(canvas, 1), Qt.rect(550, 375, 200, 150), 1)
            verifyOneUndoState(2)
        }

        function test_corner_keeps_proportions_data() {
            return [
                { tag: "bottom right grows", handle: "corner_bottom_right", dy: 60, w: 280, h: 210, left: 300, top: 250 },
                { tag: "bottom left grows", handle: "corner_bottom_left", dy: 60, w: 280, h: 210, left: 220, top: 250 },
                { tag: "top left shrinks", handle: "corner_top_left", dy: 30, w: 160, h: 120, left: 340, top: 280 },
                { tag: "top right grows", handle: "corner_top_right", dy: -30, w: 240, h: 180, left: 300, top: 220 }
            ]
        }

        function test_corner_keeps_proportions(data) {
            selectOne(red)
            dragItem(findChild(frame, data.handle), 17, data.dy)
            compareRect(testHelper.layerRect(canvas, 0), Qt.rect(data.left, data.top, data.w, data.h), 1)
            compareRect(frameRect(), Qt.rect(data.left, data.top, data.w, data.h), 1)
            compare(frame.transformOrigin, Item.Center)
            verifyOneUndoState(2)
            compareRect(testHelper.layerRect(canvas, 0), red)
        }

        function test_corner_stops_at_the_limits() {
            selectOne(red)
            var handle = findChild(frame, "corner_bottom_right")
            dragItem(handle, 0, -400)
            var min = canvas.minSelectionSize
            verify(frame.height >= min.height - 0.01 && frame.width >= min.width - 0.01, "below the smallest size")
            fuzzyCompare(frame.width / frame.height, 4 / 3, 0.02)
            var r = testHelper.layerRect(canvas, 0)
            compare(r.x, 300)
            compare(r.y, 250)
            verify(r.width < 200 && r.width >= Math.floor(min.width))

            dragItem(handle, 0, 3000)
            var max = canvas.maxSelectionSize
            verify(frame.height <= max.height + 0.01 && frame.width <= max.width + 0.01, "above the largest size")
            fuzzyCompare(frame.width / frame.height, 4 / 3, 0.02)
        }

        function test_sides_change_one_axis_data() {
            return [
                { tag: "bottom", handle: "side_bottom", dx: 30, dy: 40, rect: Qt.rect(300, 250, 200, 190) },
                { tag: "right", handle: "side_right", dx: 50, dy: 30, rect: Qt.rect(300, 250, 250, 150) },
                { tag: "left", handle: "side_left", dx: 50, dy: 30, rect: Qt.rect(350, 250, 150, 150) },
                { tag: "left, past the smallest width", handle: "side_left", dx: 400, dy: 0, rect: null }
            ]
        }

        function test_sides_change_one_axis(data) {
            selectOne(red)
            var handle = findChild(frame, data.handle)
            verify(handle.visible)
            dragItem(handle, data.dx, data.dy)
            var r = testHelper.layerRect(canvas, 0)
            if (data.rect) {
                compareRect(r, data.rect, 1)
            } else {
                verify(r.width >= Math.floor(canvas.minSelectionSize.width) && r.width < 200)
                verify(Math.abs(r.x + r.width - 500) <= 1, "the right edge moved")
                compare(r.height, 150)
            }
            verifyOneUndoState(2)
        }

        function test_sides_only_for_one_plain_layer() {
            selectBoth()
            var names = ["side_bottom", "side_right", "side_left"]
            for (var i = 0; i < names.length; ++i)
                verify(!findChild(frame, names[i]).visible, names[i])
            verify(findChild(frame, "corner_bottom_right").visible)
        }

        function test_handles_and_entries_by_layer_kind_data() {
            return [
                { tag: "picture", index: 0, sides: true, save: true, edit: true },
                { tag: "square figure", index: 1, sides: false, save: true, edit: true },
                { tag: "figure", index: 2, sides: true, save: true, edit: true },
                { tag: "library layer", index: 3, sides: false, save: false, edit: true },
                { tag: "text", index: 4, sides: true, save: true, edit: false }
            ]
        }

        function test_handles_and_entries_by_layer_kind(data) {
            var rects = testHelper.showLayerKinds(canvas)
            var r = rects[data.index]
            drag([Qt.point(r.x - 20, r.y - 20), Qt.point(r.x + r.width + 20, r.y + r.height + 20)])
            compare(selected(), [data.index])
            var names = ["side_bottom", "side_right", "side_left"]
            for (var i = 0; i < names.length; ++i)
                compare(findChild(frame, names[i]).visible, data.sides, names[i])
            compare(findChild(frame, "corner_top_left").visible, true)
            openMenu()
            compare(entry("save").visible, data.save, "save")
            compare(entry("edit").visible, data.edit, "edit")
            compare(entry("duplicate").visible, true, "duplicate")
        }

        // The entry opens the picture editor on the layer; closing it hands
        // the picture back to that layer, which the history records.
        function test_edit_opens_the_editor() {
            selectOne(red)
            openMenu()
            mouseClick(entry("edit"))
            verify(!frame.menuOpen)
            var editor = findChild(screen, "image_editor")
            tryCompare(editor, "visible", true)
            compare(editor.tImage.sourceSize, Qt.size(200, 150))
            compare(history_spy.count, 0)
            mouseClick(findChild(editor, "image_editor_close"))
            tryCompare(editor, "visible", false)
            compare(history_spy.count, 1)
            compare(testHelper.layerCount(canvas), 2)
            compare(selected(), [0])
        }

        function test_rotation_handle_turns_the_selection() {
            selectOne(red)
            var handle = findChild(frame, "rotate_handle")
            var c = Qt.point(400, 325)
            var start = centreOf(handle)
            drag([start, Qt.point(c.x + 80, c.y - 80), Qt.point(c.x + 150, c.y)])
            fuzzyCompare(frame.rotation, 90, 0.5)
            fuzzyCompare(testHelper.layerAngle(canvas, 0), 90, 0.5)
            // Turned about its centre, which stays put.
            var r = testHelper.layerRect(canvas, 0)
            fuzzyCompare(r.x + r.width / 2, 400, 1)
            fuzzyCompare(r.y + r.height / 2, 325, 1)
            verifyOneUndoState(2)
            compare(testHelper.layerAngle(canvas, 0), 0)
        }

        function test_turned_corner_resize_pins_the_far_corner() {
            selectOne(red)
            drag([centreOf(findChild(frame, "rotate_handle")), Qt.point(550, 325)])
            fuzzyCompare(frame.rotation, 90, 0.5)
            var pinned = frame.mapToItem(screen, 0, 0)
            fuzzyCompare(pinned.x, 475, 1)
            fuzzyCompare(pinned.y, 225, 1)
            // The bottom-right handle now lies left of the centre; travel
            // along the frame's own height runs leftwards on screen.
            var handle = findChild(frame, "corner_bottom_right")
            dragItem(handle, -60, 0)
            fuzzyCompare(frame.height, 210, 1)
            fuzzyCompare(frame.width, 280, 1)
            var now = frame.mapToItem(screen, 0, 0)
            fuzzyCompare(now.x, pinned.x, 1)
            fuzzyCompare(now.y, pinned.y, 1)
            // The canvas got the frame unturned about the frame's centre.
            var c = frame.mapToItem(screen, frame.width / 2, frame.height / 2)
            var r = testHelper.layerRect(canvas, 0)
            fuzzyCompare(r.x + r.width / 2, c.x, 1)
            fuzzyCompare(r.y + r.height / 2, c.y, 1)
            fuzzyCompare(r.width, 280, 1)
        }

        function openMenu() {
            mouseClick(findChild(frame, "layer_menu_button"))
            verify(frame.menuOpen)
            tryCompare(findChild(frame, "layer_menu"), "visible", true)
        }

        function entry(action) {
            return findChild(frame, "layer_menu_" + action)
        }

        function test_right_press_opens_the_menu_left_press_closes_it() {
            selectOne(red)
            mouseClick(screen, 340, 280, Qt.RightButton)
            verify(frame.menuOpen)
            compareRect(testHelper.layerRect(canvas, 0), red)
            mouseClick(screen, 340, 280)
            verify(!frame.menuOpen)
            // Hiding the frame closes it too.
            frame.openMenu()
            mouseClick(screen, 950, 600)
            verify(!frame.visible)
            verify(!frame.menuOpen)
        }

        function test_menu_entries_follow_the_selection() {
            selectOne(red)
            openMenu()
            var single = { duplicate: true, group: false, ungroup: false, edit: true, foreground: true,
                           background: true, locking: true, save: true, "delete": true }
            for (var a in single)
                compare(entry(a).visible, single[a], "one layer: " + a)

            frame.closeMenu()
            selectBoth()
            openMenu()
            compare(entry("group").visible, true)
            compare(entry("ungroup").visible, false)
            compare(entry("locking").visible, false)

            mouseClick(entry("group"))
            compare(canvas.layerGroupState, 2)
            verify(frame.menuOpen, "group closed the menu")
            compare(entry("group").visible, false)
            compare(entry("ungroup").visible, true)
            compare(entry("locking").visible, true)
            compare(history_spy.count, 1)

            mouseClick(entry("ungroup"))
            compare(canvas.layerGroupState, 1)
            verify(frame.menuOpen, "ungroup closed the menu")
            compare(history_spy.count, 2)
        }

        function test_menu_texts() {
            selectOne(red)
            openMenu()
            var texts = {
                duplicate: "Дублировать", edit: "Редактировать", foreground: "На передний план",
                background: "На задний план", locking: "Заблокировать", save: "Сохранить в библиотеку",
                "delete": "Удалить"
            }
            for (var a in texts)
                compare(findChild(entry(a), "label").text, texts[a], a)
            frame.closeMenu()
            selectBoth()
            openMenu()
            compare(findChild(entry("group"), "label").text, "Группировать")
            compare(findChild(entry("ungroup"), "label").text, "Разгруппировать")
        }

        function test_menu_actions_data() {
            return [
                { tag: "duplicate", action: "duplicate", count: 3, colors: ["#ff0000", "#ff0000", "#00ff00"], selected: [1] },
                { tag: "to the front", action: "foreground", count: 2, colors: ["#00ff00", "#ff0000"], selected: [1] },
                { tag: "delete", action: "delete", count: 1, colors: ["#00ff00"], selected: [] }
            ]
        }

        function test_menu_actions(data) {
            selectOne(red)
            openMenu()
            mouseClick(entry(data.action))
            verify(!frame.menuOpen, "the menu stays open")
            compare(testHelper.layerCount(canvas), data.count)
            for (var i = 0; i < data.colors.length; ++i)
                compare(testHelper.layerColor(canvas, i), data.colors[i], "layer " + i)
            compare(selected(), data.selected)
            compare(frame.visible, data.selected.length > 0)
            verifyOneUndoState(2)
            compare(testHelper.layerColor(canvas, 0), "#ff0000")
            compare(testHelper.layerColor(canvas, 1), "#00ff00")
        }

        function test_to_the_back() {
            selectOne(green)
            openMenu()
            mouseClick(entry("background"))
            compare(testHelper.layerColor(canvas, 0), "#00ff00")
            compare(testHelper.layerColor(canvas, 1), "#ff0000")
            verifyOneUndoState(2)
        }

        function test_duplicate_offsets_the_copy() {
            selectOne(red)
            openMenu()
            mouseClick(entry("duplicate"))
            // Left of the middle and above it: right and down by a quarter.
            compareRect(frameRect(), Qt.rect(350, 287.5, 200, 150), 1)
        }

        function test_save_to_library() {
            selectOne(red)
            var before = testHelper.savedPictures()
            openMenu()
            mouseClick(entry("save"))
            compare(testHelper.savedPictures(), before + 1)
            var toast = findChild(screen, "notification")
            tryCompare(toast, "opened", true)
            compare(toast.text, "Изображение сохранено в библиотеку")
            compare(history_spy.count, 0)
            toast.close()
        }

        function test_lock_and_unlock() {
            selectOne(red)
            openMenu()
            mouseClick(entry("locking"))
            verify(testHelper.layerLocked(canvas, 0))
            verify(frame.locking)
            var hidden = ["move_area", "rotate_handle", "corner_bottom_right", "side_right", "layer_menu_button"]
            for (var i = 0; i < hidden.length; ++i)
                verify(!findChild(frame, hidden[i]).visible, hidden[i] + " shows on a locked selection")
            var unlock = findChild(frame, "unlock_button")
            verify(unlock.visible)

            // A drag on the locked layer does not move it.
            drag([Qt.point(330, 270), Qt.point(380, 330)])
            compareRect(testHelper.layerRect(canvas, 0), red)

            // The band passes a locked layer by; a click still selects it alone.
            drag([Qt.point(280, 230), Qt.point(520, 420)])
            compare(selected(), [])
            mouseClick(screen, 330, 270)
            compare(selected(), [0])
            verify(frame.locking)

            mouseClick(findChild(frame, "unlock_button"))
            verify(!testHelper.layerLocked(canvas, 0))
            verify(!frame.locking)
            verify(findChild(frame, "rotate_handle").visible)
            verify(!findChild(frame, "unlock_button").visible)
        }

        function test_pinch_scales_and_turns() {
            selectOne(red)
            var seq = touchEvent(screen)
            seq.press(0, screen, 350, 325).press(1, screen, 450, 325).commit()
            // The pinch starts once the fingers have moved; its scale counts from there.
            seq.move(0, screen, 344, 325).move(1, screen, 456, 325).commit()
            verify(!frame.allowSelection, "the band works during a pinch")
            seq.move(0, screen, 320, 325).move(1, screen, 480, 325).commit()
            seq.move(0, screen, 288, 325).move(1, screen, 512, 325).commit()
            seq.release(0, screen, 288, 325).release(1, screen, 512, 325).commit()
            verify(frame.allowSelection)
            // Fingers twice as far apart: the frame doubles about its centre.
            compareRect(frameRect(), Qt.rect(200, 175, 400, 300), 1)
            compareRect(testHelper.layerRect(canvas, 0), Qt.rect(200, 175, 400, 300), 1)
            compare(history_spy.count, 1)

            history_spy.clear()
            seq.press(0, screen, 400, 225).press(1, screen, 400, 425).commit()
            seq.move(0, screen, 400, 219).move(1, screen, 400, 431).commit()
            seq.move(0, screen, 475, 250).move(1, screen, 325, 400).commit()
            seq.move(0, screen, 506, 325).move(1, screen, 294, 325).commit()
            seq.release(0, screen, 506, 325).release(1, screen, 294, 325).commit()
            var turn = function (a) { return ((a % 360) + 360) % 360 }
            fuzzyCompare(Math.abs(frame.rotation), 90, 0.5)
            fuzzyCompare(turn(testHelper.layerAngle(canvas, 0)), turn(frame.rotation), 0.01)
            compareRect(frameRect(), Qt.rect(200, 175, 400, 300), 1)
            compare(history_spy.count, 1)
        }

        function test_pinch_stops_at_the_smallest_size() {
            selectOne(red)
            var seq = touchEvent(screen)
            seq.press(0, screen, 330, 325).press(1, screen, 470, 325).commit()
            seq.move(0, screen, 336, 325).move(1, screen, 464, 325).commit()
            seq.move(0, screen, 380, 325).move(1, screen, 420, 325).commit()
            seq.release(0, screen, 380, 325).release(1, screen, 420, 325).commit()
            var min = canvas.minSelectionSize
            verify(frame.width >= min.width - 0.01 && frame.height >= min.height - 0.01, frameRect())
            fuzzyCompare(frame.width / frame.height, 4 / 3, 0.01)

        }
    }
}
