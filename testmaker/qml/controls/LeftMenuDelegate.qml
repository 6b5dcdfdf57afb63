import QtQuick 2.15
import QtQuick.Controls 2.15

// One page thumbnail of the page list: the content page live while its page
// is current, else the page's snapshot; its menu clones and removes.
Item {
    id: thumb

    property url sourceImage: ""
    property bool visibleImage: true
    property Item sourceItem: null
    property bool live: false
    property int currentIndex: -1
    property bool dragable: !pageModel.player
    property bool resultShown: false
    property var page: pageModel.itemByIndex(currentIndex)
    // Grabs kept by page identity, shared by the thumbnails of one list.
    property var grabs: null
    readonly property bool lifted: dragArea.drag.active
    readonly property int pageNumber: currentIndex + 2

    signal clicked()
    signal removeSlide()
    signal removeBackground()
    signal removeSound()
    signal clone()

    readonly property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                                    ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    // The static picture again from disk; the file keeps its name.
    function reloadPreview() {
        sourceImage = ""
        sourceImage = pageModel.getPreview(currentIndex)
    }
    // Keeps a grab of the content page as the snapshot shown.
    function keepGrab(done) {
        if (!sourceItem || !sourceItem.grabToImage(function(result) {
                // The list keeps it: a thumbnail scrolled far away is made
                // again later and shows the same grab.
                if (thumb.grabs && thumb.page)
                    thumb.grabs[thumb.page.previewUuid()] = result
                thumb.sourceImage = result.url
                thumb.visibleImage = true
                done()
            }))
            done()
    }

    function borderColor() {
        if (live && !resultShown)
            return "#106b9c"
        if (!page)
            return "#C6C6C6"
        var type = page.type()
        if (currentIndex === -1 || type === 1 || (type === 2 && page.isQuestionnaire))
            return "#C6C6C6"
        if (pageModel.result)
            return page.passedTest() ? "#6DB648" : "#FF0707"
        if (pageModel.player)
            return page.hasAnswer ? "#C6C6C6" : "#F28603"
        return "#C6C6C6"
    }

    // The current page shows live; the others their snapshots.
    onLiveChanged: visibleImage = !live
    Component.onCompleted: {
        visibleImage = !live
        var kept = grabs && page ? grabs[page.previewUuid()] : undefined
        if (kept)
            sourceImage = kept.url
        else
            reloadPreview()
    }
    // Another test's snapshot is never shown: the title thumbnail stays
    // through a change of test.
    Connections {
        target: typeof projectManager !== "undefined" ? projectManager : null
        function onPathChanged() { thumb.reloadPreview() }
    }
    Connections {
        target: pageModel
        function onPlayerChanged() {
            if (thumb.grabs && thumb.page)
                delete thumb.grabs[thumb.page.previewUuid()]
            thumb.reloadPreview()
        }
        function onResultChanged() { frame.border.color = Qt.binding(thumb.borderColor) }
    }

    height: body.height + number.height + scaled(4)

    Item {
        id: body
        width: parent.width
        height: width * 9 / 16

        Item {
            id: lift
            width: body.width
            height: body.height
            scale: dragArea.pressed && !thumb.lifted ? 0.9 : 1
            Behavior on scale { NumberAnimation { duration: 200 } }
            Drag.active: thumb.lifted
            Drag.source: thumb
            Drag.hotSpot.x: width / 2
            Drag.hotSpot.y: height / 2
            z: thumb.lifted ? 10 : 0

            Rectangle {
                anchors.fill: parent
                color: "white"
            }
            ShaderEffectSource {
                anchors.fill: parent
                anchors.margins: frame.border.width
                sourceItem: thumb.live ? thumb.sourceItem : null
                visible: thumb.live && !thumb.visibleImage
                live: true
                mipmap: true
                hideSource: false
            }
            Image {
                id: grabbed
                anchors.fill: parent
                anchors.margins: frame.border.width
                visible: thumb.visibleImage && source != ""
                fillMode: Image.PreserveAspectFit
                cache: false
                source: thumb.sourceImage
            }
            Rectangle {
                id: frame
                objectName: "thumbFrame"
                anchors.fill: parent
                color: "transparent"
                border.width: thumb.lifted ? 4 : 2
                border.color: thumb.borderColor()
            }

            MouseArea {
                id: dragArea
                objectName: "thumbDragArea"
                anchors.fill: parent
                enabled: !(typeof lirraVideoPlayer !== "undefined" && lirraVideoPlayer && lirraVideoPlayer.playing)
                pressAndHoldInterval: 300
                drag.axis: Drag.YAxis
                drag.target: null
                onPressAndHold: {
                    if (thumb.dragable && thumb.currentIndex >= 0)
                        drag.target = lift
                }
                onReleased: {
                    if (drag.target) {
                        drag.target = null
                        lift.Drag.drop()
                        lift.x = 0
                        lift.y = 0
                    }
                }
                onClicked: thumb.clicked()
            }

            Image {
                id: menuButton
                objectName: "thumbMenuButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: thumb.scaled(4)
                width: thumb.scaled(28)
                height: width
                scale: dragArea.pressed && !thumb.lifted ? 0.6 : 1
                opacity: !pageModel.player && !thumb.lifted ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                source: "qrc:/icons/right-menu/btn_show_right_menu_body.svg"
                sourceSize.width: width
                sourceSize.height: height
                MouseArea {
                    anchors.fill: parent
                    onClicked: menu.visible ? menu.close() : menu.open()
                }
            }
        }

        DropArea {
            anchors.fill: parent
            onEntered: {
                var from = drag.source ? drag.source.currentIndex : -1
                var to = thumb.currentIndex
                if (from >= 0 && to >= 0 && from !== to) {
                    // After the move this thumbnail shows the displaced page:
                    // the moved page is the one now at the place entered.
                    pageModel.move(from, to)
                    pageModel.currentTestIndex = to
                }
            }
        }
    }

    Text {
        id: number
        objectName: "pageNumber"
        anchors.top: body.bottom
        anchors.topMargin: thumb.scaled(2)
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !thumb.lifted
        font.family: "Calibri"
        font.pixelSize: Math.max(1, thumb.scaled(14))
        text: thumb.pageNumber
    }

    Popup {
        id: menu
        objectName: "thumbMenu"
        x: menuButton.x + menuButton.width
        y: menuButton.y
        leftPadding: thumb.scaled(20)
        rightPadding: thumb.scaled(20)
        topPadding: thumb.scaled(12)
        bottomPadding: thumb.scaled(12)
        background: Rectangle {
            color: "white"
            border.width: 1
            border.color: "#F6F6F6"
        }
        contentItem: Column {
            spacing: thumb.scaled(10)
            MenuEntry {
                objectName: "cloneEntry"
                visible: thumb.currentIndex >= 0
                icon: "qrc:/icons/btn_clone_layer.svg"
                text: qsTr("Clone")
                onActivated: thumb.clone()
            }
            MenuEntry {
                objectName: "removeBackgroundEntry"
                visible: thumb.page !== null && ((thumb.page.background !== "-1" && thumb.page.background !== "")
                                                 || !Qt.colorEqual(thumb.page.backgroundColor, "#FFFFFF"))
                icon: "qrc:/icons/btn_delete_bgr.svg"
                text: qsTr("Remove background")
                onActivated: {
                    thumb.page.background = ""
                    thumb.page.backgroundColor = "#FFFFFF"
                    thumb.removeBackground()
                }
            }
            MenuEntry {
                objectName: "removeSoundEntry"
                visible: thumb.page !== null && thumb.page.sound !== ""
                icon: "qrc:/icons/btn_remove_sound.svg"
                text: qsTr("Remove sound")
                onActivated: {
                    thumb.removeSound()
                    thumb.page.sound = ""
                }
            }
            MenuEntry {
                objectName: "removeEntry"
                visible: thumb.currentIndex >= 0
                icon: "qrc:/icons/btn_delete_layer.svg"
                text: qsTr("Remove")
                onActivated: thumb.removeSlide()
            }
        }
    }

    component MenuEntry: Row {
        id: entry
        property string icon: ""
        property string text: ""
        signal activated()
        spacing: thumb.scaled(8)
        Image {
            width: thumb.scaled(24)
            height: width
            source: entry.icon
            sourceSize.width: width
            sourceSize.height: height
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            font.family: "Calibri"
            font.pointSize: 14
        }
        TapHandler {
            onTapped: {
                menu.close()
                entry.activated()
            }
        }
    }
}
