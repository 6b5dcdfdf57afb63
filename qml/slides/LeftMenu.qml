import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import SlideModel 1.0
import "../dialogs"

// The slide panel on the left edge: the lesson's slides as thumbnails, and
// the project commands (save, open, save as with the exports, create).
Rectangle {
    id: left_menu

    property bool isShow: false
    // The panel's own pictures are decoded the first time it slides out.
    property bool everShown: false
    onIsShowChanged: if (isShow) everShown = true
    // File URL of the project's file; empty until a save or an open succeeded.
    property url openFile: ""
    property bool hasChanges: true
    // Follow-up actions of the next save; any outcome of that save disarms them.
    property bool flagQuit: false
    property bool flagUpdate: false
    property bool flagCreateNew: false
    // Show the open dialog after the next successful save.
    property bool flagOpen: false
    // Where the next file dialog starts: the desktop, then the folder last used.
    property url dialogFolder: utils.desktopFolder()
    property alias save_file_dialog: save_dialog
    property alias open_file_dialog: open_dialog
    property alias save_changes_dialog: save_changes_dialog
    property alias slideModel: model_slide
    property alias slideList: slide_list
    // A save is under way (from the grab of the preview to the callback).
    property bool saving: false

    // What the panel works with on the main screen.
    property var canvas: null
    property var curtains: null
    property var backgroundSelector: null
    property var notification: null
    property var loadingPopup: null
    // Its keyboardHandOver() and keyboardHandBack() around native file dialogs.
    property var mainScreen: null

    readonly property var openFilters: ["Проект (*.tavri)", "Все файлы (*)"]
    readonly property var saveFilters: ["Проект (*.tavri)", "PDF - текущая страница (*.pdf)",
        "PDF - все страницы (*.pdf)", "PNG - текущая страница (*.PNG)", "PNG - все страницы (*.png)",
        "Все файлы (*)"]

    property bool initialFileHandled: false

    signal startSaveSlides(var path)
    signal fileSaved()
    // A save asked to quit afterwards and succeeded.
    signal quitRequested()
    // "О программе" was pressed.
    signal aboutRequested()

    width: getScaledValue(328)
    x: isShow ? 0 : -width
    z: 1
    color: "white"
    border.width: 1
    border.color: "#106b9c"

    Behavior on x { NumberAnimation { duration: 200 } }

    function showToast(text) {
        if (notification)
            notification.show(text)
    }

    function handOverKeyboard() {
        if (mainScreen && typeof mainScreen.keyboardHandOver === "function")
            mainScreen.keyboardHandOver()
    }

    function handBackKeyboard() {
        if (mainScreen && typeof mainScreen.keyboardHandBack === "function")
            mainScreen.keyboardHandBack()
    }

    function rowValue(row, role) {
        return model_slide.data(model_slide.index(row, 0), role)
    }

    function setLast(row, value) {
        model_slide.setData(model_slide.index(row, 0), value, SlideModel.LastRole)
    }

    function setAllLast(value) {
        for (var i = 0; i < model_slide.count; ++i)
            setLast(i, value)
    }

    function deactivateAll() {
        for (var i = 0; i < model_slide.count; ++i)
            model_slide.setActive(i, false)
    }

    function activeRow() {
        for (var i = 0; i < model_slide.count; ++i) {
            if (rowValue(i, SlideModel.ActiveRole) === true)
                return i
        }
        return -1
    }

    // Whether a point of the window lies on the panel or its handle.
    function containsScenePoint(sceneX, sceneY) {
        var items = [left_menu, show_button]
        for (var i = 0; i < items.length; ++i) {
            var p = items[i].mapFromItem(null, sceneX, sceneY)
            if (p.x >= 0 && p.y >= 0 && p.x < items[i].width && p.y < items[i].height)
                return true
        }
        return false
    }

    function setLastBackground() {
        if (backgroundSelector && backgroundSelector.attachBackground && canvas)
            canvas.setBackground(backgroundSelector.backgroundType, backgroundSelector.backgroundColor)
    }

    function saveOrShowDialog() {
        if (openFile.toString() !== "") {
            startSaveSlides(openFile)
        } else {
            handOverKeyboard()
            showSaveDialog()
        }
    }

    // Qt's widget dialog takes the folder only once it exists, so it is
    // given again after opening.
    function openDialogIn(dialog) {
        dialog.folder = dialogFolder
        dialog.open()
        dialog.folder = dialogFolder
    }

    function showOpenDialog() {
        handOverKeyboard()
        openDialogIn(open_dialog)
    }

    function showSaveDialog() {
        openDialogIn(save_dialog)
    }

    function showSaveAsDialog() {
        handOverKeyboard()
        showSaveDialog()
    }

    // The folder of a file chosen in a dialog is where the next one starts.
    function rememberFolder(fileUrl) {
        var folder = utils.folderOf(fileUrl)
        if (folder.toString() !== "")
            dialogFolder = folder
    }

    // Unsaved work is offered for saving before it is replaced, by "Создать"
    // (followUp "create") as by "Открыть" (followUp "open").
    function askToSaveFirst(followUp) {
        save_changes_dialog.followUp = followUp
        save_changes_dialog.message.text = "Сохранить изменения?"
        save_changes_dialog.open()
    }

    function createAction() {
        if (hasChanges)
            askToSaveFirst("create")
        else
            createNewProject()
    }

    function openAction() {
        if (hasChanges)
            askToSaveFirst("open")
        else
            showOpenDialog()
    }

    function createNewProject() {
        openFile = ""
        model_slide.deleteAllSlides()
        slide_list.max_id = 1
        model_slide.append(1, true, true)
        setLastBackground()
        if (curtains)
            curtains.destroyCurtains()
    }

    function openTavriFile(fileUrl) {
        if (model_slide.loadFromFile(fileUrl)) {
            openFile = fileUrl
            slide_list.max_id = model_slide.count
            hasChanges = false
            var warning = model_slide.openWarning()
            if (warning !== "")
                showToast(warning)
        } else {
            showToast("Ошибка открытия файла!")
        }
    }

    // The file named on the command line, once the main screen is up.
    function openInitialFile() {
        if (initialFileHandled)
            return
        initialFileHandled = true
        if (typeof initialFileToOpen !== "undefined" && initialFileToOpen.toString() !== "")
            openTavriFile(initialFileToOpen)
    }

    // What the save dialog's answer asks for: { kind: "project" | "pdf" |
    // "png", currentOnly, url } with the filter's extension added when the
    // file name lacks it.
    function saveTarget(filter, url) {
        switch (filter) {
        case saveFilters[1]:
            return { kind: "pdf", currentOnly: true, url: model_slide.withExtension(url, ".pdf") }
        case saveFilters[2]:
            return { kind: "pdf", currentOnly: false, url: model_slide.withExtension(url, ".pdf") }
        case saveFilters[3]:
            return { kind: "png", currentOnly: true, url: model_slide.withExtension(url, ".png") }
        case saveFilters[4]:
            return { kind: "png", currentOnly: false, url: model_slide.withExtension(url, ".png") }
        default:
            // The project filter, "Все файлы (*)", or a dialog that names none.
            return { kind: "project", currentOnly: false, url: model_slide.withExtension(url, ".tavri") }
        }
    }

    function clearFlags() {
        flagQuit = false
        flagUpdate = false
        flagCreateNew = false
        flagOpen = false
    }

    function acceptSaveDialog(filter, url) {
        var target = saveTarget(filter, url)
        if (target.kind === "project") {
            startSaveSlides(target.url)
        } else {
            // An export is not the save that quit, update or a new project waited for.
            clearFlags()
            // The export runs to its end inside the signal and says whether
            // it wrote its files.
            var written = false
            var finished = function (ok) { written = ok }
            model_slide.exportFinished.connect(finished)
            if (canvas) {
                if (target.kind === "pdf")
                    canvas.startPrintPdf(target.url, target.currentOnly)
                else
                    canvas.startSaveAsImage(target.url, target.currentOnly)
            }
            model_slide.exportFinished.disconnect(finished)
            showToast(written ? "Сохранение завершено" : "Ошибка при сохранении!")
        }
        handBackKeyboard()
    }

    function rejectSaveDialog() {
        clearFlags()
        handBackKeyboard()
    }

    // The save road: the active slide's thumbnail grabs its preview, then the
    // curtains are stored and the file is written off the GUI thread.
    function saveSlides(path) {
        if (saving)
            return
        saving = true
        var row = activeRow()
        var thumb = row >= 0 ? slide_list.itemAtIndex(row) : null
        var preview = row >= 0 ? model_slide.previewFile(rowValue(row, SlideModel.IdRole)) : ""
        if (thumb && thumb.grabPreview(preview, function () { writeProject(path) }, true))
            return
        // No thumbnail to grab (scrolled away or not shown): the stored preview stays.
        writeProject(path)
    }

    function writeProject(path) {
        var row = activeRow()
        if (row >= 0 && curtains)
            model_slide.saveCurtains(row, curtains.getCurtainsRects())
        if (loadingPopup)
            loadingPopup.open()
        model_slide.saveToFile(path, function (ok) { saveFinished(path, ok) })
    }

    function saveFinished(path, ok) {
        saving = false
        if (loadingPopup)
            loadingPopup.close()
        var quit = flagQuit
        var update = flagUpdate
        var createNew = flagCreateNew
        var openNext = flagOpen
        clearFlags()
        if (!ok) {
            showToast("Ошибка при сохранении!")
            return
        }
        openFile = path
        if (quit) {
            quitRequested()
        } else if (update) {
            fileSaved()
        } else {
            if (!createNew)
                hasChanges = false
            showToast("Проект сохранен")
        }
        if (createNew)
            createNewProject()
        if (openNext)
            showOpenDialog()
    }

    function selectSlide(index) {
        if (index < 0 || index >= model_slide.count || index === activeRow())
            return
        deactivateAll()
        model_slide.setActive(index, true)
        if (backgroundSelector && !backgroundSelector.attachBackground)
            backgroundSelector.reset()
    }

    function addSlide() {
        model_slide.append(slide_list.max_id + 1, false, false)
        slide_list.max_id += 1
        setAllLast(false)
        deactivateAll()
        model_slide.setActive(model_slide.count - 1, true)
        setLastBackground()
        slide_list.positionViewAtEnd()
    }

    function duplicateSlide(index) {
        if (index < 0 || index >= model_slide.count)
            return
        model_slide.insert(index + 1, slide_list.max_id + 1, false, false)
        slide_list.max_id += 1
        setAllLast(false)
        model_slide.setActive(index, false)
        model_slide.setActive(index + 1, true)
    }

    function deleteSlide(index) {
        if (index < 0 || index >= model_slide.count || model_slide.count < 2)
            return
        var newRow = index
        model_slide.remove(index)
        if (newRow > model_slide.count - 1)
            newRow = model_slide.count - 1
        model_slide.setActive(newRow, true)
        if (model_slide.count === 1)
            setLast(0, true)
    }

    function removeSlideBackground(index) {
        if (backgroundSelector) {
            backgroundSelector.attachBackground = false
            backgroundSelector.reset()
        }
        model_slide.removeBackground(index)
    }

    onStartSaveSlides: saveSlides(path)

    Component.onCompleted: {
        model_slide.setCanvas(canvas)
        model_slide.setTempDirectory(tmpDir)
        model_slide.append(slide_list.max_id, true, true)
        Qt.callLater(setLastBackground)
    }

    SlideModel {
        id: model_slide
        objectName: "model_slide"
    }

    // Curtains belong to the slide on show.
    Connections {
        target: model_slide
        function onSlideDeactivated(row) {
            if (left_menu.curtains)
                model_slide.saveCurtains(row, left_menu.curtains.getCurtainsRects())
        }
        function onSlideActivated(row) {
            if (!left_menu.curtains)
                return
            left_menu.curtains.destroyCurtains()
            var list = model_slide.getCurtains(row)
            if (list.length > 0)
                left_menu.curtains.loadCurtains(list)
        }
    }

    Connections {
        target: left_menu.canvas
        ignoreUnknownSignals: true
        function onHistoryChanged() { left_menu.hasChanges = true }
    }

    // Presses on the panel go no further.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }

    Image {
        id: logo
        anchors.top: parent.top
        anchors.topMargin: getScaledValue(10)
        anchors.horizontalCenter: parent.horizontalCenter
        width: getScaledValue(150)
        height: Math.round(width * 200 / 340)
        sourceSize.width: width
        sourceSize.height: height
        source: left_menu.everShown ? "qrc:/files/logo.svg" : ""
    }

    ListView {
        id: slide_list
        objectName: "slide_list"

        property int max_id: 1
        readonly property int thumbWidth: left_menu.width - getScaledValue(30)
        readonly property int thumbHeight: Math.round(thumbWidth * 9 / 16)
        property bool dragging: false

        anchors.top: logo.bottom
        anchors.topMargin: getScaledValue(10)
        anchors.bottom: separator.top
        anchors.bottomMargin: getScaledValue(10)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 1
        spacing: getScaledValue(10)
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: !dragging
        // Thumbnails keep their frozen pictures while scrolled out of view.
        cacheBuffer: 100 * (thumbHeight + spacing)
        model: model_slide

        delegate: LeftMenuSlide {
            id: thumb
            x: Math.round((slide_list.width - width) / 2)
            width: slide_list.thumbWidth
            height: slide_list.thumbHeight
            isSelected: model.active
            isLast: model.last
            hasBackground: model.has_bgr
            slideId: model.slide_num
            rowIndex: index
            canvas: left_menu.canvas
            panelShown: left_menu.isShow
            dragParent: slide_list.contentItem
            dragMaximumY: slide_list.contentHeight - 2 * slide_list.thumbHeight - getScaledValue(10)

            onHeldChanged: slide_list.dragging = held
            onClicked: left_menu.selectSlide(index)
            onDuplicate: left_menu.duplicateSlide(index)
            onRemove: left_menu.deleteSlide(index)
            onRemoveBackground: left_menu.removeSlideBackground(index)

            dropZone.onEntered: {
                var source = drag.source
                if (source && source !== thumb && source.rowIndex >= 0 && source.rowIndex !== index)
                    model_slide.swap(source.rowIndex, index)
            }

            Connections {
                target: model_slide
                function onRequestSlidePreview(row) {
                    if (row === index)
                        thumb.grabPreview(model_slide.previewFile(thumb.slideId), null, false)
                }
            }

            Component.onCompleted: {
                var stored = model_slide.previewUrl(slideId)
                if (model_slide.fileExists(stored))
                    storedPreview = stored
            }
        }

        footer: Item {
            width: slide_list.width
            height: slide_list.thumbHeight + slide_list.spacing

            Item {
                id: add_slide
                objectName: "add_slide"
                x: Math.round((parent.width - width) / 2)
                y: slide_list.spacing
                width: slide_list.thumbWidth
                height: slide_list.thumbHeight
                opacity: add_area.containsMouse ? 1 : 0.5
                scale: add_area.pressed ? 0.9 : 1

                Behavior on scale { NumberAnimation { duration: 100 } }

                Image {
                    anchors.fill: parent
                    source: left_menu.everShown ? "qrc:/files/left_menu/add_slide_edge.svg" : ""
                    sourceSize.width: width
                    sourceSize.height: height
                }
                Image {
                    anchors.centerIn: parent
                    width: getScaledValue(62)
                    height: getScaledValue(63)
                    source: "qrc:/files/left_menu/btn_add_slide.svg"
                    sourceSize.width: width
                    sourceSize.height: height
                }
                MouseArea {
                    id: add_area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: left_menu.addSlide()
                }
            }
        }

        add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
        // A thumbnail on its way out takes no more presses.
        remove: Transition {
            PropertyAction { property: "enabled"; value: false }
            NumberAnimation { property: "opacity"; to: 0; duration: 100 }
        }
        displaced: Transition { NumberAnimation { properties: "x,y"; duration: 200 } }
        moveDisplaced: Transition { NumberAnimation { properties: "x,y"; duration: 200 } }
        move: Transition { NumberAnimation { properties: "x,y"; duration: 200 } }

        ScrollBar.vertical: ScrollBar {
            id: scroll_bar
            width: getScaledValue(20)
            policy: ScrollBar.AsNeeded
            contentItem: Rectangle {
                implicitWidth: getScaledValue(20)
                radius: width / 2
                color: "#1f75de"
                // Only while the list is longer than the view and being moved.
                opacity: scroll_bar.size < 1 && (scroll_bar.active || slide_list.moving) ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
        }
    }

    Rectangle {
        id: separator
        anchors.bottom: buttons.top
        anchors.bottomMargin: getScaledValue(10)
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.round(parent.width * 0.9)
        height: 1
        color: "#999999"
    }

    Grid {
        id: buttons
        anchors.bottom: about_button.top
        anchors.bottomMargin: getScaledValue(10)
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 2
        columnSpacing: getScaledValue(20)
        rowSpacing: getScaledValue(10)

        Repeater {
            model: [
                { name: "btn_save", caption: "Сохранить", icon: "qrc:/files/left_menu/btn_save.svg" },
                { name: "btn_open", caption: "Открыть", icon: "qrc:/files/left_menu/btn_open.svg" },
                { name: "btn_save_as", caption: "Сохранить как", icon: "qrc:/files/left_menu/btn_save_as.svg" },
                { name: "btn_create", caption: "Создать", icon: "qrc:/files/left_menu/btn_create.svg" }
            ]
            delegate: Item {
                objectName: modelData.name
                width: getScaledValue(130)
                height: button_icon.height + getScaledValue(3) + button_caption.height

                function trigger() {
                    switch (modelData.name) {
                    case "btn_save": left_menu.saveOrShowDialog(); break
                    case "btn_open": left_menu.openAction(); break
                    case "btn_save_as": left_menu.showSaveAsDialog(); break
                    case "btn_create": left_menu.createAction(); break
                    }
                }

                Item {
                    anchors.fill: parent
                    scale: button_area.pressed ? 0.9 : 1
                    Behavior on scale { NumberAnimation { duration: 100 } }

                    Image {
                        id: button_icon
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: getScaledValue(45)
                        height: width
                        sourceSize.width: width
                        sourceSize.height: height
                        source: modelData.icon
                    }
                    Text {
                        id: button_caption
                        anchors.top: button_icon.bottom
                        anchors.topMargin: getScaledValue(3)
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.caption
                        color: "#737373"
                        font.family: "Calibri"
                        font.pointSize: getScaledValue(12)
                    }
                }

                MouseArea {
                    id: button_area
                    anchors.fill: parent
                    onClicked: parent.trigger()
                }
            }
        }
    }

    Button {
        id: about_button
        objectName: "btn_about"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: getScaledValue(10)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: getScaledValue(15)
        anchors.rightMargin: getScaledValue(15)
        height: getScaledValue(40)
        scale: pressed ? 0.9 : 1
        Behavior on scale { NumberAnimation { duration: 100 } }
        background: Rectangle {
            radius: getScaledValue(5)
            color: "white"
            border.width: 1
            border.color: "#999999"
        }
        contentItem: Text {
            text: "О программе"
            color: "#737373"
            font.family: "Calibri"
            font.pointSize: getScaledValue(12)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: left_menu.aboutRequested()
    }

    // The handle on the panel's right edge.
    Item {
        id: show_button
        objectName: "left_menu_handle"
        anchors.left: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: getScaledValue(42)
        height: getScaledValue(85)
        scale: show_area.pressed ? 0.8 : 1

        Behavior on scale { NumberAnimation { duration: 100 } }

        Image {
            anchors.fill: parent
            source: "qrc:/files/left_menu/btn_show_left_menu.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
        Image {
            anchors.centerIn: parent
            width: getScaledValue(17)
            height: getScaledValue(31)
            source: "qrc:/files/left_menu/btn_show_left_menu_arrow.svg"
            sourceSize.width: width
            sourceSize.height: height
            mirror: left_menu.isShow
        }
        MouseArea {
            id: show_area
            anchors.fill: parent
            onClicked: left_menu.isShow = !left_menu.isShow
        }
    }

    DialogWindow {
        id: save_changes_dialog
        objectName: "save_changes_dialog"
        parent: Overlay.overlay
        // What the answer leads to: "create" or "open".
        property string followUp: "create"
        onAccepted: {
            if (followUp === "open")
                left_menu.flagOpen = true
            else
                left_menu.flagCreateNew = true
            left_menu.saveOrShowDialog()
        }
        onDeclined: {
            if (followUp === "open")
                left_menu.showOpenDialog()
            else
                left_menu.createNewProject()
        }
    }

    FileDialog {
        id: open_dialog
        title: "Открыть проект"
        modality: Qt.ApplicationModal
        selectExisting: true
        selectMultiple: false
        nameFilters: left_menu.openFilters
        folder: left_menu.dialogFolder
        onAccepted: {
            left_menu.rememberFolder(fileUrl)
            left_menu.openTavriFile(fileUrl)
            left_menu.handBackKeyboard()
        }
        onRejected: left_menu.handBackKeyboard()
    }

    FileDialog {
        id: save_dialog
        title: "Сохранить проект"
        modality: Qt.ApplicationModal
        selectExisting: false
        selectMultiple: false
        nameFilters: left_menu.saveFilters
        folder: left_menu.dialogFolder
        onAccepted: {
            left_menu.rememberFolder(fileUrl)
            left_menu.acceptSaveDialog(selectedNameFilter, fileUrl)
        }
        onRejected: left_menu.rejectSaveDialog()
    }
}
