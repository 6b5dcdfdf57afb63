import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import PaintCanvas 1.0
import "qrc:/palette"

// The palette: the brushes it offers, and the size and opacity it keeps
// for each tool and brush.
Item {
    id: root
    width: 1280
    height: 900

    function getScaledValue(v) { return Math.round(v) }

    PaintCanvas {
        id: canvas
        anchors.fill: parent
    }

    Palette {
        id: palette
        canvas: canvas
    }

    TestCase {
        name: "Palette"
        when: windowShown

        function initTestCase() {
            palette.activateBrush("pen")
        }

        function test_every_brush_offered() {
            var expected = ["pen", "brush_spray", "brush_coarse_bulk", "marker", "brush_watercolor_glazing", "brush_flat",
                            "brush", "brush_particules", "brush_leaves", "brush_fountain", "brush_sketch", "brush_oil",
                            "brush_texture", "brush_glow", "brush_feathers", "brush_charcoal"]
            compare(palette.brushes.count, expected.length)
            palette.show()
            palette.showBrushesPanel()
            for (var i = 0; i < expected.length; ++i) {
                var brush = palette.brushes.get(i)
                compare(brush.type, expected[i])
                verify(testHelper.fileExists(brush.path), brush.path)
                var button = findChild(palette, "brush_" + brush.type)
                verify(button, brush.type)
                var preview = findChild(button, "brush_preview")
                tryCompare(preview, "status", Image.Ready)
            }
        }

        function test_start_is_the_pen() {
            palette.activateBrush("pen")
            compare(palette.activeTool, "brush")
            compare(palette.paletteBrushType, "pen")
            compare(palette.brushSize, 50)
            compare(palette.brushOpacity, 1)
            compare(canvas.brushFile, ":/brushes/classic/brush.myb")
        }

        function test_brush_button_loads_its_brush() {
            palette.show()
            palette.showBrushesPanel()
            var button = findChild(palette, "brush_brush_flat")
            tryCompare(palette, "opacity", 1)
            tryCompare(findChild(palette, "brushes_panel"), "opacity", 1)
            canvas.clearCalls()
            mouseClick(button)
            compare(palette.paletteBrushType, "brush_flat")
            compare(palette.activeTool, "brush")
            compare(canvas.calls.indexOf("setBrushFromFile::/brushes/Wessar/Flat2#1.myb:0.3:2") >= 0, true)
            verify(button.chosen)
            palette.activateBrush("pen")
            verify(!button.chosen)
        }

        function test_marker_and_pen_memory() {
            palette.activateBrush("pen")
            palette.activateBrush("marker")
            compare(palette.brushSize, 30)
            fuzzyCompare(palette.brushOpacity, 0.6, 0.0001)
            fuzzyCompare(palette.paletteColor.a, 0.6, 0.01)
            palette.activateBrush("pen")
            compare(palette.brushSize, 50)
            compare(palette.brushOpacity, 1)
        }

        function test_users_values_are_remembered() {
            palette.activateBrush("marker")
            palette.setBrushSize(40)
            palette.opacity_control.value = 0.3
            palette.activateBrush("pen")
            compare(palette.brushSize, 50)
            palette.activateBrush("marker")
            compare(palette.brushSize, 40)
            fuzzyCompare(palette.brushOpacity, 0.3, 0.0001)
            // Put the start values back for the other tests.
            palette.setBrushSize(30)
            palette.opacity_control.value = 0.6
        }

        function test_eraser_at_full_opacity_and_back() {
            palette.setTool("pencil")
            palette.setBrushSize(20)
            palette.opacity_control.value = 0.5
            palette.setTool("eraser")
            compare(palette.brushOpacity, 1)
            compare(palette.activeTool, "eraser")
            palette.setTool("pencil")
            fuzzyCompare(palette.brushOpacity, 0.5, 0.0001)
            compare(palette.brushSize, 20)
            palette.activateBrush("pen")
            compare(palette.brushOpacity, 1)
            compare(palette.brushSize, 50)
        }

        function test_fill_keeps_its_opacity() {
            palette.setTool("fill")
            palette.opacity_control.value = 0.25
            palette.activateBrush("pen")
            palette.setTool("fill")
            fuzzyCompare(palette.brushOpacity, 0.25, 0.0001)
            palette.opacity_control.value = 1
        }

        function test_sliders_per_tool_data() {
            return [
                { tag: "pencil", tool: "pencil", size: true, lineWidth: false, opacity: true },
                { tag: "eraser", tool: "eraser", size: true, lineWidth: false, opacity: true },
                { tag: "color_picker", tool: "color_picker", size: false, lineWidth: false, opacity: false },
                { tag: "fill", tool: "fill", size: false, lineWidth: false, opacity: true },
                { tag: "shape", tool: "shape", size: false, lineWidth: true, opacity: true },
                { tag: "shape_ai", tool: "shape_ai", size: false, lineWidth: true, opacity: true }
            ]
        }

        function test_sliders_per_tool(data) {
            palette.setTool(data.tool)
            compare(palette.size_control.visible, data.size)
            compare(palette.line_width_control.visible, data.lineWidth)
            compare(palette.opacity_control.visible, data.opacity)
            palette.activateBrush("pen")
        }

        function test_recognition_toggle() {
            palette.show()
            palette.showShapesPanel()
            var toggle = findChild(palette, "recognize_toggle")
            tryCompare(palette, "opacity", 1)
            tryCompare(findChild(palette, "shapes_panel"), "opacity", 1)
            mouseClick(toggle)
            compare(palette.activeTool, "shape_ai")
            verify(palette.recognizeShapeMode)
            canvas.selectionMode = true
            verify(!palette.recognizeShapeMode)
            canvas.selectionMode = false
            mouseClick(toggle)
            verify(palette.recognizeShapeMode)
            palette.setTool("pencil")
            verify(!palette.recognizeShapeMode)
            palette.activateBrush("pen")
        }

        function test_pencil_then_brush_reloads_the_brush() {
            palette.activateBrush("marker")
            palette.setTool("pencil")
            canvas.clearCalls()
            palette.setTool("brush")
            compare(canvas.brushFile, ":/brushes/classic/calligraphy.myb")
            palette.activateBrush("pen")
        }

        function test_wheel_colour() {
            palette.show()
            tryCompare(palette, "opacity", 1)
            palette.activateBrush("marker")
            palette.setColor("red")
            // The top of the ring: hue 90, the colour's saturation and value kept.
            var wheel = findChild(palette, "palette_wheel")
            mouseClick(wheel, wheel.width / 2, wheel.height * 0.05)
            fuzzyCompare(palette.wheelColor.hsvHue, 90 / 360, 0.01)
            fuzzyCompare(palette.wheelColor.hsvSaturation, 1, 0.01)
            fuzzyCompare(palette.paletteColor.a, 0.6, 0.01)
            // A colour set from outside moves the wheel too.
            palette.setColor("blue")
            compare(wheel.color, Qt.rgba(0, 0, 1, 1))
            palette.setColor("black")
            palette.activateBrush("pen")
        }

        function test_colour_keeps_the_opacity() {
            palette.activateBrush("marker")
            palette.setColor(Qt.rgba(1, 0, 0, 1))
            fuzzyCompare(palette.paletteColor.r, 1, 0.01)
            fuzzyCompare(palette.paletteColor.a, 0.6, 0.01)
            palette.setColor("black")
            palette.activateBrush("pen")
        }
    }
}
