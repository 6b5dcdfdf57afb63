import QtQuick 2.15
import QtQuick.Dialogs 1.3
import LirraTest 1.0
import "background"

// The frame of the page on screen: its colour, pattern or picture, and a
// centred page two thirds of the window wide whose header and footer the
// content page fills.
Rectangle {
    id: frame

    property LirraCustomTest customTest: null
    property alias page: centralPage
    property alias header: header
    property alias content: content
    property alias footer: footer
    property alias contentWidth: centralPage.width
    readonly property int currentType: d.currentType

    signal addSound()
    signal addVideo()
    signal addPicture()

    QtObject {
        id: d
        property int currentType: TestType.Empty
    }
    FileUrl { id: localFiles }
    onCustomTestChanged: d.currentType = customTest ? customTest.type() : TestType.Empty

    function closeTextSettings() {
        if (typeof lirraColorWheelDialog !== "undefined" && lirraColorWheelDialog && lirraColorWheelDialog.visible)
            lirraColorWheelDialog.close()
    }

    // A chosen sound file: refused when too large, else converted into the page.
    function soundChosen(url) {
        var path = localFiles.toLocalFile(url)
        if (path.length === 0 || !customTest)
            return
        if (pageModel.checkFileSize(path)) {
            customTest.sound = path
        } else if (typeof lirraFileSizeDialog !== "undefined" && lirraFileSizeDialog) {
            lirraFileSizeDialog.open()
        }
    }

    readonly property string backgroundValue: customTest ? customTest.background : "-1"
    readonly property bool pictureBackground: backgroundValue.length > 2

    color: customTest ? customTest.backgroundColor : "white"

    Loader {
        id: pattern
        objectName: "backgroundPattern"
        anchors.fill: parent
        active: !frame.pictureBackground
        source: {
            switch (Number(frame.backgroundValue)) {
            case 1: return "background/BackgroundGrid2.qml"
            case 2: return "background/BackgroundLine2.qml"
            case 3: return "background/BackgroundGrid.qml"
            case 4: return "background/BackgroundLine.qml"
            default: return ""
            }
        }
    }

    Image {
        id: backgroundPicture
        objectName: "backgroundPicture"
        anchors.fill: parent
        visible: frame.pictureBackground
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: frame.pictureBackground ? localFiles.fromLocalFile(frame.backgroundValue) : ""
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            frame.forceActiveFocus()
            frame.closeTextSettings()
        }
    }

    Item {
        id: centralPage
        objectName: "centralPage"
        width: Math.round(parent.width * 2 / 3)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: getScaledValue(60)
        anchors.bottomMargin: getScaledValue(120)

        Column {
            id: content
            anchors.fill: parent

            Item {
                id: header
                objectName: "header"
                width: parent.width
            }
            Item {
                id: footer
                objectName: "footer"
                width: parent.width
            }
        }
    }

    FileDialog {
        id: soundDialog
        title: qsTr("Open the sound")
        selectExisting: true
        selectMultiple: false
        nameFilters: [qsTr("All files (*.m4a | *.mp3 | *.m4b | *.m4p | *.caf | *.wav | *.amr)"),
                      "*.m4a", "*.m4b", "*.m4p", "*.mp3", "Core Audio (*.caf)", "*.wav", "*.amr"]
        onAccepted: frame.soundChosen(soundDialog.fileUrl)
    }
    onAddSound: soundDialog.open()
}
