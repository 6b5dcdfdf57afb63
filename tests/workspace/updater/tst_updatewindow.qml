import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2

// The update popup's road with the program's updater against the loopback
// servers: the offer, the download with its progress, cancel, the install
// question, the save question, and the installer's start through the
// recording launcher. The slide panel is a stand-in with its contract.
Item {
    id: root
    width: 1280
    height: 720

    function getScaledValue(v) { return Math.round(v) }

    property int quits: 0

    Item {
        id: slide_panel
        property bool flagUpdate: false
        property bool saveSucceeds: true
        property int saves: 0
        property bool flagAtSave: false
        signal fileSaved()
        // As the slide panel does: a save that fails disarms the flag and
        // says nothing; one that succeeds with the flag emits fileSaved.
        function saveOrShowDialog() {
            saves++
            flagAtSave = flagUpdate
            var update = flagUpdate
            flagUpdate = false
            if (saveSucceeds && update)
                fileSaved()
        }
    }

    Item {
        id: host
        anchors.fill: parent
    }

    TestCase {
        id: test_case
        name: "UpdateWindow"
        when: windowShown

        property var popup: null
        property var info: null
        readonly property string retryText: " Попробовать ещё раз?"
        readonly property string offerText: "Доступна новая версия программы. Загрузить ее прямо сейчас?"
        readonly property string installText: "Загрузка завершена. Для установки новой версии потребуется закрытие программы.\n Запустить установку?"

        function initTestCase() {
            testHelper.captureLog()
        }

        // A skip in initTestCase would leave every case to run and wait.
        function init() {
            if (testHelper.serverError() !== "")
                skip(testHelper.serverError())
            testHelper.removeInstaller()
            testHelper.setSignatureValid(true)
            slide_panel.saveSucceeds = true
            slide_panel.saves = 0
            slide_panel.flagUpdate = false
            root.quits = 0
            var component = Qt.createComponent("qrc:/updater/UpdateWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            popup = component.createObject(host, { slidePanel: slide_panel })
            popup.quitProgram = function () { root.quits++ }
            verify(popup !== null)
        }

        function cleanup() {
            if (info) {
                info.destroy()
                info = null
            }
            testHelper.setInstallerCrcWrong(false)
            popup.save_changes_dialog.close()
            popup.close()
            popup.destroy()
            popup = null
            wait(0)
        }

        // Started as the main screen does it; the offer comes two seconds later.
        function reachOffer() {
            var before = testHelper.requestCount()
            verify(!popup.check_timer.running)
            popup.startCheckTimer()
            compare(popup.check_timer.interval, 2000)
            verify(popup.check_timer.running)
            tryCompare(popup, "opened", true, 20000)
            compare(testHelper.requestCount(), before + 1)
            compare(testHelper.requestProblems(), [])
            compare(popup.message_text.text, offerText)
            verify(popup.hasNewVersion)
            verify(popup.confirm_layout.visible)
            verify(!popup.progress.visible)
            verify(!popup.btn_cancel.visible)
        }

        function reachInstallQuestion() {
            reachOffer()
            mouseClick(popup.btn_yes)
            tryCompare(popup.message_text, "text", installText, 20000)
            verify(popup.btn_yes.isConfirmInstallMode)
            verify(popup.confirm_layout.visible)
            verify(!popup.progress.visible)
            verify(popup.opened)
            verify(testHelper.installerOnDisk())
        }

        function openSaveQuestion() {
            mouseClick(popup.btn_yes)
            tryCompare(popup.save_changes_dialog, "opened", true)
            tryCompare(popup, "visible", false)
            compare(popup.save_changes_dialog.message.text,
                    "Для установки обновления\n программа будет перезапущена.\nСохранить изменения\n перед выходом?")
        }

        function test_popup_shape() {
            compare(popup.width, root.width)
            compare(popup.height, 180)
            compare(popup.closePolicy, Popup.NoAutoClose)
            compare(popup.background.color, Qt.rgba(0, 0, 0, 0x99 / 255))
            compare(popup.progress.width, 600)
            compare(popup.progress.height, 3)
            compare(popup.btn_yes.width, 140)
            compare(popup.btn_yes.height, 40)
        }

        // Offer, download with progress, cancel, download again, install
        // question, save question answered yes: the save's fileSaved starts
        // the verified installer, and only then the program quits.
        function test_road_through_cancel_and_save() {
            reachOffer()
            var steps = []
            var cancelled = false
            var watch = function (p) {
                steps.push(p)
                if (!cancelled && p > 0 && p < 1) {
                    cancelled = true
                    mouseClick(popup.btn_cancel)
                }
            }
            updater.progressChanged.connect(watch)
            mouseClick(popup.btn_yes)
            verify(popup.progress.visible)
            verify(popup.btn_cancel.visible)
            verify(!popup.confirm_layout.visible)
            compare(popup.message_text.text, "")
            tryVerify(function () { return testHelper.logged("get file failed") }, 20000)
            updater.progressChanged.disconnect(watch)
            verify(cancelled)
            verify(!popup.progress.visible)
            verify(popup.confirm_layout.visible)
            compare(popup.message_text.text, offerText)
            verify(!popup.btn_yes.isConfirmInstallMode)
            compare(updater.progress, 0)
            compare(popup.progress.value, 0)
            verify(!testHelper.installerOnDisk())

            mouseClick(popup.btn_yes)
            tryCompare(popup.message_text, "text", installText, 20000)
            verify(popup.btn_yes.isConfirmInstallMode)
            compare(popup.progress.value, 1)
            for (var i = 0; i < steps.length; ++i)
                verify(steps[i] >= 0 && steps[i] <= 1, "progress " + steps[i])

            var starts = testHelper.starts()
            openSaveQuestion()
            compare(testHelper.starts(), starts)
            mouseClick(findChild(popup.save_changes_dialog.contentItem, "dialog_yes"))
            compare(slide_panel.saves, 1)
            verify(slide_panel.flagAtSave)
            compare(testHelper.starts(), starts + 1)
            // The copy that was checked is the one started, from a folder of its own.
            compare(testHelper.lastStartPath(), testHelper.lastCheckedPath())
            verify(testHelper.lastStartPath() !== testHelper.expectedInstallerPath())
            verify(testHelper.inPrivateFolder(testHelper.lastStartPath()))
            verify(testHelper.holdsInstaller(testHelper.lastStartPath()))
            compare(testHelper.lastStartParameters(), testHelper.expectedParameters())
            compare(root.quits, 1)
        }

        // Declining the save starts the installer at once, but one whose
        // signature does not check out (as with no trusted certificate
        // configured) is never started: the program stays and says so, and
        // the popup can be left or the install tried again.
        function test_refused_signature_never_starts() {
            reachInstallQuestion()
            testHelper.setSignatureValid(false)
            var checks = testHelper.signatureChecks()
            var starts = testHelper.starts()
            openSaveQuestion()
            mouseClick(findChild(popup.save_changes_dialog.contentItem, "dialog_no"))
            compare(testHelper.signatureChecks(), checks + 1)
            compare(testHelper.starts(), starts)
            compare(root.quits, 0)
            verify(testHelper.logged("run updater setup failed"))
            tryCompare(popup, "opened", true)
            compare(popup.message_text.text, "Установщик не прошёл проверку подписи и не был запущен." + retryText)
            verify(popup.confirm_layout.visible)
            verify(!popup.progress.visible)
            verify(!popup.btn_yes.isConfirmInstallMode)

            // Hidden, then reopened by the About screen's button, it is where it was.
            mouseClick(popup.btn_hide)
            tryCompare(popup, "visible", false)
            popup.show()
            tryCompare(popup, "opened", true)
            compare(popup.message_text.text, "Установщик не прошёл проверку подписи и не был запущен." + retryText)
            // "Да" tries again: the checked installer is still there.
            testHelper.setSignatureValid(true)
            mouseClick(popup.btn_yes)
            tryCompare(popup.message_text, "text", installText, 20000)
            openSaveQuestion()
            mouseClick(findChild(popup.save_changes_dialog.contentItem, "dialog_no"))
            compare(testHelper.starts(), starts + 1)
            compare(root.quits, 1)
        }

        function test_failed_save_starts_nothing() {
            reachInstallQuestion()
            slide_panel.saveSucceeds = false
            var starts = testHelper.starts()
            openSaveQuestion()
            mouseClick(findChild(popup.save_changes_dialog.contentItem, "dialog_yes"))
            compare(slide_panel.saves, 1)
            compare(testHelper.starts(), starts)
            compare(root.quits, 0)
            // A later, successful save of the run is just a save.
            slide_panel.saveSucceeds = true
            slide_panel.saveOrShowDialog()
            compare(testHelper.starts(), starts)
            compare(root.quits, 0)
        }

        // A save the popup did not ask for is just a save: nothing is
        // started and nothing is said.
        function test_other_saves_start_nothing() {
            var checks = testHelper.signatureChecks()
            slide_panel.flagUpdate = true
            slide_panel.saveOrShowDialog()
            compare(testHelper.signatureChecks(), checks)
            compare(testHelper.starts(), 0)
            verify(!popup.visible)
            compare(popup.message_text.text, "")
            compare(root.quits, 0)
        }

        // "Нет" and the arrow only close; texts and mode stay for the next opening.
        function test_no_and_arrow_keep_the_offer() {
            reachOffer()
            mouseClick(popup.btn_no)
            tryCompare(popup, "visible", false)
            popup.show()
            tryCompare(popup, "opened", true)
            compare(popup.message_text.text, offerText)
            verify(popup.confirm_layout.visible)
            var starts = testHelper.starts()
            mouseClick(popup.btn_hide)
            tryCompare(popup, "visible", false)
            compare(popup.message_text.text, offerText)
            compare(testHelper.starts(), starts)
        }
        function aboutScreen() {
            var component = Qt.createComponent("qrc:/dialogs/InfoWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            info = component.createObject(host, { updateWindow: popup })
            verify(info !== null)
            info.show()
            tryCompare(info, "opacity", 1)
            return findChild(info, "info_update")
        }

        // While a newer version is known, "Обновить" is there whenever the
        // popup is not, whether the offer was declined or hidden, and it
        // brings the popup back.
        function test_about_screen_reopens_the_offer() {
            var button = aboutScreen()
            verify(button !== null)
            verify(!button.visible || button.opacity === 0, "no newer version known yet")
            reachOffer()
            tryCompare(button, "opacity", 0)
            mouseClick(popup.btn_no)
            tryCompare(popup, "visible", false)
            tryCompare(button, "opacity", 1)
            verify(button.visible)
            mouseClick(button)
            tryCompare(popup, "opened", true)
            compare(popup.message_text.text, offerText)
            tryCompare(button, "opacity", 0)
            mouseClick(popup.btn_hide)
            tryCompare(popup, "visible", false)
            tryCompare(button, "opacity", 1)
            verify(button.visible)
        }

        // Three downloads that fail their checksum end in a message, not on
        // an empty bar.
        function test_bad_downloads_are_told() {
            testHelper.setInstallerCrcWrong(true)
            reachOffer()
            mouseClick(popup.btn_yes)
            verify(popup.progress.visible)
            tryCompare(popup.message_text, "text",
                       "Загруженное обновление повреждено: контрольная сумма не совпадает." + retryText, 20000)
            verify(!popup.progress.visible)
            verify(!popup.btn_cancel.visible)
            verify(popup.confirm_layout.visible)
            verify(!popup.btn_yes.isConfirmInstallMode)
            verify(popup.opened)
            mouseClick(popup.btn_no)
            tryCompare(popup, "visible", false)
            verify(popup.hasNewVersion)
        }
    }
}
