import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/dialogs"

// The colour dialog: swatches set the wheel and report the colour once, the
// wheel's own picks reach the dialog's colour, the close button closes it.
Item {
    id: root
    width: 800
    height: 600

    property var reported: []

    ColorWheelDialog {
        id: dialog
        x: 100
        y: 50
        onColorChanged: root.reported = root.reported.concat([color.toString()])
    }

    TestCase {
        name: "ColorWheelDialog"
        when: windowShown

        function sameColor(a, b) {
            var x = Qt.lighter(a, 1), y = Qt.lighter(b, 1)
            return Math.abs(x.r - y.r) < 0.01 && Math.abs(x.g - y.g) < 0.01 && Math.abs(x.b - y.b) < 0.01
        }

        function init() {
            dialog.show()
            tryCompare(dialog, "opacity", 1)
            dialog.color = "#000000"
            root.reported = []
        }

        function test_swatches_data() {
            return [
                { tag: "first", name: "#FFFFFF" },
                { tag: "blue", name: "#0070C0" },
                { tag: "second row", name: "#059E8F" },
                { tag: "last", name: "#9E2525" }
            ]
        }

        function test_swatches(data) {
            var swatch = findChild(dialog, "swatch_" + data.name)
            verify(swatch)
            mouseClick(swatch)
            verify(sameColor(dialog.color, data.name), dialog.color + " " + data.name)
            compare(root.reported.length, 1)
            // The same swatch again changes nothing and reports nothing.
            mouseClick(swatch)
            compare(root.reported.length, 1)
        }

        function test_layout() {
            var wheel = findChild(dialog, "lirraColorWheel")
            compare(wheel.width, wheel.height)
            verify(wheel.width > dialog.width)
            compare(Math.round(wheel.x + wheel.width / 2), Math.round(dialog.width / 2))
            // Twelve swatches in two rows inside the dialog.
            var last = findChild(dialog, "swatch_#9E2525")
            var pos = last.mapToItem(dialog, 0, 0)
            verify(pos.x + last.width <= dialog.width)
            verify(pos.y + last.height <= dialog.height)
            verify(pos.y > wheel.y + wheel.height * 0.8)
        }

        function test_wheel_pick_reaches_the_dialog() {
            dialog.color = "#FF0000"
            root.reported = []
            var wheel = findChild(dialog, "lirraColorWheel")
            // The left of the ring: hue 180.
            mouseClick(wheel, wheel.width * 0.06, wheel.height / 2)
            verify(root.reported.length >= 1)
            fuzzyCompare(dialog.color.hsvHue, 0.5, 0.01)
        }

        function test_close() {
            mouseClick(findChild(dialog, "color_wheel_dialog_close"))
            tryCompare(dialog, "visible", false)
        }
    }
}
