import QtQuick 2.15
import QtTest 1.2

// The project named on the command line is opened once the main screen is
// shown. A first main screen saves the lesson; a second one starts with it.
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

    TestCase {
        name: "InitialFile"
        when: windowShown

        function panel() {
            return findChild(loader.item, "left_menu")
        }

        function canvas() {
            return findChild(loader.item, "paint_canvas")
        }

        function test_opens_initial_file_when_shown() {
            tryCompare(loader, "status", Loader.Ready)
            var first = panel()
            compare(first.slideModel.count, 1)
            testHelper.addLayer(canvas(), "#ff0000")
            first.addSlide()
            first.addSlide()
            testHelper.addLayer(canvas(), "#0000ff")
            var url = testHelper.fileUrl("start.tavri")
            first.startSaveSlides(url)
            tryCompare(first, "saving", false, 10000)
            verify(testHelper.isProject(url))

            testHelper.setInitialFile(url)
            loader.active = false
            loader.active = true
            tryCompare(loader, "status", Loader.Ready)
            var second = panel()
            verify(second !== first)
            tryCompare(second.slideModel, "count", 3)
            compare(second.openFile.toString(), url.toString())
            compare(second.hasChanges, false)
            compare(second.slideList.max_id, 3)
            compare(testHelper.layerColors(second.slideModel, canvas(), 0), ["#ff0000"])
            compare(testHelper.layerColors(second.slideModel, canvas(), 2), ["#0000ff"])

            // Only once: showing the screen again does not reopen it.
            testHelper.addLayer(canvas(), "#00ff00")
            loader.item.visible = false
            loader.item.visible = true
            compare(testHelper.layerColors(second.slideModel, canvas(), 0), ["#ff0000", "#00ff00"])
        }
    }
}
