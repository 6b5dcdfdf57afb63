import QtQuick 2.15
import QtQuick.Controls 2.15
import "../kit"
import "../dialogs"

// The "Интернет" panel: an address, a live preview of the page, and the
// bookmarks saved with a picture of their page.
Rectangle {
    id: browser_window

    property int minWidth: getScaledValue(960)
    property int minHeight: getScaledValue(720)
    property rect normalArea
    property var canvas: null
    property var notification: null
    property var mainWindow: null
    property var favorites: typeof browserFavorites !== "undefined" ? browserFavorites : null
    readonly property alias addressField: address_field
    readonly property alias bookmarkPopup: bookmark_popup
    readonly property alias list: favorites_list
    readonly property alias pageLoader: page_loader
    readonly property bool maximized: maximize_toggle.button_body.checked

    function show() {
        opacity = 1
        if (parent) {
            x = Math.floor((parent.width - width) / 2)
            y = Math.floor((parent.height - height) / 2)
        }
    }

    function hide() {
        opacity = 0
        bookmark_popup.visible = false
        if (canvas)
            canvas.forceActiveFocus()
    }

    function loadAddress() {
        if (page_loader.item)
            page_loader.item.url = utils.fromUserInput(address_field.text)
    }

    function togglePopup() {
        if (bookmark_popup.visible) {
            bookmark_popup.visible = false
            return
        }
        loadAddress()
        bookmark_popup.visible = true
    }

    function animateTo(r) {
        x_anim.to = r.x; y_anim.to = r.y; w_anim.to = r.width; h_anim.to = r.height
        geometry_animation.restart()
    }

    function resizeTo(left, right, bottom) {
        var l = Math.max(0, left), r = Math.min(parent.width, right)
        if (r - l < minWidth) {
            if (left !== x)
                l = r - minWidth
            else
                r = l + minWidth
        }
        x = l
        width = r - l
        height = Math.max(minHeight, Math.min(parent.height, bottom) - y)
    }

    width: minWidth + 30
    height: minHeight + 30
    color: "white"
    border.width: 1
    border.color: "#9DB2B2"
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    ParallelAnimation {
        id: geometry_animation
        NumberAnimation { id: x_anim; target: browser_window; property: "x"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { id: y_anim; target: browser_window; property: "y"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { id: w_anim; target: browser_window; property: "width"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { id: h_anim; target: browser_window; property: "height"; duration: 200; easing.type: Easing.InOutQuad }
    }

    // Presses on the panel never reach the canvas; one beside the open popup closes it.
    MouseArea {
        anchors.fill: parent
        onPressed: {
            if (bookmark_popup.visible) {
                var p = mapToItem(bookmark_popup, mouse.x, mouse.y)
                if (!bookmark_popup.contains(p))
                    bookmark_popup.visible = false
            }
        }
    }

    // Header: title, maximise, close; dragging it moves the panel.
    Item {
        id: header
        width: parent.width
        height: getScaledValue(60)

        MouseArea {
            anchors.fill: parent
            drag.target: browser_window.maximized ? null : browser_window
            drag.minimumX: 0
            drag.minimumY: 0
            drag.maximumX: browser_window.parent ? browser_window.parent.width - browser_window.width : 0
            drag.maximumY: browser_window.parent ? browser_window.parent.height - browser_window.height : 0
        }
        Text {
            anchors.left: parent.left
            anchors.leftMargin: getScaledValue(20)
            anchors.verticalCenter: parent.verticalCenter
            text: "Интернет"
            color: "#a3a3a2"
            font.family: "Calibri"
            font.pointSize: getScaledValue(24)
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: getScaledValue(10)
            anchors.verticalCenter: parent.verticalCenter
            spacing: getScaledValue(8)
            ToggleButton {
                id: maximize_toggle
                objectName: "browser_maximize"
                width: getScaledValue(40)
                height: width
                first: "qrc:/files/browser/btn_window_size_max.svg"
                second: "qrc:/files/browser/btn_window_size_max_restore.svg"
                button_body.onToggled: {
                    if (button_body.checked) {
                        browser_window.normalArea = Qt.rect(browser_window.x, browser_window.y,
                                                            browser_window.width, browser_window.height)
                        browser_window.z = 2
                        browser_window.animateTo(Qt.rect(0, 0, browser_window.parent.width,
                                                         browser_window.parent.height))
                    } else {
                        browser_window.z = 0
                        browser_window.animateTo(browser_window.normalArea)
                    }
                }
            }
            UIButton {
                objectName: "browser_close"
                scale_factor: getScaledValue(40) / 64
                button_body.icon.source: "qrc:/files/top_menu/close_app_btn.svg"
                button_body.onClicked: browser_window.hide()
            }
        }
    }

    // Address field with its bookmark button.
    Rectangle {
        id: address_frame
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: bookmark_button.left
        anchors.margins: getScaledValue(15)
        height: getScaledValue(45)
        radius: height / 2
        border.color: "#CAE0E8"
        border.width: 2

        TextField {
            id: address_field
            objectName: "browser_address"
            anchors.fill: parent
            anchors.leftMargin: getScaledValue(15)
            anchors.rightMargin: getScaledValue(15)
            background: Item {}
            font.pointSize: getScaledValue(14)
            placeholderText: "Введите адрес сайта"
            selectByMouse: true
            onAccepted: {
                browser_window.loadAddress()
                bookmark_popup.visible = true
            }
            onTextChanged: bookmark_popup.visible = false
            onPressAndHold: context_menu.popup()
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: context_menu.popup()
            }
        }

        Menu {
            id: context_menu
            onClosed: address_field.forceActiveFocus()
            MenuItem {
                text: "Копировать"
                icon.source: "qrc:/files/context_menu/btn_copy.svg"
                enabled: address_field.selectedText.length > 0
                opacity: enabled ? 1 : 0.5
                onTriggered: address_field.copy()
            }
            MenuItem {
                text: "Вырезать"
                icon.source: "qrc:/files/context_menu/btn_cut.svg"
                enabled: address_field.selectedText.length > 0
                opacity: enabled ? 1 : 0.5
                onTriggered: address_field.cut()
            }
            MenuItem {
                text: "Вставить"
                icon.source: "qrc:/files/context_menu/btn_paste.svg"
                enabled: address_field.canPaste
                opacity: enabled ? 1 : 0.5
                onTriggered: address_field.paste()
            }
            MenuItem {
                text: "Очистить всё"
                icon.source: "qrc:/files/context_menu/btn_clear.svg"
                enabled: address_field.text.length > 0
                opacity: enabled ? 1 : 0.5
                onTriggered: address_field.clear()
            }
        }
    }

    UIButton {
        id: bookmark_button
        objectName: "browser_bookmark"
        anchors.right: parent.right
        anchors.rightMargin: getScaledValue(15)
        anchors.verticalCenter: address_frame.verticalCenter
        scale_factor: getScaledValue(45) / 64
        enabled: address_field.text.length > 0
        opacity: enabled ? 1 : 0.3
        button_body.icon.source: "qrc:/files/browser/btn_bookmark.svg"
        button_body.onClicked: browser_window.togglePopup()
    }

    // The page and, over it, the bookmarks.
    Item {
        id: content
        anchors.top: address_frame.bottom
        anchors.topMargin: getScaledValue(15)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true

        // The page view exists only while the panel is seen: it is a browser of its own.
        Loader {
            id: page_loader
            anchors.fill: parent
            active: browser_window.visible
            source: "PageView.qml"
        }

        BrowserFavoritesList {
            id: favorites_list
            anchors.fill: parent
            favorites: browser_window.favorites
            mainWindow: browser_window.mainWindow
        }
    }

    // The add-bookmark popup under the bookmark button.
    Image {
        id: bookmark_popup
        objectName: "bookmark_popup"
        visible: false
        z: 3
        width: getScaledValue(280)
        height: column.height + getScaledValue(30)
        anchors.top: bookmark_button.bottom
        anchors.right: bookmark_button.right
        anchors.rightMargin: -getScaledValue(15)
        source: "qrc:/files/browser/bookmark_add_background.svg"
        sourceSize.width: width
        sourceSize.height: height

        readonly property alias nameField: name_field
        readonly property alias preview: preview

        MouseArea { anchors.fill: parent }

        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            y: getScaledValue(20)
            spacing: getScaledValue(8)
            width: parent.width - getScaledValue(30)

            ShaderEffectSource {
                id: preview
                width: parent.width
                height: Math.round(width * 9 / 16)
                sourceItem: page_loader.item
                sourceRect: page_loader.item ? Qt.rect(0, 0, page_loader.item.width, page_loader.item.width * 9 / 16)
                                             : Qt.rect(0, 0, 0, 0)
                textureSize: Qt.size(width * 2, height * 2)
                mipmap: true
                live: bookmark_popup.visible
            }

            TextField {
                id: name_field
                objectName: "bookmark_name"
                width: parent.width
                font.pointSize: getScaledValue(12)
                maximumLength: 100
                placeholderText: "Введите название"
                Connections {
                    target: page_loader.item
                    ignoreUnknownSignals: true
                    function onTitleChanged() { name_field.text = page_loader.item.title }
                }
            }

            Button {
                id: done_button
                objectName: "bookmark_done"
                anchors.right: parent.right
                width: getScaledValue(96)
                height: getScaledValue(20)
                enabled: name_field.text.length > 0
                contentItem: Text {
                    text: "Готово"
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: "Calibri"
                }
                background: Rectangle { color: "#5ab039"; opacity: done_button.enabled ? 1 : 0.5 }
                onClicked: {
                    var address = page_loader.item ? page_loader.item.url : utils.fromUserInput(address_field.text)
                    var name = name_field.text
                    preview.grabToImage(function (result) {
                        if (browser_window.favorites)
                            browser_window.favorites.addBookmark(address, name, result)
                    })
                    bookmark_popup.visible = false
                    if (browser_window.notification)
                        browser_window.notification.show("Закладка сохранена")
                    name_field.text = ""
                }
            }
        }
    }

    Repeater {
        model: ["left", "right"]
        delegate: DragHandle {
            objectName: "browser_resize_" + modelData
            visible: !browser_window.maximized
            size: getScaledValue(32)
            source: "qrc:/files/btn_window_size_left.svg"
            rotation: modelData === "right" ? -90 : 0
            x: modelData === "left" ? 0 : browser_window.width - width
            y: browser_window.height - height
            opacity: containsMouse ? 1 : 0.5
            property rect pressRect
            onPressedAt: pressRect = Qt.rect(browser_window.x, browser_window.y, browser_window.width,
                                             browser_window.height)
            onDragged: {
                var r = pressRect
                if (modelData === "left")
                    browser_window.resizeTo(r.x + dx, r.x + r.width, r.y + r.height + dy)
                else
                    browser_window.resizeTo(r.x, r.x + r.width + dx, r.y + r.height + dy)
            }
        }
    }
}
