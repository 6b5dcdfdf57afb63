import QtQuick 2.15
import QtQuick.Controls 2.15
import ".."

// A page's internet video: the field for its link while it has none, then
// the thumbnail with a play button that opens the full-screen player.
FocusScope {
    id: root

    property real uiScale: (ApplicationWindow.window && ApplicationWindow.window.global_scale)
                           ? ApplicationWindow.window.global_scale : 1
    function scaled(v) { return Math.round(v * uiScale) }

    // The page whose video this is; the current page unless a screen says otherwise.
    property var page: (typeof pageModel !== "undefined" && pageModel) ? pageModel.currentTest : null
    property string videoLink: page ? page.video : ""
    property string thumbnail: page ? page.tumbnail : ""
    readonly property string sourceLink: page ? page.sourceVideo : ""
    // The page's link gave no video (a page without the flag never fails).
    readonly property bool linkFailed: page && page.videoFailed === true
    property alias textField: field
    property bool removeVisible: true
    // The player, the format panel and the bottom menu of the main window.
    property var player: typeof lirraVideoPlayer !== "undefined" ? lirraVideoPlayer : null
    property var formatPanel: typeof lirraColorWheelDialog !== "undefined" ? lirraColorWheelDialog : null
    property var bottomMenu: typeof lirraBottomMenu !== "undefined" ? lirraBottomMenu : null
    property var notification: typeof lirraNotification !== "undefined" ? lirraNotification : null
    readonly property string failureMessage: qsTr("The video could not be loaded from the link")
    readonly property bool inPlayer: typeof pageModel !== "undefined" && pageModel ? pageModel.player : false

    property bool activateDrag: false
    property Item dragTarget: null
    property alias dragArea: dragMouse
    readonly property bool dragActive: dragMouse.drag.active
    // A click on the drag area lets the field edit until it loses the focus.
    property bool dragSuspended: false

    property bool busyVideo: false
    property bool busyThumbnail: false
    // A thumbnail that never comes does not hold up a video that came.
    readonly property bool busy: busyVideo || (busyThumbnail && videoLink === "")

    signal removed()
    signal loadVideo(var url)

    function show() { opacity = 1 }
    function hide() { opacity = 0 }
    function closeFormatPanel() {
        if (formatPanel)
            formatPanel.close()
    }
    function submit() {
        var link = field.text.trim()
        if (link === "")
            return
        root.loadVideo(link)
        field.text = ""
        busyVideo = true
        busyThumbnail = true
    }
    function waitForLink() {
        if (sourceLink !== "" && videoLink === "") {
            show()
            field.text = sourceLink
            busyVideo = !linkFailed
            busyThumbnail = !linkFailed
        }
    }
    // The wait ends; the link stays in the field to be mended or removed.
    function reportFailure() {
        busyVideo = false
        busyThumbnail = false
        if (field.text === "")
            field.text = sourceLink
        if (visible && notification)
            notification.show(failureMessage)
    }

    width: scaled(640)
    height: scaled(360)
    opacity: 0
    visible: opacity > 0

    onSourceLinkChanged: waitForLink()
    onLinkFailedChanged: if (linkFailed) reportFailure()
    onThumbnailChanged: busyThumbnail = false
    onVideoLinkChanged: busyVideo = false
    // A page that comes with its link already shows it.
    Component.onCompleted: {
        waitForLink()
        if (videoLink !== "")
            show()
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            root.closeFormatPanel()
            root.forceActiveFocus()
        }
    }

    TextField {
        id: field
        objectName: "linkField"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 60
        rightPadding: 80
        visible: root.videoLink === "" && !root.busy
        font.family: "Calibri"
        font.pointSize: 24
        placeholderText: qsTr("Paste an internet link to video")
        selectByMouse: true
        onAccepted: root.submit()
        onActiveFocusChanged: {
            if (activeFocus) {
                root.closeFormatPanel()
            } else if (!contextMenu.opened) {
                root.dragSuspended = false
                root.submit()
            }
        }
        onPressAndHold: {
            if (event.source === Qt.MouseEventNotSynthesized)
                contextMenu.popup()
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onReleased: contextMenu.popup()
        }

        Image {
            id: pasteButton
            objectName: "pasteButton"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            width: field.height - 20
            height: width
            z: 2
            visible: root.videoLink === ""
            source: "qrc:/icons/btn_paste.svg"
            sourceSize.width: width
            sourceSize.height: height
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    field.forceActiveFocus()
                    field.paste()
                }
            }
        }
    }

    Menu {
        id: contextMenu
        objectName: "contextMenu"
        background: Rectangle {
            implicitWidth: 200
            implicitHeight: 40
            color: "white"
            border.width: 1
            border.color: "#F6F6F6"
        }
        MenuItem {
            text: qsTr("Copy")
            enabled: field.selectedText !== ""
            leftPadding: 15
            font.family: "Calibri"
            font.pointSize: 14
            onTriggered: field.copy()
        }
        MenuItem {
            text: qsTr("Paste")
            leftPadding: 15
            font.family: "Calibri"
            font.pointSize: 14
            onTriggered: field.paste()
        }
        onClosed: field.forceActiveFocus()
    }

    Item {
        id: preview
        objectName: "preview"
        anchors.fill: parent
        visible: root.videoLink !== ""
        clip: true

        Image {
            anchors.fill: parent
            source: root.thumbnail
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }

        Rectangle {
            id: previewVeil
            anchors.fill: parent
            color: "#80000000"
            opacity: hover.containsMouse ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 400 } }
        }

        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                root.closeFormatPanel()
                root.forceActiveFocus()
            }
        }

        Image {
            id: playButton
            objectName: "playButton"
            anchors.centerIn: parent
            width: 68
            height: 68
            z: 2
            opacity: previewVeil.opacity
            source: "qrc:/icons/right-menu/btn_play_test.svg"
            sourceSize.width: width
            sourceSize.height: height
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    if (root.bottomMenu)
                        root.bottomMenu.stopAudio()
                    if (root.player) {
                        root.player.show()
                        root.player.playing = true
                    }
                }
            }
        }
    }

    MouseArea {
        id: dragMouse
        objectName: "dragArea"
        anchors.fill: field
        z: 1
        enabled: root.activateDrag && !root.dragSuspended && field.visible
        drag.target: root.dragTarget
        drag.axis: Drag.YAxis
        onClicked: {
            root.dragSuspended = true
            field.forceActiveFocus()
        }
    }

    LoaderScreen {
        anchors.fill: parent
        z: 3
        color: "transparent"
        visible: root.busy
    }

    Image {
        id: removeButton
        objectName: "removeButton"
        anchors.top: root.thumbnail !== "" ? preview.top : field.top
        anchors.right: root.thumbnail !== "" ? preview.right : field.right
        anchors.margins: -width / 2
        width: 28
        height: 28
        z: 4
        visible: root.removeVisible && !root.inPlayer
        source: "qrc:/icons/btn_remove.svg"
        sourceSize.width: width
        sourceSize.height: height
        MouseArea {
            anchors.fill: parent
            onClicked: {
                root.hide()
                root.removed()
                if (root.player)
                    root.player.hide()
                field.text = ""
                root.busyVideo = false
                root.busyThumbnail = false
            }
        }
    }
}
