import QtQuick 2.15
import QtQuick.Controls 2.15
import QtMultimedia 5.15
import "../kit"

// A movable, resizable panel with the web camera's picture; its snapshot
// becomes a layer on the canvas.
Rectangle {
    id: camera_window

    property int minWidth: 340
    property int minHeight: 255
    property var monitor: typeof camMonitor !== "undefined" ? camMonitor : null
    readonly property var cameras: monitor ? monitor.availableCameras : []
    property bool isCameraAvailable: cameras !== undefined && cameras !== null && cameras.length > 0
    property bool isMirrored: false
    property bool isLocked: false
    property bool isShowControls: true
    property rect normalArea
    property int rotationAngle: 0
    // Made when the window is first shown: opening the camera's media
    // pipeline takes seconds, which the program's start must not wait for.
    property QtObject camera: null
    readonly property bool maximized: maximize_toggle_button.button_body.checked

    signal takeScreenshot(var result, var isMirrored)

    // The widest of the known resolutions the camera offers, else its last one.
    function chooseResolution(supported) {
        var known = [Qt.size(640, 480), Qt.size(1280, 720), Qt.size(1920, 1080)]
        var best = null
        for (var i = 0; i < supported.length; ++i) {
            console.info("i", i, supported[i].width + "x" + supported[i].height)
            for (var k = 0; k < known.length; ++k) {
                if (supported[i].width === known[k].width && supported[i].height === known[k].height
                        && (best === null || known[k].width > best.width)) {
                    best = known[k]
                    console.info("new best res found")
                }
            }
        }
        if (best === null && supported.length > 0) {
            console.info("unable to got known resolution, taking last available")
            best = supported[supported.length - 1]
        }
        return best
    }

    // The highest frame rate the camera offers at a resolution, 0 when none.
    function bestFrameRate(ranges) {
        var best = 0
        for (var i = 0; i < ranges.length; ++i)
            best = Math.max(best, ranges[i].maximumFrameRate)
        return best
    }

    function ensureCamera() {
        if (!camera)
            camera = camera_component.createObject(camera_window)
        return camera
    }

    function show() {
        if (visible)
            return
        if (isCameraAvailable)
            ensureCamera().start()
        opacity = 1
        if (monitor)
            monitor.start()
        if (parent) {
            x = Math.floor((parent.width - width) / 2)
            y = Math.floor((parent.height - height) / 2)
        }
        controls_timer.restart()
    }

    function hide() {
        if (camera)
            camera.stop()
        opacity = 0
        if (monitor)
            monitor.interrupt()
    }

    function showControls() {
        isShowControls = true
        controls_timer.restart()
    }

    function snapshot() {
        view.grabToImage(function (result) {
            camera_window.takeScreenshot(result, camera_window.isMirrored)
            camera_window.hide()
        })
    }

    function resizeTo(left, right, bottom) {
        var l = Math.max(0, left), r = Math.min(parent.width, right), b = Math.min(parent.height, bottom)
        if (r - l < minWidth) {
            if (left !== x)
                l = r - minWidth
            else
                r = l + minWidth
        }
        x = l
        width = r - l
        height = Math.max(minHeight, b - y)
    }

    x: 200
    y: 200
    width: minWidth + 40
    height: minHeight + 40
    color: "white"
    border.width: 1
    border.color: "#9DB2B2"
    opacity: 0
    visible: opacity > 0
    clip: true

    Behavior on opacity { NumberAnimation { duration: 200 } }

    onIsCameraAvailableChanged: {
        if (isCameraAvailable && visible)
            ensureCamera().start()
    }

    Connections {
        target: camera_window.monitor
        function onAvailableCamerasChanged() {
            var list = camera_window.monitor.availableCameras
            var camera = camera_window.camera
            // Before its first showing the camera takes the first one anyway.
            if (list.length === 0 || !camera)
                return
            for (var i = 0; i < list.length; ++i) {
                if (list[i].deviceId === camera.deviceId)
                    return
            }
            camera.deviceId = list[0].deviceId
            selector.displayText = list[0].displayName
            console.info("connect to other cam")
        }
    }

    Component {
        id: camera_component
        Camera {
            id: camera
            // Started by show(), not at once.
            cameraState: Camera.UnloadedState
            captureMode: Camera.CaptureViewfinder
            onCameraStatusChanged: {
                if (cameraStatus !== Camera.LoadedStatus)
                    return
                var best = camera_window.chooseResolution(camera.supportedViewfinderResolutions())
                if (!best)
                    return
                console.info("best resolution found", best.width + "x" + best.height)
                camera.viewfinder.resolution = best
                var fps = camera_window.bestFrameRate(camera.supportedViewfinderFrameRateRanges(best))
                if (fps > 0) {
                    console.info("default fps", fps)
                    camera.viewfinder.minimumFrameRate = fps
                    camera.viewfinder.maximumFrameRate = fps
                }
            }
            onErrorChanged: console.info("camera error", errorCode, errorString)
        }
    }

    VideoOutput {
        id: view
        anchors.fill: parent
        anchors.margins: 1
        source: camera
        fillMode: VideoOutput.PreserveAspectCrop
        visible: camera_window.isCameraAvailable
        orientation: camera_window.rotationAngle
        transform: Scale {
            origin.x: view.width / 2
            xScale: camera_window.isMirrored ? -1 : 1
        }
    }

    // Without a camera.
    Text {
        objectName: "camera_missing_text"
        visible: !camera_window.isCameraAvailable
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height / 4 - height / 2
        text: "Пожалуйста подключите веб-камеру"
        color: "#737373"
        font.family: "Calibri"
        font.pointSize: getScaledValue(16)
    }
    UIButton {
        objectName: "camera_reload"
        visible: !camera_window.isCameraAvailable
        anchors.centerIn: parent
        scale_factor: getScaledValue(45) / 64
        button_body.icon.source: "qrc:/files/browser/btn_reload.svg"
        button_body.onClicked: camera_window.ensureCamera().start()
    }

    // Moves the panel; any movement or press shows the controls again.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        drag.target: camera_window.isLocked || camera_window.maximized ? null : camera_window
        drag.minimumX: 0
        drag.minimumY: 0
        drag.maximumX: camera_window.parent ? camera_window.parent.width - camera_window.width : 0
        drag.maximumY: camera_window.parent ? camera_window.parent.height - camera_window.height : 0
        onPositionChanged: camera_window.showControls()
        onPressed: camera_window.showControls()
    }

    Timer {
        id: controls_timer
        interval: 5000
        onTriggered: camera_window.isShowControls = false
    }

    Item {
        id: controls
        anchors.fill: parent
        opacity: camera_window.isShowControls ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Row {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: getScaledValue(8)
            spacing: getScaledValue(8)

            ToggleButton {
                id: maximize_toggle_button
                objectName: "camera_maximize"
                width: getScaledValue(48)
                height: width
                first: "qrc:/files/browser/btn_window_size_max.svg"
                second: "qrc:/files/browser/btn_window_size_max_restore.svg"
                button_body.onToggled: {
                    if (button_body.checked) {
                        camera_window.normalArea = Qt.rect(camera_window.x, camera_window.y,
                                                           camera_window.width, camera_window.height)
                        camera_window.z = 2
                        camera_window.animateTo(Qt.rect(0, 0, camera_window.parent.width, camera_window.parent.height))
                    } else {
                        camera_window.z = 0
                        camera_window.animateTo(camera_window.normalArea)
                    }
                }
            }
            UIButton {
                objectName: "camera_close"
                scale_factor: getScaledValue(40) / 64
                button_body.icon.source: "qrc:/files/top_menu/close_app_btn.svg"
                button_body.onClicked: camera_window.hide()
            }
        }

        Row {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: getScaledValue(8)
            spacing: getScaledValue(8)

            ComboBox {
                id: selector
                objectName: "camera_selector"
                width: getScaledValue(160)
                model: camera_window.cameras ? camera_window.cameras : []
                textRole: "displayName"
                displayText: camera_window.isCameraAvailable && camera_window.camera ? camera_window.camera.displayName : ""
                onActivated: {
                    var entry = camera_window.cameras[index]
                    camera_window.ensureCamera().deviceId = entry.deviceId
                    displayText = entry.displayName
                }
            }
            UIButton {
                objectName: "camera_rotate"
                enabled: camera_window.isCameraAvailable
                opacity: enabled ? 1 : 0.5
                scale_factor: getScaledValue(40) / 64
                button_body.icon.source: "qrc:/files/right_menu/btn_camera_rotate.svg"
                button_body.onClicked: camera_window.rotationAngle = (camera_window.rotationAngle + 90) % 360
            }
            UIButton {
                objectName: "camera_mirror"
                enabled: camera_window.isCameraAvailable
                opacity: enabled ? 1 : 0.5
                scale_factor: getScaledValue(40) / 64
                button_body.icon.source: "qrc:/files/right_menu/btn_camera_mirror.svg"
                button_body.onClicked: camera_window.isMirrored = !camera_window.isMirrored
            }
            UIButton {
                objectName: "camera_snapshot"
                enabled: camera_window.isCameraAvailable
                opacity: enabled ? 1 : 0.5
                scale_factor: getScaledValue(40) / 64
                button_body.icon.source: "qrc:/files/browser/btn_webbrowser_save_picture.svg"
                button_body.onClicked: camera_window.snapshot()
            }
        }

        ToggleButton {
            objectName: "camera_lock"
            visible: !camera_window.maximized
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: getScaledValue(8)
            width: getScaledValue(32)
            height: width
            first: "qrc:/files/right_menu/btn_lock_menu_off.svg"
            second: "qrc:/files/right_menu/btn_lock_menu_on.svg"
            button_body.onToggled: camera_window.isLocked = button_body.checked
        }

        Repeater {
            model: ["left", "right"]
            delegate: DragHandle {
                objectName: "camera_resize_" + modelData
                visible: !camera_window.maximized && !camera_window.isLocked
                size: getScaledValue(32)
                source: "qrc:/files/btn_window_size_left.svg"
                rotation: modelData === "right" ? -90 : 0
                x: modelData === "left" ? 0 : camera_window.width - width
                y: camera_window.height - height
                opacity: containsMouse ? 1 : 0.5
                property rect pressRect
                onPressedAt: pressRect = Qt.rect(camera_window.x, camera_window.y, camera_window.width,
                                                 camera_window.height)
                onDragged: {
                    var r = pressRect
                    if (modelData === "left")
                        camera_window.resizeTo(r.x + dx, r.x + r.width, r.y + r.height + dy)
                    else
                        camera_window.resizeTo(r.x, r.x + r.width + dx, r.y + r.height + dy)
                }
            }
        }
    }

    function animateTo(r) {
        x_anim.to = r.x; y_anim.to = r.y; w_anim.to = r.width; h_anim.to = r.height
        geometry_animation.restart()
    }

    ParallelAnimation {
        id: geometry_animation
        NumberAnimation { id: x_anim; target: camera_window; property: "x"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { id: y_anim; target: camera_window; property: "y"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { id: w_anim; target: camera_window; property: "width"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { id: h_anim; target: camera_window; property: "height"; duration: 200; easing.type: Easing.InOutQuad }
    }
}
