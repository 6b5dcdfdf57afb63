import QtQuick 2.15
import QtTest 1.2

// The text window on the whole main screen with the real canvas: new texts,
// edits of text layers, the format bar, the size field and the mini palette.
Item {
    id: main_window
    width: 1280
    height: 800

    property int flags: Qt.Window | Qt.FramelessWindowHint
    property color color: "#FFFFFFFF"
    function showMinimized() {}
    function requestActivate() {}

    Loader {
        id: loader
        anchors.fill: parent
        source: mainQmlUrl
        onLoaded: item.visible = true
    }

    TestCase {
        id: test_case
        name: "TextWindow"
        when: windowShown && loader.status === Loader.Ready

        property var screen: loader.item
        property var window: screen ? findChild(screen, "text_window_holder").get() : null
        property var canvas: screen ? findChild(screen, "paint_canvas") : null
        property var area: window ? window.textArea : null

        function texts() { return testHelper.textLayers(canvas) }

        function outside() {
            // A corner far from the bar and the text area.
            mouseClick(window, 3, window.height - 3)
            tryCompare(window, "visible", false)
        }

        function writeNew(text) {
            window.show()
            tryCompare(window, "opacity", 1)
            area.insert(0, text)
        }

        // A text layer on the canvas, opened for editing by its double click.
        function openLayer(text, rect) {
            canvas.addTextLayer("<p>" + text + "</p>", rect, "")
            canvas.selectedLayersDoubleClick()
            tryCompare(window, "opacity", 1)
            var layers = texts()
            return layers[layers.length - 1]
        }

        // A new text: its paragraphs, then formats set through the format
        // handler on character ranges (to -1: the end).
        function writeFormatted(data) {
            window.show()
            tryCompare(window, "opacity", 1)
            area.insert(0, data.html)
            var formats = data.formats || []
            for (var i = 0; i < formats.length; ++i) {
                var f = formats[i]
                area.select(f.from, f.to < 0 ? area.length : f.to)
                window.handler[f.name] = f.value
            }
            area.deselect()
        }

        // What the text window shows, drawn where it shows it (unscrolled: a
        // layer taller than the area starts at the area's top).
        function takeReference() {
            var origin = window.textFrame.mapToItem(window, area.leftPadding, area.topPadding)
            return testHelper.takeReference(window.handler.document, origin.x, origin.y,
                                            window.width, window.height)
        }

        // The placed layer holds the window's text: its ink where the window
        // had it, as many lines, nothing cut off.
        function verifyLayerShowsReference(index, what) {
            var c = testHelper.compareLayer(canvas, index)
            var info = what + ": " + JSON.stringify(c)
            verify(c.refInk > 0, info)
            verify(c.missing <= c.refInk * 0.01, info)
            verify(c.extra <= c.refInk * 0.01, info)
            compare(c.lines, c.refLines, info)
            verify(c.box.x <= c.refBox.x + 1 && c.box.y <= c.refBox.y + 1, info)
            verify(c.box.x + c.box.width >= c.refBox.x + c.refBox.width - 1, info)
            verify(c.box.y + c.box.height >= c.refBox.y + c.refBox.height - 1, info)
            return c
        }

        function init() {
            canvas.clearSlide(false)
            if (window.visible)
                outside()
        }

        function test_new_text_becomes_a_layer() {
            writeNew("Привет")
            outside()
            var layers = texts()
            compare(layers.length, 1)
            compare(layers[0].text, "Привет")
            compare(layers[0].shown, true)
            // A few short words still get at least 100 × 100, where the area was.
            verify(layers[0].rect.width >= 100 && layers[0].rect.height >= 100)
            compare(layers[0].rect.x, window.textFrame.x + 15)
            compare(layers[0].rect.y, window.textFrame.y + 15)
            compare(window.layerId, "")
            verify(canvas.activeFocus)
        }

        function test_placed_text_keeps_the_windows_lines_data() {
            return [
                { tag: "two words at 72 pt", html: "Привет класс" },
                { tag: "one word", html: "один" },
                { tag: "short word", html: "Да" },
                { tag: "two paragraphs", html: "<p>Привет класс</p><p>123</p>" },
                { tag: "wrapped over lines", html: "Мама мыла раму, а папа читал газету" },
                { tag: "mixed sizes", html: "Малый Большой и обычный текст",
                  formats: [{ from: 0, to: 5, name: "fontSize", value: 24 },
                            { from: 6, to: 13, name: "fontSize", value: 96 }] },
                { tag: "small text", html: "мелкий текст на доске", formats: [{ from: 0, to: -1, name: "fontSize", value: 17 }] },
                { tag: "bold", html: "Жирный текст урока", formats: [{ from: 0, to: -1, name: "bold", value: true }] },
                { tag: "italic", html: "Курсив fff", formats: [{ from: 0, to: -1, name: "italic", value: true }] },
                { tag: "centred", html: "<p>Центр</p><p>длинная строка</p>",
                  formats: [{ from: 0, to: -1, name: "alignment", value: Qt.AlignHCenter }] },
                { tag: "right", html: "<p>Справа</p><p>длинная строка</p>",
                  formats: [{ from: 0, to: -1, name: "alignment", value: Qt.AlignRight }] },
                { tag: "justified", html: "Мама мыла раму, а папа читал газету и пил чай",
                  formats: [{ from: 0, to: -1, name: "alignment", value: Qt.AlignJustify }] },
                { tag: "left and right", html: "<p>Слева</p><p>Справа</p>",
                  formats: [{ from: 7, to: 13, name: "alignment", value: Qt.AlignRight }] },
                { tag: "centred short", html: "Да", formats: [{ from: 0, to: -1, name: "alignment", value: Qt.AlignHCenter }] }
            ]
        }

        function test_placed_text_keeps_the_windows_lines(data) {
            writeFormatted(data)
            var shown = takeReference()
            outside()
            compare(texts().length, 1)
            verifyLayerShowsReference(0, data.tag)
            var rect = texts()[0].rect
            verify(rect.width >= 100 && rect.height >= 100, JSON.stringify(rect))
        }

        // Each edit places the layer again from the window; it never narrows.
        function test_reedit_keeps_the_lines_data() {
            return [
                { tag: "left", align: Qt.AlignLeft },
                { tag: "centred", align: Qt.AlignHCenter },
                { tag: "right", align: Qt.AlignRight }
            ]
        }

        function test_reedit_keeps_the_lines(data) {
            writeFormatted({ html: "<p>Привет класс</p><p>123</p>",
                             formats: [{ from: 0, to: -1, name: "alignment", value: data.align }] })
            takeReference()
            outside()
            verifyLayerShowsReference(0, "placed")
            var width = texts()[0].rect.width
            for (var round = 1; round <= 3; ++round) {
                canvas.selectedLayersDoubleClick()
                tryCompare(window, "opacity", 1)
                area.insert(area.length, "!")
                takeReference()
                outside()
                compare(texts().length, 1)
                verifyLayerShowsReference(0, "edit " + round)
                var rect = texts()[0].rect
                verify(rect.width >= width, "edit " + round + " narrowed " + width + " to " + rect.width)
                width = rect.width
            }
        }

        // After a red bold 36 pt centred text the next one starts in Calibri 72,
        // black, on the left, and the window shows it in the colour the layer
        // gets.
        function test_new_text_starts_from_the_defaults() {
            window.show()
            tryCompare(window, "opacity", 1)
            keyClick("a")
            keyClick("b")
            area.selectAll()
            window.handler.textColor = "red"
            window.handler.bold = true
            window.handler.fontSize = 36
            window.handler.alignment = Qt.AlignHCenter
            area.deselect()
            keyClick("c")
            outside()
            compare(testHelper.layerFormatAt(canvas, 0, 3).bold, true)

            window.show()
            tryCompare(window, "opacity", 1)
            keyClick("x")
            keyClick("y")
            compare(area.getText(0, area.length), "xy")
            compare(window.handler.fontSize, 72)
            compare(window.handler.bold, false)
            compare(window.handler.fontFamily, "Calibri")
            compare(window.handler.alignment, Qt.AlignLeft)
            compare(window.handler.textColor.toString(), "#000000")
            compare(area.color.toString(), "#000000")
            tryVerify(function () { return testHelper.darkestGrey(area) < 10 }, 2000,
                      "the window shows the text in grey " + testHelper.darkestGrey(area))
            takeReference()
            outside()
            compare(texts().length, 2)
            var format = testHelper.layerFormatAt(canvas, 1, 1)
            compare(format.bold, false)
            compare(format.size, 72)
            compare(format.color.toString(), "#000000")
            compare(format.family, "Calibri")
            compare(testHelper.compareLayer(canvas, 1).darkest, 0)
        }

        function test_empty_new_text_adds_nothing() {
            window.show()
            tryCompare(window, "opacity", 1)
            outside()
            compare(testHelper.layerCount(canvas), 0)
        }

        function test_new_text_placement() {
            window.show()
            tryCompare(window, "opacity", 1)
            var bar = window.formatBar
            var frame = window.textFrame
            compare(bar.x, Math.round(window.width / 2 - bar.width / 2))
            compare(frame.x, bar.x)
            compare(frame.width, bar.width)
            compare(frame.y, bar.y + bar.height + 10)
            fuzzyCompare(bar.y, window.height / 2 - bar.height / 2 - frame.height / 2, 1)
            outside()
        }

        function test_edit_unchanged_shows_the_layer_again() {
            var before = openLayer("один", Qt.rect(200, 300, 400, 150))
            compare(texts()[0].shown, false)
            compare(window.layerId, before.id)
            outside()
            var after = texts()
            compare(after.length, 1)
            compare(after[0].shown, true)
            // Exactly as before: same identity, same rectangle.
            compare(after[0].id, before.id)
            compare(after[0].rect, before.rect)
        }

        function test_edit_geometry() {
            openLayer("два", Qt.rect(200, 300, 400, 150))
            var frame = window.textFrame
            var bar = window.formatBar
            compare(Qt.rect(frame.x, frame.y, frame.width, frame.height), Qt.rect(185, 285, 430, 180))
            compare(bar.x, 185)
            compare(bar.y, 285 - bar.height - 10)
            outside()

            // Near the top there is no room above: the bar goes to the middle;
            // a layer at the very corner starts the area at 0.
            openLayer("три", Qt.rect(5, 5, 300, 100))
            compare(frame.x, 0)
            compare(frame.y, 0)
            compare(bar.x, Math.round(window.width / 2 - bar.width / 2))
            compare(bar.y, Math.round(window.height / 2 - bar.height / 2))
            outside()

            // A tall layer is cut at the window's bottom edge.
            openLayer("четыре", Qt.rect(100, 600, 300, 400))
            compare(frame.y + frame.height, window.height)
            outside()
        }

        function test_edit_changed_updates_the_layer() {
            var before = openLayer("старый", Qt.rect(200, 300, 400, 150))
            testHelper.turn(canvas, 0, 30)
            area.selectAll()
            area.remove(0, area.length)
            area.insert(0, "новый")
            outside()
            var after = texts()
            compare(after.length, 1)
            compare(after[0].text, "новый")
            compare(after[0].shown, true)
            verify(after[0].id !== before.id)
            // Edited upright, the layer keeps its turn.
            compare(after[0].angle, 30)
        }

        function test_emptied_text_is_removed_with_undo() {
            openLayer("удалить", Qt.rect(200, 300, 400, 150))
            area.selectAll()
            area.remove(0, area.length)
            outside()
            compare(texts().length, 0)
            verify(canvas.isHistoryBack)
            // The removal is one step of the history.
            canvas.historyAction(true)
            compare(texts().length, 1)
            compare(texts()[0].text, "удалить")
            compare(texts()[0].shown, true)
        }

        function test_format_controls_follow_the_selection() {
            writeNew("alpha beta")
            var bold = findChild(window.formatBar, "text_bold")
            var size = findChild(window.formatBar, "text_font_size")
            var family = findChild(window.formatBar, "text_font_family")
            var color = findChild(window.formatBar, "text_color")
            area.deselect()
            area.cursorPosition = 2
            for (var c of [bold, size, family, color]) {
                compare(c.enabled, false)
                compare(c.opacity, 0.5)
            }
            // Alignment works on the paragraph at the cursor without a selection.
            mouseClick(findChild(window.formatBar, "text_align_center"))
            compare(window.handler.alignment, Qt.AlignHCenter)
            compare(findChild(window.formatBar, "text_align_center").border.width, 1)

            area.select(6, 10)
            compare(bold.enabled, true)
            // The size field shows the selection's size: the default 72 points.
            compare(size.editText, "72")
            mouseClick(bold)
            compare(window.handler.bold, true)
            verify(area.activeFocus)
            outside()
        }

        function test_size_field_data() {
            return [
                { tag: "0 refused", typed: "0", size: 72 },
                { tag: "100 refused", typed: "100", size: 10 },
                { tag: "48 taken", typed: "48", size: 48 },
                { tag: "5 taken", typed: "5", size: 5 }
            ]
        }

        function test_size_field(data) {
            writeNew("alpha")
            area.select(0, 5)
            var size = findChild(window.formatBar, "text_font_size")
            var field = size.contentItem
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            keyClick(Qt.Key_Return)
            if (data.typed === "100")
                compare(field.text, "10")
            else
                compare(window.handler.fontSize, data.size)
            outside()
        }

        function test_mini_palette() {
            writeNew("alpha")
            area.select(0, 5)
            var palette = window.miniPalette
            mouseClick(findChild(window.formatBar, "text_color"))
            compare(palette.visible, true)
            compare(palette.x, Math.round(window.formatBar.x + screen.getScaledValue(324)))
            mouseClick(findChild(palette, "text_swatch_#059e8f"))
            compare(window.handler.textColor.toString(), "#059e8f")
            // The wheel's own picks colour the selection too.
            var wheel = findChild(palette, "text_wheel")
            mouseClick(wheel, wheel.width / 2, wheel.height * 0.04)
            fuzzyCompare(window.handler.textColor.hsvHue, 0.25, 0.01)
            mouseClick(findChild(palette, "text_palette_close"))
            compare(palette.visible, false)
            outside()
            verify(texts().length === 1)
        }

        function test_context_menu() {
            writeNew("alpha")
            area.deselect()
            mouseClick(area, 40, 40, Qt.RightButton)
            var menu = findChild(window, "text_context_menu")
            compare(menu.visible, true)
            compare(findChild(menu, "text_menu_copy").enabled, false)
            compare(findChild(menu, "text_menu_cut").enabled, false)
            area.select(0, 5)
            compare(findChild(menu, "text_menu_cut").enabled, true)
            mouseClick(findChild(menu, "text_menu_cut"))
            compare(menu.visible, false)
            compare(area.length, 0)
            outside()
            compare(menu.visible, false)
        }
    }
}
