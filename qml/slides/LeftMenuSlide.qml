import QtQuick 2.15
import QtQuick.Controls 2.15
import "../dialogs"
import "../kit"

// One thumbnail of the slide panel: a 16:9 view of the slide, its menu, and
// the press-and-hold that lifts it for reordering.
Item {
    id: slide

    property bool isSelected: false
    property bool isLast: false
    property bool hasBackground: false
    property int slideId: 0
    // The canvas has shown this slide since the thumbnail was made, so the
    // view of the canvas is its picture.
    property bool firstSelected: false
    property alias dropZone: drop_zone
    property alias slidePreview: slide_preview
    property alias menu: slide_menu
    property alias menuButton: menu_button
    property alias confirmDialog: confirm_dialog

    // Set by the panel: what the thumbnail shows, and where it may be dragged.
    property var canvas: null
    property bool panelShown: false
    property url storedPreview: ""
    property int rowIndex: -1
    property Item dragParent: null
    property real dragMaximumY: 0
    readonly property bool held: press_area.held

    signal clicked()
    signal remove()
    signal removeBackground()
    signal duplicate()

    // Grabs the picture, saves it to path (a local file) when path is given,
    // then calls done(). refresh takes the canvas anew first (only while the
    // canvas shows this slide). False when nothing could be grabbed.
    function grabPreview(path, done, refresh) {
        if (refresh && slide_preview.sourceItem)
            slide_preview.scheduleUpdate()
        return slide_preview.grabToImage(function (result) {
            if (path && path.length > 0)
                result.saveToFile(path)
            if (done)
                done()
        })
    }

    function openMenu() {
        if (isSelected)
            slide_menu.open()
    }

    function ask(action, text) {
        confirm_dialog.action = action
        confirm_dialog.message.text = text
        confirm_dialog.open()
    }

    onIsSelectedChanged: {
        if (isSelected)
            firstSelected = true
        else
            slide_menu.close()
    }

    Component.onCompleted: {
        if (isSelected)
            firstSelected = true
    }

    DropArea {
        id: drop_zone
        anchors.fill: parent
        anchors.margins: getScaledValue(20)
    }

    Rectangle {
        id: frame
        objectName: "slide_frame"
        x: 0
        y: 0
        width: slide.width
        height: slide.height
        color: "white"
        border.width: press_area.held ? getScaledValue(5) : (slide.isSelected ? 2 : 1)
        border.color: slide.isSelected ? "#106b9c" : "#999999"
        z: press_area.held ? 10 : 0

        Drag.active: press_area.held
        Drag.source: slide
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2

        states: State {
            when: press_area.held && slide.dragParent !== null
            ParentChange { target: frame; parent: slide.dragParent }
        }

        ShaderEffectSource {
            id: slide_preview
            objectName: "slide_preview"
            anchors.fill: parent
            anchors.margins: getScaledValue(2)
            sourceItem: slide.firstSelected ? slide.canvas : null
            live: slide.isSelected && slide.panelShown
            // Twice the thumbnail, not the whole canvas: a full-screen
            // texture a thumbnail costs tens of megabytes.
            textureSize: Qt.size(width * 2, height * 2)
            mipmap: true
            // Off screen with the panel it would still draw the canvas into its texture;
            // a grab of the preview draws it all the same.
            visible: slide.firstSelected && slide.panelShown
        }

        Image {
            objectName: "stored_preview"
            anchors.fill: slide_preview
            visible: !slide.firstSelected
            source: slide.firstSelected ? "" : slide.storedPreview
            cache: false
            fillMode: Image.Stretch
            // Decoded at the grab's resolution, never at whatever size the file declares.
            sourceSize: Qt.size(slide_preview.textureSize.width, slide_preview.textureSize.height)
        }

        MouseArea {
            id: press_area
            objectName: "slide_press_area"
            property bool held: false

            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            pressAndHoldInterval: 300
            drag.target: held ? frame : undefined
            drag.axis: Drag.YAxis
            drag.minimumY: 0
            drag.maximumY: slide.dragMaximumY

            onPressed: slide_menu.close()
            onPressAndHold: {
                if (mouse.button === Qt.LeftButton && slide.dragParent)
                    held = true
            }
            onReleased: held = false
            onCanceled: held = false
            onClicked: {
                if (mouse.button === Qt.RightButton)
                    slide.openMenu()
                else if (!slide.isSelected)
                    slide.clicked()
            }
        }

        ToggleButton {
            id: menu_button
            objectName: "slide_menu_button"
            x: getScaledValue(10)
            y: getScaledValue(10)
            width: getScaledValue(50)
            height: width
            opacity: slide.isSelected && !press_area.held ? 1 : 0
            first: "qrc:/files/left_menu/btn_layer_menu_off.svg"
            second: "qrc:/files/left_menu/btn_layer_menu_on.svg"
            button_body.onToggled: {
                if (button_body.checked)
                    slide.openMenu()
                else
                    slide_menu.close()
            }
        }

        // The slide's menu; a column, so that hidden entries leave no gap.
        Popup {
            id: slide_menu
            objectName: "slide_menu"
            x: menu_button.x + menu_button.width
            y: menu_button.y
            padding: 1
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            onOpened: menu_button.button_body.checked = true
            onClosed: menu_button.button_body.checked = false

            background: Rectangle {
                color: "white"
                border.width: 1
                border.color: "#999999"
            }

            contentItem: Column {
                Repeater {
                    model: [
                        { name: "menu_duplicate", text: "Дублировать" },
                        { name: "menu_remove_background", text: "Удалить фон" },
                        { name: "menu_remove", text: "Удалить" }
                    ]
                    delegate: ItemDelegate {
                        objectName: modelData.name
                        width: getScaledValue(180)
                        // Hidden entries take no room in the column.
                        readonly property bool offered: modelData.name === "menu_remove_background" ? slide.hasBackground
                                                      : modelData.name === "menu_remove" ? !slide.isLast : true
                        height: offered ? getScaledValue(40) : 0
                        visible: offered
                        text: modelData.text
                        font.family: "Calibri"
                        font.pointSize: getScaledValue(12)
                        onClicked: {
                            slide_menu.close()
                            if (modelData.name === "menu_duplicate")
                                slide.duplicate()
                            else if (modelData.name === "menu_remove_background")
                                slide.ask("background", "Удалить фон?")
                            else
                                slide.ask("remove", "Удалить слайд?")
                        }
                    }
                }
            }
        }
    }

    DialogWindow {
        id: confirm_dialog
        objectName: "slide_confirm_dialog"
        property string action: ""
        parent: Overlay.overlay
        onAccepted: {
            if (action === "remove")
                slide.remove()
            else if (action === "background")
                slide.removeBackground()
        }
    }
}
