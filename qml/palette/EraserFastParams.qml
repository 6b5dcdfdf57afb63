import QtQuick 2.15
import "../kit"

// Quick settings of the eraser in the right menu: erase all and the size.
Item {
    id: eraser_params

    property bool isShow: false
    property bool isActive: false
    property int iconSize: getScaledValue(60)
    property alias button_body: main_button
    property alias size_control: size_slider

    signal activated()
    signal eraseAll()

    function toggle() {
        isShow = !isShow
    }

    width: iconSize
    height: main_button.height

    QuickRow {
        anchors.right: main_button.left
        anchors.rightMargin: getScaledValue(8)
        shown: eraser_params.isShow && main_button.opacity > 0

        UIButton {
            objectName: "btn_erase_all"
            anchors.verticalCenter: parent.verticalCenter
            scale_factor: getScaledValue(44) / 64
            button_body.icon.source: "qrc:/files/right_menu/btn_erase_all.svg"
            button_body.onClicked: eraser_params.eraseAll()
        }

        QuickSlider {
            id: size_slider
            objectName: "eraser_size"
            from: 1
            to: 100
            value: 60
            handleColor: "#1f75de"
        }
    }

    UIButtonText {
        id: main_button
        objectName: "btn_eraser"
        scale_factor: eraser_params.iconSize / 64
        button_body.icon.source: "qrc:/files/right_menu/btn_eraser.svg"
        button_text.text: "Ластик"
        button_body.onClicked: {
            eraser_params.toggle()
            eraser_params.activated()
        }

        IndicatorRing {
            anchors.centerIn: undefined
            x: -ringWidth
            y: -ringWidth
            width: main_button.width + 2 * ringWidth
            ringWidth: getScaledValue(4)
            ringColor: "#1f75de"
            opacity: eraser_params.isActive ? 1 : 0
        }
    }
}
