import QtQuick 2.15
import QtTest 1.2
import LirraTest 1.0
import "qrc:/qml"

// The free page's blocks and the title page form, on the content page.
Item {
    id: root
    width: 1280
    height: 900

    function getScaledValue(v) { return Math.round(v) }

    LirraContentPage {
        id: contentPage
        anchors.fill: parent
        customTest: pageModel.currentTest
    }

    TestCase {
        name: "FreePage"
        when: windowShown

        function init() {
            testHelper.newTest()
        }

        function freePage() {
            pageModel.append()
            var index = pageModel.countPages - 1
            pageModel.changeTestType(index, TestType.Empty)
            pageModel.currentTestIndex = index
            tryVerify(function() { return contentPage.loader.item !== null })
            return pageModel.castToEmptyTest(pageModel.currentTest)
        }
        function blockList() { return findChild(contentPage.loader.item, "blockList") }
        function delegateAt(row) {
            var list = blockList()
            for (var i = 0; i < list.contentItem.children.length; ++i) {
                var child = list.contentItem.children[i]
                if (child.currentIndex === row && child.type !== undefined)
                    return child
            }
            return null
        }
        function withPicture(page) {
            var source = testHelper.tempFolder() + "/block.png"
            verify(testHelper.writePicture(source))
            page.picture = [source]
            page.appendContent(EmptyType.Picture)
        }

        function test_blocks_follow_the_page_and_tell_the_menus() {
            var page = freePage()
            verify(!contentPage.containsSome)
            verify(!contentPage.containsText)
            contentPage.addVideo()
            tryCompare(blockList(), "count", 1)
            verify(contentPage.containsSome)
            verify(!contentPage.containsText)
            page.appendContent(EmptyType.Text)
            tryCompare(blockList(), "count", 2)
            verify(contentPage.containsText)
            compare(delegateAt(1).type, EmptyType.Text)
            // A second video is not added.
            contentPage.addVideo()
            compare(blockList().count, 2)
        }

        function test_text_edits_go_to_the_page() {
            var page = freePage()
            page.appendContent(EmptyType.Text)
            tryVerify(function() { return delegateAt(0) !== null })
            var field = delegateAt(0).textField
            field.text = "Привет"
            compare(page.text(), "Привет")
            field.color = "#A82F2F"
            verify(Qt.colorEqual(page.color(), "#A82F2F"))
            field.aligment = Text.AlignHCenter
            compare(page.aligment(), Text.AlignHCenter)
        }

        function test_removing_blocks_empties_them() {
            var page = freePage()
            withPicture(page)
            page.appendContent(EmptyType.Text)
            page.setText("words")
            tryCompare(blockList(), "count", 2)
            var pictureFile = page.picture[0]
            verify(testHelper.fileExists(pictureFile))

            delegateAt(1).removed()
            tryCompare(blockList(), "count", 1)
            compare(page.text(), "")
            verify(!contentPage.containsText)

            delegateAt(0).removed()
            tryCompare(blockList(), "count", 0)
            compare(page.picture.length, 0)
            verify(!testHelper.fileExists(pictureFile))
            verify(!contentPage.containsSome)

            // Nothing left: removing again changes nothing.
            page.remove(0)
            compare(blockList().count, 0)
        }

        function test_dragging_a_block_reorders_and_the_order_is_saved() {
            var page = freePage()
            page.appendContent(EmptyType.Text)
            page.setText("first the text")
            withPicture(page)
            tryCompare(blockList(), "count", 2)
            compare(page.contentType(0), EmptyType.Text)
            tryVerify(function() { return delegateAt(1) && findChild(delegateAt(1), "blockPicture").visible })
            var picture = findChild(delegateAt(1), "blockPicture")
            tryCompare(picture.dragArea, "enabled", true)
            waitForRendering(blockList())

            // Drag the picture up over the text block.
            var target = delegateAt(0)
            var from = picture.mapToItem(root, picture.width / 2, picture.height / 2)
            var to = target.mapToItem(root, target.width / 2, target.height / 2)
            mousePress(root, from.x, from.y)
            for (var step = 1; step <= 20; ++step)
                mouseMove(root, from.x, from.y + (to.y - from.y - 40) * step / 20)
            tryVerify(function() { return page.contentType(0) === EmptyType.Picture }, 3000)
            mouseRelease(root, from.x, to.y - 40)
            compare(page.contentType(1), EmptyType.Text)

            verify(testHelper.saveAndReload())
            pageModel.currentTestIndex = 0
            var again = pageModel.castToEmptyTest(pageModel.currentTest)
            compare(again.contentType(0), EmptyType.Picture)
            compare(again.contentType(1), EmptyType.Text)
            compare(again.text(), "first the text")
        }

        function test_blocks_are_fixed_in_the_player() {
            var page = freePage()
            withPicture(page)
            tryVerify(function() { return delegateAt(0) !== null })
            var picture = findChild(delegateAt(0), "blockPicture")
            verify(picture.dragArea.enabled)
            page.setText("x")
            pageModel.player = true
            pageModel.currentTestIndex = 0
            tryVerify(function() { return delegateAt(0) !== null })
            picture = findChild(delegateAt(0), "blockPicture")
            verify(!picture.dragArea.enabled)
            verify(!picture.visibleRemove)
            pageModel.player = false
        }

        // Each block shows the view of its own kind only: the video's
        // thumbnail never covers the text or the pictures.
        function checkBlockViews(page, where) {
            tryCompare(blockList(), "count", 3)
            for (var row = 0; row < 3; ++row)
                tryVerify(function() { return delegateAt(row) !== null }, 5000, where + ": block " + row)
            for (row = 0; row < 3; ++row) {
                var block = delegateAt(row)
                var type = page.contentType(row)
                compare(block.type, type, where)
                var video = findChild(block, "blockVideo")
                var text = findChild(block, "blockText")
                var picture = findChild(block, "blockPicture")
                if (type === EmptyType.Video)
                    tryVerify(function() { return video.visible && findChild(video, "preview").visible }, 5000,
                              where + ": the video block shows its thumbnail")
                else
                    compare(video.visible, false, where + ": a video in block " + row + " of type " + type)
                compare(text.visible, type === EmptyType.Text, where + ": text in block " + row)
                compare(picture.visible, type === EmptyType.Picture, where + ": picture in block " + row)
            }
            var textRow = page.order(EmptyType.Text)
            compare(delegateAt(textRow).textField.text, "words", where)
            verify(Qt.colorEqual(delegateAt(textRow).textField.color, "#a82f2f"), where)
        }
        function test_each_block_shows_its_own_view() {
            var page = freePage()
            var index = pageModel.currentTestIndex
            page.appendContent(EmptyType.Text)
            tryVerify(function() { return delegateAt(0) !== null })
            delegateAt(0).textField.text = "words"
            delegateAt(0).textField.color = "#a82f2f"
            withPicture(page)
            page.appendContent(EmptyType.Video)
            tryVerify(function() { return delegateAt(2) !== null })
            page.sourceVideo = "https://video.example/1"
            tryCompare(page, "video", "http://127.0.0.1:9/stream.mp4", 10000)
            tryCompare(page, "tumbnail", "http://127.0.0.1:9/thumbnail.jpg", 10000)
            checkBlockViews(page, "editor")

            pageModel.player = true
            pageModel.currentTestIndex = index
            tryVerify(function() { return delegateAt(0) !== null })
            checkBlockViews(page, "player")
            pageModel.player = false

            // Away and back.
            pageModel.currentTestIndex = -1
            pageModel.currentTestIndex = index
            checkBlockViews(page, "after a page change")

            verify(testHelper.saveAndReload())
            pageModel.currentTestIndex = index
            var again = pageModel.castToEmptyTest(pageModel.currentTest)
            tryCompare(again, "video", "http://127.0.0.1:9/stream.mp4", 10000)
            tryCompare(again, "tumbnail", "http://127.0.0.1:9/thumbnail.jpg", 10000)
            checkBlockViews(again, "reopened")
        }

        // A link the tool rejects ends the wait of the video block.
        function test_rejected_link_ends_the_wait() {
            var page = freePage()
            page.appendContent(EmptyType.Video)
            tryVerify(function() { return delegateAt(0) !== null })
            var video = findChild(delegateAt(0), "blockVideo")
            var field = video.textField
            field.forceActiveFocus()
            field.text = "https://bad.example/1"
            keyClick(Qt.Key_Return)
            verify(video.busy)
            tryVerify(function() { return page.videoFailed }, 10000)
            verify(!video.busy)
            verify(field.visible)
            compare(field.text, "https://bad.example/1")
        }

        function test_title_form_writes_and_reloads() {
            pageModel.currentTestIndex = -1
            tryVerify(function() { return contentPage.loader.item !== null })
            var form = contentPage.loader.item
            form.titleField.text = "Дроби"
            form.descriptionField.text = "Пять вопросов"
            compare(pageModel.mainPage().title(), "Дроби")
            compare(pageModel.mainPage().description(), "Пять вопросов")
            pageModel.clear(-1)
            compare(form.titleField.text, "")
            compare(form.descriptionField.text, "")
        }
    }
}
