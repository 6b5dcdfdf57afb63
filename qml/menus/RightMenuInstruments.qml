import QtQuick 2.15
import "../kit"

// The ruler and the compass in the right menu.
Item {
    id: instruments

    property bool isShow: false
    property bool isActive: (ruler !== null && ruler.opacity > 0) || (compass !== null && compass.opacity > 0)
    property int iconSize: getScaledValue(60)
    property alias button_body: main_button

    // The instruments on the main screen, for the rings.
    property var ruler: null
    property var compass: null

    // "btn_compass" or "btn_ruler".
    signal toolClicked(string button)

    function toggle() {
        isShow = !isShow
    }

    width: iconSize
    height: main_button.height

    QuickRow {
        anchors.right: main_button.left
        anchors.rightMargin: getScaledValue(8)
        shown: instruments.isShow && main_button.opacity > 0

        Repeater {
            model: [
                { name: "btn_compass", icon: "qrc:/files/tools/compass.svg" },
                { name: "btn_ruler", icon: "qrc:/files/tools/ruler.svg" }
            ]
            delegate: UIButton {
                objectName: modelData.name
                scale_factor: getScaledValue(44) / 64
                button_body.icon.source: modelData.icon
                button_body.onClicked: instruments.toolClicked(modelData.name)
                IndicatorRing {
                    ringWidth: getScaledValue(2)
                    property var tool: modelData.name === "btn_ruler" ? instruments.ruler : instruments.compass
                    opacity: tool ? tool.opacity : 0
                }
            }
        }
    }

    UIButtonText {
        id: main_button
        objectName: "btn_instruments"
        scale_factor: instruments.iconSize / 64
        button_body.icon.source: "qrc:/files/right_menu/btn_instruments.svg"
        button_text.text: "Инструменты"
        button_body.onClicked: instruments.toggle()
    }
}
