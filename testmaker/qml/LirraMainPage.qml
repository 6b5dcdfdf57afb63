import QtQuick 2.15
import LirraTest 1.0
import "controls"

// The title page: the test's title and its description.
Rectangle {
    id: form

    property MainPage mainPage: pageModel.mainPage()
    property alias titleField: titleField
    property alias descriptionField: descriptionField

    color: "transparent"

    function reload() {
        if (!mainPage)
            return
        titleField.text = mainPage.title()
        titleField.font = mainPage.titleFont()
        titleField.color = mainPage.titleColor()
        titleField.aligment = mainPage.titleAligment()
        descriptionField.text = mainPage.description()
        descriptionField.font = mainPage.descriptionFont()
        descriptionField.color = mainPage.descriptionColor()
        descriptionField.aligment = mainPage.descriptionAligment()
    }

    // Both fields bring the format panel above the title.
    function placeFormatPanel() {
        if (typeof lirraColorWheelDialog === "undefined" || !lirraColorWheelDialog || lirraColorWheelDialog.opacity > 0)
            return
        var p = form.mapToItem(lirraColorWheelDialog.parent, form.width / 2, titleField.y)
        lirraColorWheelDialog.placeWithin(p.x - lirraColorWheelDialog.width / 2,
                                          p.y - lirraColorWheelDialog.height - getScaledValue(10))
    }

    property bool loading: true
    Component.onCompleted: { reload(); loading = false }

    Connections {
        target: form.mainPage
        function onUpdateContent() {
            form.loading = true
            form.reload()
            form.loading = false
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: {
            console.log("clicked out")
            form.forceActiveFocus()
        }
    }

    Column {
        width: parent.width
        spacing: 15

        LirraTextField {
            id: titleField
            objectName: "titleField"
            width: parent.width
            height: Math.min(implicitHeight, getScaledValue(278))
            placeholderText: qsTr("Type a title here ...")
        }
        LirraTextField {
            id: descriptionField
            objectName: "descriptionField"
            width: parent.width
            height: Math.min(implicitHeight, getScaledValue(164))
            placeholderText: qsTr("Type a description here ...")
        }
    }

    Connections {
        target: titleField
        enabled: !form.loading && !!form.mainPage
        function onTextChanged() { if (!titleField.reloadAligment) form.mainPage.setTitle(titleField.text) }
        function onFontChanged() { form.mainPage.setTitleFont(titleField.font) }
        function onColorChanged() { form.mainPage.setTitleColor(titleField.color) }
        function onAligmentChanged() { form.mainPage.setTitleAligment(titleField.aligment) }
    }
    Connections {
        target: descriptionField
        enabled: !form.loading && !!form.mainPage
        function onTextChanged() { if (!descriptionField.reloadAligment) form.mainPage.setDescription(descriptionField.text) }
        function onFontChanged() { form.mainPage.setDescriptionFont(descriptionField.font) }
        function onColorChanged() { form.mainPage.setDescriptionColor(descriptionField.color) }
        function onAligmentChanged() { form.mainPage.setDescriptionAligment(descriptionField.aligment) }
    }
    Connections {
        target: titleField.textArea
        function onActiveFocusChanged() { if (titleField.textArea.activeFocus) form.placeFormatPanel() }
    }
    Connections {
        target: descriptionField.textArea
        function onActiveFocusChanged() { if (descriptionField.textArea.activeFocus) form.placeFormatPanel() }
    }
}
