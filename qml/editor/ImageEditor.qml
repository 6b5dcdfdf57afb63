import QtQuick 2.15
import QtQuick.Controls 2.15
import Tavri 1.0

// The picture editor window: adjusts, mirrors, crops and clears a colour of
// the selected layer's picture; `closed` asks the main window for the hand-back.
Rectangle {
    id: image_editor

    property alias sourceImage: t_image.sourceImage
    property alias tImage: t_image
    property alias colorRemovalMode: remove_color_button.checked
    property alias cropMode: crop_button.checked
    readonly property int minCropAreaSize: getScaledValue(120)
    readonly property int pictureWidth: getScaledValue(381)
    readonly property int pictureHeight: getScaledValue(220)

    // Emitted when the opacity reaches 0, before the window resets itself.
    signal closed()

    function bake() {
        return t_image.bake()
    }

    function modesOff() {
        remove_color_button.checked = false
        crop_button.checked = false
        t_image.bitmapCursor = ""
    }

    function resetCropFrame() {
        crop_frame.width = getScaledValue(174)
        crop_frame.height = getScaledValue(169)
        crop_frame.x = Math.round((picture_area.width - crop_frame.width) / 2)
        crop_frame.y = Math.round((picture_area.height - crop_frame.height) / 2)
    }

    function resetControls() {
        modesOff()
        brightness_slider.value = 0
        alpha_slider.value = 0
        saturation_slider.value = 0
        contrast_slider.value = 0
        hue_slider.value = 0
        t_image.byDefault()
        resetCropFrame()
        if (parent) {
            x = Math.round((parent.width - width) / 2)
            y = Math.round((parent.height - height) / 2)
        }
    }

    width: getScaledValue(889 + 30)
    height: getScaledValue(495 + 30)
    radius: getScaledValue(18)
    color: "white"
    border.color: "#9DB2B2"
    opacity: 0
    visible: false

    Behavior on opacity { NumberAnimation { duration: 300 } }

    onOpacityChanged: {
        if (opacity > 0 && !visible) {
            visible = true
        } else if (opacity === 0 && visible) {
            image_editor.closed()
            visible = false
        }
    }
    onVisibleChanged: resetControls()

    // The three square corners.
    Rectangle { x: 0; y: 0; width: parent.radius; height: parent.radius; color: "white"; border.color: "#9DB2B2"
        Rectangle { x: 1; y: 1; width: parent.width; height: parent.height; color: "white" } }
    Rectangle { x: 0; y: parent.height - height; width: parent.radius; height: parent.radius; color: "white"; border.color: "#9DB2B2"
        Rectangle { x: 1; y: -1; width: parent.width; height: parent.height; color: "white" } }
    Rectangle { x: parent.width - width; y: parent.height - height; width: parent.radius; height: parent.radius; color: "white"; border.color: "#9DB2B2"
        Rectangle { x: -1; y: -1; width: parent.width; height: parent.height; color: "white" } }

    // Presses on the background turn the modes off and drag the window;
    // none of them reaches the canvas.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        drag.target: image_editor
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: image_editor.parent ? image_editor.parent.width - image_editor.width : 0
        drag.maximumY: image_editor.parent ? image_editor.parent.height - image_editor.height : 0
        onPressed: image_editor.modesOff()
    }

    Text {
        anchors.top: parent.top
        anchors.topMargin: getScaledValue(14)
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Редактор картинки"
        font.family: "Calibri"
        font.pixelSize: getScaledValue(14)
        color: "#444444"
    }

    RoundButton {
        objectName: "image_editor_close"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: getScaledValue(10)
        width: getScaledValue(32)
        height: width
        padding: 0
        icon.source: "qrc:/files/image_editor/btn_close.svg"
        icon.width: width
        icon.height: height
        icon.color: "transparent"
        background: Item {}
        onClicked: {
            t_image.byDefault()
            image_editor.opacity = 0
        }
    }

    Rectangle {
        id: picture_area
        x: getScaledValue(42)
        y: getScaledValue(62)
        width: image_editor.pictureWidth
        height: image_editor.pictureHeight
        color: "#E0E0E0"

        TImage {
            id: t_image
            objectName: "image_editor_timage"
            anchors.fill: parent
            preserveAspectRatio: true
        }

        MouseArea {
            objectName: "image_editor_remove_area"
            anchors.fill: parent
            enabled: image_editor.colorRemovalMode
            hoverEnabled: enabled
            onEntered: if (image_editor.colorRemovalMode) t_image.bitmapCursor = ":/files/cs_wand.png"
            onExited: if (image_editor.colorRemovalMode) t_image.bitmapCursor = ""
            onClicked: t_image.removeColor(Qt.point(mouse.x, mouse.y))
        }

        // Crop mode: the picture dimmed except inside the frame.
        Item {
            id: crop_layer
            anchors.fill: parent
            visible: image_editor.cropMode

            Rectangle { x: 0; y: 0; width: parent.width; height: crop_frame.y; color: "black"; opacity: 0.5 }
            Rectangle { x: 0; y: crop_frame.y + crop_frame.height; width: parent.width
                height: parent.height - y; color: "black"; opacity: 0.5 }
            Rectangle { x: 0; y: crop_frame.y; width: crop_frame.x; height: crop_frame.height; color: "black"; opacity: 0.5 }
            Rectangle { x: crop_frame.x + crop_frame.width; y: crop_frame.y; width: parent.width - x
                height: crop_frame.height; color: "black"; opacity: 0.5 }

            Item {
                id: crop_frame
                objectName: "image_editor_crop_frame"

                MouseArea {
                    anchors.fill: parent
                    drag.target: crop_frame
                    drag.minimumX: 0
                    drag.minimumY: 0
                    drag.maximumX: crop_layer.width - crop_frame.width
                    drag.maximumY: crop_layer.height - crop_frame.height
                }

                Repeater {
                    model: 4
                    delegate: Item {
                        id: corner
                        readonly property bool leftSide: index === 0 || index === 2
                        readonly property bool topSide: index < 2
                        width: getScaledValue(30)
                        height: width
                        x: leftSide ? 0 : crop_frame.width - width
                        y: topSide ? 0 : crop_frame.height - height

                        Rectangle { x: corner.leftSide ? 0 : parent.width - 3; y: 0; width: 3; height: parent.height; color: "#979797" }
                        Rectangle { x: 0; y: corner.topSide ? 0 : parent.height - 3; width: parent.width; height: 3; color: "#979797" }

                        MouseArea {
                            anchors.fill: parent
                            onPositionChanged: {
                                var p = mapToItem(crop_layer, mouse.x, mouse.y)
                                var min = image_editor.minCropAreaSize
                                var px = Math.max(0, Math.min(crop_layer.width, p.x))
                                var py = Math.max(0, Math.min(crop_layer.height, p.y))
                                if (corner.leftSide) {
                                    var right = crop_frame.x + crop_frame.width
                                    var nx = Math.min(px, right - min)
                                    crop_frame.x = nx
                                    crop_frame.width = right - nx
                                } else {
                                    crop_frame.width = Math.max(min, px - crop_frame.x)
                                }
                                if (corner.topSide) {
                                    var bottom = crop_frame.y + crop_frame.height
                                    var ny = Math.min(py, bottom - min)
                                    crop_frame.y = ny
                                    crop_frame.height = bottom - ny
                                } else {
                                    crop_frame.height = Math.max(min, py - crop_frame.y)
                                }
                            }
                        }
                    }
                }

                RoundButton {
                    objectName: "image_editor_scissors"
                    anchors.centerIn: parent
                    width: getScaledValue(32)
                    height: width
                    padding: 0
                    icon.source: "qrc:/files/image_editor/btn_scissors.svg"
                    icon.width: width
                    icon.height: height
                    icon.color: "transparent"
                    background: Item {}
                    onClicked: t_image.crop(Qt.rect(crop_frame.x, crop_frame.y, crop_frame.width, crop_frame.height))
                }
            }
        }
    }

    Column {
        anchors.left: picture_area.right
        anchors.leftMargin: getScaledValue(44)
        anchors.top: picture_area.top
        spacing: getScaledValue(15)

        EditorModeButton {
            id: remove_color_button
            objectName: "image_editor_remove_color"
            checkable: true
            icon: "qrc:/files/image_editor/btn_remove_color.svg"
            text: "Удалить цвет"
            onCheckedChanged: if (checked) crop_button.checked = false
        }
        EditorModeButton {
            objectName: "image_editor_mirror_vertical"
            icon: "qrc:/files/image_editor/btn_mirror_vertical.svg"
            text: "Отразить по вертикали"
            onClicked: {
                image_editor.modesOff()
                t_image.verticalMirror = !t_image.verticalMirror
            }
        }
        EditorModeButton {
            objectName: "image_editor_mirror_horizontal"
            icon: "qrc:/files/image_editor/btn_mirror_horizontal.svg"
            text: "Отразить по горизонтали"
            onClicked: {
                image_editor.modesOff()
                t_image.horizontalMirror = !t_image.horizontalMirror
            }
        }
        EditorModeButton {
            id: crop_button
            objectName: "image_editor_crop"
            checkable: true
            icon: "qrc:/files/image_editor/btn_crop.svg"
            text: "Обрезать"
            onCheckedChanged: {
                if (checked) {
                    remove_color_button.checked = false
                    t_image.bitmapCursor = ""
                }
            }
        }
    }

    Grid {
        anchors.left: picture_area.left
        anchors.top: picture_area.bottom
        anchors.topMargin: getScaledValue(31)
        columns: 2
        rowSpacing: getScaledValue(31)
        columnSpacing: getScaledValue(91)

        AdjustSlider {
            id: brightness_slider
            objectName: "image_editor_brightness"
            from: -1; to: 1; text: "Яркость"
            onValueChanged: { image_editor.modesOff(); t_image.brightness = value }
            onReleased: t_image.handleReleased()
        }
        AdjustSlider {
            id: alpha_slider
            objectName: "image_editor_alpha"
            from: 0; to: 1; text: "Прозрачность"
            onValueChanged: { image_editor.modesOff(); t_image.alpha = value }
            onReleased: t_image.handleReleased()
        }
        AdjustSlider {
            id: saturation_slider
            objectName: "image_editor_saturation"
            from: -1; to: 1; text: "Насыщенность"
            onValueChanged: { image_editor.modesOff(); t_image.saturation = value }
            onReleased: t_image.handleReleased()
        }
        AdjustSlider {
            id: contrast_slider
            objectName: "image_editor_contrast"
            from: -1; to: 1; text: "Контрастность"
            onValueChanged: { image_editor.modesOff(); t_image.contrast = value }
            onReleased: t_image.handleReleased()
        }
        AdjustSlider {
            id: hue_slider
            objectName: "image_editor_hue"
            from: -1; to: 1; text: "Цвет"
            onValueChanged: { image_editor.modesOff(); t_image.hue = value }
            onReleased: t_image.handleReleased()
        }
    }

    Connections {
        target: t_image
        function onBrightnessChanged(val) { brightness_slider.value = val }
        function onAlphaChanged(val) { alpha_slider.value = val }
        function onSaturationChanged(val) { saturation_slider.value = val }
        function onContrastChanged(val) { contrast_slider.value = val }
        function onHueChanged(val) { hue_slider.value = val }
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: getScaledValue(28)
        spacing: getScaledValue(15)

        Repeater {
            model: [
                { name: "undo", icon: "qrc:/files/btn_history_back.svg", back: true },
                { name: "redo", icon: "qrc:/files/btn_history_next.svg", back: false }
            ]
            delegate: RoundButton {
                objectName: "image_editor_" + modelData.name
                readonly property bool available: modelData.back ? t_image.isHistoryBack : t_image.isHistoryForward
                width: getScaledValue(72)
                height: getScaledValue(38)
                padding: 0
                enabled: available
                opacity: available ? 1 : 0.5
                icon.source: modelData.icon
                icon.width: width
                icon.height: height
                icon.color: "transparent"
                background: Item {}
                onClicked: {
                    image_editor.modesOff()
                    t_image.historyAction(modelData.back)
                }
            }
        }
        EditorModeButton {
            objectName: "image_editor_save"
            icon: "qrc:/files/image_editor/btn_save.svg"
            text: "Сохранить настройки"
            onClicked: image_editor.opacity = 0
        }
        EditorModeButton {
            objectName: "image_editor_reset"
            icon: "qrc:/files/image_editor/btn_reset.svg"
            text: "Сбросить настройки"
            onClicked: {
                image_editor.modesOff()
                t_image.byDefault()
            }
        }
    }
}
