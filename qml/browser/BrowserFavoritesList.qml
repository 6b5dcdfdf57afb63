import QtQuick 2.15
import QtQuick.Controls 2.15
import "../dialogs"
import "../kit"

// The saved bookmarks as a grid of page pictures: a click opens the page in
// the system's browser, a press-and-hold selects one to rename or delete.
Rectangle {
    id: favorites_list

    property var favorites: null
    property var mainWindow: null
    property int selectedIndex: -1
    readonly property alias model: bookmarks_model
    readonly property alias grid: grid
    readonly property int pictureWidth: getScaledValue(260)
    readonly property int scrollBarWidth: getScaledValue(20)
    readonly property int columns: Math.max(1, Math.floor((width - scrollBarWidth - 15)
                                                          / (pictureWidth + getScaledValue(20))))

    function appendEntry(url, name, path, binaryPath) {
        bookmarks_model.append({ url: url, name: name, path: path, binary_path: binaryPath })
    }

    // Every list entry of this bookmark file goes, and the file with them.
    function removeBookmark(binaryPath) {
        for (var i = bookmarks_model.count - 1; i >= 0; --i) {
            if (bookmarks_model.get(i).binary_path === binaryPath)
                bookmarks_model.remove(i)
        }
        if (favorites)
            favorites.deleteBookmark(binaryPath)
        selectedIndex = -1
    }

    function openEntry(index) {
        if (mainWindow)
            mainWindow.showMinimized()
        Qt.openUrlExternally(bookmarks_model.get(index).url)
    }

    color: "white"

    Component.onCompleted: {
        if (!favorites)
            return
        favorites.setTempDirectory(tmpDir)
        favorites.loadBookmarks(function (list) {
            for (var i = 0; i + 3 < list.length; i += 4)
                favorites_list.appendEntry(list[i], list[i + 1], list[i + 2], list[i + 3])
            favorites.bookmarkId = bookmarks_model.count
        })
    }

    Connections {
        target: favorites_list.favorites
        function onBookmarkAdded(url, name, previewPath, binaryPath) {
            favorites_list.appendEntry(url, name, previewPath, binaryPath)
        }
    }

    ListModel {
        id: bookmarks_model
    }

    GridView {
        id: grid
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: selection_bar.visible ? selection_bar.top : parent.bottom
        anchors.margins: getScaledValue(30)
        clip: true
        model: bookmarks_model
        readonly property int columnSpacing: Math.round(((favorites_list.width - favorites_list.scrollBarWidth - 10)
                                                         - favorites_list.pictureWidth * favorites_list.columns)
                                                        / favorites_list.columns)
        cellWidth: favorites_list.pictureWidth + columnSpacing
        cellHeight: Math.round(favorites_list.pictureWidth * 9 / 16) + getScaledValue(40) + getScaledValue(20)
        // Shown only when there is something to scroll to.
        ScrollBar.vertical: ScrollBar {
            width: favorites_list.scrollBarWidth
            policy: ScrollBar.AlwaysOn
            visible: grid.contentHeight > grid.height
            contentItem: Rectangle { color: "#1f75de"; radius: width / 2 }
        }

        delegate: Item {
            id: entry
            objectName: "bookmark_" + index
            width: grid.cellWidth
            height: grid.cellHeight
            readonly property bool selected: favorites_list.selectedIndex === index
            property alias nameField: name_field
            property bool renaming: false
            property string oldName: ""

            function endRename() {
                if (!renaming)
                    return
                renaming = false
                if (name_field.text.length === 0) {
                    name_field.text = oldName
                    return
                }
                bookmarks_model.setProperty(index, "name", name_field.text)
                if (favorites_list.favorites)
                    favorites_list.favorites.renameBookmark(model.binary_path, name_field.text)
            }

            Rectangle {
                id: frame
                width: favorites_list.pictureWidth
                height: Math.round(width * 9 / 16)
                radius: getScaledValue(5)
                color: entry.selected ? "#ededed" : "transparent"
                scale: picture_area.pressed ? 0.95 : (entry.selected ? 0.96 : 1)
                Image {
                    anchors.fill: parent
                    anchors.margins: 3
                    source: model.path
                    fillMode: Image.PreserveAspectFit
                    mipmap: true
                    asynchronous: true
                    // Twice the frame, for the mipmaps; never the file's own size.
                    sourceSize: Qt.size(2 * favorites_list.pictureWidth, 2 * Math.round(favorites_list.pictureWidth * 9 / 16))
                }
                MouseArea {
                    id: picture_area
                    anchors.fill: parent
                    pressAndHoldInterval: 300
                    onPressAndHold: {
                        favorites_list.selectedIndex = index
                    }
                    onClicked: {
                        if (entry.selected) {
                            entry.endRename()
                            favorites_list.selectedIndex = -1
                        } else {
                            favorites_list.openEntry(index)
                        }
                    }
                }
            }
            TextField {
                id: name_field
                anchors.top: frame.bottom
                width: frame.width
                text: model.name
                readOnly: !entry.renaming
                font.pointSize: 12
                color: "#737373"
                background: Item {}
                onEditingFinished: entry.endRename()
            }
        }
    }

    // The actions of the selected bookmark.
    Item {
        id: selection_bar
        visible: favorites_list.selectedIndex >= 0
        anchors.bottom: parent.bottom
        width: parent.width
        height: getScaledValue(76)
        Rectangle { width: parent.width; height: 1; color: "#9DB2B2" }
        Row {
            anchors.centerIn: parent
            spacing: getScaledValue(60)
            UIButtonText {
                objectName: "bookmark_rename"
                scale_factor: getScaledValue(40) / 64
                button_body.icon.source: "qrc:/files/gallery/btn_rename.svg"
                button_text.text: "Переименовать"
                button_body.onClicked: {
                    var item = grid.itemAtIndex(favorites_list.selectedIndex)
                    if (!item)
                        return
                    item.oldName = item.nameField.text
                    item.renaming = true
                    item.nameField.selectAll()
                    item.nameField.forceActiveFocus()
                }
            }
            UIButtonText {
                objectName: "bookmark_delete"
                scale_factor: getScaledValue(40) / 64
                button_body.icon.source: "qrc:/files/gallery/btn_delete.svg"
                button_text.text: "Удалить"
                button_body.onClicked: delete_dialog.open()
            }
        }
    }

    DialogWindow {
        id: delete_dialog
        objectName: "bookmark_delete_dialog"
        message.text: "Удалить закладку?"
        onAccepted: {
            var entry = bookmarks_model.get(favorites_list.selectedIndex)
            if (entry)
                favorites_list.removeBookmark(entry.binary_path)
        }
    }
}
