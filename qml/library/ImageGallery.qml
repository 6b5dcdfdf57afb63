import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import Qt.labs.folderlistmodel 2.15
import "../dialogs"

// The picture library window: browses the library folders, organises them
// through `gallery` and hands chosen pictures to the canvas.
Item {
    id: image_gallery

    property url rootFolder: imagesRoot
    property var imageNameFilters: ["*.png", "*.jpg", "*.gif", "*.PNG", "*.JPG", "*.jpeg", "*.JPEG"]
    property var selectedElements: []
    property var copiedElements: []
    property bool cutElements: false
    property int minWidth: getScaledValue(740)
    property int minHeight: getScaledValue(530)
    property int galleryImgWidth: getScaledValue(160)
    property rect normalRect: Qt.rect(0, 0, 0, 0)
    // Files the selection stands for: a folder counts the files it holds.
    property int countedFiles: 0
    property bool folderSelected: false
    readonly property bool atRoot: String(folder_model.folder) === String(rootFolder)
    property alias folderModel: folder_model
    property alias grid: image_grid
    property alias searchText: search_field.text

    signal addElementsToCanvas(var elements)
    signal addGalleryToCanvas(var elements)
    signal setBackgroundImage(var imgPath)
    signal selectElement(var item)

    function show() {
        opacity = 1
        if (parent) {
            x = Math.floor((parent.width - width) / 2)
            y = Math.floor((parent.height - height) / 2)
        }
    }

    function hide() {
        opacity = 0
        if (typeof paint_canvas !== "undefined")
            paint_canvas.forceActiveFocus()
    }

    function selectedUrls() {
        var urls = []
        for (var i = 0; i < selectedElements.length; ++i)
            urls.push(selectedElements[i].fileUrl)
        return urls
    }

    function recount() {
        var files = 0
        var folders = false
        for (var i = 0; i < selectedElements.length; ++i) {
            var element = selectedElements[i]
            if (element.isFolder) {
                folders = true
                files += gallery.getNumFilesInFolder(element.fileUrl)
            } else {
                files += 1
            }
        }
        countedFiles = files
        folderSelected = folders
    }

    function clearSelection() {
        var items = selectedElements.slice()
        selectedElements = []
        for (var i = 0; i < items.length; ++i)
            items[i].selected = false
        image_grid.isUniqueSelection = false
        recount()
    }

    function itemWithUrl(url) {
        for (var i = 0; i < items_repeater.count; ++i) {
            var item = items_repeater.itemAt(i)
            if (item && String(item.fileUrl) === String(url))
                return item
        }
        return null
    }

    function scrollTo(item) {
        var maxY = Math.max(0, image_grid.contentHeight - image_grid.height)
        image_grid.contentY = Math.min(maxY, item.y)
    }

    function openFolder(url) {
        folder_model.folder = url
    }

    onSelectElement: {
        var list = selectedElements.slice()
        var at = list.indexOf(item)
        if (item.selected && at < 0)
            list.push(item)
        else if (!item.selected && at >= 0)
            list.splice(at, 1)
        selectedElements = list
        recount()
    }

    width: minWidth
    height: minHeight
    visible: opacity > 0
    opacity: 0
    state: "normal"

    Behavior on opacity { NumberAnimation { duration: 200 } }

    states: [
        State { name: "normal" },
        State {
            name: "maximized"
            PropertyChanges {
                target: image_gallery
                x: 0; y: 0; z: 2
                width: image_gallery.parent ? image_gallery.parent.width : image_gallery.width
                height: image_gallery.parent ? image_gallery.parent.height : image_gallery.height
            }
        }
    ]
    transitions: Transition {
        NumberAnimation { properties: "x,y,width,height"; duration: 200; easing.type: Easing.InOutQuad }
    }

    // Nothing pressed on the window reaches the canvas below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
        radius: getScaledValue(12)
        border.color: "#9DB2B2"
    }

    FolderListModel {
        id: folder_model
        folder: image_gallery.rootFolder
        showDirs: true
        nameFilters: image_gallery.imageNameFilters
        onFolderChanged: {
            // A search belongs to the folder it was typed in; left applied,
            // it would make the folder just entered look empty.
            search_field.text = ""
            image_gallery.clearSelection()
            image_grid.contentY = 0
            navigation_text.update()
        }
        onCountChanged: image_gallery.clearSelection()
    }

    // Header: title, maximise toggle and close button; dragging it moves the window.
    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: getScaledValue(60)

        MouseArea {
            anchors.fill: parent
            drag.target: image_gallery.state === "normal" ? image_gallery : null
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: image_gallery.parent ? image_gallery.parent.width - image_gallery.width : 0
            drag.maximumY: image_gallery.parent ? image_gallery.parent.height - image_gallery.height : 0
        }

        Text {
            anchors.centerIn: parent
            width: parent.width / 3
            horizontalAlignment: Text.AlignHCenter
            text: "Библиотека"
            font.family: "Calibri"
            font.pointSize: getScaledValue(24)
            color: "#a3a3a2"
        }

        RoundButton {
            id: maximize_button
            objectName: "gallery_maximize"
            anchors.right: close_button.left
            anchors.rightMargin: getScaledValue(10)
            anchors.verticalCenter: parent.verticalCenter
            width: getScaledValue(48)
            height: width
            padding: 0
            icon.width: width
            icon.height: height
            icon.color: "transparent"
            icon.source: image_gallery.state === "maximized" ? "qrc:/files/gallery/btn_normalize.svg"
                                                            : "qrc:/files/gallery/btn_maximize.svg"
            background: Item {}
            onClicked: {
                if (image_gallery.state === "normal") {
                    image_gallery.normalRect = Qt.rect(image_gallery.x, image_gallery.y,
                                                       image_gallery.width, image_gallery.height)
                    image_gallery.state = "maximized"
                } else {
                    image_gallery.state = "normal"
                    image_gallery.x = normalRect.x
                    image_gallery.y = normalRect.y
                    image_gallery.width = normalRect.width
                    image_gallery.height = normalRect.height
                }
            }
        }

        RoundButton {
            id: close_button
            objectName: "gallery_close"
            anchors.right: parent.right
            anchors.rightMargin: getScaledValue(12)
            anchors.verticalCenter: parent.verticalCenter
            width: getScaledValue(40)
            height: width
            padding: 0
            icon.width: width
            icon.height: height
            icon.color: "transparent"
            icon.source: "qrc:/files/gallery/btn_close.svg"
            background: Item {}
            onClicked: image_gallery.hide()
        }
    }

    // Controls row: home, back, search, new folder, add file.
    Row {
        id: controls_row
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: getScaledValue(20)
        anchors.rightMargin: getScaledValue(20)
        height: getScaledValue(44)
        spacing: getScaledValue(12)

        GalleryButton {
            objectName: "gallery_home"
            shown: !image_gallery.atRoot
            icon: "qrc:/files/gallery/btn_home.svg"
            onClicked: folder_model.folder = image_gallery.rootFolder
        }
        GalleryButton {
            objectName: "gallery_back"
            shown: !image_gallery.atRoot
            icon: "qrc:/files/gallery/btn_back.svg"
            onClicked: folder_model.folder = folder_model.parentFolder
        }
        TextField {
            id: search_field
            objectName: "gallery_search"
            width: getScaledValue(240)
            height: getScaledValue(40)
            placeholderText: "Начните поиск..."
            font.family: "Calibri"
            font.pointSize: getScaledValue(14)
            selectByMouse: true
        }
        GalleryButton {
            objectName: "gallery_new_folder"
            icon: "qrc:/files/gallery/btn_new_folder.svg"
            text: "Создать папку"
            onClicked: {
                var created = gallery.addFolder(folder_model.folder)
                if (created.length > 0)
                    image_grid.newFilePath = gallery.fileUrl(created)
            }
        }
        GalleryButton {
            objectName: "gallery_add_file"
            icon: "qrc:/files/gallery/btn_add_file.svg"
            text: "Добавить файл"
            onClicked: file_dialog.open()
        }
    }

    Text {
        id: navigation_text
        objectName: "gallery_navigation"

        function update() {
            var relative = gallery.getNavigationText(folder_model.folder, image_gallery.rootFolder)
            text = relative === "." ? "Главная страница" : "Главная страница" + " / " + relative
        }

        anchors.top: controls_row.bottom
        anchors.topMargin: getScaledValue(8)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: getScaledValue(20)
        anchors.rightMargin: getScaledValue(20)
        font.family: "Calibri"
        font.pointSize: getScaledValue(16)
        color: "#737373"
        elide: Text.ElideMiddle
        Component.onCompleted: update()
    }

    Flickable {
        id: image_grid
        objectName: "gallery_grid"

        property bool isUniqueSelection: false
        property url newFilePath: ""
        property url renamePath: ""
        readonly property int scrollWidth: getScaledValue(20)
        readonly property int columns: Math.max(1, Math.floor((width - scrollWidth - 15)
                                                              / (image_gallery.galleryImgWidth + getScaledValue(20))))
        readonly property int cellSpacing: Math.round(((width - scrollWidth - 10)
                                                       - image_gallery.galleryImgWidth * columns) / columns)

        anchors.top: navigation_text.bottom
        anchors.topMargin: getScaledValue(8)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottom_bar.top
        // Scrolling is offered only when items lie below the bottom edge;
        // the padding under the last row alone is nothing to scroll to.
        readonly property bool scrollable: items_flow.y + items_flow.height > height
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: scrollable ? items_flow.height + 2 * getScaledValue(20) : height
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            objectName: "gallery_scroll_bar"
            width: image_grid.scrollWidth
            visible: image_grid.scrollable
            policy: ScrollBar.AlwaysOn
            contentItem: Rectangle { radius: width / 2; color: "#1f75de" }
        }

        // Columns spread over the width; rows only as far apart as names need.
        Grid {
            id: items_flow
            x: getScaledValue(20)
            y: getScaledValue(20)
            columns: image_grid.columns
            columnSpacing: image_grid.cellSpacing
            rowSpacing: getScaledValue(20)

            move: Transition { NumberAnimation { properties: "x,y"; duration: 200 } }

            Repeater {
                id: items_repeater
                model: folder_model
                delegate: GalleryItem {
                    library: image_gallery
                    frameWidth: image_gallery.galleryImgWidth
                }
                // A rebuilt listing drops its old items; the selection must not keep them.
                onItemRemoved: {
                    var at = image_gallery.selectedElements.indexOf(item)
                    if (at >= 0) {
                        var list = image_gallery.selectedElements.slice()
                        list.splice(at, 1)
                        image_gallery.selectedElements = list
                        image_gallery.recount()
                    }
                }
                onItemAdded: {
                    if (String(image_grid.newFilePath) !== "" && String(item.fileUrl) === String(image_grid.newFilePath)) {
                        image_grid.newFilePath = ""
                        Qt.callLater(function () {
                            image_grid.isUniqueSelection = false
                            item.selected = true
                            image_gallery.scrollTo(item)
                            if (item.isFolder)
                                item.startRename()
                        })
                    } else if (String(image_grid.renamePath) !== ""
                               && String(item.fileUrl) === String(image_grid.renamePath)) {
                        image_grid.renamePath = ""
                        Qt.callLater(function () {
                            item.selected = true
                            image_gallery.scrollTo(item)
                        })
                    }
                }
            }
        }
    }

    // Bottom bar: clipboard on the left, canvas in the middle, item edits on the right.
    Item {
        id: bottom_bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: getScaledValue(16)
        height: getScaledValue(60)

        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: getScaledValue(10)
            GalleryButton {
                objectName: "gallery_copy"
                shown: image_gallery.selectedElements.length > 0
                captionBelow: true
                icon: "qrc:/files/gallery/btn_copy.svg"
                text: "Копировать"
                onClicked: {
                    image_gallery.copiedElements = image_gallery.selectedUrls()
                    image_gallery.cutElements = false
                }
            }
            GalleryButton {
                objectName: "gallery_paste"
                shown: image_gallery.copiedElements.length > 0
                captionBelow: true
                icon: "qrc:/files/gallery/btn_paste.svg"
                text: "Вставить"
                onClicked: {
                    var urls = image_gallery.copiedElements
                    for (var i = 0; i < urls.length; ++i)
                        gallery.pasteFile(urls[i], folder_model.folder, image_gallery.cutElements)
                    if (image_gallery.cutElements)
                        image_gallery.copiedElements = []
                }
            }
            GalleryButton {
                objectName: "gallery_cut"
                shown: image_gallery.selectedElements.length > 0
                captionBelow: true
                icon: "qrc:/files/gallery/btn_cut.svg"
                text: "Вырезать"
                onClicked: {
                    image_gallery.copiedElements = image_gallery.selectedUrls()
                    image_gallery.cutElements = true
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            spacing: getScaledValue(10)
            GalleryButton {
                objectName: "gallery_create_gallery"
                shown: image_gallery.countedFiles > 1
                captionBelow: true
                icon: "qrc:/files/gallery/btn_create_gallery.svg"
                text: "Создать галерею"
                onClicked: {
                    image_gallery.addGalleryToCanvas(image_gallery.selectedUrls())
                    image_gallery.hide()
                }
            }
            GalleryButton {
                objectName: "gallery_add"
                shown: image_gallery.countedFiles >= 1
                captionBelow: true
                icon: "qrc:/files/gallery/btn_add.svg"
                text: "Добавить"
                onClicked: {
                    image_gallery.addElementsToCanvas(image_gallery.selectedUrls())
                    image_gallery.hide()
                }
            }
            GalleryButton {
                objectName: "gallery_background"
                shown: image_gallery.countedFiles === 1 && !image_gallery.folderSelected
                captionBelow: true
                icon: "qrc:/files/gallery/btn_background.svg"
                text: "Использовать как фон"
                onClicked: {
                    if (image_gallery.selectedElements.length === 1)
                        image_gallery.setBackgroundImage(image_gallery.selectedElements[0].fileUrl)
                }
            }
        }

        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: getScaledValue(10)
            GalleryButton {
                objectName: "gallery_rename"
                shown: image_gallery.selectedElements.length === 1
                captionBelow: true
                icon: "qrc:/files/gallery/btn_rename.svg"
                text: "Переименовать"
                onClicked: image_gallery.selectedElements[0].startRename()
            }
            GalleryButton {
                objectName: "gallery_delete"
                shown: image_gallery.selectedElements.length > 0
                captionBelow: true
                icon: "qrc:/files/gallery/btn_delete.svg"
                text: "Удалить"
                onClicked: delete_dialog.open()
            }
        }
    }

    DialogWindow {
        id: delete_dialog
        objectName: "gallery_delete_dialog"
        parent: Overlay.overlay
        message.text: "Удалить?"
        onAccepted: {
            var urls = image_gallery.selectedUrls()
            for (var i = 0; i < urls.length; ++i)
                gallery.removeFile(urls[i])
            image_gallery.clearSelection()
        }
    }

    FileDialog {
        id: file_dialog
        title: "Выберите файл изображения"
        nameFilters: ["Image files (*.png *.jpg *.gif *.PNG *.JPG *.jpeg *.JPEG)", "All files (*)"]
        selectMultiple: true
        folder: shortcuts.desktop
        modality: Qt.ApplicationModal
        onAccepted: {
            for (var i = 0; i < fileUrls.length; ++i) {
                var added = gallery.addFile(fileUrls[i], folder_model.folder)
                if (added.length > 0)
                    image_grid.newFilePath = gallery.fileUrl(added)
            }
        }
    }

    // Corner handles: the left one moves the left edge and the bottom, the right one the right edge.
    Repeater {
        model: 2
        delegate: Rectangle {
            id: handle
            readonly property bool leftSide: index === 0
            property point start
            property rect startRect
            width: getScaledValue(24)
            height: width
            radius: width / 2
            color: "#1f75de"
            opacity: handle_area.containsMouse || handle_area.pressed ? 1 : 0.5
            visible: image_gallery.state !== "maximized"
            x: leftSide ? -width : image_gallery.width
            y: image_gallery.height

            MouseArea {
                id: handle_area
                anchors.fill: parent
                hoverEnabled: true
                onPressed: {
                    var p = mapToItem(image_gallery.parent, mouse.x, mouse.y)
                    handle.start = Qt.point(p.x, p.y)
                    handle.startRect = Qt.rect(image_gallery.x, image_gallery.y, image_gallery.width, image_gallery.height)
                }
                onPositionChanged: {
                    if (!pressed)
                        return
                    var host = image_gallery.parent
                    var p = mapToItem(host, mouse.x, mouse.y)
                    var dx = p.x - handle.start.x
                    var dy = p.y - handle.start.y
                    var r = handle.startRect
                    var h = Math.max(image_gallery.minHeight, Math.min(host.height - r.y, r.height + dy))
                    if (handle.leftSide) {
                        var newX = Math.max(0, Math.min(r.x + r.width - image_gallery.minWidth, r.x + dx))
                        image_gallery.x = newX
                        image_gallery.width = r.x + r.width - newX
                    } else {
                        image_gallery.width = Math.max(image_gallery.minWidth, Math.min(host.width - r.x, r.width + dx))
                    }
                    image_gallery.height = h
                }
            }
        }
    }
}
