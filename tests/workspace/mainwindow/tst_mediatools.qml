import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2

// The camera window, the recorder's menu and the bookmark grid on the real
// main screen.
Item {
    id: main_window
    width: 1280
    height: 860

    property int flags: Qt.Window | Qt.FramelessWindowHint
    property color color: "#FFFFFFFF"
    property int minimizedCount: 0
    function showMinimized() { minimizedCount++ }
    function requestActivate() { host.Window.window.requestActivate() }

    // Left half red, right half blue: shows which way a picture faces (under the main screen).
    Row {
        id: two_colours
        Rectangle { width: 100; height: 120; color: "red" }
        Rectangle { width: 100; height: 120; color: "blue" }
    }

    Item {
        id: host
        width: main_window.width
        height: main_window.height

        Loader {
            id: loader
            anchors.fill: parent
            source: "qrc:/main.qml"
            onLoaded: item.visible = true
        }
    }

    // No cameras, whatever the machine has.
    QtObject {
        id: no_cameras
        property var availableCameras: []
        property int starts: 0
        property int interrupts: 0
        function start() { starts++ }
        function interrupt() { interrupts++ }
    }

    // A recorder that only notes what it is asked.
    QtObject {
        id: fake_recorder
        property bool isRecording: false
        property bool isPaused: false
        property string error: ""
        property int starts: 0
        property var savedTo: null
        signal recordingChanged(bool isRecording)
        signal pausedChanged(bool isPaused)
        signal videoSaved(bool saveResult, string error, bool showDialog)
        function getError() { return error }
        function startRecord() { starts++ }
        function pauseRecord() {}
        function stopRecord() {}
        function setTempDirectory(path) {}
        function saveVideo(url) { savedTo = url }
    }

    TestCase {
        name: "MediaTools"
        when: windowShown && loader.status !== Loader.Loading

        property var screen: loader.item
        property var canvas: findChild(loader.item, "paint_canvas")
        property var camera: findChild(loader.item, "camera_window_holder").get()
        property var recordMenu: findChild(loader.item, "right_menu").recordMenu
        property var browser: findChild(loader.item, "browser_window_holder").get()

        function initTestCase() {
            compare(loader.status, Loader.Ready, "main.qml did not load")
            camera.monitor = no_cameras
            recordMenu.recorder = fake_recorder
        }

        function cleanup() {
            testHelper.clearCanvas(canvas)
            camera.hide()
            recordMenu.saveDialog.close()
            recordMenu.toast.startWhenClosed = false
            recordMenu.toast.close()
            tryCompare(recordMenu.toast, "visible", false)
        }

        // ---- camera ----

        function test_resolutionChoice_data() {
            return [
                { tag: "widest known", offered: [Qt.size(640, 480), Qt.size(1280, 720)], chosen: Qt.size(1280, 720) },
                { tag: "none known: the last", offered: [Qt.size(800, 600), Qt.size(1024, 768)],
                  chosen: Qt.size(1024, 768) },
                { tag: "full HD among others", offered: [Qt.size(1920, 1080), Qt.size(320, 240), Qt.size(640, 480)],
                  chosen: Qt.size(1920, 1080) }
            ]
        }
        function test_resolutionChoice(data) {
            compare(camera.chooseResolution(data.offered), data.chosen)
        }

        function test_frameRate() {
            compare(camera.bestFrameRate([{ minimumFrameRate: 5, maximumFrameRate: 15 },
                                          { minimumFrameRate: 5, maximumFrameRate: 30 }]), 30)
            compare(camera.bestFrameRate([]), 0)
        }

        function test_withoutCameraAsksForOne() {
            var starts = no_cameras.starts
            var interrupts = no_cameras.interrupts
            camera.show()
            tryCompare(camera, "opacity", 1)
            compare(no_cameras.starts, starts + 1)
            verify(!camera.isCameraAvailable)
            verify(findChild(camera, "camera_missing_text").visible)
            compare(findChild(camera, "camera_missing_text").text, "Пожалуйста подключите веб-камеру")
            verify(findChild(camera, "camera_reload").visible)
            verify(!findChild(camera, "camera_snapshot").enabled)
            verify(!findChild(camera, "camera_rotate").enabled)
            compare(camera.x, Math.floor((screen.width - camera.width) / 2))
            camera.hide()
            compare(no_cameras.interrupts, interrupts + 1)
        }

        function test_resizeKeepsTheMinimum() {
            camera.show()
            camera.resizeTo(camera.x, camera.x + 100, camera.y + 50)
            compare(camera.width, 340)
            compare(camera.height, 255)
        }

        function test_mirroredSnapshotArrivesMirrored() {
            var layers = testHelper.layerCount(canvas)
            var handed = false
            two_colours.grabToImage(function (result) {
                camera.takeScreenshot(result, true) // as the snapshot button does
                handed = true
            })
            tryVerify(function () { return handed })
            compare(testHelper.layerCount(canvas), layers + 1)
            compare(testHelper.topLayerPixel(canvas, 50, 60), "#0000ff")
            compare(testHelper.topLayerPixel(canvas, 150, 60), "#ff0000")
        }

        // ---- recorder ----

        function test_targetGetsTheSuffix_data() {
            return [
                { tag: "typed without", url: "file:///home/t/lesson", saved: "file:///home/t/lesson.mp4" },
                { tag: "already there", url: "file:///home/t/lesson.mp4", saved: "file:///home/t/lesson.mp4" }
            ]
        }
        function test_targetGetsTheSuffix(data) {
            recordMenu.acceptSave(data.url)
            compare(fake_recorder.savedTo.toString(), data.saved)
            findChild(screen, "loading_popup").close()
        }

        function test_startWaitsForItsToast() {
            fake_recorder.starts = 0
            recordMenu.start()
            verify(recordMenu.toast.visible)
            compare(recordMenu.toast.text, "Начинается запись экрана...")
            compare(fake_recorder.starts, 0)
            tryCompare(fake_recorder, "starts", 1, 4000)
            tryCompare(recordMenu.toast, "visible", false)
            recordMenu.start()
            recordMenu.start() // while its toast shows, nothing more starts
            tryCompare(fake_recorder, "starts", 2, 4000)
            tryCompare(recordMenu.toast, "visible", false)
            compare(fake_recorder.starts, 2)
        }

        function test_resumeStartsAtOnce() {
            fake_recorder.starts = 0
            fake_recorder.isRecording = true
            fake_recorder.isPaused = true
            recordMenu.start()
            compare(fake_recorder.starts, 1)
            verify(!recordMenu.toast.visible)
            fake_recorder.isRecording = false
            fake_recorder.isPaused = false
        }

        function test_endOfRecording() {
            fake_recorder.error = "Во время записи экрана возникла ошибка"
            fake_recorder.recordingChanged(false)
            verify(recordMenu.toast.visible)
            compare(recordMenu.toast.text, "Во время записи экрана возникла ошибка")
            verify(!recordMenu.saveDialog.visible)
            recordMenu.toast.close()

            fake_recorder.error = ""
            fake_recorder.recordingChanged(false)
            verify(recordMenu.saveDialog.visible)
            recordMenu.saveDialog.close()
        }

        function test_failedSaveOffersTheDialogAgain() {
            fake_recorder.videoSaved(false, "", true)
            compare(recordMenu.toast.text, "Ошибка при сохранении записи экрана")
            verify(recordMenu.saveDialog.visible)
            recordMenu.saveDialog.close()
            fake_recorder.videoSaved(true, "", false)
            compare(recordMenu.toast.text, "Запись экрана сохранена")
            verify(!recordMenu.saveDialog.visible)
        }

        // ---- bookmarks ----

        function test_bookmarkGrid() {
            var list = browser.list
            list.model.clear()
            list.appendEntry("https://a.example/", "A", "", "/nowhere/a.bookmark")
            list.appendEntry("https://b.example/", "B", "", "/nowhere/b.bookmark")
            list.appendEntry("https://a.example/", "A again", "", "/nowhere/a.bookmark")

            // A click opens the page in the system's browser and minimises the program.
            var before = main_window.minimizedCount
            list.openEntry(1)
            compare(main_window.minimizedCount, before + 1)
            compare(testHelper.openedUrls()[testHelper.openedUrls().length - 1], "https://b.example/")

            // Deleting removes every entry of that file.
            list.selectedIndex = 0
            ignoreWarning(new RegExp("error deleteBookmark"))
            list.removeBookmark("/nowhere/a.bookmark")
            compare(list.model.count, 1)
            compare(list.model.get(0).name, "B")
            compare(list.selectedIndex, -1)
        }

        // The selected bookmark's actions are the kit's round buttons with
        // their captions, their icons drawn as they are (not tinted black).
        function test_selectionBarButtons() {
            var list = browser.list
            list.model.clear()
            list.appendEntry("https://a.example/", "Old", "", "/nowhere/d.bookmark")
            browser.show()
            tryCompare(browser, "opacity", 1)
            list.selectedIndex = 0
            var rename = findChild(list, "bookmark_rename")
            var remove = findChild(list, "bookmark_delete")
            compare(rename.button_text.text, "Переименовать")
            compare(remove.button_text.text, "Удалить")
            var buttons = [rename, remove]
            for (var i = 0; i < buttons.length; ++i) {
                var b = buttons[i]
                tryVerify(function () { return b.visible && b.width > 0 })
                compare(b.button_body.icon.color.a, 0, "tinted icon")
                // Inside the icon's rim: the icon's own white disc.
                var picture = grabImage(list)
                var p = b.button_body.mapToItem(list, b.button_body.width * 0.15, b.button_body.height / 2)
                var rim = picture.pixel(Math.round(p.x), Math.round(p.y))
                verify(rim.r > 0.9 && rim.g > 0.9 && rim.b > 0.9, "icon drawn as " + rim)
            }
            var entry = list.grid.itemAtIndex(0)
            mouseClick(rename.button_body)
            verify(entry.renaming)
            entry.endRename()
            mouseClick(remove.button_body)
            var dialog = findChild(list, "bookmark_delete_dialog")
            tryCompare(dialog, "opened", true)
            dialog.close()
            tryCompare(dialog, "visible", false)
            list.selectedIndex = -1
            browser.hide()
            tryCompare(browser, "visible", false)
        }

        function test_emptyRenameKeepsTheName() {
            var list = browser.list
            list.model.clear()
            list.appendEntry("https://a.example/", "Old", "", "/nowhere/c.bookmark")
            var entry = list.grid.itemAtIndex(0)
            verify(entry)
            entry.oldName = "Old"
            entry.renaming = true
            entry.nameField.text = ""
            entry.endRename()
            compare(entry.nameField.text, "Old")
            compare(list.model.get(0).name, "Old")
        }
    }
}
