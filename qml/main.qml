import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import Qt.labs.settings 1.1
import Qt.labs.platform 1.1 as Platform
import PaintCanvas 1.0
import ShapeAI 1.0
import CppRuler 1.0
import "canvas"
import "dialogs"
import "editor"
import "kit"
import "library"
import "menus"
import "palette"
import "slides"
import "presentation"
import "updater"
import "browser"
import "camera"
import "text"

// The main screen: the canvas with every tool window over it, and the
// program's menus. It lives in the loader screen's window, main_window.
Item {
    id: main_screen
    objectName: "main_screen"
    anchors.fill: parent
    visible: false

    property real global_scale: calcScale()
    // Desktop mode hides the window frame through a cover window where the
    // system has one; elsewhere the window simply stays frameless.
    readonly property bool hasCoverWindow: Qt.platform.os === "windows"
    readonly property var recorder: typeof screenRecorder !== "undefined" ? screenRecorder : null

    function map(value, inputMin, inputMax, outputMin, outputMax) {
        return (value - inputMin) / (inputMax - inputMin) * (outputMax - outputMin) + outputMin
    }

    function scaleFor(w, h) {
        if (h < 720)
            return 0.62
        var inputH = Math.min(Math.max(h, 721), 1081)
        var s = map(inputH, 721, 1081, 0.75, 1)
        var ratio = Math.min(Math.max(w / h, 4 / 3), 16 / 9)
        return s * map(ratio, 4 / 3, 16 / 9, 0.9375, 1)
    }

    function calcScale() {
        return scaleFor(width, height)
    }

    function getScaledValue(val) {
        return Math.round(val * global_scale)
    }

    // Before a native file dialog: the system's on-screen keyboard stands in
    // for the panel, which cannot reach such dialogs.
    function keyboardHandOver() {
        if (keyboard.appEnabled) {
            utils.showKeyboard()
            keyboard.keyboardMinimized = true
            keyboard.appEnabled = false
        }
    }

    // After the dialog was accepted or rejected.
    function keyboardHandBack() {
        if (keyboard.keyboardMinimized) {
            utils.hideKeyboard()
            keyboard.keyboardMinimized = false
            keyboard.appEnabled = true
        }
    }

    // Asks first when there is unsaved work, as the slide panel's "Открыть" does.
    function openProjectDialog() {
        left_menu.openAction()
    }

    function deleteAction() {
        if (paint_canvas.selectedLayersSize > 0)
            paint_canvas.deleteSelectedLayers()
        else
            right_menu.erase_dialog.open()
    }

    function applyTool(tool) {
        paint_canvas.setActiveTool(tool)
        right_menu.setActiveTool(tool)
        // The eraser builds its mask from the size set while it is active.
        if (tool === "eraser")
            paint_canvas.setBrushSize(palette.brushSize)
    }

    // The layer frame's menu (menuClicked(action)).
    function layerMenuAction(action) {
        switch (action) {
        case "delete":
            paint_canvas.deleteSelectedLayers()
            break
        case "foreground":
            paint_canvas.selectedLayersChangeZ(true)
            break
        case "background":
            paint_canvas.selectedLayersChangeZ(false)
            break
        case "duplicate":
            paint_canvas.duplicateSelectedLayers()
            break
        case "mirror":
            paint_canvas.mirrorSelectedLayers()
            break
        case "group":
            paint_canvas.setLayerGroupState(PaintCanvas.LayerGroupGrouped)
            break
        case "ungroup":
            paint_canvas.setLayerGroupState(PaintCanvas.LayerGroupUngrouped)
            break
        case "save":
            // Only a save the canvas confirms is reported as done.
            var saved = paint_canvas.saveSelectedLayersAsImage()
            if (saved === true)
                notification.show("Изображение сохранено в библиотеку")
            else if (saved === false)
                notification.show("Не удалось сохранить изображение в библиотеку")
            break
        case "locking":
            paint_canvas.lockingSelectedLayers(true)
            // The frame shows the lock the canvas actually took.
            layer_transform.locking = paint_canvas.selectedLayersIsLock()
            break
        case "edit":
            var editor = image_editor.get()
            editor.sourceImage = paint_canvas.selectedLayer()
            editor.opacity = 1
            break
        default:
            break
        }
    }

    function showPaletteFromMenu(showShapes, showBrushes) {
        if (showShapes) {
            if (palette.isShown && palette.shapesPanelVisible) {
                palette.hide()
            } else {
                if (!palette.isShown)
                    palette.show()
                palette.showShapesPanel()
            }
        } else if (showBrushes) {
            if (palette.isShown && palette.brushesPanelVisible) {
                palette.hide()
            } else {
                if (!palette.isShown)
                    palette.show()
                palette.showBrushesPanel()
            }
        } else if (palette.isShown) {
            palette.hide()
        } else {
            palette.show()
        }
    }

    function handleRightMenuTool(button) {
        switch (button) {
        case "btn_keyboard":
            keyboard.appEnabled = !keyboard.appEnabled
            break
        case "btn_selector":
            paint_canvas.selectorDisabled = !paint_canvas.selectorDisabled
            break
        case "btn_printer":
            paint_canvas.startPrintSlides()
            break
        case "btn_resizable_curtain":
            resizable_curtain.create(undefined)
            break
        case "btn_scissors":
            closeRightMenuAndSlides()
            scissors_window.show()
            break
        case "btn_curtain":
            left_menu.isShow = false
            curtain_overlay.get().show()
            break
        case "btn_flashlight":
            closeRightMenuAndSlides()
            flashlight_window.show()
            break
        case "btn_loupe":
            right_menu.tools.setIndicator("btn_loupe", true)
            if (!loupe_window.item || !loupe_window.item.visible)
                loupe_area_selector.enabled = true
            break
        case "btn_ruler":
            right_menu.checkLockByTool(ruler)
            break
        case "btn_compass":
            right_menu.checkLockByTool(compass)
            break
        case "btn_show_browser":
            browser_window.get().show()
            break
        case "btn_background":
            background_selector.show(right_menu.tools.getBackgroundButtonRect())
            break
        case "btn_show_gallery":
            image_gallery.get().show()
            break
        default:
            break
        }
    }

    function closeRightMenuAndSlides() {
        if (right_menu.isShow)
            right_menu.toggleState()
        left_menu.isShow = false
    }

    function setWhiteboardMode(whiteboard) {
        // The screen cutter learns the mode here.
        if (whiteboard) {
            if (hasCoverWindow)
                main_window.flags = (main_window.flags & ~Qt.CoverWindow) | Qt.Window | Qt.FramelessWindowHint
            main_window.color = "#FFFFFFFF"
        } else {
            if (hasCoverWindow)
                main_window.flags = (main_window.flags & ~(Qt.Window | Qt.FramelessWindowHint)) | Qt.CoverWindow
            main_window.color = "#00000000"
            left_menu.isShow = false
            pen_main.button_body.checked = false
            startDesktopControl()
            right_menu.toggleState()
        }
    }

    function startDesktopControl() {
        var pen = pen_main.mapToGlobal(0, 0)
        splashScreen.start(Qt.rect(pen.x, pen.y, pen_main.width, pen_main.height), right_menu.getMenuBtnRect())
    }

    Component.onCompleted: Qt.callLater(function () { palette.activateBrush("pen") })

    // Once the screen is up (visible): the slide panel opens
    // initialFileToOpen and the update window starts its check timer.
    onVisibleChanged: {
        if (visible) {
            left_menu.openInitialFile()
            update_window.startCheckTimer()
        }
    }

    Settings {
        property alias selectorDisabled: paint_canvas.selectorDisabled
    }

    PaintCanvas {
        id: paint_canvas
        objectName: "paint_canvas"
        anchors.fill: parent

        color: palette.paletteColor
        brushSize: palette.brushSize
        filledShape: palette.filledShape
        selectedShape: palette.selectedShape
        lineWidth: palette.lineWidth
        selectionMode: pen_main.button_body.checked
        whiteboardMode: top_menu.isWhiteBoardMode
        galleryDir: imagesRoot

        Component.onCompleted: setTempDirectory(tmpDir)

        onSelectionModeChanged: pen_main.button_body.checked = mode
        onTouchHold: {
            if (!selectorDisabled)
                fast_color.show(pos.x, pos.y)
        }
        onColorChanged: palette.setColor(newColor)
        onShowTextWindow: text_window.get().showForLayer(text, id, size, rotation)
        onLayersSelected: {
            layer_transform.setRect(bbox)
            layer_transform.rotation = angle
        }

        // The ruler's top edge as the canvas's strokes see it.
        CppRuler {
            id: cpp_ruler
            objectName: "cppruler"
            rulerEnabled: ruler.visible
        }

        HoverHandler {
            id: eraser_hover
            enabled: palette.activeTool === "eraser"
        }
        PointHandler {
            id: eraser_point
            enabled: palette.activeTool === "eraser"
            acceptedDevices: PointerDevice.Mouse
        }
    }

    Rectangle {
        anchors.fill: paint_canvas
        color: "transparent"
        border.width: 1
        border.color: "#c0c0c0"
    }

    SelectionRect {
        id: selection_rect
        objectName: "selection_rect"
        enabled: pen_main.button_body.checked && layer_transform.allowSelection
        onEndSelection: paint_canvas.selectLayersByRect(Qt.rect(rect.x, rect.y, rect.width, rect.height), multi)
    }

    // Picture-set play buttons: a press on one is held; a release on it opens the viewer.
    MouseArea {
        id: gallery_play_area
        objectName: "gallery_play_area"

        property int layerId: -1

        function onButton(x, y) {
            var r = paint_canvas.getGalleryPlayButtonRect(layerId)
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height
        }
        function release() {
            if (layerId >= 0)
                paint_canvas.pressGalleryPlayButton(layerId, false)
            layerId = -1
        }

        anchors.fill: paint_canvas
        onPressed: {
            layerId = paint_canvas.getPressedGalleryPlayButtonId(mouse.x, mouse.y)
            mouse.accepted = layerId >= 0
            if (layerId >= 0)
                paint_canvas.pressGalleryPlayButton(layerId, true)
        }
        onPositionChanged: {
            if (layerId >= 0)
                paint_canvas.pressGalleryPlayButton(layerId, onButton(mouse.x, mouse.y))
        }
        onReleased: {
            var id = layerId
            var inside = id >= 0 && onButton(mouse.x, mouse.y)
            release()
            if (inside)
                gallery_viewer.get().show(paint_canvas.getGalleryFiles(id))
        }
        onCanceled: release()
    }

    // Eraser cursors: one for the mouse, one for each touch point.
    Rectangle {
        id: eraser_cursor
        property point at: eraser_point.active ? eraser_point.point.position : eraser_hover.point.position
        visible: palette.activeTool === "eraser" && (eraser_hover.hovered || eraser_point.active)
        width: palette.brushSize
        height: width
        radius: width / 2
        x: at.x - width / 2
        y: at.y - height / 2
        color: "transparent"
        border.width: 1
        border.color: "#33000000"
    }

    Repeater {
        model: palette.activeTool === "eraser" ? paint_canvas.touchNum : 0
        delegate: Rectangle {
            property int touchId: paint_canvas.touchIdFromIndex(index)
            width: palette.brushSize
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 1
            border.color: "#33000000"
            visible: false
            Connections {
                target: paint_canvas
                function onTouchPosChanged(touchId, newPos) {
                    if (touchId === parent.touchId) {
                        parent.x = newPos.x - parent.width / 2
                        parent.y = newPos.y - parent.height / 2
                        parent.visible = true
                    }
                }
            }
        }
    }

    // Freehand figures become figure layers while recognition is on.
    ShapeAI {
        id: shape_detect
        objectName: "shape_detect"
        anchors.fill: parent
        visible: palette.recognizeShapeMode
        onShapeCreated: paint_canvas.createShapeFromAI(type, shape)
    }

    FastColorSelector {
        id: fast_color
        objectName: "fast_color"
        paletteItem: palette
        onSelectColor: {
            hide()
            palette.setColor(color)
            palette.setTool(palette.lastPaintTool)
        }
        onSelectEraser: {
            hide()
            palette.setTool("eraser")
        }
    }

    LayerTransform {
        id: layer_transform
        objectName: "layer_transform"
        canvas: paint_canvas
        onRectChanged: paint_canvas.updateSelectedLayersRect(newRect)
        onRotated: paint_canvas.rotateSelectedLayersRect(angle, center)
        onMenuClicked: main_screen.layerMenuAction(action)
    }

    TopMenu {
        id: top_menu
        objectName: "top_menu"
        z: 2
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        slidePanel: left_menu
        notification: notification
        onMinimized: main_window.showMinimized()
        onWhiteboardMode: main_screen.setWhiteboardMode(isWhiteBoardMode)
        onQuitRequested: Qt.quit()
    }

    RightMenu {
        id: right_menu
        objectName: "right_menu"
        z: 1
        anchors.horizontalCenter: pen_main.horizontalCenter
        anchors.top: top_menu.bottom
        anchors.topMargin: getScaledValue(18)
        anchors.bottom: pen_main.top
        anchors.bottomMargin: getScaledValue(16)
        paletteItem: palette
        canvas: paint_canvas
        ruler: ruler
        compass: compass
        slidePanel: left_menu
        mainScreen: main_screen
        loadingPopup: loading_popup
        paletteShown: palette.isShown
        shapesPanelShown: palette.shapesPanelVisible
        tools.keyboardEnabled: keyboard.appEnabled
        tools.selectorAllowed: !paint_canvas.selectorDisabled

        onActivated: {
            top_menu.showButtons(state)
            history_layout.opacity = state ? 1 : 0
        }
        onRightMenuToolsClicked: main_screen.handleRightMenuTool(button)
        onCameraClicked: camera_window.get().show()
        onTextClicked: text_window.get().show()
        onEraseAllClicked: paint_canvas.clearSlide()
        onShowPalette: main_screen.showPaletteFromMenu(showShapes, showBrushes)
        onSelectColor: palette.setColor(color)
    }

    ToggleButton {
        id: pen_main
        objectName: "pen_main"
        width: getScaledValue(80)
        height: getScaledValue(80)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: getScaledValue(20)
        first: "qrc:/files/btn_pen_main_paint.svg"
        second: "qrc:/files/btn_pen_main_select_mode.svg"
        opacity: splashScreen.fullyShown ? 0 : 1
        button_body.onClicked: {
            if (!top_menu.isWhiteBoardMode && !button_body.checked)
                main_screen.startDesktopControl()
        }
    }

    DesktopControlWindow {
        id: splashScreen
        mainWindow: main_window
        onPenClicked: {
            returnToMainWindow()
            if (right_menu.isLocked)
                right_menu.toggleState()
        }
        onMenuClicked: {
            returnToMainWindow()
            right_menu.toggleState()
        }
    }

    Row {
        id: history_layout
        objectName: "history_layout"
        z: 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: getScaledValue(10)
        spacing: getScaledValue(110)
        opacity: 0
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: 200 } }

        Repeater {
            model: [
                { back: true, icon: "qrc:/files/btn_history_back.svg" },
                { back: false, icon: "qrc:/files/btn_history_next.svg" }
            ]
            delegate: Button {
                objectName: modelData.back ? "btn_undo" : "btn_redo"
                width: getScaledValue(98)
                height: getScaledValue(66)
                padding: getScaledValue(15)
                enabled: modelData.back ? paint_canvas.isHistoryBack : paint_canvas.isHistoryForward
                opacity: enabled ? 1 : 0.5
                scale: pressed ? 0.9 : 1
                Behavior on scale { NumberAnimation { duration: 100 } }
                background: Item {}
                contentItem: Image {
                    source: modelData.icon
                    sourceSize.width: width
                    sourceSize.height: height
                    fillMode: Image.PreserveAspectFit
                }
                onClicked: paint_canvas.historyAction(modelData.back)
            }
        }
    }

    BackgroundSelector {
        id: background_selector
        objectName: "background_selector"
        z: 2
        canvas: paint_canvas
        paletteItem: palette
    }

    // The screens made on demand come by their files: a screen's types and
    // imports load only when it is first made.
    OnDemand {
        id: browser_window
        objectName: "browser_window_holder"
        source: "browser/WebBrowserWindow.qml"
        initial: ({ objectName: "browser_window", canvas: paint_canvas, notification: notification,
                    mainWindow: main_window })
    }

    OnDemand {
        id: image_gallery
        objectName: "image_gallery_holder"
        source: "library/ImageGallery.qml"
        initial: ({ objectName: "image_gallery" })
        onMade: {
            item.addElementsToCanvas.connect(function (elements) { paint_canvas.addImages(elements) })
            item.addGalleryToCanvas.connect(function (elements) { paint_canvas.addGallery(elements) })
            item.setBackgroundImage.connect(function (imgPath) { paint_canvas.setBackgroundImage(imgPath) })
        }
    }

    LeftMenu {
        id: left_menu
        objectName: "left_menu"
        z: 1
        height: parent.height
        canvas: paint_canvas
        curtains: resizable_curtain
        notification: notification
        loadingPopup: loading_popup
        mainScreen: main_screen
        backgroundSelector: background_selector
        onQuitRequested: Qt.quit()
        onAboutRequested: info_window.get().show()
    }

    // By its file: the media framework loads with the camera, not at start.
    OnDemand {
        id: camera_window
        objectName: "camera_window_holder"
        source: "camera/CameraWindow.qml"
        initial: ({ objectName: "camera_window" })
        onMade: item.takeScreenshot.connect(function (result, isMirrored) {
            paint_canvas.addScreenshot(result, Qt.rect(0, 0, 0, 0), Qt.point(0, 0), isMirrored)
        })
    }

    OnDemand {
        id: text_window
        objectName: "text_window_holder"
        source: "text/TextWindow.qml"
        initial: ({ objectName: "text_window", canvas: paint_canvas })
        onMade: item.anchors.fill = text_window
    }

    OnDemand {
        id: gallery_viewer
        objectName: "gallery_viewer_holder"
        source: "library/GalleryViewer.qml"
        initial: ({ objectName: "gallery_viewer" })
    }

    Item {
        id: tools_container
        anchors.fill: parent

        Palette {
            id: palette
            objectName: "palette"
            canvas: paint_canvas
            onToolChosen: main_screen.applyTool(tool)
            onPaletteColorChanged: right_menu.selectColorFromPalette(paletteColor)
        }

        Ruler {
            id: ruler
            objectName: "ruler"
            paletteItem: palette
            canvas: paint_canvas
            onRulerMoved: {
                cpp_ruler.rulerStart = Qt.point(ruler.x, ruler.y)
                cpp_ruler.rulerEnd = ruler.mapToItem(null, ruler.width, 0)
            }
        }
        DrawingCompass {
            id: compass
            objectName: "compass"
            paletteItem: palette
            canvas: paint_canvas
        }
    }

    OnDemand {
        id: loupe_window
        objectName: "loupe_window_holder"
        source: "presentation/LoupeWindow.qml"
        initial: ({ objectName: "loupe_window", canvas: paint_canvas, palette: palette })
        onMade: item.hideLoupe.connect(function () { right_menu.tools.disableIndicators() })
    }

    // Curtains; at most five at once.
    Item {
        id: resizable_curtain
        objectName: "resizable_curtain"
        anchors.fill: parent

        property int createdNum: 0
        property var curtainsList: []
        property url curtainSource: Qt.resolvedUrl("presentation/ResizableCurtain.qml")

        function create(rect) {
            if (createdNum >= 5)
                return null
            var component = Qt.createComponent(curtainSource)
            if (component.status !== Component.Ready) {
                console.info("curtain not available:", component.errorString())
                return null
            }
            var withRect = rect !== undefined && rect !== null
            var curtain = component.createObject(resizable_curtain, withRect ? { isShowNoAnimate: true } : {})
            if (!curtain)
                return null
            if (withRect)
                curtain.showFromRect(rect)
            else
                curtain.show()
            curtain.aboutToClose.connect(onAboutToClose)
            createdNum += 1
            var list = curtainsList.slice()
            list.push(curtain)
            curtainsList = list
            return curtain
        }

        function getCurtainsRects() {
            var rects = []
            for (var i = 0; i < curtainsList.length; ++i) {
                var c = curtainsList[i]
                rects.push(Qt.rect(c.x, c.y, c.width, c.height))
            }
            return rects
        }

        function loadCurtains(list) {
            for (var i = 0; i < list.length; ++i)
                create(list[i])
        }

        function destroyCurtains() {
            for (var i = 0; i < curtainsList.length; ++i)
                curtainsList[i].destroy()
            curtainsList = []
            createdNum = 0
        }

        // A press on one curtain hides the controls of the others.
        function curtainPressed(pressed) {
            for (var i = 0; i < curtainsList.length; ++i) {
                if (curtainsList[i] !== pressed)
                    curtainsList[i].isShowControls = false
            }
        }

        // A press outside every curtain (at this point of the window) hides their controls.
        function pressedAt(px, py) {
            for (var i = 0; i < curtainsList.length; ++i)
                curtainsList[i].pressedElsewhere(px, py)
        }

        function onAboutToClose(window) {
            var index = curtainsList.indexOf(window)
            if (index < 0)
                return
            createdNum -= 1
            var list = curtainsList.slice()
            list.splice(index, 1)
            curtainsList = list
        }
    }

    OnDemand {
        id: curtain_overlay
        objectName: "curtain_overlay_holder"
        source: "presentation/CurtainOverlay.qml"
        initial: ({ objectName: "curtain_overlay", notification: notification })
    }

    ScissorsWindow {
        id: scissors_window
        objectName: "scissors_window"
        isWhiteBoardMode: top_menu.isWhiteBoardMode
        rightMenu: right_menu
        onTakeScreenshot: paint_canvas.addScreenshot(result, roi)
        onTakeDesktopScreenshot: paint_canvas.takeDesktopScreenshot(roi)
    }

    FlashlightWindow {
        id: flashlight_window
        objectName: "flashlight_window"
        rightMenu: right_menu
    }

    // The square area the magnifier opens on.
    SelectionRect {
        id: loupe_area_selector
        objectName: "loupe_area_selector"
        z: 2
        isSquare: true
        enabled: false
        onEndSelection: {
            enabled = false
            if (rect.width > 0 && rect.height > 0)
                loupe_window.get().show(Qt.rect(rect.x, rect.y, rect.width, rect.height))
            else
                right_menu.tools.disableIndicators()
        }
    }

    OnDemand {
        id: image_editor
        objectName: "image_editor_holder"
        source: "editor/ImageEditor.qml"
        initial: ({ objectName: "image_editor" })
        onMade: item.closed.connect(function () { paint_canvas.replaceSelectedLayer(item.bake()) })
    }

    // The on-screen keyboard's switch and its hand-over state. The panel is
    // made, from its file, the first time a text field takes the focus while
    // the keyboard is on: made at start it costs megabytes nobody may use.
    Item {
        id: keyboard
        objectName: "keyboard"
        z: 4
        anchors.fill: parent

        property bool keyboardMinimized: false
        property bool appEnabled: utils.getEnabledVirtualKeyboard()
        readonly property Item panel: keyboard_panel.item
        readonly property Item focused: Window.activeFocusItem

        onFocusedChanged: showForTyping()

        onAppEnabledChanged: {
            // The hand-over around file dialogs is not the user's choice.
            if (!keyboardMinimized)
                utils.setEnabledVirtualKeyboard(appEnabled)
            showForTyping()
        }

        function showForTyping() {
            if (keyboard_panel.item || !appEnabled || !focused || focused.inputMethodHints === undefined)
                return
            keyboard_panel.get()
            // The field took the focus before there was a panel to show.
            Qt.inputMethod.show()
        }

        OnDemand {
            id: keyboard_panel
            objectName: "keyboard_panel_holder"
            source: "kit/KeyboardPanel.qml"
            initial: ({ objectName: "keyboard_panel" })
            onMade: item.shown = Qt.binding(function () { return keyboard.appEnabled })
        }
    }

    OnDemand {
        id: info_window
        objectName: "info_window_holder"
        source: "dialogs/InfoWindow.qml"
        initial: ({ objectName: "info_window", updateWindow: update_window })
    }

    Notification {
        id: notification
        objectName: "notification"
    }

    UpdateWindow {
        id: update_window
        objectName: "update_window"
        slidePanel: left_menu
    }

    LoadingPopup {
        id: loading_popup
        objectName: "loading_popup"
    }

    Platform.SystemTrayIcon {
        id: tray_icon
        visible: available && main_screen.recorder !== null && main_screen.recorder.isRecording === true
        icon.source: main_screen.recorder && main_screen.recorder.isPaused
                     ? "qrc:/files/screen_rec/btn_pause_rec.svg" : "qrc:/files/screen_rec/btn_start_rec.svg"
        tooltip: "Таври"
        onActivated: tray_menu.open()

        menu: Platform.Menu {
            id: tray_menu
            Platform.MenuItem {
                text: "Возобновить запись"
                visible: main_screen.recorder !== null && main_screen.recorder.isPaused === true
                onTriggered: main_screen.recorder.startRecord()
            }
            Platform.MenuItem {
                text: "Пауза"
                visible: main_screen.recorder !== null && main_screen.recorder.isPaused !== true
                onTriggered: main_screen.recorder.pauseRecord()
            }
            Platform.MenuItem {
                text: "Остановить запись"
                onTriggered: main_screen.recorder.stopRecord()
            }
        }
    }

    FpsIndicator {
        id: fpsItem
        objectName: "fpsItem"
        visible: false
        x: getScaledValue(10)
        y: getScaledValue(10)
    }

    // Presses that close what is open elsewhere; they still reach what lies below.
    MouseArea {
        id: outside_press
        anchors.fill: parent
        z: 100
        acceptedButtons: Qt.AllButtons
        // What lies above the right menu belongs with it: its presses keep it open.
        function isMenuChrome(x, y) {
            var chrome = [right_menu, top_menu, history_layout, keyboard.panel, info_window.item]
            for (var i = 0; i < chrome.length; ++i) {
                if (chrome[i] && right_menu.hitsItem(chrome[i], x, y))
                    return true
            }
            return false
        }
        onPressed: {
            if (fast_color.visible)
                Qt.callLater(fast_color.hideSelector)
            resizable_curtain.pressedAt(mouse.x, mouse.y)
            if (right_menu.isShow && !right_menu.isLocked && !isMenuChrome(mouse.x, mouse.y))
                right_menu.toggleState()
            if (left_menu.isShow) {
                var p = mapToItem(null, mouse.x, mouse.y)
                if (!left_menu.containsScenePoint(p.x, p.y))
                    left_menu.isShow = false
            }
            mouse.accepted = false
        }
    }

    Shortcut {
        sequences: [StandardKey.Open]
        onActivated: main_screen.openProjectDialog()
    }
    Shortcut {
        sequences: [StandardKey.Save]
        onActivated: left_menu.saveOrShowDialog()
    }
    Shortcut {
        sequence: "Ctrl+1"
        onActivated: fpsItem.visible = !fpsItem.visible
    }
    Shortcut {
        sequence: "Escape"
        onActivated: top_menu.exitAction()
    }
    Shortcut {
        sequences: [StandardKey.Delete]
        onActivated: main_screen.deleteAction()
    }
    Shortcut {
        sequences: [StandardKey.Undo]
        onActivated: paint_canvas.historyAction(true)
    }
    Shortcut {
        sequences: [StandardKey.Redo]
        onActivated: paint_canvas.historyAction(false)
    }
    Shortcut {
        sequences: [StandardKey.Print]
        onActivated: paint_canvas.startPrintSlides()
    }
}
