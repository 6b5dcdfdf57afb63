import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/controls"

// The small shared controls.
Item {
    id: root
    width: 800
    height: 600

    function getScaledValue(v) { return Math.round(v) }

    NumberBox {
        id: box
        width: 100
        height: 40
    }
    TextInput {
        id: elsewhere
        y: 100
        width: 100
        height: 30
    }
    LirraRoundButton {
        id: round
        x: 200
        source: "qrc:/icons/right-menu/btn_tools.svg"
        text: "Tools"
    }
    LirraImage {
        id: image
        x: 300
        y: 200
        width: 320
        height: 180
    }
    SignalSpy { id: removeSpy; target: image; signalName: "remove" }

    TestCase {
        name: "Controls"
        when: windowShown

        function init() {
            box.from = 0
            box.to = 100
            box.value = -1
            box.text = ""
        }

        function test_number_box_clamps_on_leaving_data() {
            return [
                { tag: "above the top", from: 0, to: 100, typed: "150", value: 100 },
                { tag: "inside", from: 0, to: 100, typed: "42", value: 42 },
                { tag: "below a raised floor", from: 30, to: 100, typed: "5", value: 30 },
                { tag: "above a lowered top", from: 0, to: 60, typed: "99", value: 60 },
                { tag: "leading zeros", from: 0, to: 100, typed: "007", value: 7 }
            ]
        }
        function test_number_box_clamps_on_leaving(data) {
            box.from = data.from
            box.to = data.to
            box.forceActiveFocus()
            keyClick(Qt.Key_A, Qt.ControlModifier)
            for (var i = 0; i < data.typed.length; ++i)
                keyClick(data.typed.charAt(i))
            compare(box.text, data.typed)
            elsewhere.forceActiveFocus()
            compare(box.value, data.value)
            compare(box.text, String(data.value))
        }

        function test_number_box_takes_digits_only_and_enter_leaves() {
            box.forceActiveFocus()
            keyClick("-")
            keyClick("x")
            keyClick("7")
            keyClick("5")
            compare(box.text, "75")
            keyClick(Qt.Key_Return)
            verify(!box.activeFocus)
            compare(box.value, 75)
        }

        function test_number_box_bounds_move_the_value() {
            box.value = 80
            compare(box.text, "80")
            box.to = 50
            compare(box.value, 50)
            compare(box.text, "50")
            box.from = 60
            box.to = 100
            compare(box.value, 60)
        }

        function test_number_box_empty_keeps_the_value() {
            box.value = 40
            box.forceActiveFocus()
            box.text = ""
            elsewhere.forceActiveFocus()
            compare(box.value, 40)
            compare(box.text, "40")
        }

        // The grade boxes of the test settings at the program's own scale.
        function test_grade_boxes_show_whole_numbers_data() {
            return [
                { tag: "1280x720", w: 1280, h: 720 },
                { tag: "1366x768", w: 1366, h: 768 },
                { tag: "1920x1080", w: 1920, h: 1080 }
            ]
        }
        function test_grade_boxes_show_whole_numbers(data) {
            var win = Qt.createQmlObject('import QtQuick 2.15; import QtQuick.Controls 2.15; '
                + 'import "qrc:/qml/dialogs"; import "qrc:/qml/scale.js" as Scale; '
                + 'ApplicationWindow { width: ' + data.w + '; height: ' + data.h + '; visible: true; '
                + 'property real global_scale: Scale.calcScale(width, height, 769); '
                + 'function getScaledValue(v) { return Math.round(v * global_scale) } '
                + 'property alias dialog: settings; SettingsTestDialog { id: settings } }', root)
            verify(win)
            try {
                win.dialog.show()
                tryCompare(win.dialog, "opacity", 1)
                for (var i = 0; i < 5; ++i) {
                    var grade = win.dialog.gradeBox(i)
                    verify(grade)
                    var values = ["100", "87", String(grade.to)]
                    for (var k = 0; k < values.length; ++k) {
                        grade.text = values[k]
                        grade.forceActiveFocus()
                        grade.cursorPosition = grade.length
                        var room = grade.width - grade.leftPadding - grade.rightPadding
                        verify(grade.contentWidth <= room, "box " + i + " shows " + values[k] + " in "
                               + grade.contentWidth + " px of " + room)
                        // The first digit is where it is drawn, not scrolled away.
                        verify(grade.positionToRectangle(0).x >= 0,
                               "box " + i + " scrolled " + values[k] + " to " + grade.positionToRectangle(0).x)
                    }
                }
            } finally {
                win.destroy()
            }
        }

        function test_round_button_is_seen_only_when_faded_in() {
            verify(!round.visible)
            round.button.opacity = 1
            verify(round.visible)
            mousePress(round)
            tryCompare(round.button, "scale", 0.8)
            mouseRelease(round)
            tryCompare(round.button, "scale", 1.0)
            round.checkable = true
            round.checked = true
            tryCompare(round.button, "scale", 0.9)
        }

        function test_image_shows_the_first_picture_and_removes() {
            verify(!image.visible)
            image.source = ["/nowhere/missing.png"]
            verify(image.visible)
            image.source = []
            verify(!image.visible)
        }
    }
}
