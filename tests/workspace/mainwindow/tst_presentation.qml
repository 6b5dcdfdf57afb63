import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2

// The presentation tools of the main screen: screen curtain and countdown,
// resizable curtains, spotlight, magnifier and screen cutter.
Item {
    id: main_window
    width: 1280
    height: 860

    property int flags: Qt.Window | Qt.FramelessWindowHint
    property color color: "#FFFFFFFF"
    function showMinimized() {}
    function requestActivate() { host.Window.window.requestActivate() }

    Item {
        id: host
        width: main_window.width
        height: main_window.height

        Loader {
            id: loader
            anchors.fill: parent
            source: "qrc:/main.qml"
            onLoaded: item.visible = true
        }
    }

    // A clock the countdown reads instead of the system's.
    QtObject {
        id: fake_clock
        property real ms: 1000000
        function now() { return new Date(ms) }
    }

    // Records the toasts instead of showing them.
    QtObject {
        id: fake_toast
        property var shown: []
        function show(text) { shown = shown.concat([text]) }
    }

    SignalSpy {
        id: cut_spy
        signalName: "takeScreenshot"
    }
    SignalSpy {
        id: desktop_cut_spy
        signalName: "takeDesktopScreenshot"
    }

    TestCase {
        id: test_case
        name: "Presentation"
        when: windowShown && loader.status !== Loader.Loading

        property var screen: loader.item
        property var canvas: findChild(loader.item, "paint_canvas")
        property var overlay: findChild(loader.item, "curtain_overlay_holder").get()
        property var timer: findChild(loader.item, "curtain_timer")
        property var curtains: findChild(loader.item, "resizable_curtain")
        property var flashlight: findChild(loader.item, "flashlight_window")
        property var loupe: findChild(loader.item, "loupe_window_holder").get()
        property var scissors: findChild(loader.item, "scissors_window")

        function initTestCase() {
            compare(loader.status, Loader.Ready, "main.qml did not load")
            timer.now = fake_clock.now
            timer.notification = fake_toast
            cut_spy.target = scissors
            desktop_cut_spy.target = scissors
        }

        function init() {
            // Drawing, not selecting (a cut leaves the canvas in selection mode).
            findChild(screen, "pen_main").button_body.checked = false
            compare(canvas.selectionMode, false)
        }

        function cleanup() {
            testHelper.clearCanvas(canvas)
            timer.reset()
            timer.timerToggle.checked = false
            overlay.state = "hide"
            curtains.destroyCurtains()
            fake_toast.shown = []
            flashlight.opacity = 0
            loupe.opacity = 0
            scissors.opacity = 0
            tryCompare(scissors, "visible", false)
        }

        function setPickers(h, m, s) {
            timer.hoursPicker.currentIndex = h
            timer.minutesPicker.currentIndex = m
            timer.secondsPicker.currentIndex = s
        }

        function shownTime() {
            return [timer.hoursPicker.readValue, timer.minutesPicker.readValue, timer.secondsPicker.readValue]
        }

        // ---- countdown ----

        function test_setTime_data() {
            return [
                { tag: "negative counts as 0", ms: -5000, shown: [0, 0, 0] },
                { tag: "1:02:03", ms: 3723000, shown: [1, 2, 3] },
                { tag: "parts of a second drop", ms: 59999, shown: [0, 0, 59] },
                { tag: "hours wrap at 24", ms: 25 * 3600000 + 61000, shown: [1, 1, 1] }
            ]
        }
        function test_setTime(data) {
            timer.setTime(data.ms)
            compare(shownTime(), data.shown)
        }

        function test_countdownRunsAndEnds() {
            setPickers(0, 1, 30)
            compare(timer.chosenTime, 90000)
            var t0 = fake_clock.ms
            timer.start()
            verify(timer.running)
            verify(timer.startButton.checked)
            verify(!timer.hoursPicker.enabled, "the pickers are locked while it runs")

            fake_clock.ms = t0 + 30000
            timer.tick()
            compare(shownTime(), [0, 1, 0])
            fuzzyCompare(timer.remaining, 2 / 3, 1e-9)

            fake_clock.ms = t0 + 90000
            overlay.state = "hide"
            timer.tick()
            verify(timer.done)
            verify(!timer.running)
            compare(timer.remaining, 0)
            compare(shownTime(), [0, 0, 0])
            // Ended while the curtain was hidden: the toast tells the class.
            compare(fake_toast.shown, ["Время истекло"])
            verify(!timer.startOffered)
        }

        function test_pauseMovesTheEnd() {
            setPickers(0, 1, 30)
            var t0 = fake_clock.ms
            timer.start()
            fake_clock.ms = t0 + 30000
            timer.tick()
            timer.pause()
            verify(timer.paused)
            verify(!timer.running)

            fake_clock.ms = t0 + 40000 // ten seconds paused
            timer.start()
            verify(!timer.paused)
            fake_clock.ms = t0 + 99900
            timer.tick()
            verify(!timer.done, "ten seconds of pause move the end by ten seconds")
            compare(shownTime(), [0, 0, 0])
            fake_clock.ms = t0 + 100000
            timer.tick()
            verify(timer.done)
        }

        function test_zeroDurationOffersNoStart() {
            setPickers(0, 0, 0)
            verify(!timer.startOffered)
            timer.start()
            verify(!timer.running)
        }

        function test_endWhileCurtainShownShowsTimer() {
            overlay.show()
            tryCompare(overlay, "y", -overlay.height / 2)
            setPickers(0, 0, 5)
            var t0 = fake_clock.ms
            timer.start()
            verify(!timer.visible)
            fake_clock.ms = t0 + 5000
            timer.tick()
            verify(timer.done)
            verify(timer.timerToggle.checked, "the timer is switched on")
            compare(fake_toast.shown, [])
        }

        function test_resetKeepsChosenTime() {
            setPickers(0, 2, 0)
            var t0 = fake_clock.ms
            timer.start()
            fake_clock.ms = t0 + 120000
            timer.tick()
            verify(timer.done)
            timer.reset()
            verify(!timer.done && !timer.paused && !timer.running)
            compare(timer.remaining, 1)
            compare(timer.minutesPicker.currentIndex, 2)
            verify(timer.startOffered)
        }

        // ---- screen curtain ----

        function test_curtainGlideIsClamped_data() {
            return [
                { tag: "fling down past the bottom", from: -100, step: 80, to: 0 },
                { tag: "fling up past the top fifth", from: -500, step: -200, to: -0.8 },
                { tag: "small step", from: -400, step: 10, to: -330 }
            ]
        }
        function test_curtainGlideIsClamped(data) {
            var want = data.to >= -1 && data.to < 0 ? data.to * overlay.height : data.to
            compare(overlay.inertiaTarget(data.from, data.step), want)
        }

        function test_curtainDragEndsInRange() {
            overlay.show()
            tryCompare(overlay, "y", -overlay.height / 2)
            // A quick downward drag, released while moving.
            var x = host.width / 3
            mousePress(host, x, 200)
            for (var i = 1; i <= 5; ++i)
                mouseMove(host, x, 200 + 60 * i)
            mouseRelease(host, x, 520)
            verify(overlay.gliding, "no glide after the release")
            tryVerify(function () { return !overlay.gliding }, 3000, "the glide did not end")
            verify(overlay.y <= 0 && overlay.y >= -0.8 * overlay.height, "y " + overlay.y)
        }

        // On a sheet drawn down to any depth the ring sits inside the part
        // that is seen, clear of the close button and the grip, which work.
        function test_timerFitsTheShownSheet_data() {
            return [
                { tag: "half sheet (as it opens)", fraction: -0.5 },
                { tag: "a fifth of the window", fraction: -0.8 },
                { tag: "the whole window", fraction: 0 }
            ]
        }
        function test_timerFitsTheShownSheet(data) {
            overlay.show()
            tryCompare(overlay, "y", -overlay.height / 2)
            overlay.y = data.fraction * overlay.height
            overlay.timerToggle.checked = true
            tryCompare(timer, "opacity", 1)
            var ring = timer.mapToItem(host, 0, 0, timer.width, timer.height)
            var sheetBottom = overlay.y + overlay.height
            verify(ring.y >= 0, "cut at the top: " + ring.y)
            verify(ring.y + ring.height <= sheetBottom, "over the board: " + (ring.y + ring.height) + " > " + sheetBottom)
            var close = findChild(overlay, "curtain_close")
            var closeRect = close.mapToItem(host, 0, 0, close.width, close.height)
            verify(ring.y + ring.height <= closeRect.y, "covers the close button")
            if (data.fraction === 0)
                fuzzyCompare(timer.scale, 1, 1e-9)

            // The grip drags the sheet.
            var grip = findChild(overlay, "curtain_grip")
            var g = grip.mapToItem(host, grip.width / 2, grip.height / 2)
            var before = overlay.y
            mousePress(host, g.x, g.y)
            for (var i = 1; i <= 5; ++i)
                mouseMove(host, g.x, g.y - 10 * i)
            mouseRelease(host, g.x, g.y - 50)
            tryVerify(function () { return !overlay.gliding }, 3000, "the glide did not end")
            verify(overlay.y < before || before === overlay.minY, "the grip did not drag: " + before + " -> " + overlay.y)

            // The close button closes the sheet with the timer on it.
            closeRect = close.mapToItem(host, 0, 0, close.width, close.height)
            mouseClick(host, closeRect.x + closeRect.width / 2, closeRect.y + closeRect.height / 2)
            compare(overlay.state, "hide")
            tryCompare(overlay, "visible", false)
            overlay.timerToggle.checked = false
        }

        // ---- resizable curtains ----

        function test_atMostFiveCurtains() {
            for (var i = 0; i < 5; ++i)
                verify(curtains.create(undefined) !== null)
            compare(curtains.create(undefined), null)
            compare(curtains.curtainsList.length, 5)
            var first = curtains.curtainsList[0]
            first.close()
            tryCompare(curtains, "createdNum", 4)
            verify(curtains.create(undefined) !== null, "closing one allows a new one")
        }

        function test_restoredCurtainsShowAtOnce() {
            curtains.loadCurtains([Qt.rect(10, 20, 300, 250), Qt.rect(400, 100, 200, 200)])
            compare(curtains.curtainsList.length, 2)
            var c = curtains.curtainsList[0]
            compare(c.opacity, 1)
            verify(c.visible)
            compare(curtains.getCurtainsRects(), [Qt.rect(10, 20, 300, 250), Qt.rect(400, 100, 200, 200)])
        }

        function test_curtainHandlesKeepMinimumAndWindow() {
            var c = curtains.create(undefined)
            tryCompare(c, "opacity", 1)
            c.x = 100; c.y = 100; c.width = 400; c.height = 300
            c.moveRight(150) // would be 50 wide
            compare(c.width, 200)
            compare(c.x, 100)
            c.moveLeft(-500) // would leave the window
            compare(c.x, 0)
            compare(c.width, 300)
            c.moveBottom(5000)
            compare(c.y + c.height, curtains.height)
        }

        // ---- spotlight ----

        function test_spotlight() {
            flashlight.show()
            tryCompare(flashlight, "opacity", 1)
            var spot = flashlight.spot
            compare(spot.width, 300)
            compare(spot.height, 300)
            compare(spot.x, Math.round((flashlight.width - 300) / 2))

            // A press in the dark corner of the spot drags it.
            var sx = spot.x, sy = spot.y
            mousePress(flashlight, sx + 10, sy + 10)
            mouseMove(flashlight, sx + 60, sy + 40)
            mouseRelease(flashlight, sx + 60, sy + 40)
            compare(spot.x, sx + 50)
            compare(spot.y, sy + 30)

            // A press in the middle reaches the board below.
            var cx = spot.x + 150, cy = spot.y + 150
            compare(testHelper.inkAt(canvas, cx + 20, cy), 0)
            mousePress(flashlight, cx, cy)
            for (var i = 1; i <= 10; ++i)
                mouseMove(flashlight, cx + 4 * i, cy)
            mouseRelease(flashlight, cx + 40, cy)
            verify(testHelper.inkAt(canvas, cx + 20, cy) > 0, "the stroke went to the board")

            // The spot keeps its minimum and stays in the window.
            spot.startResize()
            spot.moveEdge("right", spot.x + 10)
            compare(spot.width, 300)
            spot.startResize()
            spot.resizeCorner("bottomRight", -400)
            compare(spot.width, 300)
            spot.startResize()
            spot.resizeCorner("bottomRight", 5000)
            verify(spot.y + spot.height <= flashlight.height + 1e-6)
            verify(spot.x + spot.width <= flashlight.width + 1e-6)
            fuzzyCompare(spot.width / spot.height, 1, 1e-9)

            // Closed and opened again, the spot is where it was left.
            flashlight.setSpotRect(Qt.rect(100, 80, 420, 360))
            findChild(flashlight, "flashlight_close").button_body.clicked()
            tryCompare(flashlight, "visible", false)
            flashlight.show()
            compare(flashlight.spotRect(), Qt.rect(100, 80, 420, 360))
            tryCompare(flashlight, "opacity", 1)
            compare(flashlight.spotRect(), Qt.rect(100, 80, 420, 360))
            flashlight.close()
            tryCompare(flashlight, "visible", false)
        }

        // ---- magnifier ----

        function test_magnifierScale() {
            loupe.show(Qt.rect(100, 100, 150, 150))
            compare(loupe.divider, 4)
            compare(loupe.width, 600)
            compare(loupe.height, 600 + loupe.headerHeight)
            var eraser = findChild(loupe, "loupe_eraser")
            var pal = findChild(screen, "palette")
            var oldTool = pal.activeTool
            var oldSize = pal.brushSize
            pal.activeTool = "eraser"
            pal.brushSize = 20
            compare(eraser.width, 80)
            pal.activeTool = oldTool
            pal.brushSize = oldSize
        }

        function test_magnifierDrawsAtTheMagnifiedPlace() {
            loupe.show(Qt.rect(200, 100, 150, 150))
            tryCompare(loupe, "opacity", 1)
            var body = findChild(loupe, "loupe_body")
            // From a quarter to three quarters across the body: canvas x 237.5 to 312.5, y 137.5.
            compare(testHelper.inkAt(canvas, 275, 137), 0)
            mousePress(body, body.width / 4, body.height / 4)
            for (var i = 1; i <= 10; ++i)
                mouseMove(body, body.width / 4 + i * body.width / 20, body.height / 4)
            mouseRelease(body, body.width * 3 / 4, body.height / 4)
            verify(testHelper.inkAt(canvas, 275, 137) > 0, "the stroke is on the canvas at the magnified place")
            // Not where the pointer was in the window.
            var p = body.mapToItem(screen, body.width / 2, body.height / 4)
            compare(testHelper.inkAt(canvas, p.x, p.y), 0)
        }

        // ---- screen cutter ----

        function test_cutterMinimumFrame() {
            scissors.show()
            tryCompare(scissors, "opacity", 1)
            var frame = scissors.frame
            compare(frame.width, 300)
            frame.moveEdge("right", frame.x + 50)
            compare(frame.width, 300)
            frame.moveEdge("top", frame.y + frame.height)
            compare(frame.height, 300)
            frame.moveEdge("left", -100)
            compare(frame.x, 0)
        }

        function test_cutOfTheBoardIsTheBoard() {
            testHelper.addPatternLayer(canvas)
            var before = testHelper.layerCount(canvas)
            scissors.isWhiteBoardMode = true
            scissors.show()
            var frame = scissors.frame
            frame.x = 123; frame.y = 87; frame.width = 331; frame.height = 305
            cut_spy.clear()
            scissors.cut()
            tryCompare(cut_spy, "count", 1, 3000)
            compare(cut_spy.signalArguments[0][1], Qt.rect(123, 87, 331, 305))
            compare(testHelper.layerCount(canvas), before + 1)
            compare(testHelper.topLayerMismatches(canvas, Qt.rect(123, 87, 331, 305)), 0)
        }

        function test_cutInDesktopMode() {
            scissors.isWhiteBoardMode = false
            scissors.show()
            desktop_cut_spy.clear()
            cut_spy.clear()
            scissors.cut()
            tryCompare(desktop_cut_spy, "count", 1, 3000)
            compare(cut_spy.count, 0)
            scissors.isWhiteBoardMode = true
        }
    }
}
