import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2

// The slide panel on the whole main screen. The root stands in for the
// loader screen's window, main_window.
Item {
    id: main_window
    width: 1280
    height: 800

    property int flags: Qt.Window | Qt.FramelessWindowHint
    property color color: "#FFFFFFFF"
    function showMinimized() {}
    function requestActivate() {}

    Loader {
        id: loader
        anchors.fill: parent
        source: mainQmlUrl
        onLoaded: item.visible = true
    }

    // What the panel did, in order.
    property var events: []
    function record(what) {
        var list = events.slice()
        list.push(what)
        events = list
    }

    Connections {
        target: test_case.panel
        function onQuitRequested() { main_window.record("quit") }
        function onFileSaved() { main_window.record("update") }
    }
    Connections {
        target: test_case.toast
        function onAboutToShow() { main_window.record("toast:" + test_case.toast.text) }
    }
    Connections {
        target: test_case.model
        function onModelReset() { main_window.record("new") }
    }

    // Stands in for the curtain container: the rectangles on screen.
    QtObject {
        id: fake_curtains
        property var rects: []
        function getCurtainsRects() { return rects.slice() }
        function destroyCurtains() { rects = [] }
        function loadCurtains(list) {
            var copy = []
            for (var i = 0; i < list.length; ++i)
                copy.push(Qt.rect(list[i].x, list[i].y, list[i].width, list[i].height))
            rects = copy
        }
    }

    SignalSpy { id: pdf_spy; target: test_case.canvas; signalName: "startPrintPdf" }
    SignalSpy { id: png_spy; target: test_case.canvas; signalName: "startSaveAsImage" }

    TestCase {
        id: test_case
        name: "SlidePanel"
        when: windowShown && loader.status === Loader.Ready

        property var screen: loader.item
        property var panel: loader.item ? findChild(loader.item, "left_menu") : null
        property var canvas: loader.item ? findChild(loader.item, "paint_canvas") : null
        property var toast: loader.item ? findChild(loader.item, "notification") : null
        property var model: panel ? panel.slideModel : null
        property var list: panel ? panel.slideList : null

        readonly property var projectFilter: "Проект (*.tavri)"
        readonly property var red: "#ff0000"
        readonly property var green: "#00ff00"
        readonly property var blue: "#0000ff"

        function ids() {
            var result = []
            for (var i = 0; i < model.count; ++i)
                result.push(model.data(model.index(i, 0), 257))
            return result
        }

        function role(row, r) {
            return model.data(model.index(row, 0), r)
        }

        function lastFlags() {
            var result = []
            for (var i = 0; i < model.count; ++i)
                result.push(role(i, 259))
            return result
        }

        // The thumbnail of a row, scrolled into view.
        function thumb(row) {
            list.forceLayout()
            list.positionViewAtIndex(row, ListView.Contain)
            var item = list.itemAtIndex(row)
            verify(item, "thumbnail " + row)
            return item
        }

        function colors(row) {
            return testHelper.layerColors(model, canvas, row)
        }

        // A lesson of n slides, the last one on show.
        function makeSlides(n) {
            for (var i = 1; i < n; ++i)
                panel.addSlide()
            compare(model.count, n)
        }

        // Thumbnails fading out after a removal are gone.
        function settle() {
            tryVerify(function () {
                var n = 0
                var children = list.contentItem.children
                for (var i = 0; i < children.length; ++i) {
                    if (children[i].rowIndex !== undefined)
                        ++n
                }
                return n === model.count
            })
        }

        function waitForSave() {
            tryCompare(panel, "saving", false, 10000)
        }

        function closeToast() {
            toast.close()
            tryCompare(toast, "visible", false)
        }

        function yesOf(dialog) {
            return findChild(dialog.contentItem, "dialog_yes")
        }

        function noOf(dialog) {
            return findChild(dialog.contentItem, "dialog_no")
        }

        function openSlideMenu(row) {
            var t = thumb(row)
            mouseClick(t, t.width / 2, t.height / 2, Qt.RightButton)
            tryCompare(t.menu, "opened", true)
            return t
        }

        function chooseMenuEntry(row, name) {
            var t = openSlideMenu(row)
            var entry = findChild(t.menu.contentItem, name)
            verify(entry && entry.offered, name)
            mouseClick(entry)
            tryCompare(t.menu, "visible", false)
            return t
        }

        function initTestCase() {
            // The start: one slide, shown, the only one; unsaved.
            tryCompare(model, "count", 1)
            compare(ids(), [1])
            compare(role(0, 258), true)
            compare(role(0, 259), true)
            compare(panel.hasChanges, true)
            compare(panel.openFile.toString(), "")
            compare(list.max_id, 1)
        }

        function init() {
            panel.clearFlags()
            panel.createNewProject()
            panel.hasChanges = true
            panel.isShow = true
            tryCompare(panel, "x", 0)
            settle()
            closeToast()
            events = []
            pdf_spy.clear()
            png_spy.clear()
        }

        function cleanup() {
            for (var i = 0; i < model.count; ++i) {
                var t = list.itemAtIndex(i)
                if (t && t.confirmDialog) {
                    t.menu.close()
                    t.confirmDialog.close()
                }
            }
            panel.save_changes_dialog.close()
            tryCompare(panel.save_changes_dialog, "visible", false)
            panel.save_file_dialog.close()
            panel.open_file_dialog.close()
            settle()
        }

        function test_thumbnail_pictures() {
            testHelper.addLayer(canvas, red)
            // As for a user, the drawing is on screen before the next slide is asked for.
            tryVerify(function () { return shows(thumb(0).slidePreview, red) })
            panel.addSlide()
            // Drawn while the panel is hidden: the thumbnail catches up when it is shown.
            panel.isShow = false
            testHelper.addLayer(canvas, green)
            tryCompare(panel, "x", -panel.width)
            panel.isShow = true
            tryCompare(panel, "x", 0)
            var first = thumb(0)
            var second = thumb(1)
            tryVerify(function () { return shows(second.slidePreview, green) })
            // The slide left keeps its own picture, frozen, and its stored preview.
            verify(shows(first.slidePreview, red))
            verify(!shows(first.slidePreview, green))
            verify(!shows(second.slidePreview, red))
            var preview = model.previewUrl(1)
            tryVerify(function () { return testHelper.pictureHasColor(preview, red) })
            verify(!testHelper.pictureHasColor(preview, green))

            // A save with the panel hidden stores what the canvas shows now.
            panel.isShow = false
            testHelper.addLayer(canvas, blue)
            panel.startSaveSlides(testHelper.fileUrl("pictures.tavri"))
            waitForSave()
            verify(testHelper.pictureHasColor(model.previewUrl(2), blue))
        }

        // Whether the item shows a colour on screen.
        function shows(item, color) {
            var image = grabImage(loader.item)
            var p = item.mapToItem(null, 0, 0)
            for (var x = 0; x < item.width; x += 2) {
                for (var y = 0; y < item.height; y += 2) {
                    if (Qt.colorEqual(image.pixel(Math.round(p.x + x), Math.round(p.y + y)), color))
                        return true
                }
            }
            return false
        }

        function rectsText(list) {
            var parts = []
            for (var i = 0; i < list.length; ++i)
                parts.push([list[i].x, list[i].y, list[i].width, list[i].height].join(","))
            return parts.join(" ")
        }

        function test_curtains_follow_slides() {
            var realCurtains = panel.curtains
            panel.curtains = fake_curtains
            try {
                fake_curtains.rects = [Qt.rect(10, 20, 300, 200)]
                panel.addSlide()
                compare(rectsText(fake_curtains.rects), "")
                fake_curtains.rects = [Qt.rect(1, 2, 3, 4), Qt.rect(50, 60, 70, 80)]
                panel.selectSlide(0)
                compare(rectsText(fake_curtains.rects), "10,20,300,200")
                panel.selectSlide(1)
                compare(rectsText(fake_curtains.rects), "1,2,3,4 50,60,70,80")
                // Duplicates start without curtains.
                panel.duplicateSlide(1)
                compare(rectsText(fake_curtains.rects), "")
                panel.selectSlide(1)
                compare(rectsText(fake_curtains.rects), "1,2,3,4 50,60,70,80")

                // They go into the file with their slides; a new project has none.
                var url = testHelper.fileUrl("curtains.tavri")
                panel.startSaveSlides(url)
                waitForSave()
                panel.createNewProject()
                compare(rectsText(fake_curtains.rects), "")
                panel.openTavriFile(url)
                compare(rectsText(fake_curtains.rects), "10,20,300,200")
                panel.selectSlide(1)
                compare(rectsText(fake_curtains.rects), "1,2,3,4 50,60,70,80")
            } finally {
                fake_curtains.rects = []
                panel.curtains = realCurtains
            }
        }

        function test_changes_follow_the_canvas_history() {
            panel.hasChanges = false
            canvas.clearSlide()
            compare(panel.hasChanges, true)
        }

        function test_keyboard_hand_over_around_dialogs_data() {
            return [
                { tag: "open", button: "btn_open", dialog: "open_file_dialog" },
                { tag: "save as", button: "btn_save_as", dialog: "save_file_dialog" },
                { tag: "save without a file", button: "btn_save", dialog: "save_file_dialog" }
            ]
        }

        function test_keyboard_hand_over_around_dialogs(data) {
            var keyboard = findChild(screen, "keyboard")
            var starts = testHelper.keyboardStarts()
            keyboard.appEnabled = true
            // Nothing to save first: the dialog opens at once.
            panel.hasChanges = false
            panel.flagQuit = true
            mouseClick(findChild(panel, data.button))
            var dialog = panel[data.dialog]
            tryCompare(dialog, "visible", true)
            compare(keyboard.keyboardMinimized, true)
            compare(keyboard.appEnabled, false)
            compare(testHelper.keyboardStarts(), starts + 1)
            dialog.reject()
            tryCompare(dialog, "visible", false)
            compare(keyboard.keyboardMinimized, false)
            compare(keyboard.appEnabled, true)
            keyboard.appEnabled = false
            // A cancelled save dialog disarms what waited for the save.
            if (data.dialog === "save_file_dialog")
                compare(panel.flagQuit, false)
        }

        function test_about() {
            mouseClick(findChild(panel, "btn_about"))
            var info = findChild(screen, "info_window")
            verify(info !== null)
            tryCompare(info, "opacity", 1)
            info.hide()
            tryCompare(info, "visible", false)
        }

        function test_thumbnail_size() {
            var t = thumb(0)
            compare(t.width, panel.width - screen.getScaledValue(30))
            compare(t.height, Math.round(t.width * 9 / 16))
            compare(panel.width, screen.getScaledValue(328))
            verify(t.firstSelected)
            compare(t.slidePreview.sourceItem, canvas)
        }

        function test_handle_and_outside_press() {
            var handle = findChild(panel, "left_menu_handle")
            mouseClick(handle)
            compare(panel.isShow, false)
            tryCompare(panel, "x", -panel.width)
            mouseClick(handle)
            compare(panel.isShow, true)
            tryCompare(panel, "x", 0)
            // A press on the panel keeps it; one beside it hides it.
            mouseClick(panel, panel.width / 2, 5)
            compare(panel.isShow, true)
            mouseClick(screen, panel.width + 300, screen.height / 2)
            compare(panel.isShow, false)
        }

        function test_add_and_select() {
            testHelper.addLayer(canvas, red)
            mouseClick(findChild(list, "add_slide"))
            compare(ids(), [1, 2])
            compare(role(1, 258), true)
            compare(role(0, 258), false)
            compare(lastFlags(), [false, false])
            compare(list.max_id, 2)
            // The first slide's layer went into its record; the canvas shows the new one.
            compare(colors(0), [red])
            compare(colors(1), [])
            testHelper.addLayer(canvas, green)
            panel.addSlide()
            compare(ids(), [1, 2, 3])
            compare(role(2, 258), true)

            var first = thumb(0)
            mouseClick(first)
            compare(role(0, 258), true)
            compare(role(2, 258), false)
            compare(colors(0), [red])
            compare(colors(1), [green])
            // A click on the slide on show changes nothing.
            panel.hasChanges = false
            mouseClick(first)
            compare(panel.hasChanges, false)
            compare(role(0, 258), true)
        }

        function test_slide_menu() {
            makeSlides(2)
            // Only the selected thumbnail has a menu.
            var other = thumb(0)
            mouseClick(other, other.width / 2, other.height / 2, Qt.RightButton)
            compare(other.menu.visible, false)
            compare(role(1, 258), true)

            var t = openSlideMenu(1)
            compare(t.menuButton.button_body.checked, true)
            compare(findChild(t.menu.contentItem, "menu_duplicate").offered, true)
            compare(findChild(t.menu.contentItem, "menu_remove").offered, true)
            compare(findChild(t.menu.contentItem, "menu_remove_background").offered, false)
            // A press on the thumbnail closes the menu first.
            mousePress(t, t.width / 2, t.height - 5)
            tryCompare(t.menu, "visible", false)
            mouseRelease(t, t.width / 2, t.height - 5)
            compare(t.menuButton.button_body.checked, false)
            // The toggle button opens it too; deselecting closes it.
            mouseClick(t.menuButton)
            tryCompare(t.menu, "opened", true)
            panel.selectSlide(0)
            tryCompare(t.menu, "visible", false)
        }

        function test_duplicate() {
            makeSlides(2)
            testHelper.addLayer(canvas, red)
            testHelper.addLayer(canvas, blue)
            chooseMenuEntry(1, "menu_duplicate")
            compare(ids(), [1, 2, 3])
            compare(role(2, 258), true)
            compare(role(1, 258), false)
            compare(colors(1), [red, blue])
            compare(colors(2), [red, blue])
            compare(lastFlags(), [false, false, false])
            compare(list.max_id, 3)

            // The only slide can be duplicated as well, and is no longer the last.
            panel.createNewProject()
            chooseMenuEntry(0, "menu_duplicate")
            compare(ids(), [1, 2])
            compare(lastFlags(), [false, false])
        }

        function test_delete_data() {
            return [
                { tag: "last of three", count: 3, row: 2, ids: [1, 2], active: 1 },
                { tag: "middle of three", count: 3, row: 1, ids: [1, 3], active: 1 },
                { tag: "first of three", count: 3, row: 0, ids: [2, 3], active: 0 },
                { tag: "down to one", count: 2, row: 1, ids: [1], active: 0 }
            ]
        }

        function test_delete(data) {
            makeSlides(data.count)
            panel.selectSlide(data.row)
            testHelper.addLayer(canvas, red)
            var t = chooseMenuEntry(data.row, "menu_remove")
            var dialog = t.confirmDialog
            tryCompare(dialog, "opened", true)
            compare(dialog.message.text, "Удалить слайд?")
            // "Нет" keeps the slide.
            mouseClick(noOf(dialog))
            tryCompare(dialog, "visible", false)
            compare(model.count, data.count)

            t = chooseMenuEntry(data.row, "menu_remove")
            tryCompare(t.confirmDialog, "opened", true)
            mouseClick(yesOf(t.confirmDialog))
            tryCompare(model, "count", data.count - 1)
            settle()
            compare(ids(), data.ids)
            compare(role(data.active, 258), true)
            var shown = 0
            for (var i = 0; i < model.count; ++i)
                shown += role(i, 258) ? 1 : 0
            compare(shown, 1)
            compare(colors(data.active), [])
            if (model.count === 1) {
                compare(role(0, 259), true)
                var last = openSlideMenu(0)
                compare(findChild(last.menu.contentItem, "menu_remove").offered, false)
                last.menu.close()
                // Nor does the panel delete it when asked.
                panel.deleteSlide(0)
                compare(model.count, 1)
            }
        }

        function test_remove_background() {
            makeSlides(2)
            canvas.setBackgroundImage(testHelper.writePicture("background.png", "#336699"))
            tryCompare(thumb(1), "hasBackground", true)
            var t = chooseMenuEntry(1, "menu_remove_background")
            tryCompare(t.confirmDialog, "opened", true)
            compare(t.confirmDialog.message.text, "Удалить фон?")
            mouseClick(yesOf(t.confirmDialog))
            tryCompare(thumb(1), "hasBackground", false)
            compare(role(1, 260), false)
            compare(model.count, 2)
        }

        function test_reorder() {
            makeSlides(3)
            testHelper.addLayer(canvas, blue)
            panel.selectSlide(0)
            testHelper.addLayer(canvas, red)
            var first = thumb(0)
            var second = thumb(1)
            var x = list.width / 2
            var start = first.mapToItem(list, 0, first.height / 2).y
            var target = second.mapToItem(list, 0, second.height / 2).y
            mousePress(list, x, start)
            tryCompare(first, "held", true)
            compare(list.dragging, true)
            // The drag reaches the drop zones through posted events.
            for (var y = start; y <= target; y += 10) {
                mouseMove(list, x, y, -1, Qt.LeftButton)
                wait(0)
            }
            tryVerify(function () { return ids()[0] === 2 })
            compare(ids(), [2, 1, 3])
            mouseRelease(list, x, target)
            tryCompare(first, "held", false)
            compare(list.dragging, false)
            // The records moved with their layers; the slide on show is still the dragged one.
            compare(role(1, 258), true)
            compare(colors(1), [red])
            compare(colors(2), [blue])
        }

        function test_save_target_data() {
            var folder = testHelper.workFolder()
            return [
                { tag: "project, no extension", filter: "Проект (*.tavri)", name: "lesson",
                  kind: "project", current: false, path: folder + "/lesson.tavri" },
                { tag: "project, with extension", filter: "Проект (*.tavri)", name: "lesson.tavri",
                  kind: "project", current: false, path: folder + "/lesson.tavri" },
                { tag: "all files, no extension", filter: "Все файлы (*)", name: "lesson",
                  kind: "project", current: false, path: folder + "/lesson.tavri" },
                { tag: "all files, other extension", filter: "Все файлы (*)", name: "lesson.txt",
                  kind: "project", current: false, path: folder + "/lesson.txt.tavri" },
                { tag: "no filter reported", filter: "", name: "lesson",
                  kind: "project", current: false, path: folder + "/lesson.tavri" },
                { tag: "spaces and Cyrillic", filter: "Проект (*.tavri)", name: "Урок 1 #2",
                  kind: "project", current: false, path: folder + "/Урок 1 #2.tavri" },
                { tag: "PDF current", filter: "PDF - текущая страница (*.pdf)", name: "lesson",
                  kind: "pdf", current: true, path: folder + "/lesson.pdf" },
                { tag: "PDF all, with extension", filter: "PDF - все страницы (*.pdf)", name: "lesson.pdf",
                  kind: "pdf", current: false, path: folder + "/lesson.pdf" },
                { tag: "PNG current, capital extension", filter: "PNG - текущая страница (*.PNG)", name: "lesson.PNG",
                  kind: "png", current: true, path: folder + "/lesson.PNG.png" },
                { tag: "PNG current, no extension", filter: "PNG - текущая страница (*.PNG)", name: "lesson",
                  kind: "png", current: true, path: folder + "/lesson.png" },
                { tag: "PNG all", filter: "PNG - все страницы (*.png)", name: "lesson.png",
                  kind: "png", current: false, path: folder + "/lesson.png" }
            ]
        }

        function test_save_target(data) {
            var target = panel.saveTarget(data.filter, testHelper.fileUrl(data.name))
            compare(target.kind, data.kind)
            compare(target.currentOnly, data.current)
            compare(testHelper.localPath(target.url), data.path)
        }

        function test_export_data() {
            var rows = [
                { tag: "PDF current", filter: "PDF - текущая страница (*.pdf)", spy: "pdf", current: true, name: "a.pdf", first: "a.pdf" },
                { tag: "PDF all", filter: "PDF - все страницы (*.pdf)", spy: "pdf", current: false, name: "a.pdf", first: "a.pdf" },
                { tag: "PNG current", filter: "PNG - текущая страница (*.PNG)", spy: "png", current: true, name: "a.png", first: "a.png" },
                { tag: "PNG all", filter: "PNG - все страницы (*.png)", spy: "png", current: false, name: "a.png", first: "a_1.png" }
            ]
            // The same exports into a folder that does not exist: no false "saved".
            var all = []
            for (var i = 0; i < rows.length; ++i) {
                var written = Object.assign({}, rows[i], { folder: "", toast: "toast:Сохранение завершено" })
                var lost = Object.assign({}, rows[i], { tag: rows[i].tag + ", nothing written", folder: "missing/",
                                                        toast: "toast:Ошибка при сохранении!" })
                all.push(written, lost)
            }
            return all
        }

        function test_export(data) {
            var first = testHelper.fileUrl(data.folder + data.first)
            testHelper.removeFile(first)
            panel.flagQuit = true
            panel.flagCreateNew = true
            panel.acceptSaveDialog(data.filter, testHelper.fileUrl(data.folder + "a"))
            var spy = data.spy === "pdf" ? pdf_spy : png_spy
            var other = data.spy === "pdf" ? png_spy : pdf_spy
            compare(spy.count, 1)
            compare(other.count, 0)
            compare(testHelper.localPath(spy.signalArguments[0][0]), testHelper.workFolder() + "/" + data.folder + data.name)
            compare(spy.signalArguments[0][1], data.current)
            compare(events, [data.toast])
            compare(testHelper.exists(first), data.folder === "")
            // An export is not a project save: no file name, no follow-up armed.
            compare(panel.openFile.toString(), "")
            compare(panel.hasChanges, true)
            compare(panel.flagQuit, false)
            compare(panel.flagCreateNew, false)
        }

        function test_save_followups_data() {
            return [
                { tag: "plain", quit: false, update: false, createNew: false,
                  events: ["toast:Проект сохранен"], changes: false, count: 2, keepsFile: true },
                { tag: "quit", quit: true, update: false, createNew: false,
                  events: ["quit"], changes: true, count: 2, keepsFile: true },
                { tag: "update", quit: false, update: true, createNew: false,
                  events: ["update"], changes: true, count: 2, keepsFile: true },
                { tag: "quit wins over update", quit: true, update: true, createNew: false,
                  events: ["quit"], changes: true, count: 2, keepsFile: true },
                { tag: "new project", quit: false, update: false, createNew: true,
                  events: ["toast:Проект сохранен", "new"], changes: true, count: 1, keepsFile: false },
                { tag: "update, then new project", quit: false, update: true, createNew: true,
                  events: ["update", "new"], changes: true, count: 1, keepsFile: false }
            ]
        }

        function test_save_followups(data) {
            makeSlides(2)
            testHelper.addLayer(canvas, red)
            var url = testHelper.fileUrl("followups.tavri")
            testHelper.removeFile(url)
            panel.flagQuit = data.quit
            panel.flagUpdate = data.update
            panel.flagCreateNew = data.createNew
            events = []
            panel.acceptSaveDialog(projectFilter, testHelper.fileUrl("followups"))
            waitForSave()
            compare(events, data.events)
            verify(testHelper.isProject(url))
            compare(panel.hasChanges, data.changes)
            compare(model.count, data.count)
            compare(panel.openFile.toString(), data.keepsFile ? url.toString() : "")
            compare(panel.flagQuit, false)
            compare(panel.flagUpdate, false)
            compare(panel.flagCreateNew, false)
            tryCompare(findChild(screen, "loading_popup"), "visible", false)
        }

        function test_failed_save_disarms_followups() {
            makeSlides(2)
            var good = testHelper.fileUrl("good.tavri")
            panel.startSaveSlides(good)
            waitForSave()
            compare(panel.openFile.toString(), good.toString())
            closeToast()
            panel.hasChanges = true
            events = []

            panel.flagQuit = true
            panel.flagUpdate = true
            panel.flagCreateNew = true
            panel.startSaveSlides(testHelper.unwritableUrl())
            waitForSave()
            compare(events, ["toast:Ошибка при сохранении!"])
            compare(panel.openFile.toString(), good.toString())
            compare(panel.hasChanges, true)
            compare(model.count, 2)
            compare(panel.flagQuit, false)
            compare(panel.flagUpdate, false)
            compare(panel.flagCreateNew, false)
            tryCompare(findChild(screen, "loading_popup"), "visible", false)

            // The next save that succeeds does only what a save does.
            closeToast()
            events = []
            panel.saveOrShowDialog()
            waitForSave()
            compare(events, ["toast:Проект сохранен"])
            compare(model.count, 2)
            compare(panel.hasChanges, false)
        }

        function test_failed_first_save_keeps_no_file() {
            panel.acceptSaveDialog(projectFilter, testHelper.unwritableUrl())
            waitForSave()
            compare(events, ["toast:Ошибка при сохранении!"])
            compare(panel.openFile.toString(), "")
        }

        function test_create_without_changes() {
            makeSlides(3)
            panel.hasChanges = false
            mouseClick(findChild(panel, "btn_create"))
            compare(panel.save_changes_dialog.visible, false)
            compare(ids(), [1])
            compare(list.max_id, 1)
            compare(role(0, 259), true)
        }

        function test_create_declined() {
            makeSlides(3)
            mouseClick(findChild(panel, "btn_create"))
            var dialog = panel.save_changes_dialog
            tryCompare(dialog, "opened", true)
            compare(dialog.message.text, "Сохранить изменения?")
            mouseClick(noOf(dialog))
            tryCompare(dialog, "visible", false)
            compare(ids(), [1])
            compare(panel.flagCreateNew, false)
        }

        function test_create_saves_to_open_file_first() {
            makeSlides(3)
            var url = testHelper.fileUrl("before-new.tavri")
            panel.startSaveSlides(url)
            waitForSave()
            closeToast()
            panel.hasChanges = true
            events = []
            mouseClick(findChild(panel, "btn_create"))
            tryCompare(panel.save_changes_dialog, "opened", true)
            mouseClick(yesOf(panel.save_changes_dialog))
            waitForSave()
            compare(events, ["toast:Проект сохранен", "new"])
            compare(ids(), [1])
            compare(panel.openFile.toString(), "")
        }

        function test_cancel_after_create() {
            makeSlides(3)
            testHelper.addLayer(canvas, green)
            mouseClick(findChild(panel, "btn_create"))
            tryCompare(panel.save_changes_dialog, "opened", true)
            mouseClick(yesOf(panel.save_changes_dialog))
            // No file yet: the save dialog asks for one; the user cancels it.
            tryCompare(panel.save_file_dialog, "visible", true)
            compare(panel.flagCreateNew, true)
            panel.save_file_dialog.reject()
            tryCompare(panel.save_file_dialog, "visible", false)
            compare(panel.flagCreateNew, false)
            compare(ids(), [1, 2, 3])
            compare(colors(2), [green])
            compare(panel.hasChanges, true)

            // A later save is only a save.
            events = []
            panel.acceptSaveDialog(projectFilter, testHelper.fileUrl("after-cancel"))
            waitForSave()
            compare(events, ["toast:Проект сохранен"])
            compare(ids(), [1, 2, 3])
        }

        // "Открыть" and the Open shortcut ask first when there is unsaved
        // work, as "Создать" does; "Нет" opens the dialog at once.
        function test_open_asks_first_data() {
            return [
                { tag: "button", viaShortcut: false },
                { tag: "shortcut", viaShortcut: true }
            ]
        }

        function test_open_asks_first(data) {
            makeSlides(2)
            if (data.viaShortcut)
                screen.openProjectDialog()
            else
                mouseClick(findChild(panel, "btn_open"))
            var dialog = panel.save_changes_dialog
            tryCompare(dialog, "opened", true)
            compare(dialog.message.text, "Сохранить изменения?")
            compare(panel.open_file_dialog.visible, false)
            mouseClick(noOf(dialog))
            tryCompare(dialog, "visible", false)
            tryCompare(panel.open_file_dialog, "visible", true)
            compare(panel.flagOpen, false)
            compare(ids(), [1, 2])
            panel.open_file_dialog.reject()
            tryCompare(panel.open_file_dialog, "visible", false)
        }

        // "Да" writes the lesson to its file, and only then offers the open dialog.
        function test_open_saves_first() {
            makeSlides(2)
            var url = testHelper.fileUrl("before-open.tavri")
            panel.startSaveSlides(url)
            waitForSave()
            closeToast()
            testHelper.addLayer(canvas, green)
            panel.hasChanges = true
            events = []
            mouseClick(findChild(panel, "btn_open"))
            tryCompare(panel.save_changes_dialog, "opened", true)
            mouseClick(yesOf(panel.save_changes_dialog))
            compare(panel.open_file_dialog.visible, false)
            waitForSave()
            compare(events, ["toast:Проект сохранен"])
            tryCompare(panel.open_file_dialog, "visible", true)
            compare(panel.hasChanges, false)
            panel.open_file_dialog.reject()
            tryCompare(panel.open_file_dialog, "visible", false)
            // The file holds the stroke drawn before "Открыть".
            panel.createNewProject()
            panel.openTavriFile(url)
            compare(ids(), [1, 2])
            compare(colors(1), [green])
        }

        // "Да" without a file asks for one; cancelling it opens nothing.
        function test_cancel_save_before_open() {
            makeSlides(2)
            mouseClick(findChild(panel, "btn_open"))
            tryCompare(panel.save_changes_dialog, "opened", true)
            mouseClick(yesOf(panel.save_changes_dialog))
            tryCompare(panel.save_file_dialog, "visible", true)
            compare(panel.flagOpen, true)
            panel.save_file_dialog.reject()
            tryCompare(panel.save_file_dialog, "visible", false)
            compare(panel.flagOpen, false)
            compare(panel.open_file_dialog.visible, false)
            compare(ids(), [1, 2])
            compare(panel.hasChanges, true)
        }

        // Both dialogs start on the desktop, then in the folder last chosen.
        function test_dialogs_start_folder() {
            var desktop = utils.desktopFolder()
            verify(desktop.toString() !== "")
            panel.dialogFolder = desktop
            panel.hasChanges = false
            mouseClick(findChild(panel, "btn_open"))
            tryCompare(panel.open_file_dialog, "visible", true)
            compare(panel.open_file_dialog.folder, desktop)
            panel.open_file_dialog.reject()
            tryCompare(panel.open_file_dialog, "visible", false)

            var chosen = testHelper.fileUrl("lesson.tavri")
            panel.rememberFolder(chosen)
            compare(panel.dialogFolder, utils.folderOf(chosen))
            verify(panel.dialogFolder !== desktop)
            mouseClick(findChild(panel, "btn_save_as"))
            tryCompare(panel.save_file_dialog, "visible", true)
            compare(panel.save_file_dialog.folder, utils.folderOf(chosen))
            panel.save_file_dialog.reject()
            tryCompare(panel.save_file_dialog, "visible", false)
            panel.dialogFolder = desktop
        }

        function test_failed_open_keeps_slides_data() {
            return [
                { tag: "not a project", name: "garbage.tavri", text: "no lesson in here" },
                { tag: "header in lower case", name: "lower.tavri", text: "tavri file version 2.1.3" },
                { tag: "missing file", name: "missing.tavri", text: "" }
            ]
        }

        function test_failed_open_keeps_slides(data) {
            makeSlides(2)
            testHelper.addLayer(canvas, blue)
            var saved = testHelper.fileUrl("kept.tavri")
            panel.startSaveSlides(saved)
            waitForSave()
            closeToast()
            panel.hasChanges = true
            events = []
            if (data.text !== "")
                verify(testHelper.writeText(data.name, data.text))
            panel.openTavriFile(testHelper.fileUrl(data.name))
            compare(events, ["toast:Ошибка открытия файла!"])
            compare(ids(), [1, 2])
            compare(role(1, 258), true)
            compare(colors(1), [blue])
            compare(panel.openFile.toString(), saved.toString())
            compare(panel.hasChanges, true)
            compare(list.max_id, 2)
        }

        function test_open_with_pictures_beyond_limits_data() {
            return [
                { tag: "preview within its limit", w: 4096, h: 4096, toasts: [] },
                { tag: "preview beyond it", w: 4096, h: 4097,
                  toasts: ["toast:Слишком большие изображения не открыты: 1. Остальное открыто."] },
                { tag: "GIF preview of 16000 x 16000", w: 16000, h: 16000,
                  toasts: ["toast:Слишком большие изображения не открыты: 1. Остальное открыто."] }
            ]
        }

        // A picture left out for its size is told about where the file was
        // opened; the lesson itself opens whole.
        function test_open_with_pictures_beyond_limits(data) {
            var url = testHelper.writeLessonWithPreview("limits.tavri", data.w, data.h)
            verify(url.toString() !== "")
            events = []
            panel.openTavriFile(url)
            compare(events.filter(function (e) { return e.indexOf("toast:") === 0 }), data.toasts)
            compare(ids(), [1, 2])
            compare(colors(0), [blue])
            compare(colors(1), [green])
            compare(panel.openFile.toString(), url.toString())
        }

        function test_round_trip_of_three_slides() {
            testHelper.addLayer(canvas, red)
            panel.addSlide()
            testHelper.addLayer(canvas, green)
            testHelper.addLayer(canvas, red)
            panel.addSlide()
            testHelper.addLayer(canvas, blue)
            testHelper.addLayer(canvas, green)
            testHelper.addLayer(canvas, red)
            var url = testHelper.fileUrl("lesson.tavri")
            testHelper.removeFile(url)
            panel.acceptSaveDialog(projectFilter, testHelper.fileUrl("lesson"))
            waitForSave()
            compare(events, ["toast:Проект сохранен"])
            compare(panel.openFile.toString(), url.toString())
            compare(panel.hasChanges, false)

            panel.createNewProject()
            compare(ids(), [1])
            closeToast()
            events = []
            panel.openTavriFile(url)
            compare(events, ["new"])
            compare(ids(), [1, 2, 3])
            compare(role(0, 258), true)
            compare(lastFlags(), [false, false, false])
            compare(colors(0), [red])
            compare(colors(1), [green, red])
            compare(colors(2), [blue, green, red])
            compare(panel.openFile.toString(), url.toString())
            compare(panel.hasChanges, false)
            compare(list.max_id, 3)
            // The slides not yet shown show the previews stored in the file.
            var second = thumb(1)
            compare(second.firstSelected, false)
            verify(second.storedPreview.toString() !== "")
            verify(testHelper.exists(second.storedPreview))
            // Decoded at the thumbnail's texture size, whatever size the stored file has.
            var stored = findChild(second, "stored_preview")
            tryCompare(stored, "status", Image.Ready)
            verify(stored.sourceSize.width > 0 && stored.sourceSize.width <= second.slidePreview.textureSize.width)
            verify(stored.implicitWidth <= second.slidePreview.textureSize.width)
            compare(thumb(0).firstSelected, true)

            panel.selectSlide(2)
            compare(colors(2), [blue, green, red])
            panel.addSlide()
            compare(ids(), [1, 2, 3, 4])
        }
    }
}
