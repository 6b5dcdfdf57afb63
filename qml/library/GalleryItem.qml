import QtQuick 2.15
import QtQuick.Controls 2.15

// One entry of the library grid: a folder or a picture thumbnail with its name.
Item {
    id: gallery_item

    property var library
    property int frameWidth: 160
    property bool selected: false
    readonly property url fileUrl: model.fileURL
    readonly property bool isFolder: model.fileIsDir
    readonly property string fullName: model.fileName
    readonly property bool matchesSearch: library.searchText.length === 0
                                          || fullName.toUpperCase().indexOf(library.searchText.toUpperCase()) >= 0
    readonly property bool multiSelection: library.selectedElements.length > 0 && !library.grid.isUniqueSelection

    // The editable field exists only while renaming: a folder of a thousand
    // pictures keeps a thousand plain labels instead.
    function startRename() {
        rename_loader.active = true
        rename_loader.item.forceActiveFocus()
        rename_loader.item.selectAll()
    }

    function shownName() {
        return isFolder ? fullName : model.fileBaseName
    }

    width: frameWidth
    height: frame.height + name_label.height + getScaledValue(12)
    visible: matchesSearch

    onSelectedChanged: library.selectElement(gallery_item)
    onMatchesSearchChanged: if (!matchesSearch) selected = false

    Rectangle {
        id: frame
        width: gallery_item.frameWidth
        height: Math.round(width * 9 / 16)
        radius: 5
        color: gallery_item.selected ? "#ededed" : "transparent"
        scale: frame_area.pressed ? 0.95 : 1
        Behavior on scale { NumberAnimation { duration: 200 } }

        Image {
            id: thumbnail
            anchors.fill: parent
            anchors.margins: 4
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            source: gallery_item.isFolder ? "qrc:/files/gallery/folder.svg" : gallery_item.fileUrl
            sourceSize.width: width
            sourceSize.height: height
            scale: gallery_item.selected && !gallery_item.isFolder ? 0.98 : 1
            Behavior on scale { NumberAnimation { duration: 200 } }
        }

        Loader {
            anchors.centerIn: parent
            active: thumbnail.status === Image.Loading
            sourceComponent: Row {
            spacing: 4
            Repeater {
                model: 3
                delegate: Rectangle {
                    width: 5
                    height: 5
                    radius: 2.5
                    color: "#1f75de"
                    SequentialAnimation on y {
                        running: thumbnail.status === Image.Loading && gallery_item.visible
                        loops: Animation.Infinite
                        NumberAnimation { from: 0; to: 6; duration: 500 + 100 * index }
                        NumberAnimation { from: 6; to: 0; duration: 500 - 100 * index }
                    }
                }
            }
            }
        }

        MouseArea {
            id: frame_area
            anchors.fill: parent
            pressAndHoldInterval: 300
            onClicked: {
                if (gallery_item.isFolder) {
                    if (gallery_item.selected)
                        gallery_item.selected = false
                    else
                        gallery_item.library.openFolder(gallery_item.fileUrl)
                } else if (!gallery_item.selected) {
                    gallery_item.library.clearSelection()
                    gallery_item.selected = true
                    gallery_item.library.grid.isUniqueSelection = true
                } else {
                    if (gallery_item.library.selectedElements.length === 1)
                        gallery_item.library.grid.isUniqueSelection = false
                    gallery_item.selected = false
                }
            }
            onPressAndHold: {
                if (!gallery_item.selected || gallery_item.library.grid.isUniqueSelection) {
                    gallery_item.library.grid.isUniqueSelection = false
                    gallery_item.selected = true
                }
            }
        }

        // The check mark of a multi-selection, with a margin of 10 pixels to hit it.
        Rectangle {
            id: check_mark
            width: getScaledValue(22)
            height: width
            radius: width / 2
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 4
            color: gallery_item.selected ? "#1f75de" : "#AA000000"
            border.color: "white"
            border.width: 1
            visible: gallery_item.multiSelection
            Image {
                anchors.fill: parent
                source: "qrc:/files/gallery/check.svg"
                visible: gallery_item.selected
                sourceSize.width: width
                sourceSize.height: height
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -10
                onClicked: gallery_item.selected = !gallery_item.selected
            }
        }
    }

    Text {
        id: name_label
        anchors.top: frame.bottom
        anchors.topMargin: getScaledValue(8)
        width: gallery_item.frameWidth
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        visible: !rename_loader.active
        text: gallery_item.shownName()
        font.family: "Calibri"
        font.pointSize: getScaledValue(11)
    }

    Loader {
        id: rename_loader
        anchors.top: frame.bottom
        anchors.topMargin: getScaledValue(4)
        width: gallery_item.frameWidth
        active: false
        sourceComponent: TextField {
            horizontalAlignment: TextInput.AlignHCenter
            text: gallery_item.shownName()
            font.family: "Calibri"
            font.pointSize: getScaledValue(11)
            selectByMouse: true
            background: Rectangle {
                color: "transparent"
                border.color: "#1f75de"
                radius: 3
            }
            onEditingFinished: {
                if (!rename_loader.active)
                    return
                var result = gallery.renameFile(gallery_item.fileUrl, text)
                if (result.length > 0)
                    gallery_item.library.grid.renamePath = gallery.fileUrl(result)
                // A failed rename shows the old name again in the label.
                Qt.callLater(function () { rename_loader.active = false })
            }
        }
    }
}
