import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import "qrc:/menus"

// The right menu's lock: set by the ruler and the compass only when the
// user had not locked it, and cleared by them only then.
Item {
    id: root
    width: 1200
    height: 900

    function getScaledValue(v) { return Math.round(v) }

    Item {
        id: ruler
        property bool show: false
        function toggleState() { show = !show; opacity = show ? 1 : 0 }
        opacity: 0
    }

    Item {
        id: compass
        property bool show: false
        function toggleState() { show = !show; opacity = show ? 1 : 0 }
        opacity: 0
    }

    RightMenu {
        id: right_menu
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 20
        ruler: ruler
        compass: compass
    }

    TestCase {
        name: "RightMenuLock"
        when: windowShown

        function init() {
            if (ruler.show)
                ruler.toggleState()
            if (compass.show)
                compass.toggleState()
            right_menu.lock.button_body.checked = false
            right_menu.isLockedByTool = false
        }

        function test_ruler_locks_and_unlocks() {
            right_menu.checkLockByTool(ruler)
            verify(ruler.show)
            verify(right_menu.isLocked)
            verify(right_menu.isLockedByTool)
            right_menu.checkLockByTool(ruler)
            verify(!ruler.show)
            verify(!right_menu.isLocked)
            verify(!right_menu.isLockedByTool)
        }

        function test_users_lock_is_kept() {
            right_menu.lock.button_body.checked = true
            right_menu.checkLockByTool(ruler)
            verify(right_menu.isLocked)
            verify(!right_menu.isLockedByTool)
            right_menu.checkLockByTool(ruler)
            verify(right_menu.isLocked)
        }

        function test_unlocked_only_when_both_are_closed() {
            right_menu.checkLockByTool(ruler)
            right_menu.checkLockByTool(compass)
            verify(right_menu.isLocked)
            right_menu.checkLockByTool(ruler)
            verify(compass.show)
            verify(right_menu.isLocked)
            verify(right_menu.isLockedByTool)
            right_menu.checkLockByTool(compass)
            verify(!right_menu.isLocked)
            verify(!right_menu.isLockedByTool)
        }

        function test_menu_button_opens_then_locks() {
            var menu = findChild(right_menu, "btn_menu")
            verify(!right_menu.isShow)
            mouseClick(menu)
            verify(right_menu.isShow)
            verify(!right_menu.isLocked)
            mouseClick(menu)
            verify(right_menu.isShow)
            verify(right_menu.isLocked)
            mouseClick(menu)
            verify(!right_menu.isLocked)
            right_menu.toggleState()
            verify(!right_menu.isShow)
        }

        function test_tools_row_buttons() {
            var tools = right_menu.tools
            var spy = spy_component.createObject(root, { target: right_menu, signalName: "rightMenuToolsClicked" })
            right_menu.toggleState()
            var toolsButton = findChild(tools, "btn_tools")
            tryCompare(toolsButton, "opacity", 1)
            tryCompare(toolsButton, "y", 0)
            mouseClick(toolsButton)
            verify(tools.isShow)
            var printer = findChild(tools, "btn_printer")
            tryCompare(printer, "opacity", 1)
            mouseClick(printer)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "btn_printer")
            tools.setIndicator("btn_loupe", true)
            verify(findChild(tools, "btn_loupe").ringOn)
            // Hiding the menu closes the row and clears the rings of actions.
            right_menu.toggleState()
            verify(!tools.isShow)
            verify(!findChild(tools, "btn_loupe").ringOn)
            compare(findChild(tools, "btn_keyboard").ringOn, tools.keyboardEnabled)
            compare(findChild(tools, "btn_selector").ringOn, tools.selectorAllowed)
            spy.destroy()
        }

        // Hiding the menu closes every quick row that is open.
        function test_hiding_closes_the_rows_data() {
            return [
                { tag: "Маркер", row: "paint_tools" },
                { tag: "Ластик", row: "eraser_tools" },
                { tag: "Инструменты", row: "instruments" },
                { tag: "recorder", row: "recordMenu" }
            ]
        }
        function test_hiding_closes_the_rows(data) {
            var row = right_menu[data.row]
            right_menu.toggleState()
            verify(right_menu.isShow)
            row.isShow = true
            right_menu.toggleState()
            verify(!right_menu.isShow)
            verify(!row.isShow, data.tag + " row left open")
        }

        Component { id: spy_component; SignalSpy {} }
    }
}
