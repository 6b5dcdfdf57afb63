import QtQuick 2.15
import QtQuick.Controls 2.15
import LirraTest 1.0
import "controls"

// The page the teacher edits or the pupil plays: the question pages'
// picture and video above, the form of the page's kind below.
LirraMainConten {
    id: contentPage

    property bool containsText: false
    property bool containsSome: false
    property alias loader: formLoader
    property alias pictureView: pictureView
    property alias videoView: videoView
    property alias kindMenu: kindMenu

    readonly property bool freePage: currentType === TestType.Empty
    readonly property bool titlePage: currentType === TestType.Main
    readonly property bool questionPage: !freePage && !titlePage
    readonly property bool videoPlaying: typeof lirraVideoPlayer !== "undefined" && lirraVideoPlayer
                                         ? !!lirraVideoPlayer.playing : false

    function formFor(type) {
        switch (type) {
        case TestType.Empty: return "LirraEmptyPage.qml"
        case TestType.Text: return "LirraTextForm.qml"
        case TestType.Single: return "LirraSingleForm.qml"
        case TestType.Multi: return "LirraMultiForm.qml"
        case TestType.Main: return "LirraMainPage.qml"
        }
        return ""
    }

    function removePicture() {
        if (customTest)
            customTest.picture = []
    }
    function removeVideo() {
        videoView.hide()
        if (customTest)
            customTest.sourceVideo = ""
    }

    // Asks before a filled page loses its content; single and multiple
    // choice carry their question and answers over, so that switch never asks.
    function changeKind(type) {
        if (!customTest || currentType === type)
            return
        var carriesOver = (type === TestType.Single && currentType === TestType.Multi)
                || (type === TestType.Multi && currentType === TestType.Single)
        if (customTest.filled() && !carriesOver) {
            lirraChangeTestDialog.type = type
            lirraChangeTestDialog.open()
        } else {
            pageModel.changeTestType(pageModel.currentTestIndex, type)
        }
    }
    function removeKind() {
        if (!customTest)
            return
        if (customTest.filled())
            lirraDeleteTestDialog.open()
        else
            pageModel.changeTestType(pageModel.currentTestIndex, TestType.Empty)
    }

    // The delete-test question is this page's own.
    Connections {
        target: typeof lirraDeleteTestDialog !== "undefined" ? lirraDeleteTestDialog : null
        function onAccepted() { pageModel.changeTestType(pageModel.currentTestIndex, TestType.Empty) }
    }

    onCustomTestChanged: {
        if (!!customTest && customTest.video.length > 0)
            videoView.show()
        else
            videoView.hide()
        containsSome = false
        containsText = false
        formLoader.source = ""
        if (customTest)
            formLoader.source = formFor(customTest.type())
    }

    onAddPicture: {
        if (customTest && freePage)
            pageModel.castToEmptyTest(customTest).appendContent(EmptyType.Picture)
        if (typeof lirraImageGallery !== "undefined" && lirraImageGallery)
            lirraImageGallery.show()
    }
    onAddVideo: {
        if (!customTest)
            return
        if (freePage) {
            pageModel.castToEmptyTest(customTest).appendContent(EmptyType.Video)
        } else {
            videoView.show()
        }
    }

    Connections {
        target: contentPage.customTest
        function onCleared() {
            contentPage.removePicture()
            contentPage.removeVideo()
        }
    }

    header.visible: !freePage
    header.height: !freePage && (pictureView.visible || videoView.visible) ? getScaledValue(360) : 0

    LirraImage {
        id: pictureView
        objectName: "pictureView"
        parent: contentPage.header
        width: getScaledValue(640)
        height: getScaledValue(360)
        anchors.horizontalCenter: parent.horizontalCenter
        source: contentPage.customTest && !contentPage.freePage ? contentPage.customTest.picture : []
        onRemove: contentPage.removePicture()
        onVisibleChanged: {
            if (contentPage.customTest && !contentPage.freePage && contentPage.customTest.sourceVideo.length < 3)
                videoView.hide()
        }
    }

    LirraVideo {
        id: videoView
        objectName: "videoView"
        parent: contentPage.header
        page: contentPage.customTest
        height: getScaledValue(360)
        width: thumbnail.length > 0 ? getScaledValue(640) : parent.width
        anchors.horizontalCenter: parent.horizontalCenter
        textField.height: getScaledValue(42)
        textField.font.pointSize: 18
        onLoadVideo: if (contentPage.customTest) contentPage.customTest.sourceVideo = url
        onRemoved: contentPage.removeVideo()
    }

    footer.height: {
        if (freePage)
            return page.height
        if (titlePage)
            return height - getScaledValue(584)
        return height - ((pictureView.visible || videoView.visible) ? getScaledValue(512) : getScaledValue(360))
    }
    footer.enabled: freePage || !videoPlaying

    Loader {
        id: formLoader
        objectName: "formLoader"
        parent: contentPage.footer
        anchors.fill: parent
    }

    ToolButton {
        id: kindButton
        objectName: "kindButton"
        parent: contentPage.footer
        anchors.left: parent.right
        anchors.leftMargin: getScaledValue(10)
        anchors.top: parent.top
        width: getScaledValue(48)
        height: width
        visible: contentPage.questionPage && !pageModel.player
        background: Item {}
        contentItem: Image {
            source: "qrc:/icons/right-menu/btn_show_right_menu_body.svg"
            sourceSize.width: kindButton.width
            sourceSize.height: kindButton.height
        }
        onClicked: {
            contentPage.closeTextSettings()
            kindMenu.open()
        }

        Popup {
            id: kindMenu
            objectName: "kindMenu"
            x: kindButton.width - width
            y: kindButton.height
            padding: getScaledValue(10)
            background: Rectangle {
                color: "white"
                border.width: 1
                border.color: "#F6F6F6"
            }
            contentItem: Column {
                spacing: getScaledValue(10)
                Repeater {
                    model: [
                        { label: qsTr("Multi answer"), icon: "qrc:/icons/btn_tooltip_multi.svg", kind: TestType.Multi },
                        { label: qsTr("Single answer"), icon: "qrc:/icons/btn_tooltip_single.svg", kind: TestType.Single },
                        { label: qsTr("Text answer"), icon: "qrc:/icons/btn_tooltip_text.svg", kind: TestType.Text },
                        { label: qsTr("Remove"), icon: "qrc:/icons/btn_delete_layer.svg", kind: -1 }
                    ]
                    Item {
                        objectName: "kindEntry" + index
                        width: entryRow.width
                        height: entryRow.height
                        Row {
                            id: entryRow
                            spacing: getScaledValue(10)
                            Image {
                                width: getScaledValue(32)
                                height: width
                                source: modelData.icon
                                sourceSize.width: width
                                sourceSize.height: height
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.label
                                font.family: "Calibri"
                                font.pointSize: 14
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                kindMenu.close()
                                if (modelData.kind === -1)
                                    contentPage.removeKind()
                                else
                                    contentPage.changeKind(modelData.kind)
                            }
                        }
                    }
                }
            }
        }
    }
}
