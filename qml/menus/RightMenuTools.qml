import QtQuick 2.15
import "../kit"

// The tools button of the right menu and the row of tools it opens.
Item {
    id: right_menu_tools

    property bool isShow: false
    property int iconSize: getScaledValue(60)
    property alias button_body: tools_button
    // The two rings that follow a state rather than an action.
    property bool keyboardEnabled: false
    property bool selectorAllowed: true
    readonly property var buttons: [
        { name: "btn_keyboard", label: "Клавиатура" },
        { name: "btn_selector", label: "Селектор" },
        { name: "btn_printer", label: "Печать" },
        { name: "btn_show_browser", label: "Интернет" },
        { name: "btn_background", label: "Фоны" },
        { name: "btn_show_gallery", label: "Библиотека" },
        { name: "btn_scissors", label: "Вырезать" },
        { name: "btn_curtain", label: "Таймер" },
        { name: "btn_resizable_curtain", label: "Шторка" },
        { name: "btn_flashlight", label: "Фонарик" },
        { name: "btn_loupe", label: "Лупа" }
    ]
    property var indicators: ({})

    signal clicked(var button)

    function toggle() {
        isShow = !isShow
        var count = tool_buttons.count
        for (var i = 0; i < count; ++i)
            tool_buttons.itemAt(i).slide(isShow ? count - i : i)
    }

    function setIndicator(name, on) {
        var copy = Object.assign({}, indicators)
        copy[name] = on
        indicators = copy
    }

    function disableIndicators() {
        indicators = ({})
    }

    function findButton(name) {
        for (var i = 0; i < tool_buttons.count; ++i) {
            if (tool_buttons.itemAt(i).name === name)
                return tool_buttons.itemAt(i)
        }
        return null
    }

    function getBackgroundButtonRect() {
        var button = findButton("btn_background")
        if (!button)
            return Qt.rect(0, 0, 0, 0)
        var p = button.mapToGlobal(0, 0)
        return Qt.rect(p.x, p.y, button.width, button.width)
    }

    width: iconSize
    height: tools_button.height

    Rectangle {
        id: row_background
        readonly property int count: tool_buttons.count
        anchors.verticalCenter: tools_button.verticalCenter
        anchors.right: tools_button.left
        anchors.rightMargin: getScaledValue(4)
        width: count * (right_menu_tools.iconSize + getScaledValue(12)) + getScaledValue(8)
        height: right_menu_tools.iconSize + getScaledValue(30)
        radius: getScaledValue(12)
        color: "#f2ffffff"
        border.width: 1
        border.color: "#c9d3dc"
        opacity: right_menu_tools.isShow ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
        }
    }

    Repeater {
        id: tool_buttons
        model: right_menu_tools.buttons
        delegate: UIButtonText {
            id: tool_button
            property string name: modelData.name
            property real placeX: -(right_menu_tools.buttons.length - index) * (right_menu_tools.iconSize + getScaledValue(12))
            property int animIndex: 0
            property bool ringOn: name === "btn_keyboard" ? right_menu_tools.keyboardEnabled
                                : name === "btn_selector" ? right_menu_tools.selectorAllowed
                                : right_menu_tools.indicators[name] === true

            function slide(animationIndex) {
                animIndex = animationIndex
                tool_slide.restart()
            }

            objectName: name
            scale_factor: right_menu_tools.iconSize / 64
            anchors.verticalCenter: tools_button.verticalCenter
            anchors.verticalCenterOffset: getScaledValue(8)
            x: 0
            opacity: 0
            button_body.icon.source: "qrc:/files/right_menu/tools/" + name + ".svg"
            button_text.text: modelData.label
            button_body.onClicked: right_menu_tools.clicked(name)

            ParallelAnimation {
                id: tool_slide
                SequentialAnimation {
                    PauseAnimation { duration: tool_button.animIndex * 10 }
                    NumberAnimation {
                        target: tool_button; property: "x"
                        to: right_menu_tools.isShow ? tool_button.placeX : 0
                        duration: Math.max(0, 100 - tool_button.animIndex * 4)
                    }
                }
                SequentialAnimation {
                    PauseAnimation { duration: tool_button.animIndex * 10 }
                    NumberAnimation {
                        target: tool_button; property: "opacity"
                        to: right_menu_tools.isShow ? 1 : 0
                        duration: Math.max(0, 100 - tool_button.animIndex * 4)
                    }
                }
            }

            IndicatorRing {
                anchors.centerIn: undefined
                x: -ringWidth
                y: -ringWidth
                width: tool_button.width + 2 * ringWidth
                ringWidth: 2
                ringColor: "#5ab039"
                opacity: tool_button.ringOn ? 1 : 0
            }
        }
    }

    UIButton {
        id: tools_button
        objectName: "btn_tools"
        scale_factor: right_menu_tools.iconSize / 64
        button_body.icon.source: "qrc:/files/right_menu/btn_tools.svg"
        button_body.onClicked: right_menu_tools.toggle()
    }
}
