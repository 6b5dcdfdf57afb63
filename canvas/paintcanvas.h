/*
 * Declares one QML item that is both the view and the meeting point of its tools. Calls come in
 * through properties, slots and event handlers and go to the member concerned. That member reaches
 * back through the CanvasHost overrides for the layers, the size, the history and repaints, and
 * its results return to QML as signals of the canvas. Most property values live in the members and
 * are read from there, so there is no second copy to keep in step.
 */
#pragma once
// The drawing surface of the main window: holds and paints the layers of the
// slide on show and the undo history, and hands the work to its collaborators:
// the stroke input (canvas/input/), the layer selection (canvas/selection/)
// and the tools (canvas/tools/), each made with the canvas as its CanvasHost.
// Registered for QML as PaintCanvas 1.0 ("PaintCanvas").

#include "canvas/canvashost.h"
#include "canvas/history/actionhistory.h"
#include "canvas/input/strokeinput.h"
#include "canvas/layers/imagelayer.h"
#include "canvas/selection/layerselection.h"
#include "canvas/tools/compasstool.h"
#include "canvas/tools/figuretool.h"
#include "canvas/tools/filltool.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

// Used only as a pointer in this header, so the declaration is enough.
class QQuickItemGrabResult;

// QQuickPaintedItem has to stay the first base: Qt's meta-object compiler expects the QObject side
// to come first in multiple inheritance.
class PaintCanvas : public QQuickPaintedItem, public CanvasHost
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(double brushSize READ brushSize WRITE setBrushSize NOTIFY brushSizeChanged)
    Q_PROPERTY(bool selectionMode READ selectionMode WRITE setSelectionMode NOTIFY selectionModeChanged)
    Q_PROPERTY(int layerGroupState READ layerGroupState WRITE setLayerGroupState NOTIFY layerGroupStateChanged)
    Q_PROPERTY(int selectedLayersSize READ selectedLayersSize NOTIFY selectedLayersSizeChanged)
    Q_PROPERTY(QSizeF minSelectionSize READ minSelectionSize NOTIFY minSelectionSizeChanged)
    Q_PROPERTY(QSizeF maxSelectionSize READ maxSelectionSize NOTIFY maxSelectionSizeChanged)
    Q_PROPERTY(bool whiteboardMode READ whiteboardMode WRITE setWhiteboardMode)
    Q_PROPERTY(bool filledShape READ filledShape WRITE setFilledShape)
    Q_PROPERTY(QString selectedShape READ selectedShape WRITE setSelectedShape)
    Q_PROPERTY(bool isHistoryBack READ isHistoryBack NOTIFY historyChanged)
    Q_PROPERTY(bool isHistoryForward READ isHistoryForward NOTIFY historyChanged)
    Q_PROPERTY(QUrl galleryDir READ galleryDir WRITE setGalleryDir NOTIFY galleryDirChanged)
    Q_PROPERTY(int touchNum READ touchNum NOTIFY touchNumChanged)
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(bool isSelectedTextLayer READ isSelectedTextLayer NOTIFY selectedLayerChanged)
    Q_PROPERTY(bool selectorDisabled READ selectorDisabled WRITE setSelectorDisabled NOTIFY selectorDisabledChanged)

public:
    // The property layerGroupState is a plain int, so these numbers are what QML compares it with;
    // changing one changes the interface.
    enum LayerGroupState {
        LayerGroupDisabled = 0,
        LayerGroupUngrouped = 1,
        LayerGroupGrouped = 2
    };
    // Makes the names usable from QML, as in PaintCanvas.LayerGroupGrouped.
    Q_ENUM(LayerGroupState)

    explicit PaintCanvas(QQuickItem *parent = nullptr);
    ~PaintCanvas() override;

    QColor color() const { return m_strokes.color(); }
    double brushSize() const { return m_strokes.brushSize(); }
    bool selectionMode() const override { return m_selection.mode(); }
    int layerGroupState() const { return m_selection.groupState(); }
    int selectedLayersSize() const { return m_selection.size(); }
    QSizeF minSelectionSize() const { return m_selection.minSelectionSize(); }
    QSizeF maxSelectionSize() const { return m_maxSelectionSize; }
    bool whiteboardMode() const { return m_whiteboardMode; }
    bool filledShape() const { return m_figures.filledShape(); }
    QString selectedShape() const { return m_figures.selectedShape(); }
    bool isHistoryBack() const { return m_history.canUndo(); }
    bool isHistoryForward() const { return m_history.canRedo(); }
    // For readers of a const canvas; the override further down gives the collaborators a history
    // they can change.
    const ActionHistory &history() const { return m_history; }
    QUrl galleryDir() const { return m_galleryDir; }
    int touchNum() const { return m_strokes.touchNum(); }
    const StrokeInput &strokeInput() const { return m_strokes; }
    int lineWidth() const { return m_figures.lineWidth(); }
    bool isSelectedTextLayer() const { return m_selection.isSelectedTextLayer(); }
    bool selectorDisabled() const { return m_selectorDisabled; }

    // The slide list's side: show a slide, hand back its live layers.
    void loadSlide(const QList<QPointer<ImageLayer>> &layers, QUrl background, int slideId);
    // The live list itself, not a copy: a change through it counts at once but schedules no
    // repaint, so the caller has to ask for one. Entries can be null.
    QList<QPointer<ImageLayer>> &layers() override { return m_layers; }
    // Can be empty while a picture is shown, when setBackground() had no folder to write to.
    QUrl backgroundImage() const { return m_backgroundUrl; }

    // Shared by the collaborators (the CanvasHost side).
    void closeDrawingLayer() override;
    void updateSelection() { m_selection.update(); }
    // Returns null for a null layer. The result is not added to the canvas.
    QPointer<ImageLayer> createLayerLike(QPointer<ImageLayer> layer);
    QSize canvasSize() const override;
    // The exact size, where canvasSize() gives whole pixels.
    QSizeF itemSize() const override { return QSizeF(width(), height()); }
    ActionHistory &history() override { return m_history; }
    // An empty rectangle, the default, repaints the whole item.
    void repaint(const QRect &area = QRect()) override { update(area); }

    // Strokes.
    void commitStroke(QImage stroke, QPointer<ImageLayer> target);
    void stampEraser(QPoint pos, QImage &stroke, QRect &dirty, QPoint &last);
    void eraseLine(QPoint pos, QImage &stroke, QRect &dirty, QPoint &last);
    void addDrawingLayer();

    // Fill and colour picker.
    void fillAt(QPoint point) override;
    void pickColor(QPoint point) override;
    QImage renderCanvas() override;

    // Figure tool.
    void snapToAnchor(QPoint &point);
    QPointF snap45(QLineF line) const;
    void previewShape(QPoint point, QImage &image, QPoint start);
    void finishShape(QPoint point, QPoint start);

    const QList<QPointer<ImageLayer>> &selectedLayers() const { return m_selection.layers(); }
    const QImage &background() const { return m_background; }

    void componentComplete() override;
    // Called by the scene graph, possibly on its render thread, after update() asked for it; it is
    // not meant to be called directly.
    void paint(QPainter *painter) override;

signals:
    // Sent after each successful pick, also when the picked colour is already in use.
    void colorChanged(QColor newColor);
    void selectionModeChanged(bool mode);
    void brushSizeChanged(double brushSize);
    void layersSelected(QRectF bbox, double angle);
    void layerGroupStateChanged();
    void selectedLayersSizeChanged();
    void minSelectionSizeChanged();
    void maxSelectionSizeChanged();
    // Sent when a background was read or rendered, with an empty address when it has no file or
    // when setBackground() removed it. clearBackground() alone does not send it.
    void backgroundImageSet(const QUrl &path);
    void touchHold(QPointF pos);
    void historyChanged();
    void galleryDirChanged(QUrl galleryDir);
    void showTextWindow(QString text, QString id, QRectF size, double rotation);
    void startPrintSlides();
    void startPrintPdf(QUrl outPath, bool printOnlyCurrentPage);
    void startSaveAsImage(QUrl outPath, bool printOnlyCurrentPage);
    void touchNumChanged(int touchNum);
    void touchPosChanged(int touchId, QPointF newPos);
    void lineWidthChanged(int lineWidth);
    void selectedLayerChanged();
    void selectorDisabledChanged(bool selectorDisabled);

public slots:
    void setColor(QColor color);
    void setBrushSize(double brushSize);
    void setSelectionMode(bool selectionMode);
    void updateSelectedLayersRect(QRectF newRect);
    void rotateSelectedLayersRect(double angle, QPointF center);
    void deleteSelectedLayers();
    void selectedLayersChangeZ(bool toFront);
    void duplicateSelectedLayers();
    void mirrorSelectedLayers();
    // Empties newLayers first and then fills it with copies, bottom layer first. The copies do not
    // join the slide on show, so the caller has to look after them.
    void makeLayersCopy(QList<QPointer<ImageLayer>> &newLayers);
    void takeDesktopScreenshot(QRectF roi);
    void addScreenshot(QQuickItemGrabResult *result, QRectF roi = QRectF(), QPoint pos = QPoint(), bool isMirrored = false);
    void addTextLayer(QString htmlText, QRectF roi, QString layerId);
    void showTextLayer(QString layerId);
    void removeTextLayer(QString layerId);
    void selectLayersByRect(QRectF rect, bool isMulti);
    void selectedLayersDoubleClick();
    void setActiveTool(QString id);
    void setLayerGroupState(int state);
    // An empty address removes the background.
    void setBackgroundImage(QUrl path);
    void setWhiteboardMode(bool enable);
    void setFilledShape(bool fill);
    void setSelectedShape(QString id);
    // Deletes all layers on show and puts copies in their place. A QPointer to a former layer
    // turns null; a plain pointer must not be kept across this call.
    void historyAction(bool back);
    // True only when the picture was written into the library.
    bool saveSelectedLayersAsImage();
    void setGalleryDir(QUrl galleryDir);
    void updateGalleryImage();
    void endTransform();
    void createShapeFromAI(int type, QVariantList shape);
    void setLineWidth(int lineWidth);
    void setBrushFromFile(QString path, double minSize, double maxSize);
    void setBackground(int type, QColor color);
    void lockingSelectedLayers(bool locking);
    bool selectedLayersIsLock();
    void setSelectorDisabled(bool selectorDisabled);
    void addImages(QList<QUrl> list);
    void addGallery(QList<QUrl> list);
    void loupeMouseEvent(double x, double y, int type, QRectF loupeArea);
    // Deletes the layers either way; false only keeps the empty slide out of the history.
    void clearSlide(bool addToHistory = true);
    int getPressedGalleryPlayButtonId(int x, int y);
    QRectF getGalleryPlayButtonRect(int id);
    void pressGalleryPlayButton(int id, bool state);
    QStringList getGalleryFiles(int id);
    void compassPaint(QPointF center, QPointF drawPoint, QPointF oldPoint);
    void compassPaintStop();
    void compassPaintEnd();
    bool isSelectedGalleryLayer();
    bool isSelectedSquareShape();
    bool hasLayersAboveSelection(QPointF point);
    int touchIdFromIndex(int id);
    void setTempDirectory(QString path);
    QImage selectedLayer();
    void replaceSelectedLayer(QImage image);

protected:
    // The three mouse handlers are also called by loupeMouseEvent() with events it makes itself,
    // so they must not depend on Qt having delivered the event.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
    void mouseUngrabEvent() override;
    void touchUngrabEvent() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Pixels a repaint must cover before it is painted in bands on several threads.
    static constexpr qint64 minBandedArea = qint64(512) * 512;
    // Serves both the window and renderCanvas(). It may split the work over threads, so a layer's
    // draw() must be able to run several times at once on the same layer.
    void paintLayers(QPainter *painter, const LayerList &layers) const;
    // Under everything already painted, on the whiteboard only.
    void paintBackground(QPainter *painter) const;
    // Reads a background picture; true when it could be read.
    bool readBackground(const QUrl &url);
    // Drops the picture and its address together.
    void clearBackground();
    // Drops the selection and deletes every layer of the slide on show.
    void discardLayers();

    // The collaborators hold the canvas as their host; the figure tool comes
    // before the stroke input, which hands it the figure tool's presses, and
    // the compass after it, as it draws with the stroke input's engine.
    ActionHistory m_history;
    // Members are built in the order of declaration, whatever the initialiser list says, and
    // destroyed in reverse. m_strokes refers to m_figures and m_compass to m_strokes, so moving
    // one of these lines could leave a reference to an object that does not exist yet.
    FigureTool m_figures;
    StrokeInput m_strokes;
    LayerSelection m_selection;
    FillTool m_fill;
    CompassTool m_compass;

    // Bottom layer first. QPointer entries turn null when a layer is deleted elsewhere, so each
    // use has to check them.
    QList<QPointer<ImageLayer>> m_layers;
    // Already fitted to or rendered in the canvas size, so painting only has to centre it. Null
    // means no background.
    QImage m_background;
    // What the fill last saw of the canvas, kept for the next render.
    QImage m_shown;
    // Goes with m_background and is set or emptied along with it, as loadSlide() must leave
    // nothing of the previous slide.
    QUrl m_backgroundUrl;
    // When false the background is kept but not painted, so switching back needs no reading.
    bool m_whiteboardMode = true;
    // A placeholder until componentComplete() works out one and a half times the item size.
    QSizeF m_maxSelectionSize = QSizeF(100, 100);
    QUrl m_galleryDir;
    QString m_tempDir;
    // Set by loadSlide(); together with m_tempDir it decides which file setBackground() writes.
    int m_slideId = 0;
    bool m_selectorDisabled = false;
};
