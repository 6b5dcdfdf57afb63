import QtQuick 2.15
import QtTest 1.2

// The rubber band on its own, from the program's resources: what it reports
// at the end of a press, and the square form that keeps inside its area.
Item {
    id: root
    width: 800
    height: 600

    Item {
        id: area
        x: 50
        y: 40
        width: 600
        height: 400

        Loader {
            id: loader
            anchors.fill: parent
            source: "qrc:/canvas/SelectionRect.qml"
        }
    }

    SignalSpy { id: end_spy; target: loader.item; signalName: "endSelection" }

    TestCase {
        id: test_case
        name: "SelectionRect"
        when: windowShown && loader.status === Loader.Ready

        property var band: loader.item

        function init() {
            band.isSquare = false
            end_spy.clear()
        }

        function bandRect() {
            return Qt.rect(band.rect.x, band.rect.y, band.rect.width, band.rect.height)
        }

        function dragBand(from, to) {
            mousePress(band, from.x, from.y)
            for (var s = 1; s <= 5; ++s) {
                mouseMove(band, from.x + (to.x - from.x) * s / 5, from.y + (to.y - from.y) * s / 5, -1, Qt.LeftButton)
                if (band.isSquare) {
                    compare(band.rect.width, band.rect.height, "not square at step " + s)
                    verify(band.rect.x >= 0 && band.rect.y >= 0 && band.rect.x + band.rect.width <= band.width + 0.001
                           && band.rect.y + band.rect.height <= band.height + 0.001, "outside at step " + s)
                }
            }
            verify(band.rect.visible)
            mouseRelease(band, to.x, to.y)
        }

        function test_band_spans_press_and_pointer_data() {
            return [
                { tag: "down right", from: Qt.point(100, 100), to: Qt.point(300, 250), rect: Qt.rect(100, 100, 200, 150) },
                { tag: "up left", from: Qt.point(300, 250), to: Qt.point(100, 100), rect: Qt.rect(100, 100, 200, 150) },
                { tag: "a tap that trembled", from: Qt.point(200, 200), to: Qt.point(204, 203), rect: Qt.rect(200, 200, 0, 0) }
            ]
        }

        function test_band_spans_press_and_pointer(data) {
            dragBand(data.from, data.to)
            compare(end_spy.count, 1)
            compare(end_spy.signalArguments[0][0], false)
            compare(bandRect(), data.rect)
            verify(!band.rect.visible)
        }

        function test_square_stays_inside_data() {
            return [
                { tag: "down right, width wins", from: Qt.point(100, 100), to: Qt.point(250, 150), rect: Qt.rect(100, 100, 150, 150) },
                { tag: "down right, height wins", from: Qt.point(100, 100), to: Qt.point(150, 220), rect: Qt.rect(100, 100, 120, 120) },
                { tag: "up left", from: Qt.point(300, 300), to: Qt.point(250, 100), rect: Qt.rect(100, 100, 200, 200) },
                { tag: "cut by the bottom", from: Qt.point(100, 350), to: Qt.point(300, 390), rect: Qt.rect(100, 350, 50, 50) },
                { tag: "cut by the left", from: Qt.point(30, 300), to: Qt.point(-100, 150), rect: Qt.rect(0, 270, 30, 30) },
                { tag: "cut by the right and the top", from: Qt.point(580, 20), to: Qt.point(700, -90), rect: Qt.rect(580, 0, 20, 20) }
            ]
        }

        function test_square_stays_inside(data) {
            band.isSquare = true
            dragBand(data.from, data.to)
            compare(bandRect(), data.rect)
            compare(end_spy.count, 1)
        }

        function test_press_and_hold_adds_then_ends() {
            mousePress(band, 200, 200)
            tryCompare(end_spy, "count", 1)
            compare(end_spy.signalArguments[0][0], true)
            verify(!band.rect.visible)
            mouseRelease(band, 200, 200)
            compare(end_spy.count, 2)
            compare(end_spy.signalArguments[1][0], true)
            compare(bandRect(), Qt.rect(200, 200, 0, 0))
        }

        function test_square_form_has_no_hold() {
            band.isSquare = true
            mousePress(band, 200, 200)
            // Longer than the press-and-hold interval.
            wait(Qt.styleHints.mousePressAndHoldInterval + 200)
            compare(end_spy.count, 0)
            mouseRelease(band, 200, 200)
            compare(end_spy.count, 1)
            compare(end_spy.signalArguments[0][0], false)
        }

        function test_moved_press_is_no_hold() {
            mousePress(band, 200, 200)
            mouseMove(band, 230, 230, -1, Qt.LeftButton)
            wait(Qt.styleHints.mousePressAndHoldInterval + 200)
            compare(end_spy.count, 0)
            mouseRelease(band, 230, 230)
            compare(end_spy.count, 1)
            compare(end_spy.signalArguments[0][0], false)
            compare(bandRect(), Qt.rect(200, 200, 30, 30))
        }
    }
}
