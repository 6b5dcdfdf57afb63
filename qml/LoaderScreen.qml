import QtQuick 2.15
import QtQuick.Window 2.15
import Tavri 1.0

// The program's only window: a splash until the main screen is loaded.
Window {
    id: main_window
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    title: "Таври"
    width: Screen.width + 1
    height: Screen.height + 1
    color: "#00000000"

    // The main screen's QML is read and its imports loaded off the GUI thread;
    // the screen is built and shown behind the splash as soon as that is done
    // (its first frame, the costly one, is drawn there), and the wait's end
    // only has to lift the splash.
    property var mainComponent: null
    property bool waitOver: false

    function loadMainScreen() {
        if (main_loader.active || mainComponent === null || mainComponent.status === Component.Loading)
            return
        if (mainComponent.status === Component.Ready)
            main_loader.sourceComponent = mainComponent
        else
            main_loader.source = "qrc:/main.qml" // reports the component's errors as before
        main_loader.active = true
    }

    function showMainScreen() {
        if (main_loader.status !== Loader.Ready)
            return
        main_loader.item.visible = true
        if (!waitOver || !splash.visible)
            return
        splash.visible = false
        console.info("main screen shown")
    }

    Loader {
        id: main_loader
        anchors.fill: parent
        asynchronous: false
        active: false
        onLoaded: main_window.showMainScreen()
    }

    Connections {
        target: main_window.mainComponent
        function onStatusChanged() { main_window.loadMainScreen() }
    }

    // The wait is timed by the clock: a Timer goes by the animation's frames,
    // which come faster or slower than 60 a second.
    WallClockTimer {
        id: start_timer
        interval: 1000
        singleShot: true
        onTimeout: {
            main_window.waitOver = true
            main_window.showMainScreen()
        }
    }

    Rectangle {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        color: "white"
        border.width: 1
        border.color: "black"

        // The main screen is already there behind it: presses stop here.
        MouseArea {
            anchors.fill: parent
        }

        Row {
            anchors.centerIn: parent
            spacing: 15
            Repeater {
                model: 3
                Rectangle {
                    id: dot
                    width: 15
                    height: 15
                    radius: 7.5
                    color: "#1f75de"
                    // Hidden, the dots would still render frames without end.
                    SequentialAnimation on y {
                        running: splash.visible
                        loops: Animation.Infinite
                        NumberAnimation { from: -15; to: 15; easing.type: Easing.InQuad; duration: 500 + index * 100 }
                        NumberAnimation { from: 15; to: -15; easing.type: Easing.OutQuad; duration: 500 - index * 100 }
                    }
                }
            }
        }
    }

    Component.onCompleted: {
        // White, but with the alpha channel kept (alpha 254): a fully opaque
        // colour drops the window's alpha buffer after the window exists,
        // which leaves an OpenGL window black on X11, and desktop mode needs
        // the alpha channel later.
        color = "#FEFFFFFF"
        if (RELEASE_BUILD) {
            start_timer.start()
            mainComponent = Qt.createComponent("qrc:/main.qml", Component.Asynchronous)
            loadMainScreen()
        }
    }
}
