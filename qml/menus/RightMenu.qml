import QtQuick 2.15
import QtQuick.Controls 2.15
import "../dialogs"
import "../kit"
import "../palette"
import "../recorder"

// The column of tool buttons on the right edge, with its lock.
Item {
    id: right_menu

    property bool isShow: false
    property bool isLocked: lock_button.button_body.checked
    property bool isLockedByTool: false
    property int iconSize: getScaledValue(60)
    property alias lock: lock_button
    property alias erase_dialog: erase_dialog
    property alias tools: tools_row
    property alias paint_tools: pencil_params
    property alias eraser_tools: eraser_params
    property alias instruments: instruments

    // What the menu works with on the main screen.
    property var paletteItem: null
    property var canvas: null
    property var ruler: null
    property var compass: null
    property var slidePanel: null
    property var recorder: typeof screenRecorder !== "undefined" ? screenRecorder : null
    property var mainScreen: null
    property var loadingPopup: null
    property alias recordMenu: record_menu
    property bool paletteShown: false
    property bool shapesPanelShown: false

    signal activated(bool state)
    signal rightMenuToolsClicked(var button)
    signal cameraClicked()
    signal textClicked()
    signal eraseAllClicked()
    signal showPalette(bool showShapes, bool showBrushes)
    signal selectColor(var color)
    signal selectColorFromPalette(var color)

    // The buttons that slide, bottom first (the recorder's place is kept
    // for its control).
    function slidingButtons() {
        return [palette_button, eraser_params.button_body, pencil_params.button_body, figures_button,
                instruments.button_body, text_button, record_menu.button_body, camera_button, tools_row.button_body]
    }

    function getMenuBtnRect() {
        var p = menu_button.mapToGlobal(0, 0)
        return Qt.rect(p.x, p.y, menu_button.width, menu_button.height)
    }

    function checkLockByTool(tool) {
        if (!tool)
            return
        tool.toggleState()
        if (tool.show && !isLocked) {
            lock_button.button_body.checked = true
            isLockedByTool = true
        } else if (!(ruler && ruler.show) && !(compass && compass.show) && isLockedByTool) {
            isLockedByTool = false
            lock_button.button_body.checked = false
        }
    }

    function setActiveTool(tool) {
        var brushType = paletteItem ? paletteItem.paletteBrushType : ""
        if (tool === "eraser") {
            eraser_params.isActive = true
            if (paletteItem && paletteItem.activeTool === "eraser")
                paletteItem.setBrushSize(eraser_params.size_control.value)
        } else {
            eraser_params.isShow = false
            eraser_params.isActive = false
        }
        if (tool === "pencil" || (tool === "brush" && (brushType === "pen" || brushType === "marker"))) {
            pencil_params.isActive = true
            pencil_params.setLastUsedTool(tool, brushType)
            if (paletteItem)
                pencil_params.size_control.value = paletteItem.brushSize
        } else {
            pencil_params.isShow = false
            pencil_params.isActive = false
        }
    }

    function closePanels() {
        pencil_params.isShow = false
        eraser_params.isShow = false
        instruments.isShow = false
        record_menu.isShow = false
    }

    function toggleState() {
        isShow = !isShow
        if (!isShow) {
            tools_row.disableIndicators()
            var delayed = false
            if (tools_row.isShow) {
                tools_row.toggle()
                delayed = true
            }
            closePanels()
            if (delayed) {
                hide_timer.restart()
                return
            }
        } else {
            hide_timer.stop()
            if (slidePanel)
                slidePanel.isShow = false
        }
        showRightMenu(isShow)
    }

    function hiddenY(button) {
        var top = button.parent.mapToItem(right_menu, 0, 0).y
        return menu_slot.y - top - button.height
    }

    function showRightMenu(show) {
        activated(show)
        var buttons = slidingButtons()
        for (var i = 0; i < buttons.length; ++i) {
            if (!buttons[i])
                continue
            buttons[i].button_body.slideY(show ? 0 : hiddenY(buttons[i]), show ? 1 : 0, buttons.length - i)
        }
    }

    // Whether a point of the window lies on the menu or one of its open rows.
    function containsScenePoint(sceneX, sceneY) {
        return hitsItem(right_menu, sceneX, sceneY)
    }

    function hitsItem(item, sceneX, sceneY) {
        if (!item.visible || item.opacity <= 0)
            return false
        var p = item.mapFromItem(null, sceneX, sceneY)
        if (p.x >= 0 && p.y >= 0 && p.x < item.width && p.y < item.height)
            return true
        for (var i = 0; i < item.children.length; ++i) {
            if (hitsItem(item.children[i], sceneX, sceneY))
                return true
        }
        return false
    }

    width: iconSize

    Component.onCompleted: Qt.callLater(function () {
        var buttons = slidingButtons()
        for (var i = 0; i < buttons.length; ++i) {
            if (buttons[i]) {
                buttons[i].y = hiddenY(buttons[i])
                buttons[i].opacity = 0
            }
        }
    })

    Timer {
        id: hide_timer
        interval: 200
        onTriggered: right_menu.showRightMenu(false)
    }

    Connections {
        target: right_menu.paletteItem
        function onBrushSizeChanged() {
            if (eraser_params.isActive)
                eraser_params.size_control.value = right_menu.paletteItem.brushSize
            if (pencil_params.isActive)
                pencil_params.size_control.value = right_menu.paletteItem.brushSize
        }
    }

    onSelectColorFromPalette: pencil_params.currentColor = Qt.rgba(color.r, color.g, color.b, 1)

    Column {
        id: top_group
        anchors.top: parent.top
        anchors.right: parent.right
        spacing: getScaledValue(6)

        Item {
            width: right_menu.iconSize
            height: tools_row.height
            RightMenuTools {
                id: tools_row
                iconSize: right_menu.iconSize
                onClicked: right_menu.rightMenuToolsClicked(button)
            }
        }

        Item {
            width: right_menu.iconSize
            height: camera_button.height
            UIButtonText {
                id: camera_button
                objectName: "btn_camera"
                scale_factor: right_menu.iconSize / 64
                button_body.icon.source: "qrc:/files/right_menu/btn_camera.svg"
                button_text.text: "Камера"
                button_body.onClicked: right_menu.cameraClicked()
            }
        }

        Item {
            width: right_menu.iconSize
            height: record_menu.height
            ScreenRecordMenu {
                id: record_menu
                iconSize: right_menu.iconSize
                mainScreen: right_menu.mainScreen
                loadingPopup: right_menu.loadingPopup
                toastParent: right_menu.parent
            }
        }
    }

    Column {
        id: bottom_group
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        spacing: getScaledValue(6)

        Item {
            width: right_menu.iconSize
            height: text_button.height
            UIButtonText {
                id: text_button
                objectName: "btn_text"
                scale_factor: right_menu.iconSize / 64
                button_body.icon.source: "qrc:/files/right_menu/btn_text.svg"
                button_text.text: "Текст"
                button_body.onClicked: right_menu.textClicked()
            }
        }

        Item {
            width: right_menu.iconSize
            height: instruments.height
            RightMenuInstruments {
                id: instruments
                iconSize: right_menu.iconSize
                ruler: right_menu.ruler
                compass: right_menu.compass
                onToolClicked: right_menu.rightMenuToolsClicked(button)
            }
        }

        Item {
            width: right_menu.iconSize
            height: figures_button.height
            UIButtonText {
                id: figures_button
                objectName: "btn_figures"
                scale_factor: right_menu.iconSize / 64
                button_body.icon.source: "qrc:/files/right_menu/btn_figures.svg"
                button_text.text: "Фигуры"
                button_body.onClicked: right_menu.showPalette(true, false)
                IndicatorRing {
                    anchors.centerIn: undefined
                    x: -ringWidth
                    y: -ringWidth
                    width: figures_button.width + 2 * ringWidth
                    ringWidth: 2
                    opacity: right_menu.paletteShown && right_menu.shapesPanelShown ? 1 : 0
                }
            }
        }

        Item {
            width: right_menu.iconSize
            height: pencil_params.height
            PaintToolFastParams {
                id: pencil_params
                iconSize: right_menu.iconSize
                paletteItem: right_menu.paletteItem
                canvas: right_menu.canvas
                onColorSelected: right_menu.selectColor(color)
                onShowPalette: right_menu.showPalette(false, false)
                size_control.onMoved: {
                    if (isActive && right_menu.paletteItem)
                        right_menu.paletteItem.setBrushSize(size_control.value)
                }
            }
        }

        Item {
            width: right_menu.iconSize
            height: eraser_params.height
            EraserFastParams {
                id: eraser_params
                iconSize: right_menu.iconSize
                onActivated: {
                    if (right_menu.paletteItem)
                        right_menu.paletteItem.setTool("eraser")
                }
                onEraseAll: erase_dialog.open()
                size_control.onMoved: {
                    if (isActive && right_menu.paletteItem)
                        right_menu.paletteItem.setBrushSize(size_control.value)
                }
            }
        }

        Item {
            width: right_menu.iconSize
            height: palette_button.height
            UIButtonText {
                id: palette_button
                objectName: "btn_palette"
                scale_factor: right_menu.iconSize / 64
                button_body.icon.source: "qrc:/files/right_menu/btn_palette.svg"
                button_text.text: "Палитра"
                button_body.onClicked: right_menu.showPalette(false, false)
                IndicatorRing {
                    anchors.centerIn: undefined
                    x: -ringWidth
                    y: -ringWidth
                    width: palette_button.width + 2 * ringWidth
                    ringWidth: 2
                    opacity: right_menu.paletteShown ? 1 : 0
                }
            }
        }

        Item {
            id: menu_slot
            width: right_menu.iconSize
            height: menu_button.height

            UIButton {
                id: menu_button
                objectName: "btn_menu"
                anchors.horizontalCenter: parent.horizontalCenter
                scale_factor: getScaledValue(64) / 64
                button_body.icon.source: "qrc:/files/right_menu/btn_menu.svg"
                button_body.onClicked: {
                    if (!right_menu.isShow)
                        right_menu.toggleState()
                    else
                        lock_button.button_body.checked = !lock_button.button_body.checked
                }

                // Shown while the screen is recorded: red, or green while paused.
                Rectangle {
                    width: getScaledValue(12)
                    height: width
                    radius: width / 2
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: getScaledValue(4)
                    visible: right_menu.recorder !== null && right_menu.recorder.isRecording === true
                    color: right_menu.recorder && right_menu.recorder.isPaused ? "#3dba3d" : "#e02020"
                    border.width: 1
                    border.color: "white"
                }
            }

            ToggleButton {
                id: lock_button
                objectName: "btn_lock"
                width: getScaledValue(32)
                height: getScaledValue(32)
                anchors.right: menu_button.left
                anchors.rightMargin: getScaledValue(6)
                anchors.verticalCenter: menu_button.verticalCenter
                first: "qrc:/files/right_menu/btn_lock_menu_off.svg"
                second: "qrc:/files/right_menu/btn_lock_menu_on.svg"
                opacity: right_menu.isShow ? 1 : 0
            }
        }
    }

    DialogWindow {
        id: erase_dialog
        objectName: "erase_dialog"
        parent: Overlay.overlay
        message.text: "Очистить все?"
        onAccepted: {
            right_menu.eraseAllClicked()
            eraser_params.isShow = false
        }
    }
}
