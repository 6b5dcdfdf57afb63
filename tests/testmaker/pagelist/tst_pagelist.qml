import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import LirraTest 1.0

// The page list on the whole main window, a fresh window for each test.
Item {
    id: root
    width: 200
    height: 200

    property var win: null

    FileUrl { id: localFiles }
    property var previews: []

    Connections {
        target: pageModel
        function onShowPreviewImage(index, image) {
            var list = root.previews.slice()
            list.push(index + (image.indexOf("/preview/player/") >= 0 ? "p" : "e"))
            root.previews = list
        }
    }
    // Stands in for the bottom menu's navigation signals.
    QtObject {
        id: fakeBottomMenu
        signal addPage()
        signal home()
        signal next()
        signal prev()
    }

    SignalSpy { id: savedSpy; target: projectManager; signalName: "saved" }
    SignalSpy { id: saveFailedSpy; target: projectManager; signalName: "saveFailed" }

    TestCase {
        id: test_case
        name: "PageList"
        when: windowShown

        property var menu: null

        // One window for the whole file: the first window of an engine
        // drives the creation of every later one's delegates.
        function initTestCase() {
            var component = Qt.createComponent(mainQmlUrl)
            compare(component.status, Component.Ready, component.errorString())
            root.win = component.createObject(null)
            verify(root.win)
            menu = findChild(root.win.contentItem, "leftMenu")
            verify(menu)
        }
        function init() {
            if (!root.win.visible)
                root.win.visible = true
            tryCompare(root.win, "visible", true)
            menu.isShow = false
            menu.closeAfterSave = false
            menu.recreate()
            pageModel.player = false
            tryCompare(loader(), "visible", false)
            waitForRendering(root.win.contentItem)
            root.previews = []
            savedSpy.clear()
            saveFailedSpy.clear()
        }

        function loader() { return findChild(root.win.contentItem, "loader") }
        function path(name) { return localFiles.toLocalFile(testHelper.fileUrl(name)) }
        function addPages(n) {
            for (var i = 0; i < n; ++i)
                pageModel.append()
        }
        function waitForSaveEnd() {
            tryCompare(menu, "savingState", false, 20000)
            tryCompare(loader(), "visible", false)
        }
        function answer(dialog, buttonName) {
            tryCompare(dialog, "opened", true)
            mouseClick(findChild(dialog.contentItem, buttonName))
            tryCompare(dialog, "opened", false)
        }

        function test_save_road_page_order_data() {
            return [
                { tag: "three pages", pages: 3, order: ["-1e", "0e", "1e", "2e", "-1p", "0p", "1p", "2p"], last: 2 },
                { tag: "no pages", pages: 0, order: ["-1e", "-1p"], last: -1 }
            ]
        }
        function test_save_road_page_order(data) {
            addPages(data.pages)
            pageModel.currentTestIndex = data.pages - 1
            menu.urlProject = path("road.tavritest")
            menu.save()
            verify(menu.savingState)
            verify(loader().visible)
            waitForSaveEnd()
            compare(root.previews, data.order)
            compare(pageModel.player, false)
            compare(pageModel.currentTestIndex, data.last)
            // The walk after a change of mode stays out of the save road.
            compare(menu.isShow, false)
            compare(testHelper.previewCount("player"), data.pages + 1)
            // The title page's editor snapshot is what printing and its
            // thumbnail show.
            compare(testHelper.previewCount("editor"), data.pages + 1)
            verify(String(findChild(menu, "titleThumb").sourceImage).indexOf("/preview/editor/") >= 0)
            compare(savedSpy.count, 1)
            verify(testHelper.exists(testHelper.fileUrl("road.tavritest")))
        }

        // Printing grabs every page in the editor, the title page first, and
        // comes back to the page it started from.
        function test_print_road_grabs_every_page() {
            addPages(2)
            pageModel.currentTestIndex = 1
            testHelper.cancelDialogs(true)
            // As the right menu's Print starts it.
            pageModel.currentTestIndex = -1
            menu.printPages(1)
            tryCompare(root, "previews", ["-1e", "0e", "1e"], 10000)
            tryVerify(function() { return testHelper.cancelledDialogs() === 1 }, 10000, "no print dialog")
            testHelper.cancelDialogs(false)
            compare(pageModel.currentTestIndex, 1)
            compare(testHelper.previewCount("editor"), 3)
        }

        function test_save_as_for_a_never_saved_test() {
            addPages(1)
            compare(menu.urlProject, "")
            menu.save()
            tryCompare(menu.saveAsDialog, "visible", true)
            verify(!loader().visible)
            menu.saveAsDialog.reject()
            tryCompare(menu.saveAsDialog, "visible", false)
            compare(menu.urlProject, "")
            compare(menu.savingState, false)
            verify(!loader().visible)
            compare(savedSpy.count, 0)
            compare(root.previews, [])

            menu.acceptSaveAs(testHelper.fileUrl("first.tavritest"))
            waitForSaveEnd()
            compare(menu.urlProject, path("first.tavritest"))
            compare(savedSpy.count, 1)
            verify(testHelper.exists(testHelper.fileUrl("first.tavritest")))
        }

        function test_save_as_hands_over_to_the_on_screen_keyboard() {
            var keyboard = findChild(root.win.contentItem, "keyboard")
            var before = testHelper.keyboardStarts()
            menu.saveAsDialog.open()
            tryCompare(menu.saveAsDialog, "visible", true)
            compare(testHelper.keyboardStarts(), before)
            menu.saveAsDialog.reject()
            tryCompare(menu.saveAsDialog, "visible", false)
            keyboard.enable = true
            // Every opening asks for a keyboard, whether one is open or not.
            for (var i = 1; i <= 2; ++i) {
                menu.saveAsDialog.open()
                tryCompare(menu.saveAsDialog, "visible", true)
                tryVerify(function() { return testHelper.keyboardStarts() === before + i }, 5000,
                          "opening " + i + " started " + (testHelper.keyboardStarts() - before) + " keyboards")
                compare(testHelper.keyboardStarts(), before + i)
                menu.saveAsDialog.reject()
                tryCompare(menu.saveAsDialog, "visible", false)
            }
            keyboard.enable = false
        }

        function test_failed_open_keeps_the_file_name() {
            addPages(2)
            menu.urlProject = path("kept.tavritest")
            menu.save()
            waitForSaveEnd()
            verify(testHelper.writeText("garbage.tavritest", "no test in here"))
            menu.acceptOpen(testHelper.fileUrl("garbage.tavritest"))
            compare(menu.urlProject, path("kept.tavritest"))
            compare(pageModel.countPages, 2)
            menu.acceptOpen(testHelper.fileUrl("missing.tavritest"))
            compare(menu.urlProject, path("kept.tavritest"))

            // A test that opens takes its file's name.
            menu.recreate()
            compare(pageModel.countPages, 0)
            menu.acceptOpen(testHelper.fileUrl("kept.tavritest"))
            compare(menu.urlProject, path("kept.tavritest"))
            compare(pageModel.countPages, 2)
            compare(pageModel.currentTestIndex, -1)
        }

        function test_open_asks_to_save_first() {
            addPages(1)
            menu.open()
            answer(menu.saveQuestion, "noButton")
            tryCompare(menu.openDialog, "visible", true)
            menu.openDialog.reject()
            tryCompare(menu.openDialog, "visible", false)
            compare(savedSpy.count, 0)

            // Yes saves first and asks for the file to open afterwards.
            menu.urlProject = path("before-open.tavritest")
            menu.open()
            answer(menu.saveQuestion, "yesButton")
            waitForSaveEnd()
            compare(savedSpy.count, 1)
            tryCompare(menu.openDialog, "visible", true)
            menu.openDialog.reject()
            tryCompare(menu.openDialog, "visible", false)
        }

        function test_window_closes_after_a_save_only_when_it_succeeded() {
            addPages(1)
            // A file stands where the folder should be.
            verify(testHelper.writeText("blocker", "a file"))
            menu.urlProject = path("blocker/test.tavritest")
            menu.closeAfterSave = true
            menu.save()
            waitForSaveEnd()
            compare(saveFailedSpy.count, 1)
            verify(root.win.visible)
            compare(menu.closeAfterSave, false)
            // A later save that works does not close it either.
            menu.urlProject = path("closing.tavritest")
            menu.save()
            waitForSaveEnd()
            verify(root.win.visible)

            menu.closeAfterSave = true
            menu.save()
            tryCompare(root.win, "visible", false, 20000)
            compare(savedSpy.count, 2)
        }

        function test_update_road_hears_the_end_of_its_save_data() {
            return [{ tag: "saved", ok: true }, { tag: "failed", ok: false }]
        }
        function test_update_road_hears_the_end_of_its_save(data) {
            addPages(1)
            verify(testHelper.writeText("blocker", "a file"))
            menu.urlProject = path(data.ok ? "update.tavritest" : "blocker/update.tavritest")
            var heardCount = 0
            var flagWhenHeard = null
            function heard() { heardCount += 1; flagWhenHeard = menu.updateAfterSave }
            menu.fileSaved.connect(heard)
            menu.updateAfterSave = true
            menu.save()
            tryCompare(menu, "savingState", false, 20000)
            menu.fileSaved.disconnect(heard)
            // Heard once either way; the flag is down afterwards.
            compare(heardCount, 1)
            compare(menu.updateAfterSave, false)
            // A failed save is heard with the update no longer asked for,
            // so nothing listening can start the installer.
            if (!data.ok)
                compare(flagWhenHeard, false)
            tryCompare(loader(), "visible", false)
            compare(savedSpy.count, data.ok ? 1 : 0)
            compare(saveFailedSpy.count, data.ok ? 0 : 1)
        }

        function test_cancelled_create_leaves_no_pending_reset() {
            addPages(2)
            menu.create()
            answer(menu.saveQuestion, "yesButton")
            tryCompare(menu.saveAsDialog, "visible", true)
            verify(menu.createPending)
            menu.saveAsDialog.reject()
            tryCompare(menu.saveAsDialog, "visible", false)
            compare(menu.createPending, false)
            compare(pageModel.countPages, 2)
            menu.acceptSaveAs(testHelper.fileUrl("after-cancel.tavritest"))
            waitForSaveEnd()
            compare(savedSpy.count, 1)
            compare(pageModel.countPages, 2)
            compare(menu.urlProject, path("after-cancel.tavritest"))
        }

        function test_create_data() {
            return [{ tag: "without saving", save: false }, { tag: "after saving", save: true }]
        }
        function test_create(data) {
            addPages(2)
            menu.urlProject = path("created.tavritest")
            menu.create()
            answer(menu.saveQuestion, data.save ? "yesButton" : "noButton")
            if (data.save)
                waitForSaveEnd()
            tryCompare(pageModel, "countPages", 0)
            compare(menu.urlProject, "")
            compare(savedSpy.count, data.save ? 1 : 0)
        }

        // The question a close button asked was dismissed; later questions on
        // the same dialog answer for their own askers only.
        function test_close_buttons_after_a_dismissed_question_data() {
            var rows = []
            var buttons = ["editor", "player"]
            var dismissals = ["escape", "outside"]
            var laters = ["create no", "open yes", "close no", "close yes"]
            for (var b = 0; b < buttons.length; ++b)
                for (var d = 0; d < dismissals.length; ++d)
                    for (var l = 0; l < laters.length; ++l)
                        rows.push({ tag: buttons[b] + ", " + dismissals[d] + ", " + laters[l],
                                    button: buttons[b], dismiss: dismissals[d], later: laters[l] })
            return rows
        }
        function test_close_buttons_after_a_dismissed_question(data) {
            addPages(2)
            menu.urlProject = path("dismissed.tavritest")
            var question = menu.saveQuestion
            if (data.button === "player") {
                pageModel.player = true
                tryCompare(loader(), "visible", false, 10000)
                menu.isShow = true
            }
            var close = findChild(root.win.contentItem,
                                  data.button === "player" ? "playerCloseButton" : "editorCloseButton")
            tryCompare(close, "visible", true)
            waitForRendering(root.win.contentItem)
            // The last test's answer may still be fading out over the button.
            tryCompare(question, "visible", false)
            mouseClick(close)
            tryCompare(question, "opened", true)
            if (data.dismiss === "escape") {
                root.win.requestActivate()
                tryCompare(root.win, "active", true)
                keyClick(Qt.Key_Escape)
            }
            else
                mouseClick(root.win.contentItem, root.win.width / 2, 5)
            tryCompare(question, "visible", false)
            verify(root.win.visible)
            var closing = data.later.indexOf("close") === 0
            if (data.button === "player" && !closing) {
                pageModel.player = false
                tryCompare(loader(), "visible", false, 10000)
            }

            if (data.later === "create no") {
                menu.create()
                answer(question, "noButton")
                tryCompare(pageModel, "countPages", 0)
                compare(menu.urlProject, "")
            } else if (data.later === "open yes") {
                menu.open()
                answer(question, "yesButton")
                waitForSaveEnd()
                compare(savedSpy.count, 1)
                tryCompare(menu.openDialog, "visible", true)
                menu.openDialog.reject()
                tryCompare(menu.openDialog, "visible", false)
                compare(menu.closeAfterSave, false)
            } else {
                // The button's own question, asked again, still closes the window.
                tryCompare(close, "visible", true)
                mouseClick(close)
                answer(question, data.later === "close yes" ? "yesButton" : "noButton")
                tryCompare(root.win, "visible", false, 20000)
                compare(savedSpy.count, data.later === "close yes" ? 1 : 0)
                return
            }
            // Nothing was left listening: the window stays open.
            verify(root.win.visible, "the window closed on an answer to another question")
            compare(savedSpy.count, data.later === "open yes" ? 1 : 0)
        }

        // The background and test settings dialogs, opened from the right
        // menu, meet; the page list's handle puts both away.
        function test_tool_dialogs_stack_and_leave_with_the_handle() {
            var content = root.win.contentItem
            var rightMenu = findChild(content, "rightMenu")
            var background = findChild(content, "backgroundDialog")
            var settings = findChild(content, "settingsTestDialog")
            var background_button = findChild(rightMenu, "backgroundButton")
            tryCompare(background_button.button, "opacity", 1)
            mouseClick(background_button)
            tryCompare(background, "opacity", 1)
            mouseClick(findChild(rightMenu, "settingsButton"))
            var grade = findChild(rightMenu, "gradeItem")
            tryCompare(grade.button, "opacity", 1)
            mouseClick(grade)
            tryCompare(settings, "opacity", 1)
            verify(background.visible)

            // Dragged over each other, the settings stay in sight.
            var cx = settings.x + settings.width / 2
            var cy = settings.y + settings.height / 2
            background.x = cx - background.width / 2
            background.y = cy - background.height / 2
            compare(content.childAt(cx, cy), settings)

            var handle = findChild(menu, "panelHandle")
            mouseClick(handle)
            tryCompare(background, "opacity", 0)
            tryCompare(settings, "opacity", 0)
            verify(!background.visible)
            verify(!settings.visible)
            tryCompare(menu, "isShow", true)
            mouseClick(handle)
            tryCompare(menu, "isShow", false)
        }

        function openPanel() {
            menu.isShow = true
            tryCompare(menu, "width", menu.scaled(363))
        }

        function test_page_numbering() {
            openPanel()
            addPages(3)
            var list = findChild(menu, "pageList")
            tryCompare(list, "count", 3)
            compare(menu.count, 3)
            compare(findChild(menu, "titleThumb").pageNumber, 1)
            for (var i = 0; i < 3; ++i) {
                tryVerify(function() { return list.itemAtIndex(i) !== null })
                compare(list.itemAtIndex(i).pageNumber, i + 2)
            }
            pageModel.currentTestIndex = 1
            compare(findChild(root.win.contentItem, "pageCounter").text, "Page 3/4")
            pageModel.remove(0)
            tryCompare(list, "count", 2)
            // The removed page's thumbnail leaves a moment later.
            tryVerify(function() { return list.itemAtIndex(0) && list.itemAtIndex(0).pageNumber === 2 })
            tryVerify(function() { return list.itemAtIndex(1) && list.itemAtIndex(1).pageNumber === 3 })
        }

        function test_delete_asks_first() {
            openPanel()
            addPages(2)
            var list = findChild(menu, "pageList")
            tryCompare(list, "count", 2)
            tryVerify(function() { return list.itemAtIndex(1) !== null })
            list.itemAtIndex(1).removeSlide()
            answer(menu.deleteQuestion, "noButton")
            compare(pageModel.countPages, 2)
            list.itemAtIndex(1).removeSlide()
            answer(menu.deleteQuestion, "yesButton")
            compare(pageModel.countPages, 1)
            tryVerify(function() { return list.itemAtIndex(0) !== null })
            list.itemAtIndex(0).clone()
            compare(pageModel.countPages, 2)
            compare(pageModel.currentTestIndex, 1)
        }

        function test_leaving_a_page_keeps_its_grab() {
            openPanel()
            menu.bottomMenu = fakeBottomMenu
            addPages(2)
            var list = findChild(menu, "pageList")
            var title = findChild(menu, "titleThumb")
            verify(title.live)
            compare(String(title.sourceImage), "")
            fakeBottomMenu.next()
            tryCompare(pageModel, "currentTestIndex", 0)
            verify(String(title.sourceImage) !== "")
            verify(!title.live)
            tryVerify(function() { return list.itemAtIndex(0) !== null && list.itemAtIndex(0).live })
            fakeBottomMenu.addPage()
            tryCompare(pageModel, "countPages", 3)
            tryCompare(pageModel, "currentTestIndex", 1)
            fakeBottomMenu.prev()
            tryCompare(pageModel, "currentTestIndex", 0)
            fakeBottomMenu.home()
            tryCompare(pageModel, "currentTestIndex", -1)
            menu.bottomMenu = null
        }

        // A test of many pages makes the thumbnails near the view only,
        // with the panel closed or open; a page left through the bottom
        // menu shows its grab again when its thumbnail is made anew.
        function test_many_pages_make_the_thumbnails_in_view() {
            menu.bottomMenu = fakeBottomMenu
            addPages(400)
            var list = findChild(menu, "pageList")
            tryCompare(list, "count", 400)
            function made() {
                var n = 0
                for (var i = 0; i < 400; ++i)
                    n += list.itemAtIndex(i) !== null ? 1 : 0
                return n
            }
            verify(made() < 40, "thumbnails made with the panel closed: " + made())
            openPanel()
            tryVerify(function() { return made() > 0 })
            verify(made() < 40, "thumbnails made with the panel open: " + made())
            verify(list.itemAtIndex(0).height > 0)

            pageModel.currentTestIndex = 0
            tryVerify(function() { return list.itemAtIndex(0) !== null && list.itemAtIndex(0).live })
            fakeBottomMenu.next()
            tryCompare(pageModel, "currentTestIndex", 1)
            tryVerify(function() { return list.itemAtIndex(0) && String(list.itemAtIndex(0).sourceImage) !== "" })
            var grab = String(list.itemAtIndex(0).sourceImage)
            list.positionViewAtEnd()
            tryVerify(function() { return list.itemAtIndex(0) === null }, 5000, "the first thumbnail stays made")
            verify(list.itemAtIndex(399) !== null)
            list.positionViewAtBeginning()
            tryVerify(function() { return list.itemAtIndex(0) !== null })
            compare(String(list.itemAtIndex(0).sourceImage), grab)
            menu.bottomMenu = null
        }

        function test_remove_background_entry() {
            openPanel()
            addPages(1)
            var list = findChild(menu, "pageList")
            tryVerify(function() { return list.itemAtIndex(0) !== null })
            var thumb = list.itemAtIndex(0)
            var entry = findChild(thumb, "removeBackgroundEntry")
            var popup = findChild(thumb, "thumbMenu")
            popup.open()
            tryCompare(popup, "opened", true)
            verify(!entry.visible)
            var page = pageModel.itemByIndex(0)
            page.backgroundColor = "#112569"
            verify(entry.visible)
            entry.activated()
            // No pattern and no picture, however the page spells it.
            verify(page.background === "" || page.background === "-1")
            verify(Qt.colorEqual(page.backgroundColor, "#FFFFFF"))
            verify(!entry.visible)
            popup.close()
            // The title page offers only the two removals.
            var title = findChild(menu, "titleThumb")
            verify(!findChild(title, "cloneEntry").visible)
            verify(!findChild(title, "removeEntry").visible)
        }

        function test_player_mode_freezes_the_list() {
            openPanel()
            addPages(1)
            var list = findChild(menu, "pageList")
            tryVerify(function() { return list.itemAtIndex(0) !== null })
            var thumb = list.itemAtIndex(0)
            verify(thumb.dragable)
            // The panel's content fades in once the panel is open.
            tryCompare(findChild(thumb, "thumbMenuButton"), "visible", true)
            pageModel.player = true
            tryCompare(loader(), "visible", false, 5000)
            verify(!thumb.dragable)
            tryCompare(findChild(thumb, "thumbMenuButton"), "visible", false)
            // The tile under the list now leads to the result page.
            var tile = findChild(menu, "addPageTile")
            var result = findChild(root.win.contentItem, "resultPage")
            menu.isShow = true
            tryCompare(menu, "width", menu.scaled(363))
            waitForRendering(menu)
            // The list may still be placing its footer on a loaded machine:
            // click again until the tile is where it is drawn.
            tryVerify(function() {
                if (!result.visible)
                    mouseClick(tile)
                return result.visible
            }, 5000)
            compare(pageModel.countPages, 1)
            result.visible = false
            pageModel.player = false
            tryCompare(loader(), "visible", false, 5000)
        }

        // A teacher makes, saves and reopens a test; a pupil plays it to the end.
        function test_made_saved_opened_and_played() {
            var title = pageModel.mainPage()
            title.setTitle("Контрольная")
            title.setDescription("Седьмой класс")
            addPages(1)                                  // single choice
            pageModel.itemByIndex(0).setQuestion("2 + 2?")
            for (var i = 0; i < 2; ++i) {
                pageModel.itemByIndex(0).appendAnswer()
                pageModel.itemByIndex(0).setAnswerText(i, i === 0 ? "4" : "5")
            }
            pageModel.itemByIndex(0).setAnswerCorrect(0, true)
            addPages(1)
            pageModel.changeTestType(1, TestType.Multi)
            var multi = pageModel.itemByIndex(1)
            multi.setQuestion("Even?")
            for (i = 0; i < 3; ++i) {
                multi.appendAnswer()
                multi.setAnswerText(i, String(i + 1))
                multi.setAnswerCorrect(i, i === 1)
            }
            addPages(1)
            pageModel.changeTestType(2, TestType.Text)
            pageModel.itemByIndex(2).setQuestion("Capital?")
            pageModel.itemByIndex(2).appendAnswer()
            pageModel.itemByIndex(2).setAnswerText(0, "Moscow")
            addPages(1)
            pageModel.changeTestType(3, TestType.Empty)
            pageModel.itemByIndex(3).appendContent(EmptyType.Text)
            pageModel.itemByIndex(3).setText("Read this")
            pageModel.grades = [90, 60, 40, 20, 0]
            pageModel.shuffle = false
            verify(pageModel.readyStart())

            menu.acceptSaveAs(testHelper.fileUrl("whole.tavritest"))
            waitForSaveEnd()
            compare(savedSpy.count, 1)
            menu.recreate()
            compare(pageModel.countPages, 0)
            menu.acceptOpen(testHelper.fileUrl("whole.tavritest"))
            compare(pageModel.countPages, 4)
            compare(pageModel.mainPage().title(), "Контрольная")
            compare(pageModel.grades, [90, 60, 40, 20, 0])
            compare(pageModel.shuffle, false)
            verify(pageModel.readyStart())

            pageModel.player = true
            tryCompare(loader(), "visible", false, 5000)
            pageModel.itemByIndex(0).setAnswer(0, true)      // right
            pageModel.itemByIndex(1).setAnswer(0, true)      // wrong
            pageModel.itemByIndex(2).currentAnswer = "Moscow" // right
            var result = findChild(root.win.contentItem, "resultPage")
            result.visible = true
            verify(result.hasAnswer)
            waitForRendering(result)
            mouseClick(findChild(result, "readyButton"))
            tryCompare(pageModel, "result", true)
            verify(findChild(result, "percentText").text.indexOf("66%") >= 0)
            verify(findChild(result, "gradeText").text.indexOf(">4<") >= 0)
            result.visible = false
            pageModel.result = false
            pageModel.player = false
            tryCompare(loader(), "visible", false, 5000)
        }

        // The walk through both modes gives every page a form of its own:
        // none of them writes the field's own colour or font into the page.
        function test_save_road_keeps_the_question_format() {
            addPages(1)
            pageModel.changeTestType(0, TestType.Text)
            addPages(1)
            pageModel.changeTestType(1, TestType.Multi)
            addPages(1)
            pageModel.itemByIndex(2).setQuestionColor("#a82f2f")
            pageModel.currentTestIndex = 0
            menu.urlProject = path("format.tavritest")
            menu.save()
            waitForSaveEnd()
            compare(savedSpy.count, 1)
            var colours = ["#1f75de", "#1f75de", "#a82f2f"]
            for (var i = 0; i < 3; ++i) {
                var page = pageModel.itemByIndex(i)
                compare(page.questionColor(), colours[i], "page " + i)
                compare(page.questionFont().family, "Calibri", "page " + i)
                compare(page.questionFont().pointSize, 24, "page " + i)
                compare(page.questionFont().bold, true, "page " + i)
            }
        }

        // Page 4 dragged onto page 3 takes its place and stays the page on show.
        function test_moved_page_stays_current() {
            addPages(3)
            menu.isShow = true
            var list = findChild(menu, "pageList")
            tryVerify(function() { return list.visible && list.itemAtIndex(2) !== null })
            pageModel.currentTestIndex = 2
            var moved = pageModel.itemByIndex(2)
            var displaced = pageModel.itemByIndex(1)
            waitForRendering(list)
            var source = list.itemAtIndex(2)
            var target = list.itemAtIndex(1)
            var area = findChild(source, "thumbDragArea")
            var from = source.mapToItem(list, source.width / 2, source.width * 9 / 32)
            var to = target.mapToItem(list, target.width / 2, target.width * 9 / 32)
            mousePress(list, from.x, from.y)
            tryVerify(function() { return area.drag.target !== null }, 5000, "the thumbnail was never lifted")
            for (var step = 1; step <= 10; ++step)
                mouseMove(list, from.x, from.y + (to.y - from.y) * step / 10)
            tryVerify(function() { return pageModel.itemByIndex(1) === moved }, 5000, "the page did not move")
            mouseRelease(list, to.x, to.y)
            compare(pageModel.itemByIndex(2), displaced)
            compare(pageModel.currentTestIndex, 1)
            verify(pageModel.currentTest === moved)
            menu.isShow = false
        }

        function test_mode_change_walks_every_page() {
            addPages(3)
            pageModel.player = true
            verify(loader().visible)
            verify(menu.isShow)
            tryCompare(pageModel, "currentTestIndex", 2, 5000)
            tryCompare(loader(), "visible", false, 5000)
            compare(pageModel.currentTestIndex, -1)
            compare(menu.isShow, false)
        }

        function test_grade_boxes_keep_their_order() {
            var dialog = findChild(root.win.contentItem, "settingsTestDialog")
            // Focus moves only inside the active window.
            root.win.requestActivate()
            tryCompare(root.win, "active", true)
            dialog.show()
            tryCompare(dialog, "opacity", 1)
            function box(i) { return findChild(dialog, "gradeBox" + i) }
            function type(i, text) {
                var b = box(i)
                b.forceActiveFocus()
                verify(b.activeFocus)
                b.text = text
                b.focus = false
                return b.value
            }
            compare(box(0).value, 87)
            compare(type(1, "95"), 86)
            compare(box(1).text, "86")
            compare(pageModel.grades[1], 86)
            compare(type(1, "70"), 70)
            compare(box(0).from, 71)
            compare(box(2).to, 69)
            compare(type(0, "60"), 71)
            compare(type(2, "80"), 69)
            compare(pageModel.grades, [71, 70, 69, 2, 0])

            // The model's own changes reach the boxes.
            pageModel.grades = [90, 80, 60, 30, 0]
            compare(box(2).value, 60)
            dialog.close()
        }

        function test_play_options_follow_the_model() {
            var dialog = findChild(root.win.contentItem, "settingsTestDialog")
            dialog.show()
            tryCompare(dialog, "opacity", 1)
            var shuffle = findChild(dialog, "shuffleSwitch")
            compare(shuffle.checked, pageModel.shuffle)
            mouseClick(shuffle)
            compare(pageModel.shuffle, shuffle.checked)
            var save = findChild(dialog, "saveResultSwitch")
            mouseClick(save)
            compare(pageModel.saveResult, true)
            pageModel.showResult = false
            compare(findChild(dialog, "showResultSwitch").checked, false)
            dialog.close()
        }
    }
}
