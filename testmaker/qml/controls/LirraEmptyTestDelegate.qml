import QtQuick 2.15
import LirraTest 1.0

// One block of a free page: its picture, video or text. In the editor each
// block can be dragged over another to take its place.
FocusScope {
    id: block

    property int type: -1
    property int currentIndex: -1
    readonly property bool dragging: pictureView.dragActive || videoView.dragActive || textView.dragActive
    property var contentPicture: []
    property alias contentText: textView
    property alias textField: textView
    property string contentVideo: ""
    readonly property alias visibleVideo: videoView.visible
    property string thumbnail: ""
    property string sourceVideo: ""
    // Where a dragged block rises to, above the other blocks.
    property Item dragParent: parent

    signal removed()
    signal loadVideo(var url)

    height: body.height

    DropArea {
        anchors.fill: parent
        onEntered: {
            var from = drag.source ? drag.source.blockIndex : -1
            if (from !== undefined && from >= 0 && from !== block.currentIndex)
                block.moveRequested(from, block.currentIndex)
        }
    }
    signal moveRequested(int from, int to)

    // The video block shows its link field even before a link is given.
    onTypeChanged: if (type === EmptyType.Video) videoView.show()
    Component.onCompleted: if (type === EmptyType.Video) videoView.show()

    Item {
        id: body
        objectName: "blockBody"
        readonly property int blockIndex: block.currentIndex
        width: block.width
        height: block.type === EmptyType.Text ? textView.height
                                               : (block.type >= 0 ? getScaledValue(360) : 0)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter

        Drag.active: block.dragging
        Drag.source: body
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2

        states: State {
            when: block.dragging
            ParentChange { target: body; parent: block.dragParent }
            AnchorChanges {
                target: body
                anchors.horizontalCenter: undefined
                anchors.verticalCenter: undefined
            }
            PropertyChanges { target: body; z: 10 }
        }

        LirraImage {
            id: pictureView
            objectName: "blockPicture"
            visible: block.type === EmptyType.Picture && source.length > 0
            width: getScaledValue(640)
            height: getScaledValue(360)
            anchors.horizontalCenter: parent.horizontalCenter
            source: block.type === EmptyType.Picture ? block.contentPicture : []
            activateDrag: !pageModel.player
            dragTarget: body
            visibleRemove: !pageModel.player
            onRemove: block.removed()
        }

        // Only the video block has the page's video: the others would show
        // its thumbnail over their own content.
        LirraVideo {
            id: videoView
            objectName: "blockVideo"
            page: block.type === EmptyType.Video && typeof pageModel !== "undefined" && pageModel
                  ? pageModel.currentTest : null
            visible: block.type === EmptyType.Video && opacity > 0
            height: getScaledValue(360)
            width: block.thumbnail.length > 0 ? getScaledValue(640) : block.width - getScaledValue(40)
            x: block.thumbnail.length > 0 ? (parent.width - width) / 2 : 0
            textField.height: getScaledValue(42)
            textField.font.pointSize: 18
            activateDrag: !pageModel.player
            dragTarget: body
            onLoadVideo: block.loadVideo(url)
            onRemoved: block.removed()
        }

        LirraTextField {
            id: textView
            objectName: "blockText"
            visible: block.type === EmptyType.Text
            width: block.width - getScaledValue(40)
            height: implicitHeight
            anchors.horizontalCenter: parent.horizontalCenter
            font.pointSize: 18
            placeholderText: qsTr("Type here your text...")
            visibleRemove: !pageModel.player
            activateDrag: !pageModel.player
            dragTarget: body
            onRemove: block.removed()
        }
        // The format panel comes up just above the field it serves.
        Connections {
            target: textView.textArea
            function onActiveFocusChanged() {
                if (!textView.textArea.activeFocus || typeof lirraColorWheelDialog === "undefined"
                        || !lirraColorWheelDialog || lirraColorWheelDialog.opacity > 0)
                    return
                var p = textView.mapToItem(lirraColorWheelDialog.parent, textView.width / 2, 0)
                lirraColorWheelDialog.x = p.x - lirraColorWheelDialog.width / 2
                lirraColorWheelDialog.y = p.y - lirraColorWheelDialog.height - getScaledValue(10)
            }
        }
    }
}
