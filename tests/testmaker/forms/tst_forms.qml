import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2
import LirraTest 1.0
import "qrc:/qml"
import "qrc:/qml/dialogs"

// The question forms as the content page shows them, with the main
// window's format panel, unanswered question and right menu beside them.
Item {
    id: root
    width: 1280
    height: 720

    // The main window's size rule, as the controls find it.
    function getScaledValue(v) { return Math.round(v) }

    SettingsTextDialog {
        id: lirraColorWheelDialog
        objectName: "formatPanel"
        colorWheel: lirraTextColorDialog
    }
    ColorWheelDialog {
        id: lirraTextColorDialog
    }
    QtObject {
        id: lirraVideoPlayer
        property bool playing: false
    }
    QtObject {
        id: lirraRightMenu
        property int switches: 0
        function switchPlayerEditor() { switches += 1 }
    }
    DialogWindow {
        id: lirraUnansweredDialog
        message: "unanswered"
        onAccepted: pageModel.calcResult()
    }

    Loader {
        id: formLoader
        y: 120
        width: 900
        height: 580
    }
    LirraResultPage {
        id: resultPage
        anchors.fill: parent
        visible: false
    }

    SignalSpy { id: resultSpy; target: pageModel; signalName: "calculatedResult" }

    TestCase {
        id: test_case
        name: "Forms"
        when: windowShown

        function init() {
            // Clicks of one test are never taken for a double click with the last one's.
            wait(Qt.styleHints.mouseDoubleClickInterval + 20)
            formLoader.source = ""
            formLoader.x = 0
            formLoader.y = 120
            wait(0) // the form that goes is deleted later
            resultPage.visible = false
            pageModel.result = false
            pageModel.player = false
            pageModel.clear()
            // Answers in the order they were made (clear() turns shuffling on).
            pageModel.shuffle = false
            pageModel.currentTestIndex = -1
            lirraRightMenu.switches = 0
            lirraColorWheelDialog.close()
            resultSpy.clear()
        }

        // A choice page of the given kind with answers "A", "B", ... and
        // the right ones given by their indexes.
        function makeChoicePage(type, count, right) {
            pageModel.append()
            var row = pageModel.rowCount() - 1
            if (type !== TestType.Single)
                pageModel.changeTestType(row, type)
            var page = pageModel.itemByIndex(row)
            page.setQuestion("Question " + row)
            for (var i = 0; i < count; ++i) {
                page.appendAnswer()
                page.setAnswerText(i, String.fromCharCode(65 + i))
                page.setAnswerCorrect(i, right.indexOf(i) >= 0)
            }
            return row
        }
        function formFile(type) {
            return type === TestType.Single ? "qrc:/qml/LirraSingleForm.qml"
                 : type === TestType.Multi ? "qrc:/qml/LirraMultiForm.qml"
                 : "qrc:/qml/LirraTextForm.qml"
        }
        function showForm(row) {
            pageModel.currentTestIndex = row
            formLoader.source = ""
            formLoader.source = formFile(pageModel.currentTest.type())
            tryCompare(formLoader, "status", Loader.Ready)
            waitForRendering(formLoader.item)
            return formLoader.item
        }
        function answerRow(form, i) {
            var list = findChild(form, "answerList")
            tryVerify(function() { return list.itemAtIndex(i) !== null })
            return list.itemAtIndex(i)
        }
        function typeText(text) {
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i))
        }
        function checkOf(row) { return findChild(row, "answerCheck") }
        function iconOf(row) { return String(checkOf(row).iconSource) }

        function test_single_choice_keeps_one_answer() {
            var row = makeChoicePage(TestType.Single, 3, [0])
            pageModel.player = true
            var page = pageModel.itemByIndex(row)
            verify(!page.hasAnswer)
            var form = showForm(row)
            mouseClick(checkOf(answerRow(form, 0)))
            verify(checkOf(answerRow(form, 0)).checked)
            verify(page.hasAnswer)
            mouseClick(checkOf(answerRow(form, 1)))
            verify(!checkOf(answerRow(form, 0)).checked)
            verify(checkOf(answerRow(form, 1)).checked)
            compare(page.currentAnswer(0), false)
            compare(page.currentAnswer(1), true)
            compare(page.currentAnswer(2), false)
            // The pupil's choice is not the teacher's: the right answer stays.
            verify(page.isCorrect(0))
            verify(!page.isCorrect(1))
        }

        function test_multiple_choice_keeps_every_choice() {
            var row = makeChoicePage(TestType.Multi, 3, [0, 2])
            pageModel.player = true
            var page = pageModel.itemByIndex(row)
            var form = showForm(row)
            mouseClick(checkOf(answerRow(form, 0)))
            mouseClick(checkOf(answerRow(form, 2)))
            verify(page.hasAnswer)
            compare([page.currentAnswer(0), page.currentAnswer(1), page.currentAnswer(2)], [true, false, true])
            verify(page.passedTest())
        }

        function test_result_marks_of_single_choice() {
            var row = makeChoicePage(TestType.Single, 3, [0])
            pageModel.player = true
            var form = showForm(row)
            mouseClick(checkOf(answerRow(form, 1)))
            pageModel.result = true
            compare(iconOf(answerRow(form, 0)), "qrc:/icons/player/btn_correct.svg")
            compare(iconOf(answerRow(form, 1)), "qrc:/icons/player/btn_incorrect.svg")
            compare(iconOf(answerRow(form, 2)), "qrc:/icons/btn_answer_inactive.svg")
            verify(!checkOf(answerRow(form, 0)).enabled)
            // Frozen: a click changes nothing.
            mouseClick(checkOf(answerRow(form, 2)))
            compare(pageModel.itemByIndex(row).currentAnswer(2), false)
        }

        function test_result_marks_of_multiple_choice() {
            var row = makeChoicePage(TestType.Multi, 4, [0, 1])
            pageModel.player = true
            var form = showForm(row)
            mouseClick(checkOf(answerRow(form, 0)))
            mouseClick(checkOf(answerRow(form, 2)))
            pageModel.result = true
            // Icons only on chosen rows; a label on every row.
            var expected = [
                ["qrc:/icons/player/btn_correct.svg", "Correct", "#6db648"],
                ["qrc:/icons/btn_answer_inactive.svg", "Correct", "#ff0707"],
                ["qrc:/icons/player/btn_incorrect.svg", "Uncorrect", "#ff0707"],
                ["qrc:/icons/btn_answer_inactive.svg", "Uncorrect", "#6db648"]
            ]
            for (var i = 0; i < expected.length; ++i) {
                var answer = answerRow(form, i)
                var mark = findChild(answer, "answerMark")
                compare(iconOf(answer), expected[i][0], "icon of row " + i)
                verify(mark.visible)
                compare(mark.text, expected[i][1], "label of row " + i)
                compare(String(mark.color), expected[i][2], "colour of row " + i)
            }
        }

        function test_single_form_keeps_the_last_of_several_right_answers() {
            var row = makeChoicePage(TestType.Multi, 3, [0, 1, 2])
            pageModel.changeTestType(row, TestType.Single)
            var page = pageModel.itemByIndex(row)
            verify(page.isCorrect(0) && page.isCorrect(1) && page.isCorrect(2))
            var form = showForm(row)
            answerRow(form, 2)
            tryVerify(function() { return !page.isCorrect(0) })
            compare([page.isCorrect(0), page.isCorrect(1), page.isCorrect(2)], [false, false, true])
        }

        function test_editor_checks_mark_right_answers() {
            var row = makeChoicePage(TestType.Multi, 3, [1])
            var page = pageModel.itemByIndex(row)
            var form = showForm(row)
            verify(checkOf(answerRow(form, 1)).checked)
            mouseClick(checkOf(answerRow(form, 2)))
            verify(page.isCorrect(2))
            verify(!page.hasAnswer)
        }

        function test_answer_length_is_limited() {
            var row = makeChoicePage(TestType.Single, 1, [0])
            var page = pageModel.itemByIndex(row)
            var form = showForm(row)
            var answer = answerRow(form, 0)
            answer.editor.text = new Array(801).join("x")
            compare(answer.editor.text.length, 777)
            compare(page.answerText(0).length, 777)
            // A question has no limit.
            var question = findChild(form, "questionField")
            question.text = new Array(1001).join("q")
            compare(page.question().length, 1000)
        }

        function test_adding_and_removing_answers() {
            var row = makeChoicePage(TestType.Single, 1, [0])
            var page = pageModel.itemByIndex(row)
            var form = showForm(row)
            var weight = findChild(form, "weightBox")
            compare(weight.contentItem.text, "1")
            weight.currentIndex = 2
            weight.activated(2)
            compare(page.weight, 3)
            compare(weight.contentItem.text, "3")
            var add = findChild(form, "addAnswerArea")
            verify(add)
            mouseClick(add)
            compare(page.rowCount(), 2)
            mouseClick(findChild(answerRow(form, 0), "answerRemoveButton"))
            compare(page.rowCount(), 1)
            compare(page.answerText(0), "")
        }

        // A finger finds the box by its face, not only by its small arrow.
        function test_choice_boxes_open_from_a_press_anywhere_data() {
            var rows = []
            var boxes = ["weightBox", "familyBox"]
            var places = ["face", "left end", "arrow"]
            var ways = ["mouse", "touch"]
            for (var b = 0; b < boxes.length; ++b)
                for (var p = 0; p < places.length; ++p)
                    for (var w = 0; w < ways.length; ++w)
                        rows.push({ tag: boxes[b] + ", " + places[p] + ", " + ways[w],
                                    box: boxes[b], place: places[p], way: ways[w] })
            return rows
        }
        function test_choice_boxes_open_from_a_press_anywhere(data) {
            var row = makeChoicePage(TestType.Single, 1, [0])
            var form = showForm(row)
            var box
            if (data.box === "weightBox") {
                box = findChild(form, "weightBox")
            } else {
                findChild(form, "questionField").textArea.forceActiveFocus()
                tryCompare(lirraColorWheelDialog, "opacity", 1)
                box = findChild(lirraColorWheelDialog.formatControl, "familyBox")
            }
            verify(box)
            waitForRendering(box)
            var x = data.place === "face" ? box.width / 2
                  : data.place === "left end" ? 3
                  : box.indicator.x + box.indicator.width / 2
            var y = box.height / 2
            if (data.way === "mouse") {
                mouseClick(box, x, y)
            } else {
                touchEvent(box).press(0, box, x, y).commit()
                touchEvent(box).release(0, box, x, y).commit()
            }
            tryCompare(box.popup, "visible", true)
            box.popup.close()
            tryCompare(box.popup, "visible", false)
        }

        // A form at the top of the screen has no room above it: the panel
        // comes down to the screen's edge instead of leaving it.
        function test_format_panel_stays_on_screen_data() {
            return [
                { tag: "title field", form: "qrc:/qml/LirraMainPage.qml", field: "titleField", x: 190 },
                { tag: "description field", form: "qrc:/qml/LirraMainPage.qml", field: "descriptionField", x: 190 },
                { tag: "choice question", form: "single", field: "questionField", x: 190 },
                { tag: "typed-answer question", form: "text", field: "questionField", x: 190 },
                { tag: "title field at the left edge", form: "qrc:/qml/LirraMainPage.qml", field: "titleField", x: -600 },
                { tag: "choice question at the right edge", form: "single", field: "questionField", x: 900 }
            ]
        }
        function test_format_panel_stays_on_screen(data) {
            var form
            formLoader.x = data.x
            formLoader.y = 0
            if (data.form === "single" || data.form === "text") {
                var row = makeChoicePage(TestType.Single, 1, [0])
                if (data.form === "text")
                    pageModel.changeTestType(row, TestType.Text)
                form = showForm(row)
            } else {
                formLoader.source = data.form
                tryCompare(formLoader, "status", Loader.Ready)
                form = formLoader.item
                waitForRendering(form)
            }
            var field = findChild(form, data.field)
            verify(field)
            var panel = lirraColorWheelDialog
            // Hidden and far away, so that only the form's placing brings it back.
            tryCompare(panel, "opacity", 0)
            panel.x = -5000
            panel.y = -5000
            field.textArea.forceActiveFocus()
            tryCompare(panel, "opacity", 1)
            verify(panel.height > 0)
            verify(panel.y >= 0, "panel top at " + panel.y)
            verify(panel.y + panel.height <= root.height, "panel bottom at " + (panel.y + panel.height))
            verify(panel.x >= 0, "panel left at " + panel.x)
            verify(panel.x + panel.width <= root.width, "panel right at " + (panel.x + panel.width))
        }

        function test_alignment_change_keeps_the_question() {
            var row = makeChoicePage(TestType.Single, 1, [0])
            var page = pageModel.itemByIndex(row)
            var form = showForm(row)
            var question = findChild(form, "questionField")
            compare(question.text, "Question " + row)
            question.aligment = Text.AlignHCenter
            compare(page.question(), "Question " + row)
            compare(page.questionAligment(), Text.AlignHCenter)
            compare(question.text, "Question " + row)
        }

        // Showing a new page's form leaves the page's question format as the
        // page made it; typing and a reopened form keep it too.
        function test_new_question_keeps_its_format_data() {
            return [
                { tag: "single choice", type: TestType.Single },
                { tag: "multiple choice", type: TestType.Multi },
                { tag: "typed answer", type: TestType.Text }
            ]
        }
        function test_new_question_keeps_its_format(data) {
            pageModel.append()
            var row = pageModel.rowCount() - 1
            pageModel.changeTestType(row, data.type)
            compare(pageModel.itemByIndex(row).type(), data.type)
            var form = showForm(row)
            var page = pageModel.itemByIndex(row)
            function checkFormat() {
                compare(page.questionColor(), "#1f75de")
                compare(page.questionFont().family, "Calibri")
                compare(page.questionFont().pointSize, 24)
                compare(page.questionFont().bold, true)
            }
            checkFormat()
            var question = findChild(form, "questionField")
            verify(Qt.colorEqual(question.color, "#1f75de"))
            compare(question.font.pointSize, 24)
            question.textArea.forceActiveFocus()
            typeText("Q")
            compare(page.question(), "Q")
            checkFormat()
            // The page shown again, as after a page change.
            form = showForm(row)
            compare(findChild(form, "questionField").text, "Q")
            checkFormat()
            lirraColorWheelDialog.close()
        }

        function test_format_panel_follows_the_focused_field() {
            var row = makeChoicePage(TestType.Single, 1, [0])
            var page = pageModel.itemByIndex(row)
            var form = showForm(row)
            var question = findChild(form, "questionField")
            compare(lirraColorWheelDialog.opacity, 0)
            question.textArea.forceActiveFocus()
            compare(lirraColorWheelDialog.textField, question.textArea)
            tryCompare(lirraColorWheelDialog, "opacity", 1)

            var control = lirraColorWheelDialog.formatControl
            var bold = findChild(control, "boldBox")
            var wasBold = question.font.bold
            compare(bold.checked, wasBold)
            mouseClick(bold)
            compare(question.font.bold, !wasBold)
            compare(page.questionFont().bold, !wasBold)
            mouseClick(findChild(control, "centerButton"))
            compare(page.questionAligment(), Text.AlignHCenter)

            // Hidden, the panel edits nothing.
            lirraColorWheelDialog.close()
            tryCompare(lirraColorWheelDialog, "opacity", 0)
            verify(lirraColorWheelDialog.textField !== question.textArea)
            lirraColorWheelDialog.textField.font.bold = wasBold
            compare(page.questionFont().bold, !wasBold)
        }

        function test_colour_circle_opens_the_colour_dialog() {
            var row = makeChoicePage(TestType.Single, 1, [0])
            var page = pageModel.itemByIndex(row)
            var form = showForm(row)
            var question = findChild(form, "questionField")
            question.textArea.forceActiveFocus()
            tryCompare(lirraColorWheelDialog, "opacity", 1)
            mouseClick(findChild(lirraColorWheelDialog.formatControl, "colorCircle"))
            tryCompare(lirraTextColorDialog, "opacity", 1)
            lirraTextColorDialog.color = "#ff0000"
            compare(question.textArea.color, "#ff0000")
            compare(page.questionColor(), "#ff0000")
            lirraTextColorDialog.close()
            lirraColorWheelDialog.close()
            tryCompare(lirraColorWheelDialog, "opacity", 0)
        }

        function test_size_box_range_data() {
            return [
                { tag: "below the range", typed: "0", size: 0 },
                { tag: "lowest", typed: "5", size: 5 },
                { tag: "highest", typed: "150", size: 150 },
                { tag: "letters", typed: "ab", size: 0 }
            ]
        }
        function test_size_box_range(data) {
            var row = makeChoicePage(TestType.Single, 1, [0])
            var page = pageModel.itemByIndex(row)
            var form = showForm(row)
            var question = findChild(form, "questionField")
            question.textArea.forceActiveFocus()
            var initial = question.font.pointSize
            var expected = data.size > 0 ? data.size : initial
            var sizeBox = findChild(lirraColorWheelDialog.formatControl, "sizeBox")
            tryCompare(lirraColorWheelDialog, "opacity", 1)
            sizeBox.contentItem.forceActiveFocus()
            sizeBox.contentItem.selectAll()
            keyClick(Qt.Key_Delete)
            typeText(data.typed)
            keyClick(Qt.Key_Return)
            compare(question.font.pointSize, expected)
            compare(page.questionFont().pointSize, expected)
            verify(!sizeBox.activeFocus)
            compare(sizeBox.editText, String(expected))
        }

        function test_typed_answer_form_in_the_player() {
            pageModel.append()
            pageModel.changeTestType(0, TestType.Text)
            var page = pageModel.itemByIndex(0)
            page.setQuestion("Capital?")
            page.appendAnswer()
            page.setAnswerText(0, "Moscow")
            pageModel.player = true
            var form = showForm(0)
            var answer = findChild(form, "pupilAnswer")
            verify(answer.visible)
            verify(!findChild(form, "answerList").visible)
            answer.forceActiveFocus()
            typeText("Moscow")
            compare(page.currentAnswer, "Moscow")
            pageModel.result = true
            verify(!answer.enabled)
            compare(String(answer.background.border.color), "#6db648")
            verify(findChild(form, "acceptedAnswers").visible)
        }

        function test_questionnaire_shows_no_accepted_answers() {
            pageModel.append()
            pageModel.changeTestType(0, TestType.Text)
            pageModel.itemByIndex(0).setQuestion("Your opinion?")
            pageModel.player = true
            var form = showForm(0)
            pageModel.result = true
            compare(String(findChild(form, "pupilAnswer").background.border.color), "#d2d2d2")
            verify(!findChild(form, "acceptedAnswers").visible)
        }

        function test_result_screen_shows_percentage_and_grade() {
            var first = makeChoicePage(TestType.Single, 2, [0])
            var second = makeChoicePage(TestType.Single, 2, [0])
            pageModel.itemByIndex(second).weight = 2
            pageModel.player = true
            pageModel.itemByIndex(first).setAnswer(1, true)
            pageModel.itemByIndex(second).setAnswer(0, true)
            resultPage.visible = true
            verify(resultPage.hasAnswer)
            var ready = findChild(resultPage, "readyButton")
            compare(String(ready.color), "#6db648")
            mouseClick(ready)
            compare(resultSpy.count, 1)
            verify(pageModel.result)
            verify(!ready.visible)
            verify(findChild(resultPage, "percentText").text.indexOf("66%") >= 0)
            verify(findChild(resultPage, "gradeText").text.indexOf(">4<") >= 0)
        }

        function test_unanswered_test_asks_before_scoring() {
            makeChoicePage(TestType.Single, 2, [0])
            pageModel.player = true
            resultPage.visible = true
            verify(!resultPage.hasAnswer)
            var ready = findChild(resultPage, "readyButton")
            compare(String(ready.color), "#a3a3a2")
            mouseClick(ready)
            tryCompare(lirraUnansweredDialog, "opened", true)
            compare(resultSpy.count, 0)
            mouseClick(findChild(lirraUnansweredDialog, "noButton"))
            tryCompare(lirraUnansweredDialog, "opened", false)
            compare(resultSpy.count, 0)
            verify(resultPage.visible)
        }

        function test_ready_without_result_options_returns_to_the_editor() {
            var row = makeChoicePage(TestType.Single, 2, [0])
            pageModel.showResult = false
            pageModel.saveResult = false
            pageModel.player = true
            pageModel.itemByIndex(row).setAnswer(0, true)
            resultPage.visible = true
            mouseClick(findChild(resultPage, "readyButton"))
            compare(resultSpy.count, 0)
            compare(lirraRightMenu.switches, 1)
            verify(!pageModel.result)
            pageModel.showResult = true
        }
    }
}
