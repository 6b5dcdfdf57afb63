import QtQuick 2.15
import QtQuick.Controls 2.15
import LirraTest 1.0
import "controls"

// The blocks of a free page, in the page's order; every edit goes to the
// page at once.
Item {
    id: emptyPage

    property EmptyTest currentTest: pageModel.castToEmptyTest(pageModel.currentTest)
    property alias view: blocks
    readonly property Item host: typeof contentPage !== "undefined" ? contentPage : null

    function updateContains() {
        if (!host)
            return
        host.containsSome = blocks.count > 0
        host.containsText = !!currentTest && currentTest.contains(EmptyType.Text)
    }

    Connections {
        target: emptyPage.currentTest
        function onCountChanged() {
            emptyPage.updateContains()
            blocks.positionViewAtEnd()
        }
    }

    ListView {
        id: blocks
        objectName: "blockList"
        width: parent.width
        height: Math.min(contentHeight, parent.height)
        spacing: getScaledValue(30)
        clip: true
        model: emptyPage.currentTest
        header: Item { width: 1; height: getScaledValue(30) }
        onCountChanged: emptyPage.updateContains()
        Component.onCompleted: emptyPage.updateContains()

        move: Transition { NumberAnimation { properties: "y"; duration: 200 } }
        moveDisplaced: Transition { NumberAnimation { properties: "y"; duration: 200 } }

        ScrollBar.vertical: ScrollBar {
            policy: blocks.contentHeight > blocks.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: LirraEmptyTestDelegate {
            id: block
            width: blocks.width - getScaledValue(10)
            type: TypeDisplayPort
            currentIndex: index
            dragParent: blocks
            contentPicture: emptyPage.currentTest ? emptyPage.currentTest.picture : []
            contentVideo: emptyPage.currentTest ? emptyPage.currentTest.video : ""
            thumbnail: emptyPage.currentTest ? emptyPage.currentTest.tumbnail : ""
            sourceVideo: emptyPage.currentTest ? emptyPage.currentTest.sourceVideo : ""
            enabled: type === EmptyType.Video || !(typeof lirraVideoPlayer !== "undefined" && lirraVideoPlayer
                                                   && lirraVideoPlayer.playing)

            Component.onCompleted: {
                if (type !== EmptyType.Text || !emptyPage.currentTest)
                    return
                textField.text = emptyPage.currentTest.text()
                textField.color = emptyPage.currentTest.color()
                textField.font = emptyPage.currentTest.font()
                textField.aligment = emptyPage.currentTest.aligment()
            }
            Connections {
                target: block.textField
                enabled: block.type === EmptyType.Text && !!emptyPage.currentTest
                function onColorChanged() { emptyPage.currentTest.setColor(block.textField.color) }
                function onAligmentChanged() { emptyPage.currentTest.setAligment(block.textField.aligment) }
                function onFontChanged() { emptyPage.currentTest.setFont(block.textField.font) }
                function onTextChanged() {
                    if (block.textField.reloadAligment)
                        return
                    emptyPage.currentTest.setText(block.textField.text)
                    blocks.positionViewAtEnd()
                }
            }
            onLoadVideo: emptyPage.currentTest.sourceVideo = url
            onRemoved: emptyPage.currentTest.remove(index)
            onMoveRequested: emptyPage.currentTest.move(from, to)
        }
    }
}
