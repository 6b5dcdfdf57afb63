import QtQuick 2.15
import QtTest 1.2

// Figures drawn on the whole main screen with the real canvas: every figure
// of the figure panel by a drag, and rough freehand figures with recognition
// on; each is one undo step.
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
        name: "FigureDrawing"
        when: windowShown && loader.status === Loader.Ready

        property var screen: loader.item
        property var canvas: loader.item ? findChild(loader.item, "paint_canvas") : null
        property var palette: loader.item ? findChild(loader.item, "palette") : null
        property var overlay: loader.item ? findChild(loader.item, "shape_detect") : null

        readonly property var names: [
            "circle", "ellipse", "squad", "squad_3d", "triangle1", "triangle2", "triangle3", "parallelepiped",
            "rect1", "rect2", "rect3", "triangle_3d", "polygon5", "polygon6", "polygon8", "pyramid_3d",
            "rhombus", "star", "cross", "pyramid2_3d", "rect_round", "strange_rect", "wide_polygon6", "cone",
            "line", "dot_line", "dot2_line", "polygon5_3d", "arrow1", "arrow2", "arrow3", "polygon6_3d",
            "figure_for_text1", "figure_for_text2", "figure_for_text3", "cylinder_3d"
        ]

        function initTestCase() {
            compare(loader.status, Loader.Ready, "main.qml did not load")
            tryCompare(palette, "activeTool", "brush")
            wait(0)
        }

        function init() {
            testHelper.showLayers(canvas, [], [])
            history_spy.clear()
        }

        function cleanup() {
            findChild(palette, "recognize_toggle").button_body.checked = false
            findChild(palette, "fill_toggle").button_body.checked = false
            palette.hide()
            palette.setTool("brush")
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

        // The palette takes the presses over it until its fade is over.
        function putPaletteAway() {
            palette.hide()
            tryCompare(palette, "visible", false)
        }

        // Chooses a figure on the panel and puts the palette away again.
        function chooseFigure(index, filled) {
            palette.show()
            palette.showShapesPanel()
            tryCompare(findChild(palette, "shapes_panel"), "opacity", 1)
            var fill = findChild(palette, "fill_toggle")
            if (fill.button_body.checked !== filled)
                mouseClick(fill)
            var button = findChild(palette, "shape_button_" + index)
            verify(button, "no button for figure " + index)
            mouseClick(button)
            putPaletteAway()
        }

        function test_every_panel_figure_draws_data() {
            var rows = []
            for (var i = 0; i < names.length; ++i) {
                rows.push({ tag: names[i] + ", outline", index: i, filled: false })
                rows.push({ tag: names[i] + ", filled", index: i, filled: true })
            }
            return rows
        }

        function test_every_panel_figure_draws(data) {
            chooseFigure(data.index, data.filled)
            compare(palette.activeTool, "shape")
            compare(canvas.selectedShape, names[data.index])
            drag([Qt.point(500, 300), Qt.point(650, 380), Qt.point(760, 460)])
            compare(testHelper.layerCount(canvas), 1)
            compare(testHelper.layerShapeName(canvas, 0), names[data.index])
            compare(testHelper.layerShapeFilled(canvas, 0), data.filled)
            compare(history_spy.count, 1, "one undo state")
            canvas.historyAction(true)
            compare(testHelper.layerCount(canvas), 0)
        }

        function roughSquare() {
            return [Qt.point(400, 300), Qt.point(602, 298), Qt.point(600, 502), Qt.point(398, 500), Qt.point(401, 303)]
        }

        function roughTriangle() {
            return [Qt.point(400, 500), Qt.point(501, 301), Qt.point(600, 502), Qt.point(402, 499)]
        }

        function roughCircle() {
            var points = []
            for (var i = 0; i <= 36; ++i) {
                var a = i * 10 * Math.PI / 180
                points.push(Qt.point(500 + 100 * Math.cos(a) + (i % 3) - 1, 400 + 100 * Math.sin(a)))
            }
            return points
        }

        function test_recognition_makes_figures_data() {
            return [
                { tag: "rectangle", points: roughSquare(), name: "rect1", filled: true },
                { tag: "triangle", points: roughTriangle(), name: "triangle", filled: false },
                { tag: "ellipse", points: roughCircle(), name: "ellipse", filled: false }
            ]
        }

        function test_recognition_makes_figures(data) {
            palette.show()
            palette.showShapesPanel()
            tryCompare(findChild(palette, "shapes_panel"), "opacity", 1)
            if (data.filled)
                mouseClick(findChild(palette, "fill_toggle"))
            mouseClick(findChild(palette, "recognize_toggle"))
            compare(palette.activeTool, "shape_ai")
            putPaletteAway()
            verify(overlay.visible)
            drag(data.points)
            compare(testHelper.layerCount(canvas), 1)
            compare(testHelper.layerShapeName(canvas, 0), data.name)
            compare(testHelper.layerShapeFilled(canvas, 0), data.filled)
            compare(history_spy.count, 1, "one undo state")
            canvas.historyAction(true)
            compare(testHelper.layerCount(canvas), 0)
        }

        function test_overlay_only_while_recognition_is_on() {
            verify(!overlay.visible)
            var toggle = findChild(palette, "recognize_toggle")
            toggle.button_body.checked = true
            verify(overlay.visible)
            toggle.button_body.checked = false
            verify(!overlay.visible)
            // Off, a drag draws with the brush, never a figure.
            drag([Qt.point(400, 300), Qt.point(600, 300), Qt.point(600, 500), Qt.point(400, 500), Qt.point(400, 300)])
            compare(testHelper.layerShapeName(canvas, testHelper.layerCount(canvas) - 1), "")
        }
    }
}
