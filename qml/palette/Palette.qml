import QtQuick 2.15
import QtQuick.Controls 2.15
import ColorWheel 1.0
import "../kit"

// The floating palette: the one place that holds the drawing tool, its size,
// opacity and colour, with the brush and figure side panels.
Item {
    id: palette_root

    // The canvas whose brush, history and selection mode the palette uses.
    property var canvas: null
    // Its body picture is decoded the first time it is shown, not at start.
    property bool everShown: false

    property string activeTool: "brush"
    property string lastPaintTool: "brush"
    property real brushSize: size_slider.value
    property real brushOpacity: opacity_slider.value
    property bool filledShape: fill_toggle.button_body.checked
    property bool recognizeShapeMode: recognize_toggle.button_body.checked
    property string selectedShape: ""
    property string paletteBrushType: "pen"
    // The chosen colour without its alpha (the colour wheel's colour).
    property color wheelColor: "black"
    property color paletteColor: Qt.rgba(wheelColor.r, wheelColor.g, wheelColor.b, brushOpacity)
    property var paintToolsProperties: ({})
    property bool shapesPanelVisible: false
    property bool brushesPanelVisible: false
    // Shown or fading in (opacity tells only once the fade is over).
    property bool isShown: false
    readonly property int lineWidth: line_width_slider.value

    property alias brushes: brushes_model
    property alias size_control: size_slider
    property alias opacity_control: opacity_slider
    property alias line_width_control: line_width_slider

    // Every tool choice, also of the tool already active (it ends selection mode).
    signal toolChosen(string tool)

    // Set while a tool's remembered values are put back, so that they are not
    // taken for the user's changes of the tool being left.
    property bool restoringTool: false

    function show() {
        x = Math.floor(parent.width / 2 - width / 2 - width)
        y = Math.floor(parent.height / 2 - height / 2)
        isShown = true
        opacity = 1
    }

    function hide() {
        isShown = false
        opacity = 0
        shapesPanelVisible = false
        brushesPanelVisible = false
    }

    function showShapesPanel() {
        brushesPanelVisible = false
        shapesPanelVisible = true
    }

    function showBrushesPanel() {
        shapesPanelVisible = false
        brushesPanelVisible = true
    }

    // newColor: a colour or a colour name; its alpha is not taken.
    function setColor(newColor) {
        wheelColor = newColor
        wheelColor = Qt.rgba(wheelColor.r, wheelColor.g, wheelColor.b, 1)
        color_wheel.setColor(wheelColor)
    }

    function brushIndex(type) {
        for (var i = 0; i < brushes_model.count; ++i) {
            if (brushes_model.get(i).type === type)
                return i
        }
        return -1
    }

    function loadBrush(index) {
        var brush = brushes_model.get(index)
        if (canvas)
            canvas.setBrushFromFile(brush.path, brush.minSize, brush.maxSize)
    }

    // What a click on a brush button does.
    function selectBrush(index) {
        paletteBrushType = brushes_model.get(index).type
        setTool("brush")
        loadBrush(index)
    }

    function activateBrush(type) {
        var index = brushIndex(type)
        if (index >= 0)
            selectBrush(index)
    }

    function setTool(tool) {
        var previous = activeTool
        restoringTool = true
        if (tool === "eraser")
            opacity_slider.value = 1
        activeTool = tool
        var remembered = null
        if (tool === "pencil")
            remembered = paintToolsProperties["pencil"]
        else if (tool === "brush")
            remembered = paintToolsProperties[paletteBrushType]
        if (remembered) {
            opacity_slider.value = remembered.opacity
            size_slider.value = remembered.size
        } else if (tool === "fill") {
            opacity_slider.value = paintToolsProperties["fill"].opacity
        }
        restoringTool = false

        if (tool !== "shape_ai")
            recognize_toggle.button_body.checked = false
        if (tool === "brush" || tool === "pencil")
            lastPaintTool = tool
        // The canvas loads its own brush for the pencil; coming back needs ours again.
        if (tool === "brush" && previous === "pencil") {
            var index = brushIndex(paletteBrushType)
            if (index >= 0)
                loadBrush(index)
        }
        toolChosen(tool)
    }

    function setShape(shape) {
        selectedShape = shape
    }

    function setBrushSize(value) {
        size_slider.value = value
    }

    // The memory key of the active tool for a size (or, with false, an opacity).
    function memoryKey(forSize) {
        if (activeTool === "pencil")
            return "pencil"
        if (activeTool === "brush")
            return paletteBrushType
        if (!forSize && activeTool === "fill")
            return "fill"
        return ""
    }

    onBrushSizeChanged: {
        var key = memoryKey(true)
        if (!restoringTool && key !== "" && paintToolsProperties[key])
            paintToolsProperties[key].size = brushSize
    }

    onBrushOpacityChanged: {
        var key = memoryKey(false)
        if (!restoringTool && key !== "" && paintToolsProperties[key])
            paintToolsProperties[key].opacity = brushOpacity
    }

    width: getScaledValue(277)
    height: getScaledValue(500)
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    onVisibleChanged: {
        if (visible) {
            everShown = true
        } else {
            shapesPanelVisible = false
            brushesPanelVisible = false
        }
    }

    Component.onCompleted: {
        var table = {}
        for (var i = 0; i < brushes_model.count; ++i)
            table[brushes_model.get(i).type] = { size: 1, opacity: 1 }
        table["pencil"] = { size: 1, opacity: 1 }
        table["fill"] = { opacity: 1 }
        table["pen"].size = 50
        table["marker"].size = 30
        table["marker"].opacity = 0.6
        paintToolsProperties = table
    }

    BrushesModel { id: brushes_model }
    ShapesModel { id: shapes_model }

    Connections {
        target: palette_root.canvas
        ignoreUnknownSignals: true
        function onSelectionModeChanged(mode) {
            if (mode)
                recognize_toggle.button_body.checked = false
        }
    }

    // Side panels lie behind the body and slide out to its right.
    SidePanel {
        id: brushes_panel
        objectName: "brushes_panel"
        panelWidth: getScaledValue(200)
        shown: palette_root.brushesPanelVisible

        // Made the first time the panel is shown.
        Loader {
            anchors.centerIn: parent
            active: brushes_panel.everShown
            sourceComponent: Grid {
                columns: 2
                spacing: getScaledValue(14)

                Repeater {
                    model: brushes_model
                    delegate: Item {
                        objectName: "brush_" + model.type
                        width: getScaledValue(42)
                        height: getScaledValue(42)
                        property bool chosen: palette_root.activeTool === "brush" && palette_root.paletteBrushType === model.type
                        scale: brush_area.pressed ? 0.9 : 1
                        Behavior on scale { NumberAnimation { duration: 100 } }

                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -getScaledValue(4)
                            radius: getScaledValue(8)
                            color: "transparent"
                            border.width: getScaledValue(2)
                            border.color: "#222222"
                            visible: parent.chosen
                        }
                        Image {
                            objectName: "brush_preview"
                            anchors.fill: parent
                            source: model.preview
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                            mipmap: true
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: getScaledValue(4)
                            color: "transparent"
                            border.width: 1
                            border.color: "#cccccc"
                        }
                        MouseArea {
                            id: brush_area
                            anchors.fill: parent
                            onClicked: palette_root.selectBrush(index)
                        }
                    }
                }
            }
        }
    }

    SidePanel {
        id: shapes_panel
        objectName: "shapes_panel"
        panelWidth: getScaledValue(400)
        shown: palette_root.shapesPanelVisible

        // Made the first time the panel is shown.
        Loader {
            id: shapes_grid
            anchors.left: parent.left
            anchors.leftMargin: getScaledValue(30)
            anchors.verticalCenter: parent.verticalCenter
            active: shapes_panel.everShown
            sourceComponent: Grid {
                columns: 4
                spacing: getScaledValue(4)

                Repeater {
                    model: shapes_model
                    delegate: Item {
                        objectName: "shape_button_" + index
                        width: getScaledValue(44)
                        height: getScaledValue(44)
                        property bool chosen: palette_root.activeTool === "shape" && palette_root.selectedShape === model.path
                        scale: shape_area.pressed ? 0.9 : 1
                        Behavior on scale { NumberAnimation { duration: 100 } }

                        Rectangle {
                            anchors.fill: parent
                            radius: getScaledValue(6)
                            color: parent.chosen ? "#e3eefb" : "transparent"
                            border.width: parent.chosen ? getScaledValue(2) : 0
                            border.color: "#1f75de"
                        }
                        Image {
                            anchors.fill: parent
                            anchors.margins: getScaledValue(5)
                            source: model.path
                            sourceSize.width: width
                            sourceSize.height: height
                        }
                        MouseArea {
                            id: shape_area
                            anchors.fill: parent
                            onClicked: {
                                palette_root.setTool("shape")
                                palette_root.setShape(model.path)
                            }
                        }
                    }
                }
            }
        }

        Column {
            anchors.left: shapes_grid.right
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: getScaledValue(24)

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: getScaledValue(6)
                ToggleButton {
                    id: fill_toggle
                    objectName: "fill_toggle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: getScaledValue(56)
                    height: getScaledValue(56)
                    first: "qrc:/files/palette/btn_fill_figure_off.svg"
                    second: "qrc:/files/palette/btn_fill_figure.svg"
                }
                PanelLabel {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: getScaledValue(100)
                    text: "ИСПОЛЬЗОВАТЬ ЗАЛИВКУ"
                }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: getScaledValue(6)
                ToggleButton {
                    id: recognize_toggle
                    objectName: "recognize_toggle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: getScaledValue(56)
                    height: getScaledValue(56)
                    first: "qrc:/files/palette/btn_recognize_figure_off.svg"
                    second: "qrc:/files/palette/btn_recognize_figure.svg"
                    button_body.onToggled: {
                        if (button_body.checked)
                            palette_root.setTool("shape_ai")
                    }
                }
                PanelLabel {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: getScaledValue(100)
                    text: "РАСПОЗНАВАНИЕ ФИГУР"
                }
            }
        }
    }

    // Presses on the palette never reach the canvas below.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
    }

    Image {
        id: body
        anchors.fill: parent
        source: palette_root.everShown ? "qrc:/files/palette/color_pallete_body.svg" : ""
        sourceSize.width: width
        sourceSize.height: height
    }

    // The upper half drags the palette.
    MouseArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: parent.height / 2
        drag.target: palette_root
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: palette_root.parent ? palette_root.parent.width - palette_root.width : 0
        drag.maximumY: palette_root.parent ? palette_root.parent.height - palette_root.height : 0
    }

    UIButton {
        objectName: "palette_close"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: getScaledValue(8)
        scale_factor: getScaledValue(32) / 64
        button_body.icon.source: "qrc:/files/top_menu/close_app_btn.svg"
        button_body.onClicked: palette_root.hide()
    }

    // The colour wheel with the picture of the active tool at its centre.
    ColorWheel {
        id: color_wheel
        objectName: "palette_wheel"
        width: getScaledValue(320)
        height: getScaledValue(320)
        anchors.horizontalCenter: parent.horizontalCenter
        y: getScaledValue(6)
        onColorChanged: palette_root.wheelColor = Qt.rgba(color.r, color.g, color.b, 1)

        Image {
            anchors.centerIn: parent
            width: getScaledValue(30)
            height: getScaledValue(30)
            sourceSize.width: width
            sourceSize.height: height
            opacity: 0.8
            source: palette_root.toolPicture(palette_root.activeTool, palette_root.paletteBrushType)
            visible: source != ""
        }
    }

    function toolPicture(tool, brushType) {
        if (tool === "brush") {
            var kinds = ["brush", "pen", "marker"]
            for (var i = 0; i < kinds.length; ++i) {
                if (brushType.indexOf(kinds[i]) === 0)
                    return "qrc:/files/palette/tool_" + kinds[i] + ".svg"
            }
            return ""
        }
        if (tool === "color_picker" || tool === "eraser" || tool === "fill" || tool === "pencil")
            return "qrc:/files/palette/tool_" + tool + ".svg"
        return ""
    }

    Row {
        id: tool_row
        anchors.horizontalCenter: parent.horizontalCenter
        y: getScaledValue(322)
        spacing: getScaledValue(12)

        Repeater {
            model: [
                { tool: "pencil", icon: "qrc:/files/palette/btn_pencil.svg", ring: "#1f75de" },
                { tool: "color_picker", icon: "qrc:/files/palette/btn_color_picker.svg", ring: "#a62d92" },
                { tool: "fill", icon: "qrc:/files/palette/btn_fill.svg", ring: "#0f6b9c" },
                { tool: "eraser", icon: "qrc:/files/palette/btn_eraser.svg", ring: "#f28603" }
            ]
            delegate: RadioButton {
                id: tool_button
                objectName: "tool_" + modelData.tool
                width: getScaledValue(50)
                height: getScaledValue(50)
                padding: 0
                checkable: false
                checked: palette_root.activeTool === modelData.tool
                scale: pressed ? 0.9 : 1
                Behavior on scale { NumberAnimation { duration: 100 } }
                indicator: Item {}
                contentItem: Item {}
                background: Item {
                    Image {
                        anchors.fill: parent
                        source: modelData.icon
                        sourceSize.width: width
                        sourceSize.height: height
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -getScaledValue(3)
                        radius: width / 2
                        color: "transparent"
                        border.width: getScaledValue(3)
                        border.color: modelData.ring
                        visible: tool_button.checked
                    }
                }
                onClicked: palette_root.setTool(modelData.tool)
            }
        }
    }

    PanelLabel {
        id: size_label
        anchors.horizontalCenter: parent.horizontalCenter
        y: getScaledValue(386)
        text: "РАЗМЕР"
        visible: size_slider.enabled || line_width_slider.enabled
    }

    Slider {
        id: size_slider
        objectName: "size_slider"
        anchors.horizontalCenter: parent.horizontalCenter
        y: getScaledValue(400)
        width: getScaledValue(220)
        height: getScaledValue(40)
        from: 1
        to: 100
        value: 50
        live: false
        enabled: palette_root.activeTool === "pencil" || palette_root.activeTool === "brush" || palette_root.activeTool === "eraser"
        visible: enabled

        background: Rectangle {
            x: size_slider.leftPadding
            y: size_slider.topPadding + size_slider.availableHeight / 2 - height / 2
            width: size_slider.availableWidth
            height: getScaledValue(4)
            radius: height / 2
            color: "#d7d8d8"
        }
        handle: Rectangle {
            property real side: getScaledValue(15 + size_slider.visualPosition * 30)
            x: size_slider.leftPadding + size_slider.visualPosition * (size_slider.availableWidth - width)
            y: size_slider.topPadding + size_slider.availableHeight / 2 - height / 2
            width: side
            height: side
            radius: side / 2
            color: palette_root.paletteColor
            border.width: 1
            border.color: "#808180"
        }
    }

    Slider {
        id: line_width_slider
        objectName: "line_width_slider"
        anchors.horizontalCenter: parent.horizontalCenter
        y: getScaledValue(400)
        width: getScaledValue(220)
        height: getScaledValue(40)
        from: 1
        to: 5
        stepSize: 1
        snapMode: Slider.SnapAlways
        value: 1
        live: false
        enabled: palette_root.activeTool === "shape" || palette_root.activeTool === "shape_ai"
        visible: enabled

        background: Item {
            x: line_width_slider.leftPadding
            y: line_width_slider.topPadding + line_width_slider.availableHeight / 2 - height / 2
            width: line_width_slider.availableWidth
            height: getScaledValue(16)
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: getScaledValue(4)
                radius: height / 2
                color: "#d7d8d8"
            }
            Repeater {
                model: 5
                Rectangle {
                    width: getScaledValue(2)
                    height: parent.height
                    color: "#9a9a9a"
                    x: getScaledValue(10) + index * (parent.width - getScaledValue(20)) / 4 - width / 2
                }
            }
        }
        handle: Rectangle {
            x: line_width_slider.leftPadding + getScaledValue(10) - width / 2
               + line_width_slider.visualPosition * (line_width_slider.availableWidth - getScaledValue(20))
            y: line_width_slider.topPadding + line_width_slider.availableHeight / 2 - height / 2
            width: getScaledValue(22)
            height: width
            radius: width / 2
            color: palette_root.paletteColor
            border.width: 1
            border.color: "#808180"
        }
    }

    PanelLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        y: getScaledValue(440)
        text: "ПРОЗРАЧНОСТЬ"
        visible: opacity_slider.enabled
    }

    Slider {
        id: opacity_slider
        objectName: "opacity_slider"
        anchors.horizontalCenter: parent.horizontalCenter
        y: getScaledValue(452)
        width: getScaledValue(220)
        height: getScaledValue(36)
        from: 0.004
        to: 1
        value: 1
        enabled: palette_root.activeTool !== "color_picker"
        visible: enabled

        background: Rectangle {
            x: opacity_slider.leftPadding
            y: opacity_slider.topPadding + opacity_slider.availableHeight / 2 - height / 2
            width: opacity_slider.availableWidth
            height: getScaledValue(8)
            radius: height / 2
            border.width: 1
            border.color: "#d7d8d8"
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(palette_root.wheelColor.r, palette_root.wheelColor.g, palette_root.wheelColor.b, 0) }
                GradientStop { position: 1; color: Qt.rgba(palette_root.wheelColor.r, palette_root.wheelColor.g, palette_root.wheelColor.b, 1) }
            }
        }
        handle: Rectangle {
            x: opacity_slider.leftPadding + opacity_slider.visualPosition * (opacity_slider.availableWidth - width)
            y: opacity_slider.topPadding + opacity_slider.availableHeight / 2 - height / 2
            width: getScaledValue(22)
            height: width
            radius: width / 2
            color: "white"
            border.width: getScaledValue(2)
            border.color: "#1f75de"
        }
    }

    // Undo and redo at the two edges.
    Repeater {
        model: [
            { back: true, icon: "qrc:/files/palette/btn_history_back_color_window.svg" },
            { back: false, icon: "qrc:/files/palette/btn_history_next_color_window.svg" }
        ]
        delegate: Image {
            objectName: modelData.back ? "palette_undo" : "palette_redo"
            property bool available: palette_root.canvas
                                     ? (modelData.back ? palette_root.canvas.isHistoryBack : palette_root.canvas.isHistoryForward)
                                     : false
            height: getScaledValue(55)
            width: getScaledValue(30)
            sourceSize.width: width
            sourceSize.height: height
            x: modelData.back ? -width / 2 : palette_root.width - width / 2
            y: palette_root.height / 2 + getScaledValue(50) - height / 2
            source: modelData.icon
            opacity: available ? 1 : 0.5
            transformOrigin: modelData.back ? Item.Right : Item.Left
            scale: history_area.pressed && available ? 0.9 : 1
            Behavior on scale { NumberAnimation { duration: 100 } }
            MouseArea {
                id: history_area
                anchors.fill: parent
                onClicked: {
                    if (parent.available)
                        palette_root.canvas.historyAction(modelData.back)
                }
            }
        }
    }

    // The side panels' tabs on the right edge.
    Column {
        x: palette_root.width - getScaledValue(6)
        y: getScaledValue(110)
        spacing: getScaledValue(8)

        Repeater {
            model: [
                { name: "brushes", icon: "qrc:/files/palette/btn_brushes_options_menu.svg" },
                { name: "shapes", icon: "qrc:/files/palette/btn_figure_options_menu.svg" }
            ]
            delegate: Image {
                objectName: "palette_tab_" + modelData.name
                height: getScaledValue(50)
                width: getScaledValue(28)
                sourceSize.width: width
                sourceSize.height: height
                source: modelData.icon
                scale: tab_area.pressed ? 0.9 : 1
                transformOrigin: Item.Left
                MouseArea {
                    id: tab_area
                    anchors.fill: parent
                    onClicked: {
                        if (modelData.name === "brushes") {
                            if (palette_root.brushesPanelVisible)
                                palette_root.brushesPanelVisible = false
                            else
                                palette_root.showBrushesPanel()
                        } else {
                            if (palette_root.shapesPanelVisible)
                                palette_root.shapesPanelVisible = false
                            else
                                palette_root.showShapesPanel()
                        }
                    }
                }
            }
        }
    }
}
