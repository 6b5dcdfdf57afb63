import QtQuick 2.15
import QtTest 1.15
import PaintCanvas 1.0

Item {
    id: root
    width: 800
    height: 600

    PaintCanvas {
        id: canvas
        x: 0
        y: 0
        width: 800
        height: 600
    }

    Component {
        id: freshCanvas
        PaintCanvas { width: 800; height: 600 }
    }

    SignalSpy { id: lineWidthSpy; target: canvas; signalName: "lineWidthChanged" }
    SignalSpy { id: galleryDirSpy; target: canvas; signalName: "galleryDirChanged" }
    SignalSpy { id: selectorSpy; target: canvas; signalName: "selectorDisabledChanged" }
    SignalSpy { id: modeSpy; target: canvas; signalName: "selectionModeChanged" }
    SignalSpy { id: selectedSpy; target: canvas; signalName: "layersSelected" }
    SignalSpy { id: sizeSpy; target: canvas; signalName: "selectedLayersSizeChanged" }
    SignalSpy { id: historySpy; target: canvas; signalName: "historyChanged" }
    SignalSpy { id: pdfSpy; target: canvas; signalName: "startPrintPdf" }
    SignalSpy { id: printSpy; target: canvas; signalName: "startPrintSlides" }
    SignalSpy { id: imageSpy; target: canvas; signalName: "startSaveAsImage" }

    TestCase {
        name: "PaintCanvas"
        when: windowShown

        function init() {
            canvas.clearSlide(false)
            canvas.selectionMode = false
            var spies = [lineWidthSpy, galleryDirSpy, selectorSpy, modeSpy, selectedSpy, sizeSpy,
                         historySpy, pdfSpy, printSpy, imageSpy]
            for (var i = 0; i < spies.length; ++i)
                spies[i].clear()
        }

        function test_defaults() {
            // A canvas of its own: the shared one has a history from the other tests.
            var canvas = createTemporaryObject(freshCanvas, root)
            verify(canvas)
            compare(canvas.color, Qt.rgba(0, 0, 0, 1))
            compare(canvas.brushSize, 50)
            compare(canvas.selectionMode, false)
            compare(canvas.layerGroupState, PaintCanvas.LayerGroupDisabled)
            compare(canvas.selectedLayersSize, 0)
            compare(canvas.minSelectionSize, Qt.size(100, 100))
            // 1.5 times the item, fixed when the item was completed.
            compare(canvas.maxSelectionSize, Qt.size(1200, 900))
            compare(canvas.whiteboardMode, true)
            compare(canvas.filledShape, false)
            compare(canvas.selectedShape, "")
            compare(canvas.isHistoryBack, false)
            compare(canvas.isHistoryForward, false)
            compare(canvas.touchNum, 0)
            compare(canvas.lineWidth, 1)
            compare(canvas.isSelectedTextLayer, false)
            compare(canvas.selectorDisabled, false)
        }

        function test_enumerations() {
            compare(PaintCanvas.LayerGroupDisabled, 0)
            compare(PaintCanvas.LayerGroupUngrouped, 1)
            compare(PaintCanvas.LayerGroupGrouped, 2)
        }

        function test_lineWidth() {
            canvas.setLineWidth(3)
            compare(canvas.lineWidth, 3)
            compare(lineWidthSpy.count, 1)
            compare(lineWidthSpy.signalArguments[0][0], 3)
            canvas.lineWidth = 3
            compare(lineWidthSpy.count, 1)
            canvas.lineWidth = 1
            compare(lineWidthSpy.count, 2)
        }

        function test_galleryDir() {
            var dir = "file:///tmp/library"
            canvas.galleryDir = dir
            compare(canvas.galleryDir, dir)
            compare(galleryDirSpy.count, 1)
            canvas.setGalleryDir(dir)
            compare(galleryDirSpy.count, 1)
        }

        function test_selectorDisabled() {
            canvas.selectorDisabled = true
            compare(selectorSpy.count, 1)
            compare(selectorSpy.signalArguments[0][0], true)
            canvas.setSelectorDisabled(true)
            compare(selectorSpy.count, 1)
            canvas.selectorDisabled = false
            compare(selectorSpy.count, 2)
        }

        function test_settingsFromPalette() {
            canvas.filledShape = true
            compare(canvas.filledShape, true)
            canvas.filledShape = false
            canvas.whiteboardMode = false
            compare(canvas.whiteboardMode, false)
            canvas.whiteboardMode = true
            canvas.color = "#80ff0000"
            compare(canvas.color, Qt.rgba(1, 0, 0, 128 / 255))
            canvas.color = "black"
            canvas.brushSize = 20
            compare(canvas.brushSize, 20)
            canvas.brushSize = 50
        }

        function test_selectedShape_data() {
            return [
                { tag: "palette icon", path: "qrc:/files/palette/shapes/arrow2.svg", name: "arrow2" },
                { tag: "circle", path: "qrc:/files/palette/shapes/circle.svg", name: "circle" },
                { tag: "empty", path: "", name: "" }
            ]
        }

        function test_selectedShape(data) {
            canvas.selectedShape = data.path
            compare(canvas.selectedShape, data.name)
        }

        function test_selectionModeSignals() {
            canvas.selectionMode = true
            compare(modeSpy.count, 1)
            compare(modeSpy.signalArguments[0][0], true)
            canvas.setSelectionMode(false)
            compare(modeSpy.count, 2)
            compare(selectedSpy.count, 1)
            compare(selectedSpy.signalArguments[0][0], Qt.rect(0, 0, 0, 0))
            compare(selectedSpy.signalArguments[0][1], 0)
        }

        function test_touchIdFromIndex() {
            compare(canvas.touchIdFromIndex(-1), -1)
            compare(canvas.touchIdFromIndex(canvas.touchNum), -1)
        }

        function test_signalsEmittedFromQml() {
            canvas.startPrintSlides()
            compare(printSpy.count, 1)
            canvas.startPrintPdf("file:///tmp/out.pdf", true)
            compare(pdfSpy.count, 1)
            compare(pdfSpy.signalArguments[0][0], "file:///tmp/out.pdf")
            compare(pdfSpy.signalArguments[0][1], true)
            canvas.startSaveAsImage("file:///tmp/out.png", false)
            compare(imageSpy.count, 1)
            compare(imageSpy.signalArguments[0][1], false)
        }

        function test_clearSlideRecordsHistory() {
            canvas.clearSlide()
            compare(historySpy.count, 1)
            canvas.clearSlide(false)
            compare(historySpy.count, 1)
        }

        function test_addedPictureIsShown() {
            canvas.addImages([redPicture])
            compare(canvas.selectionMode, true)
            compare(canvas.selectedLayersSize, 1)
            verify(sizeSpy.count >= 1)
            // One layer selected: its rectangle, centred on the item.
            var args = selectedSpy.signalArguments[selectedSpy.count - 1]
            compare(args[0], Qt.rect(300, 250, 200, 100))
            compare(args[1], 0)
            compare(canvas.getPressedGalleryPlayButtonId(400, 300), -1)

            canvas.update()
            waitForRendering(canvas)
            var shot = grabImage(canvas)
            compare(shot.red(400, 300), 255)
            compare(shot.green(400, 300), 0)
            // Outside the picture the window shows through.
            verify(Qt.colorEqual(shot.pixel(100, 100), "white"))

            canvas.clearSlide()
            waitForRendering(canvas)
            shot = grabImage(canvas)
            verify(Qt.colorEqual(shot.pixel(400, 300), "white"))
        }

        function test_libraryLayerFromQml() {
            canvas.addGallery([redPicture])
            compare(canvas.selectedLayersSize, 0)
            compare(canvas.getPressedGalleryPlayButtonId(400, 300), 0)
            compare(canvas.getGalleryFiles(0).length, 1)
            var r = canvas.getGalleryPlayButtonRect(0)
            compare(r.width, 40)
            compare(canvas.getGalleryPlayButtonRect(7), Qt.rect(0, 0, 0, 0))
            compare(canvas.isSelectedGalleryLayer(), false)
        }
    }
}
