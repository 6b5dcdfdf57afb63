import QtQuick 2.15
import QtQuick.Controls 2.15

// Full-screen viewer of a picture set: one picture at a time, stepping
// round the list, zoom by buttons or pinch.
Rectangle {
    id: gallery_viewer

    property var files: []
    property int current: 0
    property real zoomFactor: 1
    property bool controlsShown: true
    readonly property bool pictureReady: picture.status === Image.Ready

    function show(fileList) {
        files = fileList
        opacity = 0.98
        showEntry(0)
        showControls()
    }

    function hide() {
        opacity = 0
        files = []
    }

    function showEntry(i) {
        if (files.length === 0)
            return
        current = (i % files.length + files.length) % files.length
        zoomFactor = 1
        flick.contentWidth = gallery_viewer.width
        flick.contentHeight = gallery_viewer.height
        picture.source = gallery.fileUrl(files[current])
    }

    function step(forward) {
        showEntry(current + (forward ? 1 : -1))
    }

    function fit() {
        var ar = picture.sourceSize.width / Math.max(1, picture.sourceSize.height)
        var w, h
        if (ar > gallery_viewer.width / gallery_viewer.height) {
            w = gallery_viewer.width
            h = w / ar
        } else {
            h = gallery_viewer.height
            w = h * ar
        }
        flick.contentWidth = w
        flick.contentHeight = h
        flick.contentX = 0
        flick.contentY = 0
    }

    function zoomBy(delta) {
        var next = Math.max(1, Math.min(3, Math.round((zoomFactor + delta) * 100) / 100))
        if (next === zoomFactor || !pictureReady)
            return
        var centreX = flick.contentX + flick.width / 2
        var centreY = flick.contentY + flick.height / 2
        var factor = next / zoomFactor
        zoomFactor = next
        flick.resizeContent(flick.contentWidth * factor, flick.contentHeight * factor, Qt.point(centreX, centreY))
        flick.returnToBounds()
    }

    function showControls() {
        controlsShown = true
        hide_timer.restart()
    }

    anchors.fill: parent
    z: 2
    color: "black"
    opacity: 0
    visible: opacity > 0

    Behavior on opacity { NumberAnimation { duration: 200 } }

    Timer {
        id: hide_timer
        interval: 5000
        running: false
        repeat: false
        onTriggered: gallery_viewer.controlsShown = false
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: gallery_viewer.visible
        acceptedButtons: Qt.AllButtons
        onPositionChanged: gallery_viewer.showControls()
        onPressed: gallery_viewer.showControls()
    }

    Flickable {
        id: flick
        anchors.centerIn: parent
        width: Math.min(parent.width, Math.max(contentWidth, 1))
        height: Math.min(parent.height, Math.max(contentHeight, 1))
        flickableDirection: gallery_viewer.zoomFactor > 1 ? Flickable.HorizontalAndVerticalFlick
                                                          : Flickable.HorizontalFlick
        clip: true

        // Dragged past its edge by more than 120 pixels, the picture steps.
        onDraggingChanged: {
            if (dragging)
                return
            var overshoot = contentX < 0 ? contentX : (contentX > contentWidth - width ? contentX - (contentWidth - width) : 0)
            if (overshoot < -120)
                gallery_viewer.step(false)
            else if (overshoot > 120)
                gallery_viewer.step(true)
        }

        PinchArea {
            width: Math.max(flick.contentWidth, flick.width)
            height: Math.max(flick.contentHeight, flick.height)
            enabled: gallery_viewer.pictureReady
            property real startWidth
            property real startHeight
            onPinchStarted: {
                startWidth = flick.contentWidth
                startHeight = flick.contentHeight
            }
            onPinchUpdated: {
                flick.contentX += pinch.previousCenter.x - pinch.center.x
                flick.contentY += pinch.previousCenter.y - pinch.center.y
                var w = Math.max(content.fittedWidth, startWidth * pinch.scale)
                var h = w * startHeight / startWidth
                flick.resizeContent(w, h, pinch.center)
            }
            onPinchFinished: flick.returnToBounds()

            Item {
                id: content
                property real fittedWidth: 1
                width: flick.contentWidth
                height: flick.contentHeight

                Image {
                    id: picture
                    anchors.fill: parent
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    onStatusChanged: {
                        if (status === Image.Ready) {
                            gallery_viewer.fit()
                            content.fittedWidth = content.width
                        } else if (status === Image.Error) {
                            placeholder.visible = true
                        }
                        if (status !== Image.Error)
                            placeholder.visible = false
                    }
                }
            }
        }
    }

    Image {
        id: placeholder
        objectName: "gallery_viewer_placeholder"
        anchors.centerIn: parent
        width: 500
        height: 500
        visible: false
        source: "qrc:/files/gallery_viewer_no_file.svg"
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 500
        sourceSize.height: 500
    }

    RoundButton {
        id: next_button
        objectName: "gallery_viewer_next"
        width: 43
        height: 80
        anchors.right: parent.right
        anchors.rightMargin: gallery_viewer.controlsShown ? 20 : -width - 20
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        icon.source: "qrc:/files/gallery/btn_next.svg"
        icon.width: width
        icon.height: width
        icon.color: "transparent"
        background: Item {}
        Behavior on anchors.rightMargin { NumberAnimation { duration: 200 } }
        onClicked: gallery_viewer.step(true)
    }

    RoundButton {
        id: previous_button
        objectName: "gallery_viewer_previous"
        width: 43
        height: 80
        rotation: 180
        anchors.left: parent.left
        anchors.leftMargin: gallery_viewer.controlsShown ? 20 : -width - 20
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        icon.source: "qrc:/files/gallery/btn_next.svg"
        icon.width: width
        icon.height: width
        icon.color: "transparent"
        background: Item {}
        Behavior on anchors.leftMargin { NumberAnimation { duration: 200 } }
        onClicked: gallery_viewer.step(false)
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 10
        anchors.bottomMargin: gallery_viewer.controlsShown ? 10 : -height - 10
        spacing: 20
        visible: gallery_viewer.pictureReady
        Behavior on anchors.bottomMargin { NumberAnimation { duration: 200 } }

        RoundButton {
            objectName: "gallery_viewer_zoom_out"
            width: 68
            height: 68
            padding: 0
            icon.source: "qrc:/files/gallery/btn_zoom_out.svg"
            icon.width: width
            icon.height: height
            icon.color: "transparent"
            background: Item {}
            onClicked: gallery_viewer.zoomBy(-0.05)
        }
        RoundButton {
            objectName: "gallery_viewer_zoom_in"
            width: 68
            height: 68
            padding: 0
            icon.source: "qrc:/files/gallery/btn_zoom_in.svg"
            icon.width: width
            icon.height: height
            icon.color: "transparent"
            background: Item {}
            onClicked: gallery_viewer.zoomBy(0.05)
        }
    }

    RoundButton {
        objectName: "gallery_viewer_close"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 10
        width: 40
        height: 40
        padding: 0
        opacity: gallery_viewer.controlsShown ? 1 : 0
        icon.source: "qrc:/files/gallery/btn_close.svg"
        icon.width: width
        icon.height: height
        icon.color: "transparent"
        background: Item {}
        onClicked: gallery_viewer.hide()
    }
}
