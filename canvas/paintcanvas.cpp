#include "canvas/paintcanvas.h"

#include "canvas/brush/mphandler.h"
#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/layercopy.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "canvas/tools/ruler.h"
#include "canvas/touchstrokecontext.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QThread>
#include <QtConcurrent>
#include <QtMath>

#include <algorithm>

namespace {

const QStringList pictureFilters = {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.gif"),
                                    QStringLiteral("*.PNG"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg"),
                                    QStringLiteral("*.JPEG")};

bool isSquareShape(const QString &name)
{
    return name == QLatin1String("squad") || name == QLatin1String("squad_3d") || name == QLatin1String("circle");
}

bool shiftHeld()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

LayerList sortedAlive(const LayerList &list)
{
    LayerList out;
    for (const QPointer<ImageLayer> &layer : list) {
        if (layer)
            out.append(layer);
    }
    std::sort(out.begin(), out.end(), [](const QPointer<ImageLayer> &a, const QPointer<ImageLayer> &b) {
        return std::less<ImageLayer *>()(a.data(), b.data());
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

PaintCanvas::PaintCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_engine(QSharedPointer<MPHandler>::create(QSize(100, 100)))
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    connect(&m_history, &ActionHistory::historyChanged, this, &PaintCanvas::historyChanged);
}

// The layers belong to the slide list; the canvas only lets go of them.
PaintCanvas::~PaintCanvas() = default;

QSize PaintCanvas::canvasSize() const
{
    return QSize(qRound(width()), qRound(height()));
}

void PaintCanvas::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_maxSelectionSize = QSizeF(1.5 * width(), 1.5 * height());
    emit maxSelectionSizeChanged();
    m_ruler = qobject_cast<Ruler *>(findChild<QObject *>(QStringLiteral("cppruler")));
    if (!m_ruler) {
        // Items declared inside the canvas are its visual children.
        QList<QQuickItem *> pending = childItems();
        while (!pending.isEmpty() && !m_ruler) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == QLatin1String("cppruler"))
                m_ruler = qobject_cast<Ruler *>(item);
            pending.append(item->childItems());
        }
    }
    m_engine->setSurfaceSize(canvasSize());
    m_history.setCanvasSize(canvasSize());
}

void PaintCanvas::paintLayers(QPainter *painter, const LayerList &layers) const
{
    const QTransform world = painter->worldTransform();
    const bool plainTarget = world.type() <= QTransform::TxTranslate;

    // Layers under a picture that covers the whole item unturned are hidden.
    int first = 0;
    const QRectF visible = QRectF(painter->viewport()).translated(-world.dx(), -world.dy());
    for (int i = layers.size() - 1; i >= 0 && plainTarget; --i) {
        const ImageLayer *layer = layers.at(i);
        if (layer && layer->coversOpaquely(visible)) {
            first = i;
            break;
        }
    }
    // A copy: a layer's draw must not see the list change under it.
    LayerList shown;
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
    if (!target || target->depth() != 32 || target->height() < 256 || bandCount < 2
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || shown.size() < 2) {
        for (const QPointer<ImageLayer> &layer : qAsConst(shown))
            layer->draw(painter);
        return;
    }

    const bool clipped = painter->hasClipping();
    const QRegion clip = clipped ? painter->clipRegion() : QRegion();
    const QPainter::RenderHints hints = painter->renderHints();
    const qreal opacity = painter->opacity();
    const int rows = target->height();
    const int bytesPerLine = target->bytesPerLine();
    // The painter has the picture detached already; constBits() keeps it so.
    uchar *bits = const_cast<uchar *>(target->constBits());
    QVector<int> bands;
    for (int i = 0; i < bandCount; ++i)
        bands.append(i);
    QtConcurrent::blockingMap(bands, [&](int band) {
        const int top = rows * band / bandCount;
        const int bottom = rows * (band + 1) / bandCount;
        QImage rowsImage(bits + qsizetype(top) * bytesPerLine, target->width(), bottom - top, bytesPerLine,
                         target->format());
        QPainter bandPainter(&rowsImage);
        bandPainter.setRenderHints(hints);
        bandPainter.setOpacity(opacity);
        bandPainter.setWorldTransform(world * QTransform::fromTranslate(0, -top));
        if (clipped)
            bandPainter.setClipRegion(clip);
        for (const QPointer<ImageLayer> &layer : qAsConst(shown))
            layer->draw(&bandPainter);
    });
}

void PaintCanvas::paint(QPainter *painter)
{
    paintLayers(painter, m_layers);

    if (m_pressed) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_eraser)
            painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // Strokes show at the colour's opacity, as they will land in the layer.
        const bool faded = !m_eraser && m_activeTool != QLatin1String("shape");
        const auto drawStroke = [&](const QImage &stroke) {
            if (faded)
                painter->setOpacity(m_color.alphaF());
            painter->drawImage(0, 0, stroke);
            if (faded)
                painter->setOpacity(1);
        };
        if (!m_strokeImage.isNull())
            drawStroke(m_strokeImage);
        for (const QSharedPointer<TouchStrokeContext> &context : qAsConst(m_touchContexts))
            drawStroke(context->image);
    }

    if (m_compassDrawing && !m_compassImage.isNull())
        painter->drawImage(0, 0, m_compassImage);

    if (!m_background.isNull() && m_whiteboardMode) {
        // Drawn last but behind: it shows only where nothing above covers it.
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOver);
        const QSize s = canvasSize();
        painter->drawImage(s.width() / 2 - m_background.width() / 2, s.height() / 2 - m_background.height() / 2,
                           m_background);
    }
}

// ---------------------------------------------------------------------------
// Slides

bool PaintCanvas::readBackground(const QUrl &url)
{
    QImage picture(url.toLocalFile());
    if (picture.isNull()) {
        qInfo("Cannot read background picture %s", qUtf8Printable(url.toString()));
        return false;
    }
    m_background = picture.scaled(canvasSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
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
    closeDrawingLayer();
    m_history.clear();

    // A background that cannot be read leaves this slide without one; the
    // previous slide's picture and address must not stay behind.
    if (background.isEmpty() || !readBackground(background))
        clearBackground();

    m_selectedLayers.clear();
    updateSelection();

    m_layers = layers;
    update();
    m_history.addState(m_layers);
}

void PaintCanvas::dropSelection()
{
    m_selectedLayers.clear();
    emit layersSelected(QRectF(QRect()), 0);
    emit selectedLayersSizeChanged();
}

void PaintCanvas::discardLayers()
{
    if (m_selectionMode) {
        dropSelection();
    }
    const LayerList doomed = m_layers;
    m_layers.clear();
    for (const QPointer<ImageLayer> &layer : doomed)
        delete layer.data();
    compassPaintEnd();
    update();
}

void PaintCanvas::clearSlide(bool addToHistory)
{
    discardLayers();
    if (addToHistory)
        m_history.addState(m_layers);
}

void PaintCanvas::makeLayersCopy(QList<QPointer<ImageLayer>> &newLayers)
{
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
    LayerList snapshots;
    if (!m_history.historyAction(back, snapshots))
        return;
    discardLayers();

    LayerList sources;
    for (const QPointer<ImageLayer> &snapshot : qAsConst(snapshots)) {
        if (!snapshot)
            continue;
        ImageLayer *copy = copyLayer(snapshot, canvasSize());
        // A drawing layer that was still open comes back closed and cropped.
        copy->finishDrawing(!snapshot->isFinished());
        sources.append(snapshot);
        m_layers.append(copy);
    }
    copyGroups(sources, m_layers);
}

QPointer<ImageLayer> PaintCanvas::createLayerLike(QPointer<ImageLayer> layer)
{
    if (!layer)
        return nullptr;
    return ::createLayerLike(layer, canvasSize());
}

// ---------------------------------------------------------------------------
// Selection

void PaintCanvas::closeDrawingLayer()
{
    if (!m_layers.isEmpty() && m_layers.last() && !m_layers.last()->isFinished())
        m_layers.last()->finishDrawing(true);
    compassPaintEnd();
}

void PaintCanvas::updateSelection()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());

    QRect united;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers))
        united |= layer->boundingRect();

    if (m_selectedLayers.size() > 1) {
        LayerList ordered;
        for (const QPointer<ImageLayer> &layer : qAsConst(m_layers)) {
            if (layer && m_selectedLayers.contains(layer))
                ordered.append(layer);
        }
        m_selectedLayers = ordered;
    }

    QSizeF smallest(width(), height());
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        smallest.setWidth(std::min(smallest.width(), layer->rect().width()));
        smallest.setHeight(std::min(smallest.height(), layer->rect().height()));
    }
    // The frame may shrink until its smallest layer is 100 pixels.
    if (united.isEmpty()) {
        m_minSelectionSize = QSizeF(100, 100);
    } else {
        m_minSelectionSize = QSizeF(smallest.width() > 0 ? 100 / (smallest.width() / (united.width() - 1)) : 100,
                                    smallest.height() > 0 ? 100 / (smallest.height() / (united.height() - 1)) : 100);
    }
    emit minSelectionSizeChanged();

    if (m_selectedLayers.isEmpty())
        emit layersSelected(QRectF(QRect()), 0);
    else if (m_selectedLayers.size() == 1)
        emit layersSelected(m_selectedLayers.first()->rect(), m_selectedLayers.first()->angle());
    else
        emit layersSelected(QRectF(united), 0);
    m_selectionRect = QRectF(united);

    emit layerGroupStateChanged();
    emit selectedLayersSizeChanged();
    emit selectedLayerChanged();

    for (const QPointer<ImageLayer> &layer : qAsConst(m_layers)) {
        if (!layer || layer->type() != ImageLayer::ImageLayerGallery)
            continue;
        auto *gallery = static_cast<GalleryLayer *>(layer.data());
        gallery->setPlayButtonVisible(!m_selectedLayers.contains(layer));
        update(gallery->playButtonRect().toAlignedRect());
    }
}

void PaintCanvas::clearSelectionQuietly()
{
    dropSelection();
}

void PaintCanvas::enterSelectionMode()
{
    const bool wasOn = m_selectionMode;
    m_selectionMode = true;
    closeDrawingLayer();
    if (!wasOn)
        emit selectionModeChanged(true);
}

void PaintCanvas::setSelectionMode(bool selectionMode)
{
    const bool changed = m_selectionMode != selectionMode;
    m_selectionMode = selectionMode;
    if (selectionMode)
        closeDrawingLayer();
    else
        clearSelectionQuietly();
    if (changed)
        emit selectionModeChanged(selectionMode);
}

int PaintCanvas::layerGroupState() const
{
    const LayerList selected = sortedAlive(m_selectedLayers);
    if (selected.size() < 2)
        return LayerGroupDisabled;
    for (const QPointer<ImageLayer> &layer : selected) {
        LayerList others = selected;
        others.removeAll(layer);
        if (sortedAlive(layer->groupMembers()) != others)
            return LayerGroupUngrouped;
    }
    return LayerGroupGrouped;
}

bool PaintCanvas::isSelectedTextLayer() const
{
    return m_selectedLayers.size() == 1 && m_selectedLayers.first()
        && m_selectedLayers.first()->type() == ImageLayer::ImageLayerText;
}

bool PaintCanvas::isSelectedGalleryLayer()
{
    return m_selectedLayers.size() == 1 && m_selectedLayers.first()
        && m_selectedLayers.first()->type() == ImageLayer::ImageLayerGallery;
}

bool PaintCanvas::isSelectedSquareShape()
{
    if (m_selectedLayers.size() != 1 || !m_selectedLayers.first()
        || m_selectedLayers.first()->type() != ImageLayer::ImageLayerShape)
        return false;
    return isSquareShape(static_cast<ShapeLayer *>(m_selectedLayers.first().data())->name());
}

bool PaintCanvas::selectedLayersIsLock()
{
    if (m_selectedLayers.isEmpty() || !m_selectedLayers.first() || layerGroupState() == LayerGroupUngrouped)
        return false;
    return m_selectedLayers.first()->locking();
}

bool PaintCanvas::hasLayersAboveSelection(QPointF point)
{
    const QPoint p = point.toPoint();
    for (int i = m_layers.size() - 1; i >= 0; --i) {
        const QPointer<ImageLayer> &layer = m_layers.at(i);
        if (!layer)
            continue;
        if (m_selectedLayers.contains(layer))
            return false;
        if (layer->isOpaqueAt(p))
            return true;
    }
    return false;
}

QImage PaintCanvas::selectedLayer()
{
    if (m_selectedLayers.isEmpty() || !m_selectedLayers.first())
        return QImage();
    return m_selectedLayers.first()->image().copy();
}

// ---------------------------------------------------------------------------
// Library layers' play buttons

int PaintCanvas::getPressedGalleryPlayButtonId(int x, int y)
{
    for (int i = m_layers.size() - 1; i >= 0; --i) {
        const QPointer<ImageLayer> &layer = m_layers.at(i);
        if (!layer)
            continue;
        if (layer->type() == ImageLayer::ImageLayerGallery) {
            if (static_cast<GalleryLayer *>(layer.data())->isPlayButtonAt(x, y))
                return i;
        } else if (layer->isOpaqueAt(QPoint(x, y))) {
            return -1; // covered by a layer above the button
        }
    }
    return -1;
}

QRectF PaintCanvas::getGalleryPlayButtonRect(int id)
{
    if (id < 0 || id >= m_layers.size() || !m_layers.at(id) || m_layers.at(id)->type() != ImageLayer::ImageLayerGallery)
        return QRectF();
    return static_cast<GalleryLayer *>(m_layers.at(id).data())->playButtonRect();
}

void PaintCanvas::pressGalleryPlayButton(int id, bool state)
{
    if (id < 0 || id >= m_layers.size() || !m_layers.at(id) || m_layers.at(id)->type() != ImageLayer::ImageLayerGallery)
        return;
    auto *gallery = static_cast<GalleryLayer *>(m_layers.at(id).data());
    gallery->setPlayButtonPressed(state);
    update(gallery->playButtonRect().toAlignedRect());
}

QStringList PaintCanvas::getGalleryFiles(int id)
{
    if (id < 0 || id >= m_layers.size() || !m_layers.at(id) || m_layers.at(id)->type() != ImageLayer::ImageLayerGallery)
        return QStringList();
    return static_cast<GalleryLayer *>(m_layers.at(id).data())->files();
}

// ---------------------------------------------------------------------------
// Adding layers

QStringList PaintCanvas::pictureFiles(const QList<QUrl> &list) const
{
    QStringList files;
    for (const QUrl &url : list) {
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir()) {
            const QDir dir(path);
            const QStringList names = dir.entryList(pictureFilters, QDir::Files, QDir::Unsorted);
            for (const QString &name : names)
                files.append(dir.filePath(name));
        } else {
            files.append(path);
        }
    }
    return files;
}

void PaintCanvas::centreLayer(ImageLayer *layer) const
{
    const QSize s = canvasSize();
    const QRect b = layer->boundingRect();
    layer->rect().translate(s.width() / 2 - b.width() / 2, s.height() / 2 - b.height() / 2);
}

void PaintCanvas::addImages(QList<QUrl> list)
{
    m_selectedLayers.clear();
    enterSelectionMode();
    const QSize s = canvasSize();
    QRect area;
    LayerList added;
    const QStringList files = pictureFiles(list);
    for (const QString &file : files) {
        QImage picture(file);
        if (picture.isNull()) {
            // An unreadable file adds no layer: an empty one could never be seen or picked.
            qInfo("Cannot read picture %s", qUtf8Printable(file));
            continue;
        }
        if (picture.width() > s.width() || picture.height() > s.height())
            picture = picture.scaled(s, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        auto *layer = new ImageLayer(picture);
        m_layers.append(layer);
        centreLayer(layer);
        area |= layer->boundingRect();
        added.append(layer);
        m_history.addState(m_layers);
    }
    update(area);
    m_selectedLayers = added;
    updateSelection();
}

void PaintCanvas::addGallery(QList<QUrl> list)
{
    const QStringList files = pictureFiles(list);
    if (files.isEmpty()) {
        qInfo("No pictures for a library layer");
        return;
    }
    m_selectedLayers.clear();
    enterSelectionMode();
    auto *layer = new GalleryLayer(files, QSize(320, 180));
    m_layers.append(layer);
    centreLayer(layer);
    update(layer->boundingRect());
    updateSelection();
    m_history.addState(m_layers);
}

void PaintCanvas::showTextLayer(QString layerId)
{
    for (const QPointer<ImageLayer> &layer : qAsConst(m_layers)) {
        if (layer && layer->type() == ImageLayer::ImageLayerText && layer->uuid().toString() == layerId) {
            static_cast<TextLayer *>(layer.data())->setShown(true);
            update(layer->boundingRect());
            return;
        }
    }
}

void PaintCanvas::addDrawingLayer()
{
    m_layers.append(new ImageLayer(canvasSize()));
}

// ---------------------------------------------------------------------------
// Figures

void PaintCanvas::setSelectedShape(QString id)
{
    QString name = id;
    if (!name.isEmpty()) {
        const int suffix = name.lastIndexOf(QLatin1String(".svg"));
        if (suffix >= 0)
            name.truncate(suffix);
        name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    }
    m_selectedShape = name;
}

void PaintCanvas::setFilledShape(bool fill)
{
    m_filledShape = fill;
}

void PaintCanvas::setLineWidth(int lineWidth)
{
    if (m_lineWidth == lineWidth)
        return;
    m_lineWidth = lineWidth;
    emit lineWidthChanged(lineWidth);
}

void PaintCanvas::snapToAnchor(QPoint &point)
{
    if (!ShapeLayer::isPointBased(m_selectedShape))
        return;
    QPointer<ImageLayer> winner;
    QPointF best;
    double bestDistance = 0;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_layers)) {
        if (!layer || layer->type() != ImageLayer::ImageLayerShape)
            continue;
        QPointF anchor;
        if (!static_cast<ShapeLayer *>(layer.data())->anchorAt(point, anchor))
            continue;
        const double distance = QLineF(QPointF(point), anchor).length();
        if (!winner || distance < bestDistance) {
            winner = layer;
            best = anchor;
            bestDistance = distance;
        }
    }
    if (winner) {
        point = best.toPoint();
        m_figureAnchors.append(qMakePair(winner, point));
    }
}

QPointF PaintCanvas::snap45(QLineF line) const
{
    QLineF bestLine;
    double bestAngle = 361;
    for (int step = 0; step < 8; ++step) {
        const double radians = qDegreesToRadians(45.0 * step);
        const QLineF direction(line.p1(), line.p1() + QPointF(std::cos(radians), std::sin(radians)) * 10);
        double angle = line.angleTo(direction);
        if (angle > 180)
            angle = 360 - angle;
        if (angle < bestAngle) {
            bestAngle = angle;
            bestLine = direction;
        }
    }
    bestLine.setLength(line.length());
    return bestLine.p2();
}

void PaintCanvas::previewShape(QPoint point, QImage &image, QPoint start)
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPoint end = point;
    if (shiftHeld() && ShapeLayer::isPointBased(m_selectedShape))
        end = snap45(QLineF(start, point)).toPoint();
    m_shapeDrawer.drawShape(&painter, m_selectedShape, QRectF(QRect(start, end)), m_color, m_filledShape, m_lineWidth);
    update();
}

void PaintCanvas::finishShape(QPoint point, QPoint start)
{
    QPoint end = point;
    if (shiftHeld() && ShapeLayer::isPointBased(m_selectedShape))
        end = snap45(QLineF(start, point)).toPoint();
    else
        snapToAnchor(end);

    auto *layer = new ShapeLayer(m_selectedShape, m_color, m_filledShape, QRect(start, end), canvasSize(), m_lineWidth);
    m_layers.append(layer);

    // A line that starts or ends on another figure's point is linked to it.
    LayerList linked;
    for (int i = m_figureAnchors.size() - 1; i >= 0; --i) {
        if (m_figureAnchors.at(i).second == start || m_figureAnchors.at(i).second == end)
            linked.prepend(m_figureAnchors.takeAt(i).first);
    }
    linked.removeAll(QPointer<ImageLayer>());
    if (!linked.isEmpty()) {
        LayerList group;
        group.append(layer);
        for (const QPointer<ImageLayer> &other : qAsConst(linked)) {
            group.append(other);
            group.append(other->groupMembers());
        }
        group = sortedAlive(group);
        for (const QPointer<ImageLayer> &member : qAsConst(group)) {
            member->addGroup(group);
            member->renewId();
        }
    }
    update();
    m_history.addState(m_layers);
}

void PaintCanvas::createShapeFromAI(int type, QVariantList shape)
{
    if (type == 0 && shape.size() >= 3) {
        QPolygonF polygon;
        for (const QVariant &point : qAsConst(shape))
            polygon.append(point.toPointF());
        auto *layer = new ShapeLayer(QStringLiteral("triangle"), m_color, m_filledShape,
                                     polygon.boundingRect().toRect(), polygon, m_lineWidth);
        layer->render(canvasSize());
        layer->updateShapeGeometry();
        m_layers.append(layer);
    } else if ((type == 1 || type == 2) && shape.size() == 1) {
        const QString name = type == 1 ? QStringLiteral("rect1") : QStringLiteral("ellipse");
        m_layers.append(new ShapeLayer(name, m_color, m_filledShape, shape.first().toRectF().toRect(), canvasSize(),
                                       m_lineWidth));
    }
    update();
    m_history.addState(m_layers);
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

int PaintCanvas::touchIdFromIndex(int id)
{
    if (id < 0 || id >= m_touchContexts.size())
        return -1;
    return m_touchContexts.keys().at(id);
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
    if (m_compassLayer) {
        m_compassLayer->finishDrawing(true);
        m_compassLayer = nullptr;
    }
}

void PaintCanvas::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the canvas stop here.
    event->accept();
}

// ---------------------------------------------------------------------------
// Filled in with the fill, the colour picker and the compass. Tools, input
// and strokes are in paintcanvas_strokes.cpp.

void PaintCanvas::fillAt(QPoint point)
{
    Q_UNUSED(point)
}

void PaintCanvas::pickColor(QPoint point)
{
    Q_UNUSED(point)
}

void PaintCanvas::compassPaint(QPointF center, QPointF drawPoint, QPointF oldPoint)
{
    Q_UNUSED(center)
    Q_UNUSED(drawPoint)
    Q_UNUSED(oldPoint)
}

void PaintCanvas::compassPaintStop()
{
}

// Ruled and coloured backgrounds come with the background panel.
void PaintCanvas::setBackground(int type, QColor color)
{
    Q_UNUSED(type)
    Q_UNUSED(color)
}
