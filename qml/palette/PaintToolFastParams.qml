import QtQuick 2.15
import QtQuick.Controls 2.15
import "../kit"

// Quick settings of the drawing tools in the right menu: colour, size and
// the marker, pen and pencil.
Item {
    id: paint_tool_params

    property bool isShow: false
    property bool isActive: false
    property int iconSize: getScaledValue(60)
    property alias button_body: main_button
    property alias size_control: size_slider
    property alias colors: fast_colors
    property string lastUsedTool: ""
    property color currentColor: "black"

    // The palette and the canvas the buttons act on.
    property var paletteItem: null
    property var canvas: null

    signal activated()
    signal showPalette()
    signal colorSelected(var color)

    function toggle() {
        isShow = !isShow
        if (!isShow && fast_colors.show)
            fast_colors.toggle()
    }

    function setLastUsedTool(tool, brushType) {
        if (tool === "pencil")
            lastUsedTool = "pencil"
        else if (tool === "brush" && (brushType === "pen" || brushType === "marker"))
            lastUsedTool = brushType
    }

    function selectTool(name) {
        if (!paletteItem)
            return
        if (name === "marker" || name === "pen") {
            paletteItem.activateBrush(name)
        } else if (name === "pencil") {
            var inSelection = canvas ? canvas.selectionMode : false
            if (paletteItem.activeTool !== "pencil" || inSelection)
                paletteItem.setTool("pencil")
        }
    }

    onIsActiveChanged: {
        if (!isActive && fast_colors.show)
            fast_colors.toggle()
    }

    width: iconSize
    height: main_button.height

    QuickRow {
        id: quick_row
        anchors.right: main_button.left
        anchors.rightMargin: getScaledValue(8)
        shown: paint_tool_params.isShow && main_button.opacity > 0

        Item {
            width: getScaledValue(36)
            height: getScaledValue(44)

            PencilFastColors {
                id: fast_colors
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.verticalCenter: parent.verticalCenter
                onSelectColor: {
                    paint_tool_params.currentColor = color
                    paint_tool_params.colorSelected(color)
                    toggle()
                }
            }

            Rectangle {
                objectName: "color_drop"
                anchors.centerIn: parent
                width: getScaledValue(36)
                height: width
                radius: width / 2
                color: paint_tool_params.currentColor
                border.width: 1
                border.color: "#aaaaaa"
                scale: drop_area.pressed ? 0.9 : 1
                Image {
                    anchors.centerIn: parent
                    width: parent.width * 0.6
                    height: width
                    sourceSize.width: width
                    sourceSize.height: height
                    source: "qrc:/files/drop.svg"
                }
                MouseArea {
                    id: drop_area
                    anchors.fill: parent
                    onClicked: fast_colors.toggle()
                }
            }
        }

        QuickSlider {
            id: size_slider
            objectName: "pencil_size"
            from: 1
            to: 100
            value: 1
            handleColor: paint_tool_params.currentColor
        }

        Repeater {
            model: [
                { name: "marker", icon: "qrc:/files/right_menu/btn_marker.svg" },
                { name: "pen", icon: "qrc:/files/right_menu/btn_pen.svg" },
                { name: "pencil", icon: "qrc:/files/right_menu/btn_pencil.svg" }
            ]
            delegate: UIButton {
                objectName: "quick_" + modelData.name
                scale_factor: getScaledValue(44) / 64
                button_body.icon.source: modelData.icon
                button_body.onClicked: paint_tool_params.selectTool(modelData.name)
                IndicatorRing {
                    ringWidth: getScaledValue(4)
                    ringColor: "#1f75de"
                    opacity: paint_tool_params.isActive && paint_tool_params.lastUsedTool === modelData.name ? 1 : 0
                }
            }
        }
    }

    UIButtonText {
        id: main_button
        objectName: "btn_paint_tools"
        scale_factor: paint_tool_params.iconSize / 64
        button_body.icon.source: "qrc:/files/right_menu/btn_paint_tools.svg"
        button_text.text: "Маркер"
        button_body.onClicked: {
            paint_tool_params.toggle()
            if (!paint_tool_params.isActive) {
                paint_tool_params.isActive = true
                paint_tool_params.selectTool(paint_tool_params.lastUsedTool !== "" ? paint_tool_params.lastUsedTool : "pen")
                paint_tool_params.activated()
            }
        }

        IndicatorRing {
            anchors.centerIn: undefined
            x: -ringWidth
            y: -ringWidth
            width: main_button.width + 2 * ringWidth
            ringWidth: getScaledValue(4)
            ringColor: "#1f75de"
            opacity: paint_tool_params.isActive && !paint_tool_params.isShow ? 1 : 0
        }
    }
}
