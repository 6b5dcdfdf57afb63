import QtQuick 2.15
import QtQuick.VirtualKeyboard 2.15
import QtQuick.VirtualKeyboard.Settings 2.15

// The on-screen keyboard: half its parent wide, rising from the bottom edge,
// dragged by the strips at its sides, switching between the two languages.
InputPanel {
    id: panel

    // The user's switch: the panel shows only while it is on.
    property bool shown: true
    readonly property var locales: ["en_GB", "ru_RU"]

    width: parent ? parent.width / 2 : 0
    visible: shown && Qt.inputMethod.visible
    externalLanguageSwitchEnabled: true

    onVisibleChanged: {
        if (visible && parent) {
            x = Math.round((parent.width - width) / 2)
            y = parent.height - height
        }
    }
    onExternalLanguageSwitch: {
        var current = locales.indexOf(VirtualKeyboardSettings.locale)
        VirtualKeyboardSettings.locale = locales[(current + 1) % locales.length]
    }

    Component.onCompleted: {
        VirtualKeyboardSettings.activeLocales = locales
        if (parent) {
            x = Math.round((parent.width - width) / 2)
            y = parent.height
        }
    }

    Repeater {
        model: 2
        MouseArea {
            width: panel.width / 26
            height: panel.height
            x: index === 0 ? 0 : panel.width - width
            drag.target: panel
            drag.minimumX: -panel.width / 2
            drag.maximumX: panel.parent ? panel.parent.width - panel.width / 2 : 0
            drag.minimumY: -panel.height / 2
            drag.maximumY: panel.parent ? panel.parent.height - panel.height / 2 : 0
        }
    }
}
