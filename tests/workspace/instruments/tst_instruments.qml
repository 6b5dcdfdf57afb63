import QtQuick 2.15
import QtTest 1.2

// The ruler, the compass and the background panel on the whole main screen,
// with the real canvas behind them. The root stands in for the loader
// screen's window, main_window.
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

    TestCase {
        id: test_case
        name: "Instruments"
        when: windowShown && loader.status === Loader.Ready

        property var screen: loader.item
        property var canvas: loader.item ? findChild(loader.item, "paint_canvas") : null
        property var ruler: loader.item ? findChild(loader.item, "ruler") : null
        property var cppRuler: loader.item ? findChild(loader.item, "cppruler") : null
        property var compass: loader.item ? findChild(loader.item, "compass") : null
        property var selector: loader.item ? findChild(loader.item, "background_selector") : null
        property var palette: loader.item ? findChild(loader.item, "palette") : null

        function initTestCase() {
            compare(loader.status, Loader.Ready, "main.qml did not load")
            tryCompare(palette, "activeTool", "brush")
            wait(0)
        }

        function cleanup() {
            if (ruler.show)
                ruler.toggleState()
            if (compass.show)
                compass.toggleState()
            selector.hide()
            tryCompare(ruler, "visible", false)
            tryCompare(compass, "visible", false)
            tryCompare(selector, "visible", false)
            testHelper.clearCanvas(canvas)
            history_spy.clear()
        }

        function centreOf(item) {
            return item.mapToItem(screen, item.width / 2, item.height / 2)
        }

        // --- Ruler -------------------------------------------------------------

        function test_ruler_shows_centred_and_links_its_edge() {
            screen.handleRightMenuTool("btn_ruler")
            verify(ruler.show)
            tryCompare(ruler, "opacity", 1)
            compare(ruler.rotation, 0)
            compare(ruler.x, Math.round((screen.width - ruler.width) / 2))
            compare(ruler.y, Math.round((screen.height - ruler.height) / 2))
            verify(cppRuler.rulerEnabled)
            compare(cppRuler.rulerStart, Qt.point(ruler.x, ruler.y))
            compare(cppRuler.rulerEnd, Qt.point(ruler.x + ruler.width, ruler.y))
            // Turned and moved: the edge follows.
            ruler.rotation = 90
            ruler.x = 300
            compare(cppRuler.rulerStart, Qt.point(300, ruler.y))
            verify(Math.abs(cppRuler.rulerEnd.x - 300) < 0.01)
            verify(Math.abs(cppRuler.rulerEnd.y - (ruler.y + ruler.width)) < 0.01)
            ruler.toggleState()
            verify(!ruler.show)
            tryCompare(cppRuler, "rulerEnabled", false)
        }

        function test_ruler_angle_text_and_wrap() {
            screen.handleRightMenuTool("btn_ruler")
            ruler.rotation = -30
            compare(findChild(ruler, "ruler_angle").text, "30°")
            ruler.rotation = 0
            compare(findChild(ruler, "ruler_angle").text, "0°")
            compare(ruler.wrapAngle(180.5), -179.5)
            compare(ruler.wrapAngle(-180.5), 179.5)
            compare(ruler.wrapAngle(12.3), 12.5)
        }

        // Dragging the turning handle turns the ruler about its top-left corner.
        function test_ruler_turns_by_its_handle() {
            screen.handleRightMenuTool("btn_ruler")
            tryCompare(ruler, "opacity", 1)
            var handle = findChild(ruler, "ruler_rotate")
            var start = centreOf(handle)
            mousePress(screen, start.x, start.y)
            for (var i = 1; i <= 5; ++i)
                mouseMove(screen, start.x, start.y + 20 * i, -1, Qt.LeftButton)
            mouseRelease(screen, start.x, start.y + 100)
            verify(ruler.rotation > 5, "rotation " + ruler.rotation)
            compare(ruler.rotation * 2, Math.round(ruler.rotation * 2))
            verify(cppRuler.rulerEnd.y > ruler.y + 10)
        }

        function test_stroke_runs_along_ruler_edge() {
            screen.handleRightMenuTool("btn_ruler")
            tryCompare(ruler, "opacity", 1)
            var y = ruler.y
            var x = ruler.x + 100
            mousePress(screen, x, y - 12)
            for (var i = 1; i <= 10; ++i)
                mouseMove(screen, x + 20 * i, y - 12 - (i % 3), -1, Qt.LeftButton)
            mouseRelease(screen, x + 200, y - 14)
            verify(testHelper.inkAt(canvas, x + 100, y) > 0)
            compare(testHelper.inkAt(canvas, x + 100, y - 12), 0)
        }

        // --- Compass -------------------------------------------------------------

        function drawWithCompass(steps) {
            var handle = findChild(compass, "compass_draw")
            var start = centreOf(handle)
            var needle = compass.needlePoint()
            mousePress(screen, start.x, start.y)
            for (var i = 1; i <= steps; ++i) {
                // Round the needle point, a few degrees a step.
                var a = Math.atan2(start.y - needle.y, start.x - needle.x) + i * 0.05
                var r = Math.sqrt(Math.pow(start.x - needle.x, 2) + Math.pow(start.y - needle.y, 2))
                mouseMove(screen, needle.x + r * Math.cos(a), needle.y + r * Math.sin(a), -1, Qt.LeftButton)
            }
            var end = centreOf(handle)
            mouseRelease(screen, end.x, end.y)
        }

        function test_compass_draws_a_series_into_one_layer() {
            screen.handleRightMenuTool("btn_compass")
            tryCompare(compass, "opacity", 1)
            compass.opening = 30
            drawWithCompass(10)
            verify(compass.startDraw)
            compare(testHelper.layerCount(canvas), 1)
            verify(!testHelper.layerFinished(canvas, 0))
            compare(history_spy.count, 1)
            verify(compass.rotation > 0, "rotation " + compass.rotation)
            drawWithCompass(10)
            compare(testHelper.layerCount(canvas), 1)
            compare(history_spy.count, 2)
            // Moving the compass ends the series: the layer is closed.
            compass.x += 20
            verify(!compass.startDraw)
            verify(testHelper.layerFinished(canvas, 0))
            drawWithCompass(10)
            compare(testHelper.layerCount(canvas), 2)
        }

        function test_compass_angle() {
            screen.handleRightMenuTool("btn_compass")
            compass.rotation = 30
            compass.updateDisplayAngle()
            compare(compass.displayAngle, -30)
            compare(findChild(compass, "compass_angle").text, "-30°")
            compass.rotation = 300
            compass.updateDisplayAngle()
            compare(compass.displayAngle, 60)
            compass.mirrored = true
            compass.updateDisplayAngle()
            compare(compass.displayAngle, 120)
            compass.mirrored = false
        }

        // --- Background panel ----------------------------------------------------

        function test_background_panel() {
            screen.handleRightMenuTool("btn_background")
            tryCompare(selector, "opacity", 1)
            var button = findChild(screen, "right_menu").tools.getBackgroundButtonRect()
            compare(selector.x, Math.floor(button.x + button.width / 2 - selector.width))

            mouseClick(findChild(selector, "background_type_1"))
            compare(selector.backgroundType, 1)
            var url = testHelper.backgroundUrl(canvas)
            verify(String(url).indexOf("background_") > 0, url)
            compare(testHelper.localPath(url).indexOf(testHelper.runFolder()), 0)
            compare(palette.paletteBrushType, "pen")
            compare(palette.brushSize, 1)

            // A chalk colour: white charcoal on the dark board.
            mouseClick(findChild(selector, "background_color_6"))
            compare(selector.backgroundColor, "black")
            compare(palette.paletteBrushType, "brush_charcoal")
            compare(palette.paletteColor.r, 1)
            compare(palette.brushSize, 1)
            verify(Qt.colorEqual(testHelper.backgroundAt(canvas, 5, 5), "black"))

            // The chosen type again removes the pattern and keeps the colour.
            mouseClick(findChild(selector, "background_type_1"))
            compare(selector.backgroundType, -1)
            verify(Qt.colorEqual(testHelper.backgroundAt(canvas, 640, 120), "black"))

            mouseClick(findChild(selector, "background_color_5"))
            compare(palette.paletteBrushType, "pen")
            compare(palette.paletteColor.r, 0)

            selector.reset()
            compare(selector.backgroundColor, "white")
            compare(selector.backgroundType, -1)
            selector.setBackground(-1, "white")
            compare(String(testHelper.backgroundUrl(canvas)), "")
            mouseClick(findChild(selector, "background_close"))
            tryCompare(selector, "visible", false)
        }
    }
}
