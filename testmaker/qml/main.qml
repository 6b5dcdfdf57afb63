import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.VirtualKeyboard 2.15
import LirraTest 1.0
import "scale.js" as Scale
import "dialogs"
import "controls"
import "menu"

ApplicationWindow {
    id: lirraMainWindow

    property real global_scale: calcScale(width, height)
    function calcScale(w, h) { return Scale.calcScale(w, h, 769) }
    function getScaledValue(v) { return Math.round(v * global_scale) }

    minimumWidth: 1280
    minimumHeight: 720
    visible: true

    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive)
                lirraMainWindow.showFullScreen()
        }
    }

    LirraContentPage {
        id: lirraContentPage
        objectName: "contentPage"
        anchors.fill: parent
        customTest: pageModel.currentTest
    }

    Text {
        id: pageCounter
        objectName: "pageCounter"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: getScaledValue(60)
        font.family: "Calibri"
        font.pointSize: 18
        text: qsTr("Page") + " "
              + (pageModel.currentTestIndex === -1
                 ? "1/" + (pageModel.countPages + 1)
                 : (pageModel.currentTestIndex + 2) + "/" + (pageModel.countPages + 1))
    }

    LirraResultPage {
        id: lirraResultPage
        objectName: "resultPage"
        anchors.fill: parent
        visible: false
    }

    LirraBottomMenu {
        id: lirraBottomMenu
        objectName: "bottomMenu"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: getScaledValue(40)
    }

    LeftMenu {
        id: lirraLeftMenu
        objectName: "leftMenu"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 1
        contentPage: lirraContentPage
        resultPage: lirraResultPage
        loader: lirraLoader
        saveQuestion: lirraSaveProjectDialog
        deleteQuestion: lirraDeletePageDialog
        keyboard: lirraKeyboard
        window: lirraMainWindow
        infoWindow: lirraInfoWindow
        formatPanel: lirraColorWheelDialog
        settingsDialog: lirraSettingsTestDialog
        backgroundDialog: lirraBackgroundDialog
        onIsShowChanged: if (lirraColorWheelDialog.visible) lirraColorWheelDialog.close()
    }

    SettingsTextDialog {
        id: lirraColorWheelDialog
        objectName: "formatPanel"
        colorWheel: lirraTextColorDialog
    }

    // The colour dialog the format panel's colour circle opens.
    ColorWheelDialog {
        id: lirraTextColorDialog
        objectName: "colorWheelDialog"
    }

    RightMenu {
        id: lirraRightMenu
        objectName: "rightMenu"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: getScaledValue(20)
        width: getScaledValue(78)
        visible: !pageModel.player || pageModel.editable
    }

    BackgroundSelector {
        id: lirraBackgroundDialog
        objectName: "backgroundDialog"
        onBackgroundColorChanged: if (pageModel.currentTest) pageModel.currentTest.backgroundColor = backgroundColor
        onBackgroundTypeChanged: if (pageModel.currentTest) pageModel.currentTest.background = String(backgroundType)
    }

    // Above the background dialog: both open from the right menu and may meet.
    SettingsTestDialog {
        id: lirraSettingsTestDialog
        objectName: "settingsTestDialog"
    }

    LirraVideoPlayer {
        id: lirraVideoPlayer
        objectName: "videoPlayer"
        anchors.fill: parent
    }

    GalleryViewer {
        id: lirraGalleryViewer
        objectName: "galleryViewer"
        anchors.fill: parent
    }

    // Chosen pictures go to the current page, or to the answer in answerIndex.
    ImageGallery {
        id: lirraImageGallery
        objectName: "imageGallery"

        property int answerIndex: -1

        function pathsOf(elements) {
            var paths = []
            for (var i = 0; i < elements.length; ++i)
                paths.push(gallery.localPath(elements[i]))
            return paths
        }
        function setAnswerPicture(path) {
            var page = pageModel.currentTest
            var index = answerIndex
            answerIndex = -1
            if (!page)
                return
            var choice = page.type() === TestType.Multi ? pageModel.castToMultiTest(page)
                                                       : pageModel.castToSingleTest(page)
            if (choice) {
                choice.setAnswerPicture(index, path)
                page.updateModel()
            }
        }
        function setPagePictures(paths) {
            var page = pageModel.currentTest
            if (!page || paths.length === 0)
                return
            page.picture = paths
            if (page.type() === TestType.Empty)
                pageModel.castToEmptyTest(page).appendContent(EmptyType.Picture)
        }

        onAddElementsToCanvas: {
            var paths = pathsOf(elements)
            if (paths.length === 0)
                return
            if (answerIndex >= 0)
                setAnswerPicture(paths[0])
            else
                setPagePictures([paths[0]])
        }
        onAddGalleryToCanvas: {
            var paths = pathsOf(elements)
            if (paths.length === 0)
                return
            if (answerIndex >= 0)
                setAnswerPicture(paths[0])
            else
                setPagePictures(paths)
        }
        onSetBackgroundImage: {
            if (pageModel.currentTest)
                pageModel.currentTest.background = gallery.localPath(imgPath)
        }
    }

    InputPanel {
        id: lirraKeyboard
        objectName: "keyboard"
        property bool enable: false
        property bool show: false

        z: 100
        // Sized from the item it lies in: that follows every size the window
        // takes, its first one included, so the keys are laid out for the
        // panel they are drawn in.
        width: parent ? parent.width / 2 : 0
        externalLanguageSwitchEnabled: true
        visible: enable && (Qt.inputMethod.visible || show)
        onVisibleChanged: {
            if (visible && parent) {
                x = (parent.width - width) / 2
                y = parent.height - height
            }
        }

        Repeater {
            model: 2
            MouseArea {
                width: lirraKeyboard.width / 26
                height: lirraKeyboard.height
                x: index === 0 ? 0 : lirraKeyboard.width - width
                drag.target: lirraKeyboard
                drag.minimumX: -lirraKeyboard.width / 2
                drag.maximumX: lirraKeyboard.parent ? lirraKeyboard.parent.width - lirraKeyboard.width / 2 : 0
                drag.minimumY: -lirraKeyboard.height / 2
                drag.maximumY: lirraKeyboard.parent ? lirraKeyboard.parent.height - lirraKeyboard.height / 2 : 0
            }
        }
    }

    InfoWindow {
        id: lirraInfoWindow
        objectName: "infoWindow"
        anchors.fill: parent
        uiScale: global_scale
        onUpdateRequested: lirraUpdateWindow.show()
    }

    UpdateWindow {
        id: lirraUpdateWindow
        objectName: "updateWindow"
        uiScale: global_scale
        leftMenu: lirraLeftMenu
        mainWindow: lirraMainWindow
    }

    LirraNotification {
        id: lirraNotification
        objectName: "notification"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 4
        uiScale: global_scale
    }

    Connections {
        target: projectManager
        function onSaved() { lirraNotification.show(qsTr("Saved successfully")) }
        function onSaveFailed() { lirraNotification.show(qsTr("The project could not be saved")) }
        function onOpenFailed() { lirraNotification.show(qsTr("The project could not be opened")) }
    }
    Connections {
        target: pageModel
        function onSaveFailed() { lirraNotification.show(qsTr("The project could not be saved")) }
        function onPrintFailed() { lirraNotification.show(qsTr("The result report could not be saved")) }
    }

    DialogWindow {
        id: lirraDeletePageDialog
        objectName: "deletePageDialog"
        width: getScaledValue(580)
        message: qsTr("Are you sure you would like to delete the page?")
    }
    DialogWindow {
        id: lirraDeleteTestDialog
        width: getScaledValue(580)
        message: qsTr("Are you sure you would like to delete the test?")
    }
    DialogWindow {
        id: lirraChangeTestDialog
        property int type: TestType.Empty
        width: getScaledValue(580)
        message: qsTr("Are you sure you would like to change the test?\r\nCurrent test will be deleted")
        onAccepted: pageModel.changeTestType(pageModel.currentTestIndex, type)
    }
    NotReadyStartDialog {
        id: lirraNotReadyDialog
        objectName: "notReadyDialog"
    }
    DialogWindow {
        id: lirraSaveProjectDialog
        objectName: "saveProjectDialog"
        width: getScaledValue(400)
        message: qsTr("Would you like to save the project?")
    }
    DialogWindow {
        id: lirraClearPageDialog
        width: getScaledValue(550)
        message: qsTr("Are you sure you would like to clear the page?")
    }
    DialogWindow {
        id: lirraDeletePictureDialog
        width: getScaledValue(550)
        message: qsTr("Are you sure you would like to delete the picture?")
    }
    DialogWindow {
        id: lirraUnansweredDialog
        objectName: "unansweredDialog"
        width: getScaledValue(550)
        message: qsTr("There are questions which you didn't answere. Are you sure you would like to finish the test?")
        onAccepted: pageModel.calcResult()
    }
    DialogOkWindow {
        id: lirraFileSizeDialog
        objectName: "fileSizeDialog"
        width: getScaledValue(550)
        message: "Слишком большой файл. Максимальный размер загружаемого файла: "
                 + (pageModel.limitSoundSize / 1000000).toFixed(1) + " Mb"
    }

    Row {
        id: lirraWindowButtons
        objectName: "windowButtons"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: getScaledValue(8)
        spacing: getScaledValue(-2)
        z: 5
        opacity: lirraLeftMenu.isShow && pageModel.player ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Image {
            width: getScaledValue(52)
            height: width
            source: "qrc:/icons/btn_minimize_window.svg"
            sourceSize.width: width
            sourceSize.height: height
            MouseArea {
                anchors.fill: parent
                onClicked: lirraMainWindow.showMinimized()
            }
        }
        Image {
            objectName: "playerCloseButton"
            width: getScaledValue(52)
            height: width
            source: "qrc:/icons/btn_close_app.svg"
            sourceSize.width: width
            sourceSize.height: height
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    if (!pageModel.editable) {
                        lirraMainWindow.close()
                        return
                    }
                    lirraSaveProjectDialog.ask(function() {
                        lirraLeftMenu.closeAfterSave = true
                        lirraLeftMenu.save()
                    }, function() { lirraMainWindow.close() })
                }
            }
        }
    }

    LoaderScreen {
        id: lirraLoader
        objectName: "loader"
        anchors.fill: parent
        z: 10
        visible: false
        onVisibleChanged: console.debug("!!!loader visible!!! " + visible)
    }
}
