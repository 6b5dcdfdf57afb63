import QtQuick 2.15
import QtTest 1.2
import "qrc:/library"
import "qrc:/editor"

Item {
    id: root
    width: 1200
    height: 900

    function getScaledValue(v) { return Math.round(v) }

    property var handedBack: null

    ImageGallery { id: library }

    // The library's own pictures as the program ships them, on a green ground.
    Rectangle {
        id: picture_ground
        z: -1
        x: 0
        y: root.height - 200
        width: 360
        height: 200
        color: "#00ff00"
        Image {
            id: shipped_picture
            x: 10
            y: 10
            cache: false
        }
    }

    ImageEditor {
        id: editor
        onClosed: root.handedBack = bake()
    }

    TestCase {
        name: "Library"
        when: windowShown

        function child(name) {
            return findChild(library, name)
        }
        function itemFor(relative) {
            return library.itemWithUrl(gallery.fileUrl(testHelper.root() + "/" + relative))
        }

        function init() {
            library.show()
            library.folderModel.folder = library.rootFolder
            tryCompare(library.folderModel, "count", 3)
            tryVerify(function () { return itemFor("F") !== null })
            library.clearSelection()
        }

        function test_navigation_line() {
            compare(child("gallery_navigation").text, "Главная страница")
            verify(!child("gallery_home").shown)
            library.openFolder(itemFor("F").fileUrl)
            tryCompare(child("gallery_navigation"), "text", "Главная страница / F")
            tryCompare(child("gallery_back"), "opacity", 1)
            // Through the button's own signal: on a loaded machine a press
            // can land before the row has placed the buttons shown with it.
            child("gallery_back").clicked()
            tryCompare(child("gallery_navigation"), "text", "Главная страница")
        }

        // A folder counts the files it holds, of every kind.
        function test_button_rules_data() {
            return [
                { tag: "folder of four", select: ["F"], files: 4, add: true, set: true, background: false },
                { tag: "folder of one", select: ["One"], files: 1, add: true, set: false, background: false },
                { tag: "one picture", select: ["a.png"], files: 1, add: true, set: false, background: true },
                { tag: "picture and folder", select: ["a.png", "One"], files: 2, add: true, set: true, background: false }
            ]
        }
        function test_button_rules(data) {
            for (var i = 0; i < data.select.length; ++i)
                itemFor(data.select[i]).selected = true
            compare(library.countedFiles, data.files)
            compare(child("gallery_add").shown, data.add)
            compare(child("gallery_create_gallery").shown, data.set)
            compare(child("gallery_background").shown, data.background)
            compare(child("gallery_rename").shown, data.select.length === 1)
            verify(child("gallery_copy").shown)
        }

        function test_add_hands_the_urls_over() {
            var spy = createTemporaryObject(signalSpyComponent, library, { target: library, signalName: "addElementsToCanvas" })
            itemFor("a.png").selected = true
            tryCompare(child("gallery_add"), "opacity", 1)
            mouseClick(child("gallery_add"))
            compare(spy.count, 1)
            compare(String(spy.signalArguments[0][0][0]), String(gallery.fileUrl(testHelper.root() + "/a.png")))
            tryCompare(library, "visible", false)
        }

        function test_new_folder_is_selected_for_renaming() {
            tryCompare(child("gallery_new_folder"), "opacity", 1)
            mouseClick(child("gallery_new_folder"))
            tryVerify(function () { var it = itemFor("Новая папка"); return it !== null && it.selected })
            verify(testHelper.exists("Новая папка"))
            gallery.removeFile(gallery.fileUrl(testHelper.root() + "/Новая папка"))
            tryCompare(library.folderModel, "count", 3)
        }

        function test_search_hides_and_deselects() {
            itemFor("a.png").selected = true
            library.searchText = "on"
            tryCompare(itemFor("a.png"), "visible", false)
            verify(itemFor("One").visible)
            compare(library.selectedElements.length, 0)
            library.searchText = ""
        }

        // At the smallest size two rows fit whole, names included, and the
        // scroll bar shows only when there is something below to scroll to.
        function test_smallest_window_rows_and_scroll_bar() {
            compare(library.width, library.minWidth)
            compare(library.height, library.minHeight)
            var folder = testHelper.root() + "/F"
            var copies = []
            var a = gallery.fileUrl(testHelper.root() + "/a.png")
            copies.push(gallery.addFile(a, gallery.fileUrl(folder)))
            library.openFolder(gallery.fileUrl(folder))
            tryCompare(library.folderModel, "count", 4)
            var grid = library.grid
            compare(grid.columns, 3)
            var last = null
            tryVerify(function () { last = library.itemWithUrl(gallery.fileUrl(copies[0])); return last !== null })
            tryVerify(function () { return last.y > 0 }, 2000, "second row not laid out")
            var bottom = last.mapToItem(grid, 0, last.height).y
            verify(bottom <= grid.height, "second row's names cut: " + bottom + " > " + grid.height)
            verify(!child("gallery_scroll_bar").visible, "a scroll bar with nothing to scroll")
            verify(grid.contentHeight <= grid.height)

            // A third row does not fit: now it scrolls, and to the last name.
            for (var i = 0; i < 3; ++i)
                copies.push(gallery.addFile(a, gallery.fileUrl(folder)))
            tryCompare(library.folderModel, "count", 7)
            tryVerify(function () { return child("gallery_scroll_bar").visible }, 2000, "no scroll bar for a third row")
            verify(grid.contentHeight > grid.height)
            for (var j = 0; j < copies.length; ++j)
                gallery.removeFile(gallery.fileUrl(copies[j]))
            tryCompare(library.folderModel, "count", 3)
        }

        // The play button of a library layer and the no-file picture are
        // drawn icons: transparent outside their shape, the blue of the
        // program's buttons inside, and not one flat colour.
        function test_shipped_pictures_are_icons_data() {
            return [
                { tag: "play button", source: "qrc:/files/play_btn_gallery_layer.svg", w: 40, h: 40,
                  blue: [20, 20], light: [6, 20] },
                { tag: "no file", source: "qrc:/files/gallery_viewer_no_file.svg", w: 320, h: 180,
                  blue: [160, 90], light: [40, 90] }
            ]
        }
        function test_shipped_pictures_are_icons(data) {
            shipped_picture.source = data.source
            tryCompare(shipped_picture, "status", Image.Ready)
            compare(shipped_picture.implicitWidth, data.w)
            compare(shipped_picture.implicitHeight, data.h)
            waitForRendering(picture_ground)
            var shot = grabImage(picture_ground)
            function at(p) { return { r: shot.red(10 + p[0], 10 + p[1]), g: shot.green(10 + p[0], 10 + p[1]),
                                      b: shot.blue(10 + p[0], 10 + p[1]) } }
            var corner = at([0, 0])
            compare([corner.r, corner.g, corner.b], [0, 255, 0], "the corner is not see-through")
            var blue = at(data.blue)
            verify(blue.b > 180 && blue.r < 100 && blue.g < 160, "no blue mark: " + JSON.stringify(blue))
            var light = at(data.light)
            verify(light.r > 200 && light.g > 200 && light.b > 200, "no light face: " + JSON.stringify(light))
            shipped_picture.source = ""
        }

        function test_entering_a_folder_clears_the_search() {
            library.searchText = "F"
            tryCompare(itemFor("a.png"), "visible", false)
            library.openFolder(itemFor("F").fileUrl)
            tryCompare(library, "searchText", "")
            tryCompare(library.folderModel, "count", 3)
            tryVerify(function () { return itemFor("F/1.png") !== null && itemFor("F/1.png").visible },
                      2000, "the folder looks empty")
        }

        Component {
            id: signalSpyComponent
            SignalSpy {}
        }
    }

    TestCase {
        name: "Editor"
        when: windowShown

        function child(name) {
            return findChild(editor, name)
        }

        function open() {
            editor.sourceImage = testHelper.picture()
            editor.opacity = 1
            tryCompare(editor, "visible", true)
        }

        function test_undo_after_a_released_slider() {
            open()
            verify(!child("image_editor_undo").enabled)
            var slider = child("image_editor_brightness")
            slider.value = 0.5
            editor.tImage.handleReleased()
            verify(child("image_editor_undo").enabled)
            mouseClick(child("image_editor_undo"))
            compare(slider.value, 0)
            verify(child("image_editor_redo").enabled)
            mouseClick(child("image_editor_save"))
            tryCompare(editor, "visible", false)
        }

        // The close button hands back the picture the editor was opened with.
        function test_close_hands_back_the_opened_picture() {
            open()
            editor.tImage.crop(Qt.rect(0, 0, 60, 60))
            editor.tImage.horizontalMirror = true
            root.handedBack = null
            mouseClick(child("image_editor_close"))
            tryCompare(editor, "visible", false)
            verify(testHelper.samePicture(root.handedBack, testHelper.picture()))
        }

        function test_modes_exclude_each_other() {
            open()
            mouseClick(child("image_editor_remove_color"))
            verify(editor.colorRemovalMode)
            mouseClick(child("image_editor_crop"))
            verify(editor.cropMode)
            verify(!editor.colorRemovalMode)
            compare(editor.tImage.bitmapCursor, "")
            editor.opacity = 0
            tryCompare(editor, "visible", false)
            verify(!editor.cropMode)
        }
    }
}
