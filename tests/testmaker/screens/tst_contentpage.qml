import QtQuick 2.15
import QtTest 1.2
import LirraTest 1.0
import "qrc:/qml"

// The content page: which form each page kind gets, the question pages'
// header, the kind menu's questions, and the free page's blocks.
Item {
    id: root
    width: 1280
    height: 720

    function getScaledValue(v) { return Math.round(v) }

    FileUrl { id: localFiles }

    // The main window's questions, counting how often they are asked.
    Item {
        id: lirraChangeTestDialog
        property int type: TestType.Empty
        property int asked: 0
        signal accepted()
        function open() { ++asked }
        onAccepted: pageModel.changeTestType(pageModel.currentTestIndex, type)
    }
    Item {
        id: lirraDeleteTestDialog
        property int asked: 0
        signal accepted()
        function open() { ++asked }
    }
    Item {
        id: lirraFileSizeDialog
        property int opened: 0
        function open() { ++opened }
    }

    LirraContentPage {
        id: contentPage
        anchors.fill: parent
        customTest: pageModel.currentTest
    }

    SignalSpy {
        id: pageSpy
        target: pageModel
        signalName: "currentTestChanged"
    }

    TestCase {
        name: "ContentPage"
        when: windowShown

        function init() {
            testHelper.newTest()
            lirraChangeTestDialog.asked = 0
            lirraDeleteTestDialog.asked = 0
            lirraFileSizeDialog.opened = 0
        }

        // A page of the kind, filled or not, made current.
        function makePage(kind, filled) {
            pageModel.append()
            var index = pageModel.countPages - 1
            pageModel.changeTestType(index, kind)
            pageModel.currentTestIndex = index
            var page = pageModel.currentTest
            compare(page.type(), kind)
            if (filled) {
                page.setQuestion("2 + 2?")
                if (kind !== TestType.Text) {
                    page.appendAnswer()
                    page.setAnswerText(0, "4")
                    page.setAnswerCorrect(0, true)
                }
                verify(page.filled())
            }
            return page
        }

        function test_each_kind_gets_its_form_data() {
            return [
                { tag: "title", kind: TestType.Main, form: "LirraMainPage.qml" },
                { tag: "free", kind: TestType.Empty, form: "LirraEmptyPage.qml" },
                { tag: "typed", kind: TestType.Text, form: "LirraTextForm.qml" },
                { tag: "single", kind: TestType.Single, form: "LirraSingleForm.qml" },
                { tag: "multi", kind: TestType.Multi, form: "LirraMultiForm.qml" }
            ]
        }
        function test_each_kind_gets_its_form(data) {
            if (data.kind !== TestType.Main)
                makePage(data.kind, false)
            verify(String(contentPage.loader.source).endsWith("/" + data.form))
            tryVerify(function() { return contentPage.loader.item !== null })
            compare(contentPage.currentType, data.kind)
            var kindButton = findChild(contentPage, "kindButton")
            compare(kindButton.visible, data.kind !== TestType.Main && data.kind !== TestType.Empty)
        }

        function test_header_holds_picture_or_video() {
            var page = makePage(TestType.Single, false)
            compare(contentPage.header.height, 0)
            compare(contentPage.footer.height, root.height - 360)
            var source = testHelper.tempFolder() + "/картинка 1.png"
            verify(testHelper.writePicture(source))
            page.picture = [source]
            compare(page.picture.length, 1)
            verify(contentPage.pictureView.visible)
            compare(contentPage.header.height, 360)
            compare(contentPage.footer.height, root.height - 512)

            // Its remove button empties the page's pictures.
            contentPage.pictureView.remove()
            compare(page.picture.length, 0)
            compare(contentPage.header.height, 0)

            // Video alone opens the header as well.
            contentPage.addVideo()
            verify(contentPage.videoView.visible)
            compare(contentPage.header.height, 360)
        }

        function test_free_page_has_no_header() {
            makePage(TestType.Empty, false)
            compare(contentPage.header.height, 0)
            compare(contentPage.footer.height, contentPage.page.height)
        }

        function test_kind_menu_asks_only_for_filled_pages_data() {
            return [
                { tag: "filled single to multi carries over", from: TestType.Single, filled: true, entry: TestType.Multi, asks: false, becomes: TestType.Multi },
                { tag: "filled multi to single carries over", from: TestType.Multi, filled: true, entry: TestType.Single, asks: false, becomes: TestType.Single },
                { tag: "filled single to typed asks", from: TestType.Single, filled: true, entry: TestType.Text, asks: true, becomes: TestType.Single },
                { tag: "filled typed to single asks", from: TestType.Text, filled: true, entry: TestType.Single, asks: true, becomes: TestType.Text },
                { tag: "filled typed to multi asks", from: TestType.Text, filled: true, entry: TestType.Multi, asks: true, becomes: TestType.Text },
                { tag: "empty single to typed at once", from: TestType.Single, filled: false, entry: TestType.Text, asks: false, becomes: TestType.Text },
                { tag: "empty typed to multi at once", from: TestType.Text, filled: false, entry: TestType.Multi, asks: false, becomes: TestType.Multi },
                { tag: "same kind does nothing", from: TestType.Multi, filled: true, entry: TestType.Multi, asks: false, becomes: TestType.Multi },
                { tag: "remove an empty page at once", from: TestType.Single, filled: false, entry: -1, asks: false, becomes: TestType.Empty },
                { tag: "remove a filled page asks", from: TestType.Text, filled: true, entry: -1, asks: true, becomes: TestType.Text }
            ]
        }
        function test_kind_menu_asks_only_for_filled_pages(data) {
            var before = makePage(data.from, data.filled)
            var kindButton = findChild(contentPage, "kindButton")
            mouseClick(kindButton)
            tryCompare(contentPage.kindMenu, "opened", true)
            var order = [TestType.Multi, TestType.Single, TestType.Text, -1]
            var entry = findChild(contentPage.kindMenu.contentItem, "kindEntry" + order.indexOf(data.entry))
            verify(entry)
            mouseClick(entry)
            tryCompare(contentPage.kindMenu, "visible", false)
            var asked = lirraChangeTestDialog.asked + lirraDeleteTestDialog.asked
            compare(asked, data.asks ? 1 : 0)
            compare(pageModel.currentTest.type(), data.becomes)
            if (data.asks && data.entry !== -1)
                compare(lirraChangeTestDialog.type, data.entry)
            if (data.filled && !data.asks && data.becomes !== TestType.Empty) {
                // The question went over to the new page.
                compare(pageModel.currentTest.question(), "2 + 2?")
            }
        }

        function test_confirmed_questions_change_the_page_once() {
            makePage(TestType.Single, true)
            contentPage.changeKind(TestType.Text)
            compare(lirraChangeTestDialog.asked, 1)
            var spy = pageSpy
            spy.clear()
            lirraChangeTestDialog.accepted()
            compare(pageModel.currentTest.type(), TestType.Text)
            compare(spy.count, 1)

            pageModel.currentTest.setQuestion("Why?")
            contentPage.removeKind()
            compare(lirraDeleteTestDialog.asked, 1)
            lirraDeleteTestDialog.accepted()
            compare(pageModel.currentTest.type(), TestType.Empty)
            compare(spy.count, 2)
        }

        function test_kind_menu_is_gone_in_the_player() {
            makePage(TestType.Single, false)
            pageModel.player = true
            pageModel.currentTestIndex = 0
            verify(!findChild(contentPage, "kindButton").visible)
            pageModel.player = false
        }

        // A file URL with characters that URLs escape still names the file.
        function test_sound_from_a_file_url() {
            var page = makePage(TestType.Single, false)
            var wave = testHelper.tempFolder() + "/звук #1 100%.wav"
            if (!testHelper.writeWave(wave))
                skip("ffmpeg is not installed")
            contentPage.soundChosen(localFiles.fromLocalFile(wave))
            compare(lirraFileSizeDialog.opened, 0)
            verify(page.sound.length > 0)
            verify(testHelper.fileExists(page.sound))
        }

        function test_sound_too_large_or_not_local_changes_nothing() {
            var page = makePage(TestType.Single, false)
            var big = testHelper.tempFolder() + "/big.wav"
            verify(testHelper.writeFileOfSize(big, pageModel.limitSoundSize + 1))
            contentPage.soundChosen(localFiles.fromLocalFile(big))
            compare(page.sound, "")
            compare(lirraFileSizeDialog.opened, 1)
            contentPage.soundChosen("http://127.0.0.1/sound.wav")
            compare(page.sound, "")
            compare(lirraFileSizeDialog.opened, 1)
        }
    }
}
