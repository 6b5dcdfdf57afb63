import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtTest 1.2

// The whole main screen from the program's resources. The root stands in
// for the loader screen's window, main_window: its flags and colour.
Item {
    id: main_window
    width: 1280
    height: 860

    property int flags: Qt.Window | Qt.FramelessWindowHint
    property color color: "#FFFFFFFF"
    property int minimizedCount: 0
    function showMinimized() { minimizedCount++ }
    function requestActivate() { host.Window.window.requestActivate() }

    Item {
        id: host
        width: main_window.width
        height: main_window.height

        Loader {
            id: loader
            anchors.fill: parent
            source: "qrc:/main.qml"
            onLoaded: item.visible = true
        }
    }

    TestCase {
        id: test_case
        name: "MainScreen"
        when: windowShown && loader.status !== Loader.Loading

        property var screen: loader.item
        property var canvas: findChild(loader.item, "paint_canvas")
        property var rightMenu: findChild(loader.item, "right_menu")
        property var palette: findChild(loader.item, "palette")

        function initTestCase() {
            compare(loader.status, Loader.Ready, "main.qml did not load")
            // The pen is chosen on the turn after the screen is complete.
            tryCompare(canvas, "brushFile", ":/brushes/classic/brush.myb")
            compare(canvas.tempDirectory, tmpDir)
            // The screens not on show are made when first asked for; made
            // at start they cost tens of megabytes.
            var onDemand = ["browser_window", "image_gallery", "camera_window", "text_window", "gallery_viewer",
                            "loupe_window", "curtain_overlay", "image_editor", "info_window"]
            for (var i = 0; i < onDemand.length; ++i) {
                compare(findChild(screen, onDemand[i]), null, onDemand[i])
                var holder = findChild(screen, onDemand[i] + "_holder")
                verify(holder !== null, onDemand[i])
                var made = holder.get()
                compare(made.objectName, onDemand[i])
                compare(holder.get(), made, "made once: " + onDemand[i])
                compare(made.visible, false, onDemand[i])
            }
            // Made later, they are wired to the screen's own partners.
            var toast = findChild(screen, "notification")
            compare(findChild(screen, "curtain_overlay").notification, toast)
            compare(findChild(screen, "browser_window").notification, toast)
            compare(findChild(screen, "loupe_window").palette, palette)
            // So is the keyboard's panel.
            compare(findChild(screen, "keyboard_panel"), null)
            // So are the palette's brush and figure buttons.
            compare(findChild(palette, "brush_pen"), null)
            compare(findChild(palette, "shape_button_0"), null)
        }

        function init() {
            canvas.clearCalls()
        }

        function cleanup() {
            var dialogs = [rightMenu.erase_dialog, findChild(screen, "top_menu").exit_dialog]
            for (var i = 0; i < dialogs.length; ++i) {
                dialogs[i].close()
                tryCompare(dialogs[i], "visible", false)
            }
            if (rightMenu.isShow) {
                rightMenu.lock.button_body.checked = false
                rightMenu.toggleState()
            }
            host.width = main_window.width
            host.height = main_window.height
        }

        function openRightMenu() {
            if (!rightMenu.isShow)
                mouseClick(findChild(rightMenu, "btn_menu"))
            verify(rightMenu.isShow)
        }

        function test_scale_data() {
            return [
                { tag: "full HD window", w: 1921, h: 1081, scale: 0.9999 },
                { tag: "1366x768", w: 1366, h: 768, scale: 0.7826 },
                { tag: "1280x1024, ratio taken as 4/3", w: 1280, h: 1024, scale: 0.9004 },
                { tag: "taller than 1081", w: 2561, h: 1441, scale: 0.9999 },
                { tag: "narrower than 4/3", w: 900, h: 900, scale: 0.8197 },
                { tag: "lower than 720", w: 1920, h: 719, scale: 0.62 },
                { tag: "exactly 720", w: 1280, h: 720, scale: 0.75 }
            ]
        }

        function test_scale(data) {
            host.width = data.w
            host.height = data.h
            fuzzyCompare(screen.calcScale(), data.scale, 0.0001)
            fuzzyCompare(screen.global_scale, data.scale, 0.0001)
            compare(screen.getScaledValue(100), Math.round(100 * screen.global_scale))
        }

        function test_delete_with_selection_deletes_at_once() {
            canvas.setSelectedLayersSize(2)
            keyClick(Qt.Key_Delete)
            compare(canvas.count("deleteSelectedLayers"), 1)
            verify(!rightMenu.erase_dialog.visible)
        }

        function test_delete_without_selection_asks() {
            canvas.setSelectedLayersSize(0)
            keyClick(Qt.Key_Delete)
            var dialog = rightMenu.erase_dialog
            tryCompare(dialog, "opened", true)
            compare(dialog.message.text, "Очистить все?")
            compare(canvas.count("deleteSelectedLayers"), 0)
            mouseClick(findChild(dialog.contentItem, "dialog_yes"))
            compare(canvas.count("clearSlide"), 1)
        }

        function test_delete_declined_keeps_the_slide() {
            keyClick(Qt.Key_Delete)
            var dialog = rightMenu.erase_dialog
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.contentItem, "dialog_no"))
            tryCompare(dialog, "visible", false)
            compare(canvas.count("clearSlide"), 0)
        }

        function test_escape_asks_to_close_data() {
            return [
                { tag: "unsaved", changes: true, message: "Сохранить изменения\n перед выходом?" },
                { tag: "saved", changes: false, message: "Закрыть программу?" }
            ]
        }

        function test_escape_asks_to_close(data) {
            var slides = findChild(screen, "left_menu")
            var changes = slides.hasChanges
            slides.hasChanges = data.changes
            keyClick(Qt.Key_Escape)
            var dialog = findChild(screen, "top_menu").exit_dialog
            tryCompare(dialog, "opened", true)
            compare(dialog.message.text, data.message)
            slides.hasChanges = changes
            // Escape again answers nothing: the dialog just closes.
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
        }

        function test_busy_popup_blocks_the_shortcuts() {
            var busy = findChild(screen, "loading_popup")
            busy.open()
            tryCompare(busy, "opened", true)
            keyClick(Qt.Key_Escape)
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            verify(!findChild(screen, "top_menu").exit_dialog.visible)
            verify(!rightMenu.erase_dialog.visible)
            compare(canvas.calls.length, 0)
            busy.close()
            tryCompare(busy, "visible", false)
        }

        function test_undo_redo_shortcuts() {
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
            compare(canvas.calls, ["undo", "redo"])
        }

        function test_undo_redo_row() {
            var row = findChild(screen, "history_layout")
            var undo = findChild(screen, "btn_undo")
            var redo = findChild(screen, "btn_redo")
            verify(!row.visible)
            openRightMenu()
            tryCompare(row, "opacity", 1)
            canvas.setHistory(true, false)
            verify(undo.enabled)
            verify(!redo.enabled)
            compare(redo.opacity, 0.5)
            mouseClick(redo)
            mouseClick(undo)
            mouseClick(undo)
            compare(canvas.calls, ["undo", "undo"])
            // The row belongs with the menu: pressing it keeps both open.
            verify(rightMenu.isShow)
            canvas.setHistory(false, false)
            rightMenu.toggleState()
            tryCompare(row, "visible", false)
        }

        function test_ruler_locks_the_menu() {
            openRightMenu()
            var instruments = findChild(rightMenu, "btn_instruments")
            tryCompare(instruments, "opacity", 1)
            mouseClick(instruments)
            var rulerButton = findChild(rightMenu, "btn_ruler")
            tryCompare(rulerButton, "visible", true)
            mouseClick(rulerButton)
            verify(rightMenu.isLocked)
            // Locked: a press on the canvas leaves the menu open.
            mouseClick(main_window, 200, 300)
            verify(rightMenu.isShow)
            mouseClick(rulerButton)
            verify(!rightMenu.isLocked)
            // Unlocked: the next press outside closes it.
            mouseClick(main_window, 200, 300)
            verify(!rightMenu.isShow)
        }

        function test_eraser_takes_its_own_size() {
            openRightMenu()
            var eraser = findChild(rightMenu, "btn_eraser")
            tryCompare(eraser, "opacity", 1)
            mouseClick(eraser)
            compare(palette.activeTool, "eraser")
            compare(palette.brushSize, 60)
            compare(palette.brushOpacity, 1)
            // The canvas is told the size after the tool, so that it builds the eraser's mask.
            var tool = canvas.calls.indexOf("setActiveTool:eraser")
            verify(tool >= 0)
            verify(canvas.calls.lastIndexOf("setBrushSize:60") > tool)
            verify(rightMenu.eraser_tools.isActive)
            verify(!rightMenu.paint_tools.isActive)
            palette.activateBrush("pen")
            verify(!rightMenu.eraser_tools.isActive)
            verify(rightMenu.paint_tools.isActive)
            compare(rightMenu.paint_tools.lastUsedTool, "pen")
            compare(palette.brushSize, 50)
        }

        function test_quick_marker_button() {
            openRightMenu()
            var tools = findChild(rightMenu, "btn_paint_tools")
            tryCompare(tools, "opacity", 1)
            mouseClick(tools)
            var marker = findChild(rightMenu, "quick_marker")
            tryCompare(marker, "visible", true)
            mouseClick(marker)
            compare(palette.paletteBrushType, "marker")
            compare(palette.brushSize, 30)
            compare(rightMenu.paint_tools.lastUsedTool, "marker")
            compare(rightMenu.paint_tools.size_control.value, 30)
            compare(canvas.brushFile, ":/brushes/classic/calligraphy.myb")
            palette.activateBrush("pen")
        }

        // The quick size sliders set the size while dragged, and a tap sets
        // the size under the finger.
        function test_quick_sliders_follow_the_finger_data() {
            return [
                { tag: "Маркер row", button: "btn_paint_tools", slider: "pencil_size" },
                { tag: "Ластик row", button: "btn_eraser", slider: "eraser_size" },
                { tag: "colour selector", button: "", slider: "selector_size" }
            ]
        }
        function test_quick_sliders_follow_the_finger(data) {
            var slider
            if (data.button.length > 0) {
                openRightMenu()
                var button = findChild(rightMenu, data.button)
                tryCompare(button, "opacity", 1)
                tryCompare(button, "y", 0)
                mouseClick(button)
                slider = findChild(rightMenu, data.slider)
                var row = slider.parent.parent
                tryCompare(row, "opacity", 1)
                tryCompare(row.transform[0], "x", 0)
            } else {
                canvas.touchHold(Qt.point(400, 300))
                var selector = findChild(screen, "fast_color")
                tryCompare(selector, "progress", 1)
                tryCompare(selector, "opacity", 1)
                slider = findChild(selector, data.slider)
            }
            var tool = palette.activeTool
            var startSize = palette.brushSize
            var eraserStart = rightMenu.eraser_tools.size_control.value
            fuzzyCompare(slider.value, startSize, 0.5)

            function valueAtX(x) {
                var h = slider.handle.width
                var p = (x - slider.leftPadding - h / 2) / (slider.availableWidth - h)
                return slider.from + (slider.to - slider.from) * Math.max(0, Math.min(1, p))
            }
            var y = slider.height / 2
            var hx = slider.handle.x + slider.handle.width / 2
            var toX = Math.max(slider.leftPadding + 2, hx - slider.availableWidth / 3)
            mousePress(slider, hx, y)
            for (var i = 1; i <= 8; ++i)
                mouseMove(slider, hx + (toX - hx) * i / 8, y)
            // Still held: the size already follows.
            verify(Math.abs(palette.brushSize - startSize) > 5, "no change while dragged: " + palette.brushSize)
            fuzzyCompare(palette.brushSize, slider.value, 0.5)
            fuzzyCompare(palette.brushSize, valueAtX(toX), 3)
            mouseRelease(slider, toX, y)
            fuzzyCompare(palette.brushSize, slider.value, 0.5)

            // A tap further right applies the tapped value, not the last one.
            var tapX = slider.leftPadding + slider.availableWidth * 0.85
            var before = palette.brushSize
            mouseClick(slider, tapX, y)
            verify(palette.brushSize > before + 5, "tap applied " + palette.brushSize + " after " + before)
            fuzzyCompare(palette.brushSize, valueAtX(tapX), 3)
            fuzzyCompare(palette.brushSize, slider.value, 0.5)

            // Back to the sizes the other tests expect.
            compare(palette.activeTool, tool)
            palette.setBrushSize(startSize)
            rightMenu.eraser_tools.size_control.value = eraserStart
            if (data.button.length === 0) {
                findChild(screen, "fast_color").hide()
                tryCompare(findChild(screen, "fast_color"), "visible", false)
            }
            palette.activateBrush("pen")
        }

        function test_touch_hold_opens_the_selector() {
            var selector = findChild(screen, "fast_color")
            canvas.touchHold(Qt.point(400, 400))
            tryCompare(selector, "progress", 1)
            mouseClick(findChild(selector, "selector_red"))
            tryCompare(selector, "visible", false)
            fuzzyCompare(palette.paletteColor.r, 1, 0.01)
            compare(palette.activeTool, palette.lastPaintTool)
            palette.setColor("black")
        }

        function test_press_elsewhere_closes_the_selector() {
            var selector = findChild(screen, "fast_color")
            canvas.touchHold(Qt.point(400, 400))
            tryCompare(selector, "opacity", 1)
            mouseClick(main_window, 900, 150)
            tryCompare(selector, "visible", false)
        }

        function test_selector_switched_off() {
            var selector = findChild(screen, "fast_color")
            canvas.selectorDisabled = true
            // The signal is handled at once: a selector about to open would
            // already stand at the point.
            canvas.touchHold(Qt.point(123, 321))
            verify(selector.x !== Math.round(123 - selector.width / 2)
                   || selector.y !== Math.round(321 - selector.height / 2), "placed at the point")
            verify(!selector.visible)
            canvas.selectorDisabled = false
            canvas.touchHold(Qt.point(123, 321))
            compare(selector.x, Math.round(123 - selector.width / 2))
            tryCompare(selector, "opacity", 1)
            selector.hide()
            tryCompare(selector, "visible", false)
        }

        function test_desktop_mode_lets_input_through() {
            openRightMenu()
            var toggle = findChild(screen, "btn_mode_switch")
            tryCompare(toggle, "opacity", 1)
            mouseClick(toggle)
            verify(!findChild(screen, "top_menu").isWhiteBoardMode)
            compare(main_window.color, Qt.rgba(0, 0, 0, 0))
            verify(main_window.flags & Qt.WindowTransparentForInput)
            verify(main_window.flags & Qt.WindowStaysOnTopHint)
            verify(main_window.flags & Qt.FramelessWindowHint)
            var control = findChild(screen, "desktop_pen")
            verify(control)
            tryCompare(findChild(screen, "pen_main"), "opacity", 0)
            // The control window's pen gives the input back.
            mouseClick(control)
            verify(!(main_window.flags & Qt.WindowTransparentForInput))
            verify(!(main_window.flags & Qt.WindowStaysOnTopHint))
            tryCompare(findChild(screen, "pen_main"), "opacity", 1)
            // Back to the whiteboard.
            openRightMenu()
            tryCompare(toggle, "opacity", 1)
            mouseClick(toggle)
            verify(findChild(screen, "top_menu").isWhiteBoardMode)
            compare(main_window.color, Qt.rgba(1, 1, 1, 1))
        }

        function test_keyboard_hand_over() {
            var keyboard = findChild(screen, "keyboard")
            keyboard.appEnabled = true
            verify(utils.getEnabledVirtualKeyboard())
            var starts = testHelper.keyboardStarts()
            screen.keyboardHandOver()
            compare(testHelper.keyboardStarts(), starts + 1)
            verify(!keyboard.appEnabled)
            verify(keyboard.keyboardMinimized)
            // The user's choice is kept while the dialog is open.
            verify(utils.getEnabledVirtualKeyboard())
            screen.keyboardHandBack()
            verify(keyboard.appEnabled)
            verify(!keyboard.keyboardMinimized)
            keyboard.appEnabled = false
            verify(!utils.getEnabledVirtualKeyboard())
            // Without the panel there is nothing to hand over.
            screen.keyboardHandOver()
            compare(testHelper.keyboardStarts(), starts + 1)
            verify(!keyboard.keyboardMinimized)
        }

        // The panel is made the first time a text field has the focus while
        // the keyboard is on, and shows for it at once.
        function test_keyboard_panel_made_for_typing() {
            var keyboard = findChild(screen, "keyboard")
            var field = Qt.createQmlObject("import QtQuick 2.15; TextInput { width: 200; height: 40 }", screen)
            keyboard.appEnabled = false
            field.forceActiveFocus()
            verify(field.activeFocus)
            compare(keyboard.panel, null)
            keyboard.appEnabled = true
            verify(keyboard.panel !== null)
            compare(keyboard.panel.objectName, "keyboard_panel")
            tryCompare(keyboard.panel, "visible", true)
            compare(keyboard.panel.width, screen.width / 2)
            keyboard.appEnabled = false
            tryCompare(keyboard.panel, "visible", false)
            field.destroy()
        }

        function test_layer_save_reports_the_outcome_data() {
            return [
                { tag: "saved", saved: true, text: "Изображение сохранено в библиотеку" },
                { tag: "failed", saved: false, text: "Не удалось сохранить изображение в библиотеку" }
            ]
        }

        function test_layer_save_reports_the_outcome(data) {
            var toast = findChild(screen, "notification")
            canvas.setSaveResult(data.saved)
            screen.layerMenuAction("save")
            compare(canvas.count("saveSelectedLayersAsImage"), 1)
            tryCompare(toast, "opened", true)
            compare(toast.text, data.text)
            toast.close()
            tryCompare(toast, "visible", false)
            canvas.setSaveResult(true)
        }

        function test_layer_menu_group() {
            screen.layerMenuAction("group")
            screen.layerMenuAction("ungroup")
            compare(canvas.calls, ["setLayerGroupState:2", "setLayerGroupState:1"])
        }

        function test_pencil_panel_colour() {
            openRightMenu()
            var tools = findChild(rightMenu, "btn_paint_tools")
            tryCompare(tools, "opacity", 1)
            if (!rightMenu.paint_tools.isShow)
                mouseClick(tools)
            var drop = findChild(rightMenu, "color_drop")
            tryCompare(drop, "visible", true)
            tryCompare(findChild(rightMenu, "quick_pen"), "opacity", 1)
            mouseClick(drop)
            var green = findChild(rightMenu, "fast_color_green")
            tryCompare(green, "y", green.shownY)
            mouseClick(green)
            compare(palette.wheelColor, Qt.rgba(0, 128 / 255, 0, 1))
            compare(drop.color, Qt.rgba(0, 128 / 255, 0, 1))
            tryCompare(green, "visible", false)
            // The circle follows colours chosen elsewhere too.
            palette.setColor("black")
            compare(drop.color, Qt.rgba(0, 0, 0, 1))
        }

        function test_fps_indicator_shortcut() {
            var fps = findChild(screen, "fpsItem")
            verify(!fps.visible)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            verify(fps.visible)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            verify(!fps.visible)
        }

        function test_curtain_from_the_tools_row() {
            var curtains = findChild(screen, "resizable_curtain")
            screen.handleRightMenuTool("btn_resizable_curtain")
            compare(curtains.createdNum, 1)
            var curtain = curtains.curtainsList[0]
            tryCompare(curtain, "opacity", 1)
            compare(curtain.width, Math.round(curtains.width * 0.85))
            curtains.destroyCurtains()
            compare(curtains.createdNum, 0)
        }

        // The update popup is the About screen's and the slide panel's
        // partner; its check waits two seconds, once.
        function test_update_window_wiring() {
            var popup = findChild(screen, "update_window")
            verify(popup !== null)
            compare(popup.slidePanel, findChild(screen, "left_menu"))
            compare(findChild(screen, "info_window_holder").get().updateWindow, popup)
            compare(popup.check_timer.interval, 2000)
            verify(!popup.check_timer.repeat)
            verify(!popup.opened)
        }
    }
}
