/*
 * Paints a slide's stack of layers and passes input, selection, figures, filling and the compass
 * on to collaborators that work back on the canvas. They share m_layers, which runs from the
 * bottom layer to the top one; paint() and renderCanvas() both send it through paintLayers(),
 * which splits large frames into bands. Undo goes through m_history: addState() records the list
 * after a change, and historyAction() puts copies of a recorded list back. loadSlide() lets go of
 * the old layers without deleting them, whereas discardLayers() destroys them. closeDrawingLayer()
 * ends a layer still being drawn on before the slide or the colour changes.
 */
#include "canvas/paintcanvas.h"
#include "canvas/layers/picturereader.h"

#include "canvas/background/slidebackground.h"
#include "canvas/layers/layercopy.h"
#include "canvas/tools/ruler.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QThread>
#include <QtConcurrent>
#include <QtMath>

#include <algorithm>

// The collaborators are handed the canvas while it is still being built, so their constructors
// cannot rely on members declared after them. Members are built in the order of their declaration
// in the class, not in the order of this list.
PaintCanvas::PaintCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_figures(*this)
    , m_strokes(*this, m_figures)
    , m_selection(*this)
    , m_fill(*this)
    , m_compass(*this, m_strokes)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    // The collaborators' signals are passed straight on as signals of the canvas, so listeners
    // need not know which part raised them.
    connect(&m_history, &ActionHistory::historyChanged, this, &PaintCanvas::historyChanged);
    connect(&m_strokes, &StrokeInput::touchHold, this, &PaintCanvas::touchHold);
    connect(&m_strokes, &StrokeInput::touchNumChanged, this, &PaintCanvas::touchNumChanged);
    connect(&m_strokes, &StrokeInput::touchPosChanged, this, &PaintCanvas::touchPosChanged);
    connect(&m_selection, &LayerSelection::selectionModeChanged, this, &PaintCanvas::selectionModeChanged);
    connect(&m_selection, &LayerSelection::layersSelected, this, &PaintCanvas::layersSelected);
    connect(&m_selection, &LayerSelection::layerGroupStateChanged, this, &PaintCanvas::layerGroupStateChanged);
    connect(&m_selection, &LayerSelection::selectedLayersSizeChanged, this, &PaintCanvas::selectedLayersSizeChanged);
    connect(&m_selection, &LayerSelection::minSelectionSizeChanged, this, &PaintCanvas::minSelectionSizeChanged);
    connect(&m_selection, &LayerSelection::selectedLayerChanged, this, &PaintCanvas::selectedLayerChanged);
    connect(&m_selection, &LayerSelection::showTextWindow, this, &PaintCanvas::showTextWindow);
}

// The layers belong to the slide list; the canvas only lets go of them.
PaintCanvas::~PaintCanvas() = default;

QSize PaintCanvas::canvasSize() const
{
    // Item sizes are fractional but pictures need whole pixels: 1919.6 x 1080.2 becomes 1920 x
    // 1080. Cutting the fraction off instead would lose a column here.
    return QSize(qRound(width()), qRound(height()));
}

void PaintCanvas::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // A selection may grow to one and a half times the canvas: 1920 x 1080 gives 2880 x 1620. The
    // base call comes first, so that the item is complete when its size is read.
    m_maxSelectionSize = QSizeF(1.5 * width(), 1.5 * height());
    emit maxSelectionSizeChanged();
    Ruler *ruler = qobject_cast<Ruler *>(findChild<QObject *>(QStringLiteral("cppruler")));
    if (!ruler) {
        // Items declared inside the canvas are its visual children.
        QList<QQuickItem *> pending = childItems();
        // A breadth-first walk: items are taken from the front and their children put at the back,
        // so a ruler close to the canvas is found before one nested deeper. An item with the right
        // name but another type leaves ruler null, and the walk goes on.
        while (!pending.isEmpty() && !ruler) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == QLatin1String("cppruler"))
                ruler = qobject_cast<Ruler *>(item);
            pending.append(item->childItems());
        }
    }
    // ruler is null here when neither search found one, so the stroke input has to accept a canvas
    // without a ruler.
    m_strokes.setRuler(ruler);
    m_strokes.setSurfaceSize(canvasSize());
    m_history.setCanvasSize(canvasSize());
}

void PaintCanvas::paintLayers(QPainter *painter, const LayerList &layers) const
{
    const QTransform world = painter->worldTransform();
    // The visible part is worked out from the painter's shift alone, which holds only when nothing
    // is scaled or turned. With a shift of 10 on a target 100 pixels wide it runs from -10 to 90
    // in canvas coordinates. Under other transforms no layer is skipped and prepareDraw() gets an
    // empty rectangle.
    const bool plainTarget = world.type() <= QTransform::TxTranslate;

    // Layers under a picture that covers the whole item unturned are hidden.
    int first = 0;
    const QRectF visible = QRectF(painter->viewport()).translated(-world.dx(), -world.dy());
    // Searched from the top down, so the first hit is the uppermost covering layer and everything
    // below it can be left out. Without a hit first stays 0 and the whole stack is painted.
    for (int i = layers.size() - 1; i >= 0 && plainTarget; --i) {
        const ImageLayer *layer = layers.at(i);
        if (layer && layer->coversOpaquely(visible)) {
            first = i;
            break;
        }
    }
    // A copy: a layer's draw must not see the list change under it.
    LayerList shown;
    // Preparation has to be over before painting starts: the bands further down call draw() on the
    // same layer from several threads at once, and a render at that point would change a picture
    // that other threads are reading.
    for (int i = first; i < layers.size(); ++i) {
        if (layers.at(i)) {
            // Figures and texts render again here, once, when their size changed.
            layers.at(i)->prepareDraw(painter->renderHints(), plainTarget ? visible.toAlignedRect() : QRect());
            shown.append(layers.at(i));
        }
    }

    // Large frames are painted in bands, side by side: the bands are separate
    // rows of the same picture, and every layer is only read.
    QImage *target = painter->device() && painter->device()->devType() == QInternal::Image
        ? static_cast<QImage *>(painter->device())
        : nullptr;
    const int bandCount = std::min(QThread::idealThreadCount(), 8);
    const bool clipped = painter->hasClipping();
    // Only the rows a repaint touches are split; a small area is not worth
    // the threads (starting them costs more than painting it).
    QRect area = target ? target->rect() : QRect();
    if (target && clipped)
        area &= world.mapRect(painter->clipBoundingRect()).toAlignedRect();
    // Bands need a picture of 32 bits a pixel, at least 256 rows, enough area, two bands or more,
    // plain painting and two layers or more. If one of these is missing, the given painter draws
    // the layers one after the other.
    if (!target || target->depth() != 32 || area.height() < 256 || qint64(area.width()) * area.height() < minBandedArea
        || bandCount < 2 || painter->compositionMode() != QPainter::CompositionMode_SourceOver || shown.size() < 2) {
        for (const QPointer<ImageLayer> &layer : qAsConst(shown))
            layer->draw(painter);
        return;
    }

    const QRegion clip = clipped ? painter->clipRegion() : QRegion();
    // A new painter starts from default settings, so hints, opacity, transform and clip are
    // carried over by hand. Any further painter state that layers come to depend on has to be
    // carried over here too, or banded frames will differ from plain ones.
    const QPainter::RenderHints hints = painter->renderHints();
    const qreal opacity = painter->opacity();
    const int firstRow = area.top();
    const int rows = area.height();
    const int bytesPerLine = target->bytesPerLine();
    // The painter has the picture detached already; constBits() keeps it so.
    uchar *bits = const_cast<uchar *>(target->constBits());
    QVector<int> bands;
    for (int i = 0; i < bandCount; ++i)
        bands.append(i);
    // blockingMap() returns when the last band is done. That is what lets the lambda use these
    // locals by reference and keeps the target's memory valid under the band pictures.
    QtConcurrent::blockingMap(bands, [&](int band) {
        // Whole-number division makes the bands meet without gap or overlap even when the rows do
        // not divide evenly: 270 rows in 8 bands start at 0, 33, 67, 101, 135, 168, 202 and 236,
        // and the last one ends at 270. With an overlap two threads would write to the same row.
        const int top = firstRow + rows * band / bandCount;
        const int bottom = firstRow + rows * (band + 1) / bandCount;
        // Wraps the target's own rows instead of copying them. The target's line length has to be
        // passed along so that row 0 of the band is row top of the target.
        QImage rowsImage(bits + qsizetype(top) * bytesPerLine, target->width(), bottom - top, bytesPerLine,
                         target->format());
        QPainter bandPainter(&rowsImage);
        bandPainter.setRenderHints(hints);
        bandPainter.setOpacity(opacity);
        // The band's picture starts at row 0, so everything is moved up by top after the painter's
        // own transform. The clip is set after this because Qt reads a clip region in the
        // coordinates of the transform in force.
        bandPainter.setWorldTransform(world * QTransform::fromTranslate(0, -top));
        if (clipped)
            bandPainter.setClipRegion(clip);
        for (const QPointer<ImageLayer> &layer : qAsConst(shown))
            layer->draw(&bandPainter);
    });
}

void PaintCanvas::paint(QPainter *painter)
{
    // The order is the stacking: layers, then the unfinished stroke, then the compass drawing. The
    // background has to come last, since paintBackground() leaves the painter set to paint behind
    // what is already there.
    paintLayers(painter, m_layers);

    if (m_strokes.pressed())
        m_strokes.paintStrokes(painter);

    if (m_compass.drawing() && !m_compass.image().isNull())
        painter->drawImage(0, 0, m_compass.image());

    paintBackground(painter);
}

void PaintCanvas::paintBackground(QPainter *painter) const
{
    if (!m_background.isNull() && m_whiteboardMode) {
        // Drawn last but behind: it shows only where nothing above covers it.
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOver);
        // Centred, because a picture that keeps its proportions can leave a margin on one axis:
        // 1440 pixels wide on a canvas of 1920, it starts at 960 - 720 = 240.
        const QSize s = canvasSize();
        painter->drawImage(s.width() / 2 - m_background.width() / 2, s.height() / 2 - m_background.height() / 2,
                           m_background);
    }
}

// ---------------------------------------------------------------------------
// Slides

bool PaintCanvas::readBackground(const QUrl &url)
{
    // The old picture and address are replaced after a successful read, so on false they are still
    // in place and the caller decides: loadSlide() clears them, setBackgroundImage() keeps them.
    picturereader::Options options;
    options.shownSize = canvasSize();
    const QImage picture = picturereader::readFile(url.toLocalFile(), options);
    if (picture.isNull()) {
        qInfo("Cannot read background picture %s", qUtf8Printable(url.toString()));
        return false;
    }
    // A smaller picture is shown enlarged, as before; a larger one came decoded at the canvas's size.
    m_background = picture.size() == picture.size().scaled(canvasSize(), Qt::KeepAspectRatio)
        ? picture
        : picture.scaled(canvasSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_backgroundUrl = url;
    update();
    emit backgroundImageSet(url);
    return true;
}

void PaintCanvas::clearBackground()
{
    const bool hadPicture = !m_background.isNull();
    m_background = QImage();
    m_backgroundUrl = QUrl();
    if (hadPicture)
        update();
}

void PaintCanvas::loadSlide(const QList<QPointer<ImageLayer>> &layers, QUrl background, int slideId)
{
    m_slideId = slideId;
    // Has to run while m_layers still holds the slide being left, because it closes the drawing
    // layer on top of that list.
    closeDrawingLayer();
    m_history.clear();

    // A background that cannot be read leaves this slide without one; the
    // previous slide's picture and address must not stay behind.
    if (background.isEmpty() || !readBackground(background))
        clearBackground();

    // The selection refers to the slide being left. It is let go, and update() sends its new state
    // out, before the new layers take the place of the old ones.
    m_selection.forget();
    m_selection.update();

    m_layers = layers;
    update();
    // The slide as loaded becomes the first state of the emptied history. addState() is given the
    // layers alone, so the background is no part of it.
    m_history.addState(m_layers);
}

void PaintCanvas::discardLayers()
{
    // The selection is dropped while its layers still exist, so listeners are told of the empty
    // selection before the layers go.
    if (m_selection.mode())
        m_selection.drop();
    // The list is emptied first and the layers are deleted from a copy, so nothing that runs
    // during a deletion finds a half-removed slide in m_layers. QPointers held elsewhere turn
    // null; a plain pointer to a layer must not outlive this call.
    const LayerList doomed = m_layers;
    m_layers.clear();
    for (const QPointer<ImageLayer> &layer : doomed)
        delete layer.data();
    compassPaintEnd();
    update();
}

void PaintCanvas::clearSlide(bool addToHistory)
{
    // With addToHistory the empty slide is recorded as a state, which lets the clearing be undone.
    // Without it the history is left untouched.
    discardLayers();
    if (addToHistory)
        m_history.addState(m_layers);
}

void PaintCanvas::makeLayersCopy(QList<QPointer<ImageLayer>> &newLayers)
{
    // The copies are new objects for the caller to take over. sources and newLayers are filled in
    // step, with vanished layers left out of both, so one index means an original and its copy
    // when copyGroups() carries the groups across.
    newLayers.clear();
    LayerList sources;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_layers)) {
        if (!layer)
            continue;
        ImageLayer *copy = copyLayer(layer, canvasSize());
        copy->finishDrawing(false);
        sources.append(layer);
        newLayers.append(copy);
    }
    copyGroups(sources, newLayers);
}

void PaintCanvas::historyAction(bool back)
{
    // The state is fetched before anything is removed, so when the history has none to give, the
    // slide stays as it is.
    LayerList snapshots;
    if (!m_history.historyAction(back, snapshots))
        return;
    discardLayers();

    LayerList sources;
    for (const QPointer<ImageLayer> &snapshot : qAsConst(snapshots)) {
        if (!snapshot)
            continue;
        // The slide gets copies and the snapshots stay with the history. Put on the slide
        // themselves, they would be deleted by the next discardLayers() and the recorded state
        // would be lost.
        ImageLayer *copy = copyLayer(snapshot, canvasSize());
        // A drawing layer that was still open comes back closed and cropped.
        copy->finishDrawing(!snapshot->isFinished());
        sources.append(snapshot);
        m_layers.append(copy);
    }
    // m_layers was emptied above and skips the same snapshots as sources, so equal indices belong
    // together. The repaint asked for in discardLayers() comes later and sees the refilled list.
    // No state is added, as stepping through the history must not lengthen it.
    copyGroups(sources, m_layers);
}

QPointer<ImageLayer> PaintCanvas::createLayerLike(QPointer<ImageLayer> layer)
{
    if (!layer)
        return nullptr;
    // The leading :: picks the free function; without it the method's own name would hide it.
    return ::createLayerLike(layer, canvasSize());
}

// ---------------------------------------------------------------------------
// Shared by the collaborators

void PaintCanvas::closeDrawingLayer()
{
    // Looks at the last layer alone, so a drawing layer that is still open has to be on top of the
    // stack. The compass is ended whether or not one was open.
    if (!m_layers.isEmpty() && m_layers.last() && !m_layers.last()->isFinished())
        m_layers.last()->finishDrawing(true);
    compassPaintEnd();
}

// ---------------------------------------------------------------------------
// Plain settings

void PaintCanvas::setWhiteboardMode(bool enable)
{
    if (m_whiteboardMode == enable)
        return;
    m_whiteboardMode = enable;
    update();
}

void PaintCanvas::setGalleryDir(QUrl galleryDir)
{
    // Signals real changes alone, so a property bound in both directions settles instead of going
    // round.
    if (m_galleryDir == galleryDir)
        return;
    m_galleryDir = galleryDir;
    emit galleryDirChanged(galleryDir);
}

void PaintCanvas::updateGalleryImage()
{
    update();
}

void PaintCanvas::setSelectorDisabled(bool selectorDisabled)
{
    if (m_selectorDisabled == selectorDisabled)
        return;
    m_selectorDisabled = selectorDisabled;
    update();
    emit selectorDisabledChanged(selectorDisabled);
}

void PaintCanvas::setTempDirectory(QString path)
{
    m_tempDir = path;
}

void PaintCanvas::setBackgroundImage(QUrl path)
{
    if (path.isEmpty()) {
        clearBackground();
        return;
    }
    // A picture that cannot be read leaves the background as it was.
    readBackground(path);
}

void PaintCanvas::compassPaintEnd()
{
    m_compass.end();
}

void PaintCanvas::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the canvas stop here.
    event->accept();
}

// ---------------------------------------------------------------------------
// Fill and colour picker: canvas/tools/filltool.cpp

void PaintCanvas::fillAt(QPoint point)
{
    // The drawing colour is kept by m_strokes and handed over with the call, so a fill uses the
    // colour the brush has at that moment.
    m_fill.fillAt(point, m_strokes.color());
}

// The picked colour is the drawing colour at once, the brush's included:
// the palette hands the same colour back, which then changes nothing.
void PaintCanvas::pickColor(QPoint point)
{
    QColor picked;
    if (!m_fill.pickColor(point, &picked))
        return;
    if (picked != m_strokes.color()) {
        // Closes the open layer and changes the brush as setColor() does, but leaves selection
        // mode as it is.
        closeDrawingLayer();
        m_strokes.setColor(picked);
    }
    emit colorChanged(picked);
}

// Unlike paint(), this leaves out the stroke and the compass drawing still in progress. A canvas
// without size gives a null picture, which the caller has to expect.
QImage PaintCanvas::renderCanvas()
{
    // The picture of the last render is painted over again once its taker let go of it.
    if (m_shown.size() != canvasSize() || !m_shown.isDetached())
        m_shown = QImage(canvasSize(), QImage::Format_ARGB32_Premultiplied);
    if (m_shown.isNull())
        return m_shown;
    m_shown.fill(Qt::transparent);
    {
        // The block ends the painter before the return: a QImage copied while a painter is active
        // on it is duplicated in full instead of sharing its pixels.
        QPainter painter(&m_shown);
        paintLayers(&painter, m_layers);
        paintBackground(&painter);
    }
    return m_shown;
}

// ---------------------------------------------------------------------------
// Compass: canvas/tools/compasstool.cpp

void PaintCanvas::compassPaint(QPointF center, QPointF drawPoint, QPointF oldPoint)
{
    // The first step of a drag leaves selection mode, as drawing does.
    if (!m_compass.drawing())
        m_selection.leaveMode();
    m_compass.paint(center, drawPoint, oldPoint);
}

void PaintCanvas::compassPaintStop()
{
    m_compass.stop();
}

// ---------------------------------------------------------------------------
// Backgrounds

void PaintCanvas::setBackground(int type, QColor color)
{
    // Type -1 together with white stands for no background: the picture is removed and an empty
    // address sent out. Type -1 with another colour is rendered like any other type.
    if (type == -1 && color == QColor(Qt::white)) {
        clearBackground();
        emit backgroundImageSet(QUrl());
        return;
    }
    m_background = SlideBackground::render(canvasSize(), type, color);
    // Without a run folder the picture is shown but kept nowhere; a file that
    // cannot be written is missed by the slide, which leaves it out of a save.
    const QString path = SlideBackground::filePath(m_tempDir, m_slideId);
    SlideBackground::write(m_background, path);
    m_backgroundUrl = path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
    emit backgroundImageSet(m_backgroundUrl);
    update();
}

// ---------------------------------------------------------------------------
// Drawing input: canvas/input/strokeinput.cpp

void PaintCanvas::setActiveTool(QString id)
{
    // Choosing a tool ends selection mode whichever tool it is. The shape tool also closes the
    // open drawing layer.
    m_strokes.setActiveTool(id);
    m_selection.leaveMode();
    if (id == QLatin1String("shape"))
        closeDrawingLayer();
}

void PaintCanvas::setColor(QColor color)
{
    // The colour already in use may be sent again; returning here keeps the open drawing layer and
    // the selection. For a new colour the layer is closed before the brush changes.
    if (color == m_strokes.color())
        return;
    closeDrawingLayer();
    m_strokes.setColor(color);
    m_selection.leaveMode();
}

void PaintCanvas::setBrushSize(double brushSize)
{
    m_strokes.setBrushSize(brushSize);
}

void PaintCanvas::setBrushFromFile(QString path, double minSize, double maxSize)
{
    m_strokes.setBrushFromFile(path, minSize, maxSize);
}

void PaintCanvas::mousePressEvent(QMouseEvent *event)
{
    // Takes the keyboard focus so that key presses arrive here. Accepting the press keeps the
    // mouse with the canvas; an ignored press would go to the item below, and the moves and the
    // release with it.
    forceActiveFocus();
    event->accept();
    m_strokes.mousePress(event->localPos(), event->button());
}

void PaintCanvas::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    m_strokes.mouseMove(event->localPos(), event->buttons());
}

void PaintCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Both the released button and those still held are passed on, so that the stroke input can
    // tell one button going up from the last one going up.
    m_strokes.mouseRelease(event->localPos(), event->button(), event->buttons());
}

void PaintCanvas::mouseUngrabEvent()
{
    // Another item can take the mouse over in mid-stroke. No release arrives then, so this call is
    // what tells the stroke input that the stroke is over.
    m_strokes.mouseUngrab();
}

void PaintCanvas::touchEvent(QTouchEvent *event)
{
    m_strokes.touchEvent(event);
}

void PaintCanvas::touchUngrabEvent()
{
    // Touch points whose grab is lost send no release, so the strokes of all fingers are ended
    // together.
    m_strokes.endAllTouchStrokes();
}

int PaintCanvas::touchIdFromIndex(int id)
{
    return m_strokes.touchIdFromIndex(id);
}

void PaintCanvas::commitStroke(QImage stroke, QPointer<ImageLayer> target)
{
    m_strokes.commitStroke(stroke, target);
}

void PaintCanvas::stampEraser(QPoint pos, QImage &stroke, QRect &dirty, QPoint &last)
{
    m_strokes.stampEraser(pos, stroke, dirty, last);
}

void PaintCanvas::eraseLine(QPoint pos, QImage &stroke, QRect &dirty, QPoint &last)
{
    m_strokes.eraseLine(pos, stroke, dirty, last);
}

void PaintCanvas::addDrawingLayer()
{
    m_strokes.addDrawingLayer();
}

// Drawing in the magnifier draws on the canvas.
void PaintCanvas::loupeMouseEvent(double x, double y, int type, QRectF loupeArea)
{
    // x and y are fractions of the magnified area. For an area at (100, 50) of 400 x 200, x = 0.25
    // and y = 0.5 give the canvas point (200, 150); x = 1.2 would give 580 and is held at the
    // right edge, 500.
    const float left = float(loupeArea.left());
    const float top = float(loupeArea.top());
    const float px = left + float(x) * float(loupeArea.width());
    const float py = top + float(y) * float(loupeArea.height());
    const QPointF point(qBound(left, px, float(loupeArea.right())), qBound(top, py, float(loupeArea.bottom())));

    // Types 0, 1 and 2 are press, move and release; other values are ignored. As with a real
    // mouse, the move names no button but has the left one held, and the release has none held, so
    // the usual handlers can take them.
    switch (type) {
    case 0: {
        QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        mousePressEvent(&press);
        break;
    }
    case 1: {
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        mouseMoveEvent(&move);
        break;
    }
    case 2: {
        QMouseEvent release(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        mouseReleaseEvent(&release);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Selection and layer operations: canvas/selection/layerselection.cpp

void PaintCanvas::setSelectionMode(bool selectionMode)
{
    m_selection.setMode(selectionMode);
}

void PaintCanvas::selectLayersByRect(QRectF rect, bool isMulti)
{
    m_selection.selectLayersByRect(rect, isMulti);
}

void PaintCanvas::setLayerGroupState(int state)
{
    m_selection.setGroupState(state);
}

void PaintCanvas::lockingSelectedLayers(bool locking)
{
    m_selection.lock(locking);
}

bool PaintCanvas::selectedLayersIsLock()
{
    return m_selection.isLocked();
}

bool PaintCanvas::isSelectedGalleryLayer()
{
    return m_selection.isSelectedGalleryLayer();
}

bool PaintCanvas::isSelectedSquareShape()
{
    return m_selection.isSelectedSquareShape();
}

bool PaintCanvas::hasLayersAboveSelection(QPointF point)
{
    return m_selection.hasLayersAboveSelection(point);
}

QImage PaintCanvas::selectedLayer()
{
    return m_selection.selectedLayer();
}

void PaintCanvas::updateSelectedLayersRect(QRectF newRect)
{
    m_selection.updateRect(newRect);
}

void PaintCanvas::rotateSelectedLayersRect(double angle, QPointF center)
{
    m_selection.rotate(angle, center);
}

void PaintCanvas::endTransform()
{
    m_selection.endTransform();
}

void PaintCanvas::deleteSelectedLayers()
{
    m_selection.deleteLayers();
}

void PaintCanvas::selectedLayersChangeZ(bool toFront)
{
    m_selection.changeZ(toFront);
}

void PaintCanvas::duplicateSelectedLayers()
{
    m_selection.duplicate();
}

void PaintCanvas::mirrorSelectedLayers()
{
    m_selection.mirror();
}

void PaintCanvas::selectedLayersDoubleClick()
{
    m_selection.doubleClick();
}

bool PaintCanvas::saveSelectedLayersAsImage()
{
    // The library folder is a setting of the canvas and goes along with the call. Until it is set
    // to a local folder, saving gives false.
    return m_selection.saveAsImage(m_galleryDir);
}

void PaintCanvas::replaceSelectedLayer(QImage image)
{
    m_selection.replaceSelectedLayer(image);
}

void PaintCanvas::addImages(QList<QUrl> list)
{
    m_selection.addImages(list);
}

void PaintCanvas::addGallery(QList<QUrl> list)
{
    m_selection.addGallery(list);
}

void PaintCanvas::addScreenshot(QQuickItemGrabResult *result, QRectF roi, QPoint pos, bool isMirrored)
{
    m_selection.addScreenshot(result, roi, pos, isMirrored);
}

void PaintCanvas::takeDesktopScreenshot(QRectF roi)
{
    m_selection.takeDesktopScreenshot(roi);
}

void PaintCanvas::addTextLayer(QString htmlText, QRectF roi, QString layerId)
{
    // layerId is the uuid text sent out with showTextWindow(). An id that belongs to no text layer
    // of the slide adds a new one.
    m_selection.addTextLayer(htmlText, roi, layerId);
}

void PaintCanvas::showTextLayer(QString layerId)
{
    m_selection.showTextLayer(layerId);
}

void PaintCanvas::removeTextLayer(QString layerId)
{
    m_selection.removeTextLayer(layerId);
}

int PaintCanvas::getPressedGalleryPlayButtonId(int x, int y)
{
    // The id is the layer's index in m_layers, so it holds until the stack changes. -1 means that
    // no button was hit; the other button methods accept it and then do nothing or return an empty
    // value.
    return m_selection.pressedPlayButtonId(x, y);
}

QRectF PaintCanvas::getGalleryPlayButtonRect(int id)
{
    return m_selection.playButtonRect(id);
}

void PaintCanvas::pressGalleryPlayButton(int id, bool state)
{
    m_selection.pressPlayButton(id, state);
}

QStringList PaintCanvas::getGalleryFiles(int id)
{
    return m_selection.galleryFiles(id);
}

// ---------------------------------------------------------------------------
// Figure tool: canvas/tools/figuretool.cpp

void PaintCanvas::setSelectedShape(QString id)
{
    m_figures.setSelectedShape(id);
}

void PaintCanvas::setFilledShape(bool fill)
{
    m_figures.setFilledShape(fill);
}

void PaintCanvas::setLineWidth(int lineWidth)
{
    if (m_figures.lineWidth() == lineWidth)
        return;
    m_figures.setLineWidth(lineWidth);
    emit lineWidthChanged(lineWidth);
}

void PaintCanvas::snapToAnchor(QPoint &point)
{
    m_figures.snapToAnchor(point);
}

QPointF PaintCanvas::snap45(QLineF line) const
{
    return m_figures.snap45(line);
}

void PaintCanvas::previewShape(QPoint point, QImage &image, QPoint start)
{
    m_figures.previewShape(point, image, start, m_strokes.color());
}

void PaintCanvas::finishShape(QPoint point, QPoint start)
{
    // The colour is read from the brush at the time of the call, so a finished figure has the
    // colour in use at the release, not the one at the start of the drag.
    m_figures.finishShape(point, start, m_strokes.color());
}

void PaintCanvas::createShapeFromAI(int type, QVariantList shape)
{
    m_figures.createShapeFromAI(type, shape, m_strokes.color());
}
