import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.2

// The test maker's update popup with its own updater against the loopback
// servers: the check two seconds after the popup is built, the offer, the
// download with its progress, cancel, the install and save questions, and
// the installer's start through the recording launcher. The page list panel
// and the main window are stand-ins with their contracts.
Item {
    id: root
    width: 1280
    height: 720

    property int quits: 0

    Item {
        id: left_menu
        property bool updateAfterSave: false
        property bool saveOk: true
        property int saves: 0
        signal fileSaved()
        // As the page list does: the save ends (well or not) and, with the
        // flag set, says so.
        function save() {
            saves++
            projectManager.report(saveOk)
            if (updateAfterSave)
                fileSaved()
        }
    }

    Item {
        id: main_window
        property int closes: 0
        function close() { closes++ }
    }

    Item {
        id: host
        anchors.fill: parent
    }

    TestCase {
        name: "LirraUpdateWindow"
        when: windowShown

        property var popup: null
        readonly property string offerText: "Доступна новая версия программы. Загрузить ее прямо сейчас?"
        readonly property string retryText: " Попробовать ещё раз?"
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
            left_menu.saveOk = true
            left_menu.saves = 0
            left_menu.updateAfterSave = false
            main_window.closes = 0
            root.quits = 0
        }

        function cleanup() {
            testHelper.setInstallerCrcWrong(false)
            if (!popup)
                return
            popup.saveChangesDialog.close()
            popup.close()
            popup.destroy()
            popup = null
            wait(0)
        }

        // The check runs two seconds after the popup is built.
        function buildAndReachOffer() {
            var before = testHelper.requestCount()
            var component = Qt.createComponent("qrc:/qml/UpdateWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            popup = component.createObject(host, { leftMenu: left_menu, mainWindow: main_window })
            popup.quitProgram = function () { root.quits++ }
            verify(popup.checkTimer.running)
            compare(popup.checkTimer.interval, 2000)
            tryCompare(popup, "opened", true, 20000)
            compare(testHelper.requestCount(), before + 1)
            compare(testHelper.requestProblems(), [])
            compare(popup.messageText.text, offerText)
            verify(popup.hasNewVersion)
            verify(popup.confirmLayout.visible)
            verify(!popup.progressBar.visible)
        }

        function reachInstallQuestion() {
            buildAndReachOffer()
            mouseClick(popup.yesButton)
            tryCompare(popup.messageText, "text", installText, 20000)
            verify(popup.yesButton.isConfirmInstallMode)
            verify(!popup.progressBar.visible)
            verify(testHelper.installerOnDisk())
        }

        function openSaveQuestion() {
            mouseClick(popup.yesButton)
            tryCompare(popup.saveChangesDialog, "opened", true)
            tryCompare(popup, "visible", false)
            compare(popup.saveChangesDialog.message,
                    "Для установки обновления\n программа будет перезапущена.\nСохранить изменения\n перед выходом?")
        }

        function answer(yes) {
            mouseClick(findChild(popup.saveChangesDialog.contentItem, yes ? "yesButton" : "noButton"))
        }

        function test_road_through_cancel_and_save() {
            buildAndReachOffer()
            var cancelled = false
            var watch = function (p) {
                if (!cancelled && p > 0 && p < 1) {
                    cancelled = true
                    mouseClick(popup.cancelButton)
                }
            }
            updater.progressChanged.connect(watch)
            mouseClick(popup.yesButton)
            verify(popup.progressBar.visible)
            verify(popup.cancelButton.visible)
            verify(!popup.confirmLayout.visible)
            tryVerify(function () { return testHelper.logged("get file failed") }, 20000)
            updater.progressChanged.disconnect(watch)
            verify(cancelled)
            verify(!popup.progressBar.visible)
            compare(popup.messageText.text, offerText)
            compare(updater.progress, 0)
            verify(!testHelper.installerOnDisk())

            mouseClick(popup.yesButton)
            tryCompare(popup.messageText, "text", installText, 20000)
            compare(popup.progressBar.value, 1)
            verify(testHelper.logged("download installer \"/pub/setup32.exe\""))

            var starts = testHelper.starts()
            openSaveQuestion()
            answer(true)
            compare(left_menu.saves, 1)
            compare(testHelper.starts(), starts + 1)
            // The copy that was checked is the one started, from a folder of its own.
            compare(testHelper.lastStartPath(), testHelper.lastCheckedPath())
            verify(testHelper.inPrivateFolder(testHelper.lastStartPath()))
            verify(testHelper.holdsInstaller(testHelper.lastStartPath()))
            compare(testHelper.lastStartParameters(), testHelper.expectedParameters())
            // The main window closes for the installer instead of a quit.
            compare(main_window.closes, 1)
            compare(root.quits, 0)
            verify(!left_menu.updateAfterSave)
        }

        // A save that failed never leads to the installer, and leaves no flag
        // behind for a later save.
        function test_failed_save_starts_nothing() {
            reachInstallQuestion()
            left_menu.saveOk = false
            var starts = testHelper.starts()
            openSaveQuestion()
            answer(true)
            compare(left_menu.saves, 1)
            compare(testHelper.starts(), starts)
            compare(main_window.closes, 0)
            verify(!left_menu.updateAfterSave)
            left_menu.saveOk = true
            left_menu.save()
            compare(testHelper.starts(), starts)
            compare(main_window.closes, 0)
        }

        function test_refused_signature_never_starts() {
            reachInstallQuestion()
            testHelper.setSignatureValid(false)
            var checks = testHelper.signatureChecks()
            var starts = testHelper.starts()
            openSaveQuestion()
            answer(false)
            compare(testHelper.signatureChecks(), checks + 1)
            compare(testHelper.starts(), starts)
            compare(root.quits, 0)
            verify(testHelper.logged("run updater setup failed"))
            // Said, with the way on: "Да" tries again.
            tryCompare(popup, "opened", true)
            compare(popup.messageText.text, "Установщик не прошёл проверку подписи и не был запущен." + retryText)
            verify(popup.confirmLayout.visible)
            verify(!popup.progressBar.visible)

            testHelper.setSignatureValid(true)
            mouseClick(popup.yesButton)
            tryCompare(popup.messageText, "text", installText, 20000)
            openSaveQuestion()
            answer(false)
            compare(testHelper.starts(), starts + 1)
            compare(root.quits, 1)
            compare(left_menu.saves, 0)
        }

        // Three downloads that fail their checksum end in a message, not on
        // an empty bar.
        function test_bad_downloads_are_told() {
            testHelper.setInstallerCrcWrong(true)
            buildAndReachOffer()
            mouseClick(popup.yesButton)
            verify(popup.progressBar.visible)
            tryCompare(popup.messageText, "text",
                       "Загруженное обновление повреждено: контрольная сумма не совпадает." + retryText, 20000)
            verify(!popup.progressBar.visible)
            verify(!popup.cancelButton.visible)
            verify(popup.confirmLayout.visible)
            verify(popup.opened)
            mouseClick(popup.noButton)
            tryCompare(popup, "visible", false)
        }
    }
}
