import QtQuick 2.15
import QtQuick.Controls 2.15
import Qt.labs.settings 1.1
import "../kit"

// The background panel: four ruled patterns and twelve colours for the slide
// on show, remembered between runs, and the switch that keeps the choice for
// new slides. Dark (chalk) colours switch the palette to white charcoal.
Image {
    id: selector

    property var canvas: null
    property var paletteItem: null
    property bool attachBackground: false
    property string backgroundColor: "white"
    property int backgroundType: -1
    // Its pictures are decoded the first time it is shown, not at start.
    property bool everShown: false

    readonly property var colors: ["white", "#070267", "#ffc000", "yellow", "#225e0c", "red", "black",
                                   "#c351d0", "#059e8f", "#00b0f0", "#604014", "#9e2525"]
    readonly property var chalkColors: ["black", "#225e0c", "#070267", "#604014"]

    function show(btnRect) {
        opacity = 1
        x = Math.floor(btnRect.x + btnRect.width / 2 - width)
        y = Math.floor(btnRect.y + btnRect.height + getScaledValue(10))
    }

    function hide() {
        opacity = 0
        if (canvas)
            canvas.forceActiveFocus()
    }

    function isChalk(color) {
        return chalkColors.indexOf(String(color)) >= 0
    }

    function setBackground(type, color) {
        if (canvas)
            canvas.setBackground(type, color)
        if (!paletteItem)
            return
        if (isChalk(color)) {
            paletteItem.setColor("white")
            paletteItem.activateBrush("brush_charcoal")
        } else {
            paletteItem.setColor("black")
            paletteItem.activateBrush("pen")
        }
        paletteItem.setBrushSize(1)
    }

    function reset() {
        backgroundColor = "white"
        backgroundType = -1
    }

    // A click on a type button: the type, or none when it was the chosen one.
    function chooseType(type) {
        backgroundType = backgroundType === type ? -1 : type
        setBackground(backgroundType, backgroundColor)
    }

    function chooseColor(color) {
        backgroundColor = color
        setBackground(backgroundType, backgroundColor)
    }

    width: getScaledValue(700)
    height: getScaledValue(310)
    source: everShown ? "qrc:/files/right_menu/backgrounds_bg.svg" : ""
    sourceSize.width: width
    sourceSize.height: height
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    onVisibleChanged: if (visible) everShown = true

    Settings {
        property alias attachBackground: selector.attachBackground
        property alias backgroundColor: selector.backgroundColor
        property alias backgroundType: selector.backgroundType
    }

    // Held by its upper half.
    MouseArea {
        width: parent.width
        height: parent.height / 2
        drag.target: selector
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: selector.parent ? selector.parent.width - selector.width : 0
        drag.maximumY: selector.parent ? selector.parent.height - selector.height : 0
    }

    Text {
        x: parent.width / 3
        width: parent.width / 3
        height: getScaledValue(64)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "Фон"
        font.family: "Calibri"
        font.pointSize: Math.max(1, getScaledValue(24))
        color: "#a3a3a2"
    }

    Rectangle {
        objectName: "background_close"
        anchors.right: parent.right
        anchors.rightMargin: getScaledValue(14)
        y: getScaledValue(12)
        width: getScaledValue(40)
        height: width
        radius: width / 2
        color: "white"

        Image {
            anchors.fill: parent
            source: "qrc:/files/top_menu/close_app_btn.svg"
            sourceSize.width: width
            sourceSize.height: height
            scale: close_area.pressed ? 0.9 : 1
            Behavior on scale { NumberAnimation { duration: 200 } }
        }
        MouseArea {
            id: close_area
            anchors.fill: parent
            onClicked: selector.hide()
        }
    }

    Row {
        id: type_row
        x: Math.round((parent.width - width) / 2)
        y: getScaledValue(76)
        spacing: getScaledValue(10)

        Repeater {
            model: 4
            delegate: Rectangle {
                objectName: "background_type_" + index
                readonly property bool checked: selector.backgroundType === index
                width: getScaledValue(160)
                height: getScaledValue(90)
                border.width: checked ? 2 : 1
                border.color: checked ? "#106b9c" : "#9DB2B2"
                color: "white"

                Image {
                    anchors.centerIn: parent
                    width: getScaledValue(144)
                    height: getScaledValue(81)
                    source: selector.everShown ? "qrc:/files/backgrounds/" + (index + 1) + ".png" : ""
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: selector.chooseType(index)
                }
            }
        }
    }

    Row {
        id: color_row
        x: Math.round((parent.width - width) / 2)
        y: type_row.y + type_row.height + getScaledValue(24)
        spacing: getScaledValue(14)

        Repeater {
            model: selector.colors
            delegate: Rectangle {
                objectName: "background_color_" + index
                readonly property bool checked: selector.backgroundColor === modelData
                width: getScaledValue(25)
                height: width
                radius: width / 2
                color: modelData
                border.width: 2
                border.color: checked ? "black" : "#aaaaaa"
                scale: color_area.pressed ? 0.9 : 1
                Behavior on scale { NumberAnimation { duration: 200 } }

                MouseArea {
                    id: color_area
                    anchors.fill: parent
                    onClicked: selector.chooseColor(modelData)
                }
            }
        }
    }

    // The switch and the setting follow each other both ways.
    onAttachBackgroundChanged: attach_switch.checked = attachBackground

    SwitchButton {
        id: attach_switch
        objectName: "background_attach"
        anchors.horizontalCenter: parent.horizontalCenter
        y: color_row.y + color_row.height + getScaledValue(20)
        text: "Закрепить фон"
        checked: selector.attachBackground
        onToggled: selector.attachBackground = checked
    }
}
