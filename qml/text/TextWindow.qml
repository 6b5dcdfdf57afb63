import QtQuick 2.15
import QtQuick.Controls 2.15
import ColorWheel 1.0
import io.qt.examples.texteditor 1.0
import "../kit"

// The text tool: a format bar over a rich-text area and a mini palette. A new
// text or an edited text layer goes to the canvas at the first click outside.
Item {
    id: text_window

    // The canvas that takes the finished text.
    property var canvas: null
    // The identity of the text layer being edited; empty for a new text.
    property string layerId: ""
    property bool wasModified: false
    // The edited layer's text as it was opened.
    property string openedHtml: ""
    readonly property bool hasSelection: document.selectionStart !== document.selectionEnd
    readonly property int textMargin: 15
    property alias textArea: text_area
    property alias formatBar: format_bar
    property alias textFrame: text_frame
    property alias miniPalette: mini_palette
    property alias handler: document

    opacity: 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200 } }

    onVisibleChanged: {
        mini_palette.show = false
        context_menu.visible = false
    }

    function show() {
        layerId = ""
        text_area.text = ""
        // Emptying keeps the format typing would use (the last text's colour,
        // weight and size); moving the cursor drops it, so a new text starts
        // from the document's default font in black.
        text_area.selectAll()
        text_area.deselect()
        attachToBar()
        format_bar.x = Math.round(width / 2 - format_bar.width / 2)
        format_bar.y = height / 2 - format_bar.height / 2 - text_frame.height / 2
        opacity = 1
        text_area.forceActiveFocus()
    }

    // The text area hangs below the bar while a new text is written.
    function attachToBar() {
        text_frame.x = Qt.binding(function () { return format_bar.x })
        text_frame.y = Qt.binding(function () { return format_bar.y + format_bar.height + 10 })
        text_frame.width = Qt.binding(function () { return format_bar.width })
        text_frame.height = getScaledValue(500)
    }

    // An existing text layer, shown upright at its unturned rectangle.
    function showForLayer(text, id, size, rotation) {
        opacity = 1
        text_area.text = text
        layerId = id
        openedHtml = document.getTextAsHtml()
        wasModified = false
        text_frame.x = Math.max(0, size.x - textMargin)
        text_frame.y = Math.max(0, size.y - textMargin)
        text_frame.width = size.width + 2 * textMargin
        text_frame.height = Math.min(size.height + 2 * textMargin, height - text_frame.y)
        var left = text_frame.mapToItem(null, 0, 0).x
        format_bar.x = Math.max(0, Math.min(left, width - format_bar.width))
        var barY = text_frame.y - format_bar.height - 10
        if (barY < 0 || barY > height - format_bar.height) {
            format_bar.x = Math.round(width / 2 - format_bar.width / 2)
            barY = Math.round(height / 2 - format_bar.height / 2)
        }
        format_bar.y = barY
        text_area.forceActiveFocus()
    }

    // The canvas rectangle of the new or updated text layer: the strip of the
    // area that holds the text, so that the layer, laid out at its own width,
    // has the area's lines where the area shows them.
    function getTextAreaRect() {
        var bounds = document.getTextBounds(100)
        return Qt.rect(text_frame.x + textMargin + bounds.x, text_frame.y + textMargin,
                       bounds.width, Math.max(100, bounds.height))
    }

    function finishEdit() {
        opacity = 0
        context_menu.visible = false
        // Focus and selection changes can touch the document without
        // changing it: an edited layer counts as changed only by its text.
        var modified = wasModified && (layerId === "" || document.getTextAsHtml() !== openedHtml)
        if (text_area.length > 0) {
            text_area.deselect()
            text_area.focus = false
            if (modified) {
                if (canvas)
                    canvas.addTextLayer(document.getTextAsHtml(), getTextAreaRect(), layerId)
                wasModified = false
            } else if (layerId !== "" && canvas) {
                canvas.showTextLayer(layerId)
            }
        } else if (layerId !== "" && canvas) {
            // An emptied text is gone, not hidden until the lesson is reopened.
            canvas.removeTextLayer(layerId)
        }
        layerId = ""
        if (canvas)
            canvas.forceActiveFocus()
    }

    function refocus() {
        text_area.forceActiveFocus()
    }

    // Any press outside the bar, the text area and the palette ends the edit.
    MouseArea {
        objectName: "text_window_outside"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: text_window.finishEdit()
    }

    DocumentHandler {
        id: document
        document: text_area.textDocument
        cursorPosition: text_area.cursorPosition
        selectionStart: text_area.selectionStart
        selectionEnd: text_area.selectionEnd
        onContentsChanged: text_window.wasModified = true
        Component.onCompleted: setDefaultFont("Calibri", 72)
    }

    Item {
        id: text_frame
        objectName: "text_frame"
        width: getScaledValue(710)
        height: getScaledValue(500)

        Canvas {
            anchors.fill: parent
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 2
                ctx.strokeStyle = "#9DB2B2"
                ctx.setLineDash([3, 3])
                ctx.strokeRect(1, 1, width - 2, height - 2)
            }
        }

        Flickable {
            id: text_flick
            anchors.fill: parent
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            TextArea.flickable: TextArea {
                id: text_area
                objectName: "text_area"
                textFormat: TextEdit.RichText
                wrapMode: TextEdit.Wrap
                focus: true
                selectByMouse: true
                persistentSelection: true
                selectedTextColor: "#ffffff"
                selectionColor: "#0078d7"
                background: null
                // All four sides: the style's own extra left padding would
                // move the text off the rectangle the layer is placed at.
                padding: text_window.textMargin
                leftPadding: text_window.textMargin
                rightPadding: text_window.textMargin
                topPadding: text_window.textMargin
                bottomPadding: text_window.textMargin
                // The text layer draws text without a colour of its own in black.
                color: "black"
                font.family: "Calibri"
                font.pointSize: 72

                onPressAndHold: context_menu.openAt(event.x, event.y)
                onReleased: {
                    if (event.button === Qt.LeftButton)
                        context_menu.visible = false
                }
            }

            ScrollBar.vertical: ScrollBar {
                policy: text_flick.contentHeight > text_flick.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
        }

        // The right button opens the context menu; the left one stays the text's.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onReleased: context_menu.openAt(mouse.x, mouse.y)
        }

        Rectangle {
            id: context_menu
            objectName: "text_context_menu"
            visible: false
            z: 2
            width: getScaledValue(200)
            height: menu_column.height + getScaledValue(10)
            color: "white"
            border.color: "#9DB2B2"

            function openAt(px, py) {
                x = Math.min(px, text_frame.width - width)
                y = Math.min(py, text_frame.height - height)
                visible = true
            }

            Column {
                id: menu_column
                y: getScaledValue(5)
                width: parent.width
                Repeater {
                    model: [
                        { name: "copy", text: "Копировать", icon: "qrc:/files/gallery/btn_copy.svg" },
                        { name: "cut", text: "Вырезать", icon: "qrc:/files/gallery/btn_cut.svg" },
                        { name: "paste", text: "Вставить", icon: "qrc:/files/gallery/btn_paste.svg" }
                    ]
                    delegate: ItemDelegate {
                        objectName: "text_menu_" + modelData.name
                        width: menu_column.width
                        height: getScaledValue(44)
                        enabled: modelData.name === "paste" ? text_area.canPaste
                                                            : text_area.selectionStart !== text_area.selectionEnd
                        opacity: enabled ? 1 : 0.5
                        icon.source: modelData.icon
                        icon.color: "transparent"
                        icon.width: getScaledValue(28)
                        icon.height: getScaledValue(28)
                        text: modelData.text
                        font.family: "Calibri"
                        font.pixelSize: getScaledValue(18)
                        onClicked: {
                            if (modelData.name === "copy")
                                text_area.copy()
                            else if (modelData.name === "cut")
                                text_area.cut()
                            else
                                text_area.paste()
                            context_menu.visible = false
                        }
                    }
                }
            }
        }

        Image {
            id: resize_handle
            objectName: "text_resize"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: getScaledValue(30)
            height: width
            rotation: -90
            source: "qrc:/files/btn_window_size_left.svg"
            sourceSize.width: width
            sourceSize.height: height
            opacity: resize_area.containsMouse || resize_area.pressed ? 1 : 0.5

            MouseArea {
                id: resize_area
                anchors.fill: parent
                hoverEnabled: true
                property point start
                property size initial
                onPressed: {
                    start = mapToItem(text_window, mouse.x, mouse.y)
                    initial = Qt.size(text_frame.width, text_frame.height)
                }
                onPositionChanged: {
                    if (!pressed)
                        return
                    var p = mapToItem(text_window, mouse.x, mouse.y)
                    text_frame.width = Math.max(initial.width + p.x - start.x, 100)
                    text_frame.height = Math.max(initial.height + p.y - start.y, 100)
                }
            }
        }
    }

    Rectangle {
        id: format_bar
        objectName: "text_format_bar"
        width: getScaledValue(710)
        height: getScaledValue(60)
        color: "white"
        border.color: "#9DB2B2"
        radius: getScaledValue(10)

        MouseArea {
            anchors.fill: parent
            drag.target: format_bar
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: text_window.width - format_bar.width
            drag.maximumY: text_window.height - format_bar.height
        }

        Row {
            anchors.fill: parent
            anchors.margins: getScaledValue(10)
            spacing: getScaledValue(5)

            ComboBox {
                id: font_box
                objectName: "text_font_family"
                width: Math.min(getScaledValue(180), implicitWidth)
                height: parent.height
                enabled: text_window.hasSelection
                opacity: enabled ? 1 : 0.5
                model: Qt.fontFamilies()
                displayText: document.fontFamily
                font.family: "Calibri"
                font.pixelSize: getScaledValue(16)
                popup.height: 300
                indicator: Image {
                    x: font_box.width - width - getScaledValue(4)
                    anchors.verticalCenter: parent.verticalCenter
                    width: getScaledValue(16)
                    height: width
                    source: "qrc:/files/text_menu/arrow_down.svg"
                    sourceSize.width: width
                    sourceSize.height: height
                }
                onActivated: {
                    document.fontFamily = textAt(index)
                    text_window.refocus()
                }
            }

            ComboBox {
                id: size_box
                objectName: "text_font_size"
                width: getScaledValue(80)
                height: parent.height
                enabled: text_window.hasSelection
                opacity: enabled ? 1 : 0.5
                editable: true
                model: [17, 24, 36, 48, 60, 72, 84, 96]
                // The field shows the size at the cursor; typing only overrides it until it moves.
                editText: document.fontSize > 0 ? String(document.fontSize) : ""
                font.family: "Calibri"
                font.pixelSize: getScaledValue(16)
                validator: IntValidator { bottom: 5; top: 99 }
                indicator: Image {
                    x: size_box.width - width - getScaledValue(4)
                    anchors.verticalCenter: parent.verticalCenter
                    width: getScaledValue(16)
                    height: width
                    source: "qrc:/files/text_menu/arrow_down.svg"
                    sourceSize.width: width
                    sourceSize.height: height
                }
                onActivated: {
                    document.fontSize = parseInt(textAt(index))
                    text_window.refocus()
                }
                onAccepted: {
                    if (acceptableInput)
                        document.fontSize = parseInt(editText)
                    text_window.refocus()
                }
            }

            Repeater {
                model: [
                    { name: "bold", letter: "Ж" },
                    { name: "italic", letter: "К" },
                    { name: "underline", letter: "Ч" }
                ]
                delegate: Rectangle {
                    objectName: "text_" + modelData.name
                    property bool on: document[modelData.name]
                    width: getScaledValue(30)
                    height: width
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: text_window.hasSelection
                    opacity: enabled ? 1 : 0.5
                    color: "transparent"
                    border.width: on ? 1 : 0
                    border.color: "#9DB2B2"
                    scale: letter_press.pressed ? 0.9 : 1
                    Behavior on scale { NumberAnimation { duration: 200 } }
                    Text {
                        anchors.centerIn: parent
                        text: modelData.letter
                        font.family: "Calibri"
                        font.pixelSize: getScaledValue(18)
                        font.bold: modelData.name === "bold"
                        font.italic: modelData.name === "italic"
                        font.underline: modelData.name === "underline"
                    }
                    MouseArea {
                        id: letter_press
                        anchors.fill: parent
                        onClicked: {
                            document[modelData.name] = !parent.on
                            text_window.refocus()
                        }
                    }
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Цвет:"
                font.family: "Calibri"
                font.pixelSize: getScaledValue(18)
                opacity: text_window.hasSelection ? 1 : 0.5
            }

            Rectangle {
                id: color_button
                objectName: "text_color"
                width: getScaledValue(30)
                height: width
                radius: width / 2
                anchors.verticalCenter: parent.verticalCenter
                enabled: text_window.hasSelection
                opacity: enabled ? 1 : 0.5
                color: document.textColor
                border.width: 1
                border.color: "#9DB2B2"
                scale: color_press.pressed ? 0.9 : 1
                Behavior on scale { NumberAnimation { duration: 200 } }
                MouseArea {
                    id: color_press
                    anchors.fill: parent
                    onClicked: {
                        if (mini_palette.show) {
                            mini_palette.show = false
                        } else {
                            text_wheel.setColor(document.textColor)
                            mini_palette.x = Math.round(format_bar.x + getScaledValue(324))
                            mini_palette.y = Math.round(text_frame.y + getScaledValue(14))
                            mini_palette.show = true
                        }
                        text_window.refocus()
                    }
                }
            }

            Repeater {
                model: [
                    { name: "left", value: Qt.AlignLeft },
                    { name: "center", value: Qt.AlignHCenter },
                    { name: "right", value: Qt.AlignRight },
                    { name: "justify", value: Qt.AlignJustify }
                ]
                delegate: Rectangle {
                    objectName: "text_align_" + modelData.name
                    width: getScaledValue(40)
                    height: width
                    anchors.verticalCenter: parent.verticalCenter
                    color: "transparent"
                    border.width: document.alignment === modelData.value ? 1 : 0
                    border.color: "#9DB2B2"
                    scale: align_press.pressed ? 0.9 : 1
                    Behavior on scale { NumberAnimation { duration: 200 } }
                    Image {
                        anchors.fill: parent
                        source: "qrc:/files/text_menu/align_" + modelData.name + ".svg"
                        sourceSize.width: width
                        sourceSize.height: height
                    }
                    MouseArea {
                        id: align_press
                        anchors.fill: parent
                        onClicked: {
                            document.alignment = modelData.value
                            text_window.refocus()
                        }
                    }
                }
            }

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: getScaledValue(32)
                height: width
                source: "qrc:/files/text_menu/nav.svg"
                sourceSize.width: width
                sourceSize.height: height
            }
        }
    }

    Image {
        id: mini_palette
        objectName: "text_mini_palette"
        property bool show: false
        visible: show
        width: getScaledValue(222)
        height: getScaledValue(400)
        source: "qrc:/files/palette/color_pallete_body.svg"
        sourceSize.width: width
        sourceSize.height: height

        // Presses stay here; the upper half drags the palette.
        MouseArea {
            anchors.fill: parent
        }
        MouseArea {
            width: parent.width
            height: parent.height / 2
            drag.target: mini_palette
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: text_window.width - mini_palette.width
            drag.maximumY: text_window.height - mini_palette.height
        }

        UIButton {
            objectName: "text_palette_close"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: getScaledValue(6)
            scale_factor: getScaledValue(28) / 64
            button_body.icon.source: "qrc:/files/top_menu/close_app_btn.svg"
            button_body.onClicked: mini_palette.show = false
        }

        ColorWheel {
            id: text_wheel
            objectName: "text_wheel"
            width: getScaledValue(280)
            height: getScaledValue(280)
            anchors.horizontalCenter: parent.horizontalCenter
            y: getScaledValue(20)
            onColorChanged: document.textColor = color
        }

        Grid {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: text_wheel.bottom
            anchors.topMargin: getScaledValue(6)
            columns: 6
            spacing: getScaledValue(6)
            Repeater {
                model: ["white", "blue", "#ffc000", "yellow", "green", "red",
                        "black", "#c351d0", "#059e8f", "#00b0f0", "#966423", "#9e2525"]
                delegate: Rectangle {
                    objectName: "text_swatch_" + modelData
                    width: getScaledValue(25)
                    height: width
                    radius: width / 2
                    color: modelData
                    border.width: 1
                    border.color: "#9DB2B2"
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            text_wheel.setColor(modelData)
                            text_wheel.colorChanged(text_wheel.color)
                        }
                    }
                }
            }
        }
    }
}
