import QtQuick 2.15
import QtQuick.Window 2.15
import "../kit"

// In desktop mode, the small window that stays reachable while the main
// window lets mouse and pen through to the desktop.
Window {
    id: desktop_control

    // The main window whose input flags are handed back.
    property var mainWindow: null
    property int penSize: 80
    property int menuSize: 64
    readonly property bool fullyShown: content.opacity === 1
    readonly property int inputFlags: Qt.WindowTransparentForInput | Qt.WindowStaysOnTopHint

    signal penClicked()
    signal menuClicked()

    // area: from the pen button's rectangle up to the menu button's, in screen coordinates.
    function start(penRect, menuRect) {
        var left = Math.min(penRect.x, menuRect.x)
        var top = Math.min(penRect.y, menuRect.y)
        var right = Math.max(penRect.x + penRect.width, menuRect.x + menuRect.width)
        var bottom = Math.max(penRect.y + penRect.height, menuRect.y + menuRect.height)
        x = Math.round(left)
        y = Math.round(top)
        width = Math.max(1, Math.round(right - left))
        height = Math.max(1, Math.round(bottom - top))
        penSize = Math.round(penRect.width)
        menuSize = Math.round(menuRect.width)
        if (mainWindow)
            mainWindow.flags = mainWindow.flags | inputFlags
        visible = true
        content.opacity = 1
    }

    function returnToMainWindow() {
        content.opacity = 0
        if (mainWindow)
            mainWindow.flags = mainWindow.flags & ~inputFlags
    }

    flags: Qt.SplashScreen | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    modality: Qt.ApplicationModal
    color: "#00000000"
    visible: false

    Item {
        id: content
        anchors.fill: parent
        opacity: 0

        Behavior on opacity { NumberAnimation { duration: 200 } }

        onOpacityChanged: {
            if (opacity === 0 && desktop_control.visible) {
                desktop_control.visible = false
                // Keys go to the main window again (its shortcuts).
                if (desktop_control.mainWindow)
                    desktop_control.mainWindow.requestActivate()
            }
        }

        UIButton {
            objectName: "desktop_pen"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            scale_factor: desktop_control.penSize / 64
            button_body.icon.source: "qrc:/files/btn_pen_desktop.svg"
            button_body.onClicked: desktop_control.penClicked()
        }

        UIButton {
            objectName: "desktop_menu"
            anchors.right: parent.right
            anchors.top: parent.top
            scale_factor: desktop_control.menuSize / 64
            button_body.icon.source: "qrc:/files/right_menu/btn_menu.svg"
            button_body.onClicked: desktop_control.menuClicked()
        }
    }
}
