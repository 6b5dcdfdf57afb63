import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import Qt.labs.folderlistmodel 2.15
import LirraTest 1.0
import "controls"

// The picture library window: browses the library folders, organises them
// through `gallery` and hands chosen pictures to a page or an answer.
Item {
    id: image_gallery

    property string rootFolder: imagesRoot
    // The window serves an answer's picture.
    property bool forAnswerImage: false
    // Whether the current page (or answer) can take a picture now.
    readonly property bool canTakePicture: {
        if (forAnswerImage)
            return true
        var page = typeof pageModel !== "undefined" && pageModel ? pageModel.currentTest : null
        if (!page)
            return false
        if (page.type() === TestType.Empty)
            return page.picture.length === 0
        return page.picture.length === 0 && page.sourceVideo.length === 0
    }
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
    }

    onVisibleChanged: if (!visible) forAnswerImage = false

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
    Behavior on opacity { NumberAnimation { duration: 200 } }

    // Nothing pressed, wheeled or hovered on the window reaches the page below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: image_gallery.visible
        onWheel: wheel.accepted = true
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
            drag.target: image_gallery
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: image_gallery.parent ? image_gallery.parent.width - image_gallery.width : 0
            drag.maximumY: image_gallery.parent ? image_gallery.parent.height - image_gallery.height : 0
        }

        Text {
            anchors.centerIn: parent
            width: parent.width / 3
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Library")
            font.family: "Calibri"
            font.pointSize: getScaledValue(24)
            color: "#a3a3a2"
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
            icon.source: "qrc:/icons/gallery/btn_close.svg"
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

        LirraGalleryButton {
            objectName: "gallery_home"
            shown: !image_gallery.atRoot
            icon: "qrc:/icons/gallery/btn_home.svg"
            onClicked: folder_model.folder = image_gallery.rootFolder
        }
        LirraGalleryButton {
            objectName: "gallery_back"
            shown: !image_gallery.atRoot
            icon: "qrc:/icons/gallery/btn_back.svg"
            onClicked: folder_model.folder = folder_model.parentFolder
        }
        TextField {
            id: search_field
            objectName: "gallery_search"
            width: getScaledValue(240)
            height: getScaledValue(68)
            placeholderText: qsTr("Start searching...")
            font.family: "Calibri"
            font.pointSize: getScaledValue(14)
            selectByMouse: true
        }
        LirraGalleryButton {
            objectName: "gallery_new_folder"
            icon: "qrc:/icons/gallery/btn_new_folder.svg"
            text: qsTr("Create folder")
            onClicked: {
                var created = gallery.addFolder(folder_model.folder)
                if (created.length > 0)
                    image_grid.newFilePath = gallery.fileUrl(created)
            }
        }
        LirraGalleryButton {
            objectName: "gallery_add_file"
            icon: "qrc:/icons/gallery/btn_add_file.svg"
            text: qsTr("Add file")
            onClicked: file_dialog.open()
        }
    }

    Text {
        id: navigation_text
        objectName: "gallery_navigation"

        function update() {
            var relative = gallery.getNavigationText(folder_model.folder, image_gallery.rootFolder)
            text = relative === "." ? qsTr("Home page") : qsTr("Home page") + " / " + relative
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
        clip: true
        flickableDirection: Flickable.VerticalFlick
        contentHeight: items_flow.height + 2 * getScaledValue(20)
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            width: image_grid.scrollWidth
            visible: image_grid.contentHeight > image_grid.height
            policy: ScrollBar.AlwaysOn
            contentItem: Rectangle { radius: width / 2; color: "#1f75de" }
        }

        Flow {
            id: items_flow
            x: getScaledValue(20)
            y: getScaledValue(20)
            width: image_grid.width - image_grid.scrollWidth - getScaledValue(20)
            spacing: image_grid.cellSpacing

            move: Transition { NumberAnimation { properties: "x,y"; duration: 200 } }

            Repeater {
                id: items_repeater
                model: folder_model
                delegate: LirraGalleryItem {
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
            LirraGalleryButton {
                objectName: "gallery_copy"
                shown: image_gallery.selectedElements.length > 0
                captionBelow: true
                icon: "qrc:/icons/gallery/btn_copy.svg"
                text: qsTr("Copy")
                onClicked: {
                    image_gallery.copiedElements = image_gallery.selectedUrls()
                    image_gallery.cutElements = false
                }
            }
            LirraGalleryButton {
                objectName: "gallery_paste"
                shown: image_gallery.copiedElements.length > 0
                captionBelow: true
                icon: "qrc:/icons/gallery/btn_paste.svg"
                text: qsTr("Paste")
                onClicked: {
                    var urls = image_gallery.copiedElements
                    for (var i = 0; i < urls.length; ++i)
                        gallery.pasteFile(urls[i], folder_model.folder, image_gallery.cutElements)
                    if (image_gallery.cutElements)
                        image_gallery.copiedElements = []
                }
            }
            LirraGalleryButton {
                objectName: "gallery_cut"
                shown: image_gallery.selectedElements.length > 0
                captionBelow: true
                icon: "qrc:/icons/gallery/btn_cut.svg"
                text: qsTr("Cut")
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
            LirraGalleryButton {
                objectName: "gallery_create_gallery"
                shown: image_gallery.countedFiles > 1
                active: image_gallery.canTakePicture && !image_gallery.forAnswerImage
                captionBelow: true
                icon: "qrc:/icons/gallery/btn_create_gallery.svg"
                text: qsTr("Create gallery")
                onClicked: {
                    image_gallery.addGalleryToCanvas(image_gallery.selectedUrls())
                    image_gallery.hide()
                }
            }
            LirraGalleryButton {
                objectName: "gallery_add"
                shown: image_gallery.countedFiles === 1
                active: image_gallery.canTakePicture
                captionBelow: true
                icon: "qrc:/icons/gallery/btn_add.svg"
                text: qsTr("Add")
                onClicked: {
                    image_gallery.addElementsToCanvas(image_gallery.selectedUrls())
                    image_gallery.hide()
                }
            }
            LirraGalleryButton {
                objectName: "gallery_background"
                shown: image_gallery.countedFiles === 1 && !image_gallery.folderSelected
                captionBelow: true
                icon: "qrc:/icons/gallery/btn_background.svg"
                text: qsTr("Use as background")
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
            LirraGalleryButton {
                objectName: "gallery_rename"
                shown: image_gallery.selectedElements.length === 1
                captionBelow: true
                icon: "qrc:/icons/gallery/btn_rename.svg"
                text: qsTr("Rename")
                onClicked: image_gallery.selectedElements[0].startRename()
            }
            LirraGalleryButton {
                objectName: "gallery_delete"
                shown: image_gallery.selectedElements.length > 0
                captionBelow: true
                icon: "qrc:/icons/gallery/btn_delete.svg"
                text: qsTr("Delete")
                onClicked: {
                    if (typeof lirraDeletePictureDialog !== "undefined" && lirraDeletePictureDialog)
                        lirraDeletePictureDialog.open()
                }
            }
        }
    }

    Connections {
        target: typeof lirraDeletePictureDialog !== "undefined" ? lirraDeletePictureDialog : null
        enabled: image_gallery.visible
        function onAccepted() {
            var urls = image_gallery.selectedUrls()
            for (var i = 0; i < urls.length; ++i)
                gallery.removeFile(urls[i])
            image_gallery.clearSelection()
        }
    }

    FileDialog {
        id: file_dialog
        title: qsTr("Select an image file")
        nameFilters: [qsTr("Image files (*.jpg *.png)"), qsTr("All files (*)")]
        selectMultiple: true
        folder: shortcuts.desktop
        modality: Qt.NonModal
        onAccepted: {
            for (var i = 0; i < fileUrls.length; ++i) {
                var added = gallery.addFile(fileUrls[i], folder_model.folder)
                if (added.length > 0)
                    image_grid.newFilePath = gallery.fileUrl(added)
            }
        }
    }
}
