import QtQuick 2.15
import QtTest 1.2
import LirraTest 1.0
import "qrc:/qml"
import "qrc:/qml/background"
import "qrc:/qml/dialogs"

// The ruled patterns, the page frame that shows them, and the background
// selector writing into the current page.
Item {
    id: root
    width: 1280
    height: 720

    function getScaledValue(v) { return Math.round(v) }

    Component { id: grid; BackgroundGrid {} }
    Component { id: grid2; BackgroundGrid2 {} }
    Component { id: line; BackgroundLine {} }
    Component { id: line2; BackgroundLine2 {} }

    Rectangle {
        id: paper
        width: 400
        height: 300
        color: "white"
        z: 10
    }

    LirraMainConten {
        id: frame
        anchors.fill: parent
        customTest: pageModel.currentTest
    }

    BackgroundSelector {
        id: selector
        onBackgroundColorChanged: if (pageModel.currentTest) pageModel.currentTest.backgroundColor = backgroundColor
        onBackgroundTypeChanged: if (pageModel.currentTest) pageModel.currentTest.background = String(backgroundType)
    }

    TestCase {
        name: "Backgrounds"
        when: windowShown

        function init() {
            testHelper.newTest()
            selector.close()
            tryCompare(selector, "visible", false)
        }

        function positions(lines, horizontal, dashed) {
            var result = []
            for (var i = 0; i < lines.length; ++i) {
                var l = lines[i]
                if ((l.y1 === l.y2) === horizontal && l.dashed === dashed)
                    result.push(horizontal ? l.y1 : l.x1)
            }
            return result
        }

        function test_pattern_geometry_data() {
            return [
                { tag: "cell2: 40-pixel squares", component: grid, w: 200, h: 100,
                  solidX: [0, 40, 80, 120, 160, 200], solidY: [0, 40, 80], dashedX: [], dashedY: [] },
                { tag: "cell1: 80-pixel squares, dashed middles", component: grid2, w: 200, h: 170,
                  solidX: [0, 80, 160], solidY: [0, 80, 160], dashedX: [40, 120, 200], dashedY: [40, 120] },
                { tag: "line2: full-width rules", component: line, w: 200, h: 100,
                  solidX: [], solidY: [0, 40, 80], dashedX: [], dashedY: [] },
                { tag: "line1: staves of five", component: line2, w: 240, h: 1000,
                  solidX: [], solidY: [280, 320, 360, 400, 440, 760, 800, 840, 880, 920], dashedX: [], dashedY: [] }
            ]
        }
        function test_pattern_geometry(data) {
            var pattern = createTemporaryObject(data.component, paper, { width: data.w, height: data.h })
            verify(pattern)
            compare(positions(pattern.lines, false, false), data.solidX)
            compare(positions(pattern.lines, true, false), data.solidY)
            compare(positions(pattern.lines, false, true), data.dashedX)
            compare(positions(pattern.lines, true, true), data.dashedY)
            for (var i = 0; i < pattern.lines.length; ++i) {
                var l = pattern.lines[i]
                if (data.component === line2) {
                    compare(l.x1, data.w / 12)
                    compare(l.x2, data.w * 11 / 12)
                } else if (l.y1 === l.y2) {
                    compare(l.x1, 0)
                    compare(l.x2, data.w)
                } else {
                    compare(l.y1, 0)
                    compare(l.y2, data.h)
                }
            }
        }

        // The lines are really painted, one pixel wide, in the pattern's grey.
        function test_pattern_pixels() {
            var pattern = createTemporaryObject(grid2, paper, { width: 400, height: 300 })
            waitForRendering(pattern)
            var image
            tryVerify(function() {
                image = grabImage(paper)
                return Qt.colorEqual(image.pixel(80, 10), "#d2d2d2")
            }, 5000)
            compare(String(image.pixel(81, 10)), String(Qt.rgba(1, 1, 1, 1)))
            compare(String(image.pixel(60, 10)), String(Qt.rgba(1, 1, 1, 1)))
            // A dashed mid-line: on for 6 pixels, then off for 6.
            verify(Qt.colorEqual(image.pixel(40, 2), "#d2d2d2"))
            verify(Qt.colorEqual(image.pixel(40, 8), "white"))
        }

        function test_frame_shows_the_page_value_data() {
            return [
                { tag: "none", value: "-1", file: "" },
                { tag: "1", value: "1", file: "BackgroundGrid2.qml" },
                { tag: "2", value: "2", file: "BackgroundLine2.qml" },
                { tag: "3", value: "3", file: "BackgroundGrid.qml" },
                { tag: "4", value: "4", file: "BackgroundLine.qml" }
            ]
        }
        function test_frame_shows_the_page_value(data) {
            pageModel.currentTest.background = data.value
            var loader = findChild(frame, "backgroundPattern")
            if (data.file === "") {
                compare(loader.item, null)
            } else {
                verify(String(loader.source).endsWith("/" + data.file))
                verify(loader.item)
                verify(loader.item.lines.length > 0)
            }
            verify(!findChild(frame, "backgroundPicture").visible)
        }

        function test_picture_background_hides_every_pattern() {
            pageModel.currentTest.background = "3"
            var source = testHelper.tempFolder() + "/фон #1.png"
            verify(testHelper.writePicture(source))
            pageModel.currentTest.background = source
            verify(pageModel.currentTest.background.length > 2)
            var loader = findChild(frame, "backgroundPattern")
            compare(loader.item, null)
            var picture = findChild(frame, "backgroundPicture")
            verify(picture.visible)
            tryCompare(picture, "status", Image.Ready)
        }

        function test_selector_reads_toggles_and_colours() {
            var page = pageModel.currentTest
            page.background = "2"
            selector.show()
            tryCompare(selector, "visible", true)
            compare(selector.backgroundType, 2)
            var second = findChild(selector, "pattern2")
            compare(second.border.width, 2)
            compare(String(second.border.color), "#106b9c")
            compare(findChild(selector, "pattern3").border.width, 1)

            mouseClick(second)
            compare(selector.backgroundType, -1)
            compare(page.background, "-1")
            compare(second.border.width, 1)

            mouseClick(findChild(selector, "pattern3"))
            compare(page.background, "3")
            mouseClick(findChild(selector, "pattern4"))
            compare(page.background, "4")
            compare(findChild(selector, "pattern3").border.width, 1)

            mouseClick(findChild(selector, "color6"))
            verify(Qt.colorEqual(page.backgroundColor, "#112569"))
            verify(Qt.colorEqual(frame.color, "#112569"))
            compare(String(findChild(selector, "color6").border.color), "#000000")
        }

        function test_selector_keeps_its_state_over_a_picture_page() {
            var page = pageModel.currentTest
            selector.backgroundType = 1
            var source = testHelper.tempFolder() + "/picture.png"
            verify(testHelper.writePicture(source))
            page.background = source
            selector.show()
            tryCompare(selector, "visible", true)
            compare(selector.backgroundType, 1)
        }
    }
}
