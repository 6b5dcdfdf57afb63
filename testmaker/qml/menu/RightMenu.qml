import QtQuick 2.15
import QtQuick.Controls 2.15
import LirraTest 1.0
import "../controls"

// The column of page tools along the right edge, the settings and
// test-type submenus, the play button and the handle that opens, locks and
// closes the column.
FocusScope {
    id: menu

    property Item contentPage: typeof lirraContentPage !== "undefined" ? lirraContentPage : null
    readonly property var customTest: pageModel.currentTest
    readonly property int pageType: customTest ? customTest.type() : TestType.Main
    readonly property bool freePage: pageType === TestType.Empty
    readonly property bool titlePage: pageType === TestType.Main
    readonly property bool hasPicture: !!customTest && customTest.picture.length > 0
    readonly property bool hasVideo: !!customTest && customTest.video.length > 0
    readonly property bool videoPlaying: typeof lirraVideoPlayer !== "undefined" && lirraVideoPlayer
                                         ? !!lirraVideoPlayer.playing : false

    // What the column offers for the current page.
    readonly property bool videoEnabled: freePage ? !hasVideo : (!hasVideo && !hasPicture)
    readonly property bool textEnabled: freePage && !!contentPage && !contentPage.containsText
    readonly property bool testEnabled: (!titlePage && !freePage) || (freePage && !!contentPage && !contentPage.containsSome)

    property alias handle: handle
    property alias playButton: playButton
    property alias column: column
    property alias settingsMenu: settingsMenu
    property alias testMenu: testMenu
    property alias keyboardButton: keyboardItem

    state: "hide"
    states: [State { name: "hide" }, State { name: "show" }, State { name: "lock" }]

    function closeTextSettings() {
        if (typeof lirraColorWheelDialog !== "undefined" && lirraColorWheelDialog && lirraColorWheelDialog.visible)
            lirraColorWheelDialog.close()
    }
    function columnButtons() {
        var result = []
        for (var i = 0; i < column.children.length; ++i) {
            if (column.children[i].startAnimation)
                result.push(column.children[i])
        }
        return result
    }
    function animateColumn(toShown) {
        var buttons = columnButtons()
        for (var i = 0; i < buttons.length; ++i) {
            if (buttons[i].shown !== toShown)
                buttons[i].startAnimation()
        }
    }

    function showMenu() {
        closeTextSettings()
        closeTimer.stop()
        animateColumn(true)
        state = "show"
        forceActiveFocus()
    }
    function closeMenu() {
        var buttons = columnButtons()
        for (var i = 0; i < buttons.length; ++i)
            buttons[i].closingSubMenu()
        if (state !== "lock")
            closeTimer.restart()
    }

    // Toggles between editor and player; the editor snapshot of the page on
    // show is saved for that page and mode, whenever the grab finishes.
    function switchPlayerEditor() {
        forceActiveFocus()
        closeTextSettings()
        if (typeof lirraBackgroundDialog !== "undefined" && lirraBackgroundDialog)
            lirraBackgroundDialog.close()
        if (typeof lirraSettingsTestDialog !== "undefined" && lirraSettingsTestDialog)
            lirraSettingsTestDialog.close()
        closeMenu()
        if (typeof lirraResultPage !== "undefined" && lirraResultPage)
            lirraResultPage.visible = false
        if (!pageModel.player) {
            if (contentPage && customTest) {
                var uuid = customTest.previewUuid()
                var player = pageModel.player
                contentPage.grabToImage(function(result) { pageModel.savePreview(result.image, uuid, player) })
            }
            if (!pageModel.readyStart()) {
                if (typeof lirraNotReadyDialog !== "undefined" && lirraNotReadyDialog)
                    lirraNotReadyDialog.open()
                return
            }
        }
        var wasLocked = state === "lock"
        pageModel.result = false
        pageModel.player = !pageModel.player
        if (wasLocked) {
            showMenu()
            state = "lock"
        }
    }

    // Asks before a filled page loses its content; single and multiple
    // choice carry their content over, and a free page has none to lose.
    function changeType(type) {
        testMenu.closeMenu()
        if (!customTest || pageType === type)
            return
        var keeps = freePage || (type === TestType.Single && pageType === TestType.Multi)
                || (type === TestType.Multi && pageType === TestType.Single)
        if (customTest.filled() && !keeps) {
            lirraChangeTestDialog.type = type
            lirraChangeTestDialog.open()
        } else {
            pageModel.changeTestType(pageModel.currentTestIndex, type)
        }
    }

    function askClear() {
        lirraClearPageDialog.ask(function() { pageModel.clear(pageModel.currentTestIndex) }, null)
    }

    function askSaveAndClose() {
        lirraSaveProjectDialog.ask(function() {
            lirraLeftMenu.closeAfterSave = true
            lirraLeftMenu.save()
        }, function() { ApplicationWindow.window.close() })
    }

    Timer {
        id: closeTimer
        interval: 200
        repeat: false
        onTriggered: {
            menu.animateColumn(false)
            menu.state = "hide"
        }
    }

    onActiveFocusChanged: if (!activeFocus && state === "show") closeMenu()

    Component.onCompleted: {
        if (pageModel.editable) {
            showMenu()
            state = "lock"
        }
    }

    Row {
        id: windowButtons
        objectName: "editorWindowButtons"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: getScaledValue(-8)
        spacing: getScaledValue(-2)
        opacity: !pageModel.player && menu.state !== "hide" ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Image {
            width: getScaledValue(52)
            height: width
            source: "qrc:/icons/btn_minimize_window.svg"
            sourceSize.width: width
            sourceSize.height: height
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    menu.closeMenu()
                    menu.closeTextSettings()
                    ApplicationWindow.window.showMinimized()
                }
            }
        }
        Image {
            objectName: "editorCloseButton"
            width: getScaledValue(52)
            height: width
            source: "qrc:/icons/btn_close_app.svg"
            sourceSize.width: width
            sourceSize.height: height
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    menu.closeTextSettings()
                    menu.askSaveAndClose()
                }
            }
        }
    }

    Column {
        id: column
        objectName: "rightColumn"
        anchors.top: windowButtons.bottom
        anchors.topMargin: getScaledValue(4)
        anchors.bottom: playButton.top
        anchors.bottomMargin: getScaledValue(80)
        anchors.right: parent.right
        width: getScaledValue(64)
        spacing: getScaledValue(30)
        visible: !pageModel.player
        enabled: !menu.videoPlaying

        readonly property int buttonCount: 9
        function target(index, k) { return getScaledValue(64) * (buttonCount - index) + spacing * k }

        RightMenuButton {
            id: settingsButton
            objectName: "settingsButton"
            indexObject: 0
            targetY: column.target(0, 5)
            delay: settingsMenu.showed ? 200 : 0
            text: qsTr("Settings")
            source: "qrc:/icons/right-menu/btn_tools.svg"
            onClicked: {
                menu.closeTextSettings()
                if (settingsMenu.showed) settingsMenu.closeMenu(); else settingsMenu.showMenu()
            }
            onClosingSubMenu: settingsMenu.closeMenu()
        }
        Item {
            id: spacer
            width: 1
            height: Math.max(0, column.height - 8 * getScaledValue(64) - 8 * column.spacing)
        }
        RightMenuButton {
            id: backgroundButton
            objectName: "backgroundButton"
            indexObject: 2
            targetY: column.target(2, 4)
            text: qsTr("Background")
            source: "qrc:/icons/right-menu/btn_background.svg"
            onClicked: {
                menu.closeTextSettings()
                if (typeof lirraBackgroundDialog === "undefined" || !lirraBackgroundDialog)
                    return
                var p = backgroundButton.mapToItem(menu.contentPage, 0, 0)
                lirraBackgroundDialog.x = p.x - lirraBackgroundDialog.width - getScaledValue(20)
                lirraBackgroundDialog.y = p.y + backgroundButton.height / 2
                console.debug("background dialog at " + lirraBackgroundDialog.x + ", " + lirraBackgroundDialog.y)
                lirraBackgroundDialog.show()
            }
        }
        RightMenuButton {
            objectName: "libraryButton"
            indexObject: 3
            targetY: column.target(3, 3)
            text: qsTr("Library")
            source: "qrc:/icons/right-menu/btn_library.svg"
            onClicked: {
                menu.closeTextSettings()
                if (typeof lirraImageGallery !== "undefined" && lirraImageGallery)
                    lirraImageGallery.show()
            }
        }
        RightMenuButton {
            objectName: "soundButton"
            indexObject: 4
            targetY: column.target(4, 2)
            text: qsTr("Sound")
            source: "qrc:/icons/right-menu/btn_sound.svg"
            onClicked: {
                menu.closeTextSettings()
                if (menu.contentPage)
                    menu.contentPage.addSound()
            }
        }
        RightMenuButton {
            objectName: "videoButton"
            indexObject: 5
            targetY: column.target(5, 1)
            enabled: menu.videoEnabled
            text: qsTr("Video")
            source: "qrc:/icons/right-menu/btn_video.svg"
            onClicked: {
                menu.closeTextSettings()
                if (menu.contentPage)
                    menu.contentPage.addVideo()
            }
        }
        RightMenuButton {
            objectName: "textButton"
            indexObject: 6
            targetY: column.target(6, 0)
            enabled: menu.textEnabled
            text: qsTr("Text")
            source: "qrc:/icons/right-menu/btn_text.svg"
            onClicked: {
                menu.closeTextSettings()
                var page = pageModel.castToEmptyTest(menu.customTest)
                if (page)
                    page.appendContent(EmptyType.Text)
            }
        }
        RightMenuButton {
            id: testButton
            objectName: "testButton"
            indexObject: 7
            targetY: column.target(7, -1)
            enabled: menu.testEnabled
            delay: testMenu.showed ? 200 : 0
            text: qsTr("Test")
            source: "qrc:/icons/right-menu/btn_test.svg"
            onEnabledChanged: if (!enabled) testMenu.closeMenu()
            onClicked: {
                menu.closeTextSettings()
                if (testMenu.showed) testMenu.closeMenu(); else testMenu.showMenu()
            }
            onClosingSubMenu: testMenu.closeMenu()
        }
        RightMenuButton {
            objectName: "clearButton"
            indexObject: 8
            targetY: 0
            text: qsTr("Clear")
            source: "qrc:/icons/right-menu/btn_erase_all.svg"
            onClicked: {
                menu.closeTextSettings()
                menu.askClear()
            }
        }
    }

    SubRightMenu {
        id: settingsMenu
        objectName: "settingsMenu"
        x: column.x + settingsButton.x - width - getScaledValue(20)
        y: column.y + settingsButton.y
        visible: column.visible

        RightMenuSubMenu {
            id: gradeItem
            objectName: "gradeItem"
            indexObject: 0
            targetX: width + getScaledValue(64) * (3 - indexObject) + getScaledValue(20)
            text: "Оценка\r\nтеста"
            source: "qrc:/icons/right-menu/btn_settings_test.svg"
            onClicked: {
                menu.closeTextSettings()
                if (typeof lirraSettingsTestDialog === "undefined" || !lirraSettingsTestDialog)
                    return
                var p = gradeItem.mapToItem(null, gradeItem.width / 2, gradeItem.height)
                lirraSettingsTestDialog.x = p.x - lirraSettingsTestDialog.width
                lirraSettingsTestDialog.y = p.y + getScaledValue(25)
                lirraSettingsTestDialog.show()
            }
        }
        RightMenuSubMenu {
            id: keyboardItem
            objectName: "keyboardItem"
            indexObject: 1
            targetX: width + getScaledValue(64) * (3 - indexObject) + getScaledValue(20)
            checkable: true
            text: qsTr("Keyboard")
            source: "qrc:/icons/right-menu/btn_keyboard.svg"
            onCheckedChanged: {
                if (typeof lirraKeyboard !== "undefined" && lirraKeyboard)
                    lirraKeyboard.enable = checked
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -4
                radius: width / 2
                color: "transparent"
                border.width: 3
                border.color: "#5AB039"
                visible: keyboardItem.checked && keyboardItem.button.opacity > 0
            }
        }
        RightMenuSubMenu {
            objectName: "printItem"
            indexObject: 2
            targetX: width + getScaledValue(64) * (3 - indexObject) + getScaledValue(20)
            text: qsTr("Print")
            source: "qrc:/icons/right-menu/btn_printer.svg"
            onClicked: {
                menu.closeTextSettings()
                var start = pageModel.currentTestIndex
                if (typeof lirraLoader !== "undefined" && lirraLoader)
                    lirraLoader.visible = true
                pageModel.currentTestIndex = -1
                lirraLeftMenu.printPages(start)
            }
        }
    }

    SubRightMenu {
        id: testMenu
        objectName: "testMenu"
        x: column.x + testButton.x - width - getScaledValue(20)
        y: column.y + testButton.y
        visible: column.visible

        Repeater {
            model: [
                { label: qsTr("Single"), icon: "btn_single_answer.svg", kind: TestType.Single },
                { label: qsTr("Multy"), icon: "btn_multy_answer.svg", kind: TestType.Multi },
                { label: qsTr("Text\r\ntest"), icon: "btn_text_answer.svg", kind: TestType.Text }
            ]
            RightMenuSubMenu {
                id: typeItem
                objectName: "typeItem" + modelData.kind
                indexObject: index
                targetX: width + getScaledValue(64) * (3 - indexObject) + getScaledValue(20)
                text: modelData.label
                source: "qrc:/icons/right-menu/" + modelData.icon
                onClicked: menu.changeType(modelData.kind)
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -4
                    radius: width / 2
                    color: "transparent"
                    border.width: 3
                    border.color: "#1F75DE"
                    visible: menu.pageType === modelData.kind && typeItem.button.opacity > 0
                }
            }
        }
    }

    LirraRoundButton {
        id: playButton
        objectName: "playButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: getScaledValue(10)
        width: getScaledValue(78)
        height: width
        button.opacity: pageModel.editable ? 1 : 0
        source: pageModel.player ? "qrc:/icons/player/btn_player_edit.svg" : "qrc:/icons/right-menu/btn_play_test.svg"
        onClicked: {
            menu.closeTextSettings()
            menu.switchPlayerEditor()
        }
    }

    Button {
        id: handle
        objectName: "menuHandle"
        width: getScaledValue(64)
        height: width
        padding: getScaledValue(16)
        x: parent.width - width + width / 2.5
        anchors.bottom: playButton.top
        visible: !pageModel.player && pageModel.editable
        background: Item {}
        contentItem: Image {
            source: menu.state === "show" ? "qrc:/icons/right-menu/btn_lock_menu_off.svg"
                  : menu.state === "lock" ? "qrc:/icons/right-menu/btn_lock_menu_on.svg"
                  : "qrc:/icons/right-menu/btn_show_right_menu_body.svg"
            sourceSize.width: width
            sourceSize.height: height
        }
        onClicked: {
            menu.closeTextSettings()
            menu.forceActiveFocus()
            if (menu.state === "hide")
                menu.showMenu()
            else if (menu.state === "show")
                menu.state = "lock"
            else
                menu.state = "show"
        }
    }
}
