import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import LirraTest 1.0
import "controls"

// The page list along the left edge with the project actions, and the roads
// that walk every page taking snapshots: saving, printing and the walk after
// a change of mode.
FocusScope {
    id: leftMenu

    property bool isShow: false
    // The number of page thumbnails: one for each page of the model.
    readonly property int count: pageModel.countPages
    property bool closeAfterSave: false
    property bool updateAfterSave: false
    property bool savingState: false
    property alias urlProject: actionGrid.urlProject
    property int startPrintPage: -1
    // The grabs of pages left through the bottom menu, by page identity; the
    // thumbnails come and go as the list scrolls.
    property var keptGrabs: ({})

    // What the panel works on in the main window.
    property Item contentPage: null
    property Item resultPage: null
    property var loader: null
    property var saveQuestion: null
    property var deleteQuestion: null
    property var keyboard: null
    property var window: null
    property var infoWindow: null
    property var formatPanel: null
    property var backgroundDialog: null
    property var settingsDialog: null
    property var bottomMenu: typeof lirraBottomMenu !== "undefined" ? lirraBottomMenu : null

    // Create's and Open's wait for the save that their question started.
    property bool createPending: false
    property bool openPending: false
    property var stepFunction: null
    property alias saveAsDialog: saveAsDialog
    property alias openDialog: openDialog
    property alias lockState: lockButton.state

    readonly property var projectFilters: [qsTr("Project") + " (*.tavritest)", qsTr("All files") + " (*)"]

    signal fileSaved()

    FileUrl { id: localFiles }

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }
    function showLoader(on) { if (loader) loader.load(on) }
    function videoPlaying() {
        return typeof lirraVideoPlayer !== "undefined" && lirraVideoPlayer && lirraVideoPlayer.playing
    }

    // The question dialog hands its answer to this asker alone.
    function ask(dialog, onYes, onNo) {
        if (!dialog) {
            onNo()
            return
        }
        dialog.ask(onYes, onNo)
    }

    // Save road.
    function save() {
        // One road at a time: a second press waits for nothing.
        if (savingState)
            return
        if (urlProject === "") {
            saveAsDialog.open()
            return
        }
        savingState = true
        showLoader(true)
        pageModel.clearPreviewDir("editor")
        pageModel.clearPreviewDir("player")
        if (!pageModel.saveXml()) {
            savingState = false
            endSave(false)
            return
        }
        // The title page is grabbed first, like every page after it.
        pageModel.currentTestIndex = -1
        stepFunction = saving
        saveDelay.start()
    }
    function saving() {
        if (pageModel.currentTestIndex === count - 1) {
            if (!pageModel.player) {
                pageModel.currentTestIndex = -1
                pageModel.player = true
                saveDelay.start()
            } else {
                pageModel.player = false
                savingState = false
                endSave(projectManager.saveProject(urlProject))
            }
        } else {
            pageModel.currentTestIndex = pageModel.currentTestIndex + 1
            saveDelay.start()
        }
    }
    // A failed save keeps the window open and drops what waited for it.
    // The update road hears the end of its save either way; it tells a
    // failed save by the failure signals.
    function endSave(ok) {
        if (!ok) {
            closeAfterSave = false
            createPending = false
            openPending = false
            showLoader(false)
            // The flag goes first: a failed save never starts the installer,
            // whichever way it failed.
            if (updateAfterSave) {
                updateAfterSave = false
                fileSaved()
            }
            return
        }
        if (closeAfterSave && window)
            window.close()
        // Hidden for the update road too: an installer that does not start
        // leaves a window the teacher can use.
        showLoader(false)
        if (updateAfterSave) {
            fileSaved()
            updateAfterSave = false
        }
        if (createPending) {
            createPending = false
            recreate()
        }
        if (openPending) {
            openPending = false
            openDialog.open()
        }
    }

    // Print road.
    // The walk starts on the title page, which is grabbed first.
    function printPages(startPage) {
        startPrintPage = startPage
        stepFunction = printingPages
        saveDelay.start()
    }
    function printingPages() {
        if (pageModel.currentTestIndex === count - 1) {
            pageModel.print()
            if (loader)
                loader.visible = false
            pageModel.currentTestIndex = startPrintPage
        } else {
            pageModel.currentTestIndex = pageModel.currentTestIndex + 1
            saveDelay.start()
        }
    }

    // Snapshot step: the grab belongs to the page and mode of the moment it
    // was asked for, however late it completes.
    Timer {
        id: saveDelay
        interval: 250
        onTriggered: leftMenu.takeSnapshot()
    }
    function takeSnapshot() {
        var page = pageModel.currentTest
        var uuid = page ? page.previewUuid() : ""
        var player = pageModel.player
        var next = stepFunction
        var grabbing = contentPage && contentPage.grabToImage(function(result) {
            pageModel.savePreview(result.image, uuid, player)
            if (next)
                next()
        })
        if (!grabbing && next)
            next()
    }

    // Page walk after a change of mode.
    Connections {
        target: pageModel
        function onPlayerChanged() {
            if (leftMenu.savingState)
                return
            leftMenu.showLoader(true)
            leftMenu.isShow = true
            modeWalk.start()
        }
    }
    Timer {
        id: modeWalk
        interval: 250
        onTriggered: {
            if (pageModel.currentTestIndex !== leftMenu.count - 1) {
                pageModel.currentTestIndex = pageModel.currentTestIndex + 1
                start()
                return
            }
            leftMenu.isShow = lockButton.state === "lock" && !pageModel.player
            pageModel.currentTestIndex = -1
            leftMenu.showLoader(false)
        }
    }

    function recreate() {
        urlProject = ""
        pageModel.currentTestIndex = -1
        projectManager.createProject()
    }
    function create() {
        isShow = false
        ask(saveQuestion, function() {
            createPending = true
            save()
        }, function() { recreate() })
    }
    function open() {
        ask(saveQuestion, function() {
            openPending = true
            save()
        }, function() { openDialog.open() })
    }
    function acceptOpen(url) {
        pageModel.currentTestIndex = -1
        var path = localFiles.toLocalFile(url)
        if (path !== "" && projectManager.openProject(path) !== "")
            urlProject = path
    }
    function acceptSaveAs(url) {
        var path = localFiles.toLocalFile(url)
        if (path === "") {
            rejectSaveAs()
            return
        }
        urlProject = path
        save()
    }
    // Nothing that waited for this save goes ahead without it.
    function rejectSaveAs() {
        closeAfterSave = false
        updateAfterSave = false
        createPending = false
        openPending = false
    }

    Connections {
        target: projectManager
        function onPathChanged() {
            leftMenu.keptGrabs = {}
            pageList.positionViewAtBeginning()
        }
    }

    width: isShow ? scaled(363) : 1
    Behavior on width { NumberAnimation { duration: 200 } }
    onActiveFocusChanged: if (!activeFocus && isShow && lockButton.state !== "lock") isShow = false
    onIsShowChanged: if (isShow) Qt.callLater(showCurrent)
    function showCurrent() {
        if (pageModel.currentTestIndex >= 0)
            pageList.positionViewAtIndex(pageModel.currentTestIndex, ListView.Contain)
        else
            pageList.positionViewAtBeginning()
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
        border.width: 1
        border.color: "#106b9c"
    }
    // Keeps presses on the panel from reaching the page below.
    MouseArea {
        anchors.fill: parent
        onClicked: leftMenu.forceActiveFocus()
    }

    // Laid out at the open panel's width whatever the panel's own width: a
    // closed panel is 1 pixel wide, and thumbnails of no height would make
    // the list build every page at once.
    Column {
        id: body
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.margins: leftMenu.scaled(15)
        width: leftMenu.scaled(363) - anchors.margins * 2
        spacing: leftMenu.scaled(10)
        opacity: leftMenu.width >= leftMenu.scaled(363) ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 100 } }

        Image {
            id: logo
            width: parent.width
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            source: "qrc:/icons/logo.svg"
            sourceSize.width: width
        }

        ListView {
            id: pageList
            objectName: "pageList"
            width: parent.width
            height: parent.height - logo.height - tools.height - parent.spacing * 2
            clip: true
            spacing: leftMenu.scaled(20)
            model: pageModel
            reuseItems: false
            // Thumbnails a screen either side; the others are made when
            // scrolled to, so a test of many pages costs what is shown.
            cacheBuffer: Math.max(0, height)
            enabled: !leftMenu.videoPlaying()
            ScrollBar.vertical: ScrollBar {
                width: leftMenu.scaled(20)
                contentItem: Rectangle { implicitWidth: leftMenu.scaled(20); color: "#1f75de"; radius: width / 2 }
            }
            add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 } }
            displaced: Transition { NumberAnimation { properties: "x,y"; duration: 200 } }

            header: Item {
                width: pageList.width
                height: titleThumb.height + pageList.spacing
                LeftMenuDelegate {
                    id: titleThumb
                    objectName: "titleThumb"
                    width: pageList.width - leftMenu.scaled(35)
                    currentIndex: -1
                    dragable: false
                    page: pageModel.mainPage()
                    sourceItem: leftMenu.contentPage
                    live: pageModel.currentTestIndex === -1
                    resultShown: leftMenu.resultPage ? leftMenu.resultPage.visible : false
                    onClicked: leftMenu.select(titleThumb)
                }
            }

            delegate: LeftMenuDelegate {
                id: pageThumb
                grabs: leftMenu.keptGrabs
                width: pageList.width - leftMenu.scaled(35)
                currentIndex: index
                sourceItem: leftMenu.contentPage
                live: pageModel.currentTestIndex === index
                resultShown: leftMenu.resultPage ? leftMenu.resultPage.visible : false
                onClicked: leftMenu.select(pageThumb)
                onClone: pageModel.clone(currentIndex)
                onRemoveSlide: {
                    var row = currentIndex
                    leftMenu.ask(leftMenu.deleteQuestion, function() { pageModel.remove(row) }, function() {})
                }
            }

            footer: Item {
                width: pageList.width - leftMenu.scaled(35)
                height: tile.height + pageList.spacing
                Item {
                    id: tile
                    objectName: "addPageTile"
                    y: pageList.spacing
                    width: parent.width
                    height: width * 9 / 16
                    enabled: !leftMenu.videoPlaying()
                    scale: tileArea.pressed ? 0.9 : 1
                    Behavior on scale { NumberAnimation { duration: 200 } }
                    Image {
                        anchors.fill: parent
                        visible: !pageModel.player
                        source: "qrc:/icons/btn_slide_edge.svg"
                        sourceSize.width: width
                        sourceSize.height: height
                        Image {
                            anchors.centerIn: parent
                            width: leftMenu.scaled(42)
                            height: width
                            source: "qrc:/icons/btn_add_slide.svg"
                            sourceSize.width: width
                            sourceSize.height: height
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: pageModel.player
                        color: "white"
                        border.width: 2
                        border.color: leftMenu.resultPage && leftMenu.resultPage.visible ? "#106b9c" : "#C6C6C6"
                        ShaderEffectSource {
                            anchors.fill: parent
                            anchors.margins: 2
                            sourceItem: pageModel.player ? leftMenu.resultPage : null
                            textureSize: Qt.size(250, 250)
                            live: true
                        }
                    }
                    MouseArea {
                        id: tileArea
                        anchors.fill: parent
                        onClicked: {
                            if (pageModel.player) {
                                if (leftMenu.resultPage)
                                    leftMenu.resultPage.visible = true
                                return
                            }
                            pageModel.append()
                            pageList.positionViewAtEnd()
                            pageModel.currentTestIndex = pageModel.rowCount() - 1
                        }
                    }
                }
            }
        }

        Column {
            id: tools
            width: parent.width
            spacing: leftMenu.scaled(10)
            visible: !pageModel.player

            Rectangle {
                width: parent.width
                height: leftMenu.scaled(1)
                color: "#a7a5a5"
            }

            Grid {
                id: actionGrid
                property string urlProject: ""
                anchors.horizontalCenter: parent.horizontalCenter
                columns: 2
                columnSpacing: 20
                spacing: 2
                enabled: !leftMenu.videoPlaying()

                ToolButtonMenu {
                    objectName: "saveButton"
                    text: qsTr("Save")
                    icon.source: "qrc:/icons/btn_left_menu_save.svg"
                    onClicked: leftMenu.save()
                }
                ToolButtonMenu {
                    objectName: "saveAsButton"
                    text: qsTr("Save As")
                    icon.source: "qrc:/icons/btn_left_menu_save_as.svg"
                    onClicked: saveAsDialog.open()
                }
                ToolButtonMenu {
                    objectName: "openButton"
                    text: qsTr("Open")
                    icon.source: "qrc:/icons/btn_left_menu_open.svg"
                    onClicked: leftMenu.open()
                }
                Row {
                    spacing: leftMenu.scaled(10)
                    ToolButtonMenu {
                        objectName: "createButton"
                        text: qsTr("Create")
                        icon.source: "qrc:/icons/btn_left_menu_create.svg"
                        onClicked: leftMenu.create()
                    }
                    Image {
                        id: lockButton
                        objectName: "lockButton"
                        anchors.verticalCenter: parent.verticalCenter
                        width: leftMenu.scaled(42)
                        height: width
                        state: "unlock"
                        states: [
                            State { name: "unlock"; PropertyChanges { target: lockButton; source: "qrc:/icons/right-menu/btn_lock_menu_off.svg" } },
                            State { name: "lock"; PropertyChanges { target: lockButton; source: "qrc:/icons/right-menu/btn_lock_menu_on.svg" } }
                        ]
                        sourceSize.width: width
                        sourceSize.height: height
                        MouseArea {
                            anchors.fill: parent
                            onClicked: lockButton.state = lockButton.state === "lock" ? "unlock" : "lock"
                        }
                    }
                }
            }

            Rectangle {
                objectName: "aboutButton"
                width: parent.width
                height: leftMenu.scaled(36)
                radius: leftMenu.scaled(5)
                border.width: 1
                border.color: "#737373"
                scale: aboutArea.pressed ? 0.95 : 1
                Text {
                    anchors.centerIn: parent
                    text: qsTr("About product")
                    color: "#737373"
                    font.family: "Calibri"
                    font.pointSize: Math.max(1, leftMenu.scaled(12))
                }
                MouseArea {
                    id: aboutArea
                    anchors.fill: parent
                    onClicked: if (leftMenu.infoWindow) leftMenu.infoWindow.show()
                }
            }
        }
    }

    function select(thumb) {
        if (resultPage && resultPage.visible)
            resultPage.visible = false
        pageModel.currentTestIndex = thumb.currentIndex
        thumb.visibleImage = false
    }

    // Leaving the current page through the bottom menu: the live thumbnail
    // keeps a grab of the page first.
    function currentThumb() {
        var i = pageModel.currentTestIndex
        if (i === -1)
            return pageList.headerItem ? pageList.headerItem.children[0] : null
        return pageList.itemAtIndex(i)
    }
    function leaveCurrent(navigate) {
        var thumb = currentThumb()
        if (thumb)
            thumb.keepGrab(navigate)
        else
            navigate()
    }
    Connections {
        target: leftMenu.bottomMenu
        ignoreUnknownSignals: true
        function onAddPage() {
            leftMenu.leaveCurrent(function() {
                pageModel.append()
                pageModel.nextPage()
            })
        }
        function onPrev() { leftMenu.leaveCurrent(function() { pageModel.prevPage() }) }
        function onHome() { leftMenu.leaveCurrent(function() { pageModel.currentTestIndex = -1 }) }
        function onNext() { leftMenu.leaveCurrent(function() { pageModel.nextPage() }) }
    }

    // The open and close handle at the right edge.
    Item {
        id: handle
        objectName: "panelHandle"
        anchors.left: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: leftMenu.scaled(42)
        height: leftMenu.scaled(85)
        scale: handleArea.pressed ? 0.8 : 1
        Image {
            anchors.fill: parent
            source: "qrc:/icons/btn_show_left_menu.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
        Image {
            anchors.centerIn: parent
            width: leftMenu.scaled(17)
            height: leftMenu.scaled(31)
            source: "qrc:/icons/btn_show_left_menu_arrow.svg"
            sourceSize.width: width
            sourceSize.height: height
            mirror: leftMenu.isShow
        }
        MouseArea {
            id: handleArea
            anchors.fill: parent
            onClicked: {
                leftMenu.isShow = !leftMenu.isShow
                if (leftMenu.backgroundDialog)
                    leftMenu.backgroundDialog.close()
                if (leftMenu.settingsDialog)
                    leftMenu.settingsDialog.close()
                if (leftMenu.isShow) {
                    if (leftMenu.formatPanel)
                        leftMenu.formatPanel.close()
                    leftMenu.forceActiveFocus()
                }
            }
        }
    }

    FileDialog {
        id: openDialog
        title: qsTr("Open")
        selectExisting: true
        selectMultiple: false
        nameFilters: leftMenu.projectFilters
        onAccepted: leftMenu.acceptOpen(fileUrl)
    }
    FileDialog {
        id: saveAsDialog
        title: qsTr("Save As")
        selectExisting: false
        selectMultiple: false
        nameFilters: leftMenu.projectFilters
        onVisibleChanged: {
            if (visible && leftMenu.keyboard && leftMenu.keyboard.enable && typeof wvk !== "undefined" && wvk)
                wvk.show()
        }
        onAccepted: leftMenu.acceptSaveAs(fileUrl)
        onRejected: leftMenu.rejectSaveAs()
    }
}
