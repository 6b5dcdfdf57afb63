import QtQuick 2.15
import QtTest 1.2
import LirraTest 1.0
import "qrc:/qml"
import "qrc:/qml/menu"
import "qrc:/qml/dialogs"

// The right menu and the bottom menu over a content page.
Item {
    id: root
    width: 1280
    height: 1080

    function getScaledValue(v) { return Math.round(v) }

    LirraContentPage {
        id: lirraContentPage
        anchors.fill: parent
        customTest: pageModel.currentTest
    }
    Item {
        id: lirraResultPage
        visible: false
    }
    Item {
        id: lirraChangeTestDialog
        property int type: TestType.Empty
        property int asked: 0
        function open() { ++asked }
    }
    Item {
        id: lirraNotReadyDialog
        property int opened: 0
        function open() { ++opened }
    }
    DialogWindow {
        id: lirraClearPageDialog
        property int asked: 0
        onAboutToShow: ++asked
    }
    Item {
        id: lirraBackgroundDialog
        width: 700
        height: 258
        property int shown: 0
        function show() { ++shown }
        function close() {}
    }
    Item {
        id: lirraKeyboard
        property bool enable: false
    }
    Item {
        id: lirraLeftMenu
        readonly property int count: pageModel.countPages
    }

    LirraBottomMenu {
        id: bottomMenu
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        onNext: pageModel.nextPage()
        onPrev: pageModel.prevPage()
        onHome: pageModel.currentTestIndex = -1
        onAddPage: pageModel.append()
    }

    RightMenu {
        id: rightMenu
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 20
        width: 78
    }

    TextInput {
        id: elsewhere
        width: 100
        height: 30
    }

    QtObject {
        id: fakeSound
        property real position: 0
        property int stops: 0
        property int plays: 0
        function stop() { ++stops; position = 0 }
        function play() { ++plays; position = 1 }
    }

    TestCase {
        name: "Menus"
        when: windowShown

        function init() {
            testHelper.newTest()
            lirraResultPage.visible = false
            lirraChangeTestDialog.asked = 0
            lirraNotReadyDialog.opened = 0
            if (rightMenu.state !== "lock") {
                rightMenu.showMenu()
                rightMenu.state = "lock"
            }
            // The column has slid in before anything is clicked.
            tryCompare(findChild(rightMenu, "clearButton").button, "opacity", 1)
            tryCompare(findChild(rightMenu, "settingsButton").button, "opacity", 1)
        }

        function makePage(kind) {
            pageModel.append()
            var index = pageModel.countPages - 1
            pageModel.changeTestType(index, kind)
            pageModel.currentTestIndex = index
            return pageModel.currentTest
        }
        function fillChoice(page) {
            page.setQuestion("2 + 2?")
            page.appendAnswer()
            page.setAnswerText(0, "4")
            page.setAnswerCorrect(0, true)
        }
        function addPicture(page) {
            var source = testHelper.tempFolder() + "/menu.png"
            verify(testHelper.writePicture(source))
            page.picture = [source]
        }
        function button(name) { return findChild(rightMenu, name) }

        function test_column_rules_per_page_kind_data() {
            return [
                { tag: "title page", kind: TestType.Main, setup: "", video: true, text: false, test: false },
                { tag: "empty free page", kind: TestType.Empty, setup: "", video: true, text: true, test: true },
                { tag: "free page with a picture block", kind: TestType.Empty, setup: "picture", video: true, text: true, test: false },
                { tag: "free page with a text block", kind: TestType.Empty, setup: "text", video: true, text: false, test: false },
                { tag: "single choice", kind: TestType.Single, setup: "", video: true, text: false, test: true },
                { tag: "single choice with a picture", kind: TestType.Single, setup: "picture", video: false, text: false, test: true },
                { tag: "typed answer", kind: TestType.Text, setup: "", video: true, text: false, test: true }
            ]
        }
        function test_column_rules_per_page_kind(data) {
            var page = data.kind === TestType.Main ? pageModel.currentTest : makePage(data.kind)
            if (data.setup === "picture") {
                addPicture(page)
                if (data.kind === TestType.Empty)
                    page.appendContent(EmptyType.Picture)
            } else if (data.setup === "text") {
                page.appendContent(EmptyType.Text)
            }
            compare(button("videoButton").enabled, data.video)
            compare(button("textButton").enabled, data.text)
            compare(button("testButton").enabled, data.test)
            verify(button("soundButton").enabled)
            verify(button("clearButton").enabled)
            // A disabled button is shown dimmed.
            tryCompare(button("testButton").button, "opacity", data.test ? 1 : 0.5)
        }

        function test_text_button_appends_a_text_block() {
            var page = pageModel.castToEmptyTest(makePage(TestType.Empty))
            mouseClick(button("textButton"))
            verify(page.contains(EmptyType.Text))
            verify(!button("textButton").enabled)
        }

        function test_test_submenu_asks_only_when_content_is_lost_data() {
            return [
                { tag: "filled single to multi", from: TestType.Single, filled: true, to: TestType.Multi, asks: false },
                { tag: "filled multi to single", from: TestType.Multi, filled: true, to: TestType.Single, asks: false },
                { tag: "filled single to typed", from: TestType.Single, filled: true, to: TestType.Text, asks: true },
                { tag: "empty single to typed", from: TestType.Single, filled: false, to: TestType.Text, asks: false },
                { tag: "empty free page to single", from: TestType.Empty, filled: false, to: TestType.Single, asks: false }
            ]
        }
        function test_test_submenu_asks_only_when_content_is_lost(data) {
            var page = makePage(data.from)
            if (data.filled)
                fillChoice(page)
            mouseClick(button("testButton"))
            tryCompare(button("testMenu"), "showed", true)
            var item = findChild(rightMenu, "typeItem" + data.to)
            tryCompare(item.button, "opacity", 1)
            mouseClick(item)
            compare(lirraChangeTestDialog.asked, data.asks ? 1 : 0)
            compare(pageModel.currentTest.type(), data.asks ? data.from : data.to)
            verify(!button("testMenu").showed)
        }

        function test_test_submenu_closes_when_disabled() {
            var page = pageModel.castToEmptyTest(makePage(TestType.Empty))
            mouseClick(button("testButton"))
            tryCompare(button("testMenu"), "showed", true)
            page.appendContent(EmptyType.Text)
            verify(!button("testButton").enabled)
            verify(!button("testMenu").showed)
        }

        // Whether the menu's delayed close is running.
        function closePending() {
            var r = rightMenu.resources
            for (var i = 0; i < r.length; ++i) {
                if (r[i].hasOwnProperty("triggeredOnStart") && r[i].running)
                    return true
            }
            return false
        }

        function test_handle_states_and_focus() {
            var handle = button("menuHandle")
            compare(rightMenu.state, "lock")
            mouseClick(handle)
            compare(rightMenu.state, "show")
            // Shown but not locked: losing the focus closes it.
            elsewhere.forceActiveFocus()
            verify(closePending())
            tryCompare(rightMenu, "state", "hide")
            tryCompare(button("clearButton").button, "opacity", 0)
            mouseClick(handle)
            compare(rightMenu.state, "show")
            tryCompare(button("clearButton").button, "opacity", 1)
            mouseClick(handle)
            compare(rightMenu.state, "lock")
            // The focus change is handled at once; a close would now be pending.
            elsewhere.forceActiveFocus()
            verify(!rightMenu.activeFocus)
            compare(rightMenu.state, "lock")
            verify(!closePending(), "a locked menu started closing")
            verify(button("clearButton").visible)
        }

        // The snapshot belongs to the page and mode on show when Play was
        // pressed, however late the grab comes back.
        function test_play_saves_the_editor_snapshot_of_that_page() {
            pageModel.mainPage().setTitle("Title")
            pageModel.mainPage().setDescription("About")
            var page = makePage(TestType.Single)
            fillChoice(page)
            var uuid = page.previewUuid()
            var folder = testHelper.workingFolder() + "/preview/"
            rightMenu.switchPlayerEditor()
            verify(pageModel.player)
            compare(pageModel.currentTestIndex, -1)
            tryVerify(function() { return testHelper.fileExists(folder + "editor/" + uuid + ".jpg") }, 5000)
            verify(!testHelper.fileExists(folder + "player/" + uuid + ".jpg"))
            verify(!testHelper.fileExists(folder + "editor/" + pageModel.mainPage().previewUuid() + ".jpg"))
            compare(rightMenu.state, "lock")

            // Back to the editor: no snapshot is taken of the player.
            rightMenu.switchPlayerEditor()
            verify(!pageModel.player)
        }

        function test_play_on_a_test_not_ready_stays_in_the_editor() {
            var page = makePage(TestType.Single)
            var uuid = page.previewUuid()
            rightMenu.switchPlayerEditor()
            compare(lirraNotReadyDialog.opened, 1)
            verify(!pageModel.player)
            tryVerify(function() {
                return testHelper.fileExists(testHelper.workingFolder() + "/preview/editor/" + uuid + ".jpg")
            }, 5000)
        }

        function test_player_hides_the_column_and_a_locked_test_hides_play() {
            verify(button("rightColumn").visible)
            verify(button("playButton").visible)
            pageModel.player = true
            verify(!button("rightColumn").visible)
            verify(!button("menuHandle").visible)
            verify(button("playButton").visible)
            pageModel.editable = false
            verify(!button("playButton").visible)
            pageModel.editable = true
            pageModel.player = false
        }

        function test_next_and_back_at_the_last_page() {
            makePage(TestType.Single)
            makePage(TestType.Single)
            var next = findChild(bottomMenu, "nextButton")
            var add = findChild(bottomMenu, "addButton")
            var back = findChild(bottomMenu, "backButton")
            // Editor, last page: Add instead of Next.
            compare(pageModel.currentTestIndex, 1)
            verify(add.visible)
            verify(!next.visible)

            pageModel.player = true
            compare(pageModel.currentTestIndex, -1)
            verify(!add.visible)
            compare(findChild(bottomMenu, "homeButton").opacity, 0)
            mouseClick(next)
            mouseClick(next)
            compare(pageModel.currentTestIndex, 1)
            verify(next.visible)
            // Next on the last page shows the result, Back hides it again.
            mouseClick(next)
            verify(lirraResultPage.visible)
            compare(pageModel.currentTestIndex, 1)
            verify(!next.visible)
            mouseClick(back)
            verify(!lirraResultPage.visible)
            compare(pageModel.currentTestIndex, 1)
            mouseClick(back)
            compare(pageModel.currentTestIndex, 0)
            pageModel.player = false
        }

        function test_sound_plays_and_stops_on_a_page_change() {
            var wave = testHelper.tempFolder() + "/tone.wav"
            if (!testHelper.writeWave(wave))
                skip("ffmpeg is not installed")
            var first = makePage(TestType.Single)
            first.sound = wave
            verify(first.sound.length > 0)
            makePage(TestType.Single)
            bottomMenu.soundPlayer = fakeSound
            pageModel.player = true
            pageModel.currentTestIndex = 0
            var play = findChild(bottomMenu, "soundPlay")
            verify(play.visible)
            waitForRendering(bottomMenu)
            fakeSound.stops = 0
            mouseClick(play)
            compare(fakeSound.plays, 1)
            mouseClick(play)
            compare(fakeSound.stops, 1)
            mouseClick(play)
            compare(fakeSound.position, 1)

            pageModel.currentTestIndex = 1
            compare(fakeSound.position, 0)
            verify(!play.visible)

            // Showing the result page stops it too.
            pageModel.currentTestIndex = 0
            waitForRendering(bottomMenu)
            mouseClick(play)
            compare(fakeSound.position, 1)
            lirraResultPage.visible = true
            compare(fakeSound.position, 0)
            lirraResultPage.visible = false
            pageModel.player = false
        }

        function answerClear(buttonName) {
            tryCompare(lirraClearPageDialog, "opened", true)
            mouseClick(findChild(lirraClearPageDialog.contentItem, buttonName))
            tryCompare(lirraClearPageDialog, "visible", false)
        }
        function test_clear_asks_and_yes_clears_the_page() {
            lirraClearPageDialog.asked = 0
            var page = makePage(TestType.Single)
            fillChoice(page)
            mouseClick(button("clearButton"))
            compare(lirraClearPageDialog.asked, 1)
            answerClear("noButton")
            compare(pageModel.currentTest.type(), TestType.Single)
            verify(pageModel.currentTest.filled())
            // A question closed by a press outside clears nothing, then or later.
            mouseClick(button("clearButton"))
            tryCompare(lirraClearPageDialog, "opened", true)
            mouseClick(root, 5, 5)
            tryCompare(lirraClearPageDialog, "visible", false)
            compare(pageModel.currentTest.type(), TestType.Single)
            mouseClick(button("clearButton"))
            compare(lirraClearPageDialog.asked, 3)
            answerClear("yesButton")
            compare(pageModel.currentTest.type(), TestType.Empty)
            compare(pageModel.currentTestIndex, 0)
            // A Yes given to a later question does not clear the page again.
            pageModel.changeTestType(0, TestType.Single)
            fillChoice(pageModel.currentTest)
            lirraClearPageDialog.accepted()
            compare(pageModel.currentTest.type(), TestType.Single)
        }

        function test_background_dialog_opens_left_of_its_button() {
            var bg = button("backgroundButton")
            mouseClick(bg)
            compare(lirraBackgroundDialog.shown, 1)
            var p = bg.mapToItem(lirraContentPage, 0, 0)
            compare(lirraBackgroundDialog.x, p.x - 700 - 20)
            compare(lirraBackgroundDialog.y, p.y + bg.height / 2)
        }

        function test_keyboard_item_switches_the_panel() {
            mouseClick(button("settingsButton"))
            tryCompare(button("settingsMenu"), "showed", true)
            var keyboard = button("keyboardItem")
            tryCompare(keyboard.button, "opacity", 1)
            mouseClick(keyboard)
            verify(lirraKeyboard.enable)
            mouseClick(keyboard)
            verify(!lirraKeyboard.enable)
            mouseClick(button("settingsButton"))
            verify(!button("settingsMenu").showed)
        }

        function test_quick_buttons_follow_the_page() {
            var page = makePage(TestType.Single)
            var picture = findChild(bottomMenu, "quickPicture")
            var video = findChild(bottomMenu, "quickVideo")
            verify(picture.visible)
            verify(video.visible)
            addPicture(page)
            verify(!picture.visible)
            verify(!video.visible)
            var free = makePage(TestType.Empty)
            addPicture(free)
            verify(!picture.visible)
            verify(video.visible)
            pageModel.player = true
            verify(!findChild(bottomMenu, "quickButtons").visible)
            pageModel.player = false
        }
    }
}
