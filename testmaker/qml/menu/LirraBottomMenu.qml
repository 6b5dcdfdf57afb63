import QtQuick 2.15
import QtQuick.Controls 2.15
import QtMultimedia 5.15
import LirraTest 1.0
import "../controls"

// Navigation at the bottom of the page, quick media buttons in the editor
// and the page's sound in the player.
Row {
    id: menu

    property Item contentPage: typeof lirraContentPage !== "undefined" ? lirraContentPage : null
    property Item resultPage: typeof lirraResultPage !== "undefined" ? lirraResultPage : null
    // The pages after the title page, as the page list counts them.
    property int count: typeof lirraLeftMenu !== "undefined" && lirraLeftMenu && lirraLeftMenu.count !== undefined
                        ? lirraLeftMenu.count : pageModel.countPages
    readonly property var customTest: pageModel.currentTest
    readonly property bool freePage: !!customTest && customTest.type() === TestType.Empty
    readonly property bool hasPicture: !!customTest && customTest.picture.length > 0
    readonly property bool hasVideo: !!customTest && customTest.video.length > 0
    readonly property bool hasSound: !!customTest && customTest.sound.length > 0
    readonly property bool resultShown: !!resultPage && resultPage.visible
    readonly property bool soundAvailable: pageModel.player && hasSound && !resultShown
    readonly property bool titlePage: pageModel.currentTestIndex === -1
    readonly property bool lastPage: pageModel.currentTestIndex === count - 1
    // The page's sound; anything with play(), stop() and position will do.
    property var soundPlayer: audio

    signal addPage()
    signal home()
    signal next()
    signal prev()

    FileUrl { id: localFiles }

    function stopAudio() { soundPlayer.stop() }
    function closeDialogs() {
        if (typeof lirraColorWheelDialog !== "undefined" && lirraColorWheelDialog && lirraColorWheelDialog.visible)
            lirraColorWheelDialog.close()
        if (typeof lirraBackgroundDialog !== "undefined" && lirraBackgroundDialog)
            lirraBackgroundDialog.close()
    }

    spacing: getScaledValue(30)
    enabled: !(typeof lirraVideoPlayer !== "undefined" && lirraVideoPlayer && lirraVideoPlayer.playing)

    Audio {
        id: audio
        // Loaded only where it can be played.
        source: menu.soundAvailable ? localFiles.fromLocalFile(menu.customTest.sound) : ""
    }
    onSoundAvailableChanged: if (!soundAvailable) stopAudio()
    Connections {
        target: pageModel
        function onCurrentTestChanged() { menu.stopAudio() }
    }

    Row {
        id: quickButtons
        objectName: "quickButtons"
        anchors.verticalCenter: parent.verticalCenter
        spacing: getScaledValue(30)
        rightPadding: getScaledValue(30)
        visible: !pageModel.player

        ToolButtonMenu {
            objectName: "quickPicture"
            readonly property bool allowed: !menu.hasPicture && (menu.freePage || !menu.hasVideo)
            visible: allowed
            enabled: allowed
            icon.source: "qrc:/icons/btn_insert_picture.svg"
            onClicked: if (menu.contentPage) menu.contentPage.addPicture()
        }
        ToolButtonMenu {
            objectName: "quickVideo"
            readonly property bool allowed: !menu.hasVideo && (menu.freePage || !menu.hasPicture)
            visible: allowed
            enabled: allowed
            icon.source: "qrc:/icons/btn_insert_video.svg"
            onClicked: if (menu.contentPage) menu.contentPage.addVideo()
        }
        ToolButtonMenu {
            objectName: "quickSound"
            iconSize: menu.hasSound ? getScaledValue(64) : getScaledValue(45)
            icon.source: menu.hasSound ? "qrc:/icons/btn_active_sound.svg" : "qrc:/icons/btn_insert_sound.svg"
            onClicked: {
                forceActiveFocus()
                if (menu.contentPage)
                    menu.contentPage.addSound()
            }
        }
    }

    Row {
        id: navigation
        objectName: "navigation"
        spacing: getScaledValue(30)

        LirraRoundButton {
            id: soundButton
            objectName: "soundPlay"
            width: getScaledValue(64)
            height: width
            button.opacity: menu.soundAvailable ? 1 : 0
            text: qsTr("Sound")
            source: "qrc:/icons/btn_active_sound.svg"
            onClicked: {
                if (menu.soundPlayer.position > 0)
                    menu.soundPlayer.stop()
                else
                    menu.soundPlayer.play()
            }
        }
        LirraRoundButton {
            objectName: "homeButton"
            width: getScaledValue(64)
            height: width
            button.opacity: 1
            // On the title page it keeps its place, unseen but still there.
            opacity: menu.titlePage ? 0 : 1
            text: qsTr("Home")
            source: "qrc:/icons/bottom_menu/btn_home.svg"
            onClicked: {
                menu.closeDialogs()
                if (menu.resultPage)
                    menu.resultPage.visible = false
                menu.home()
            }
        }
        LirraRoundButton {
            objectName: "backButton"
            width: getScaledValue(64)
            height: width
            button.opacity: 1
            opacity: menu.titlePage ? 0 : 1
            text: qsTr("Back")
            source: "qrc:/icons/bottom_menu/btn_back.svg"
            onClicked: {
                menu.closeDialogs()
                if (menu.resultShown)
                    menu.resultPage.visible = false
                else
                    menu.prev()
            }
        }
        LirraRoundButton {
            objectName: "addButton"
            width: getScaledValue(64)
            height: width
            button.opacity: !pageModel.player && menu.lastPage ? 1 : 0
            text: qsTr("Add")
            source: "qrc:/icons/bottom_menu/btn_add.svg"
            onClicked: {
                menu.closeDialogs()
                menu.addPage()
            }
        }
        Item {
            width: getScaledValue(64)
            height: width
            LirraRoundButton {
                id: nextButton
                objectName: "nextButton"
                anchors.fill: parent
                button.opacity: (pageModel.currentTestIndex < (pageModel.player ? menu.count : menu.count - 1))
                                && !menu.resultShown ? 1 : 0
                text: qsTr("Next")
                source: "qrc:/icons/bottom_menu/btn_next.svg"
                onClicked: {
                    menu.closeDialogs()
                    if (menu.lastPage && menu.resultPage)
                        menu.resultPage.visible = true
                    menu.next()
                }
            }
        }
    }
}
