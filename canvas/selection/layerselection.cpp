/*
 * Keeps the list of picked layers and carries out what is done to them: moving, turning, grouping,
 * stacking, copying, deleting and adding. The list holds QPointers into the host's stack, since
 * layers can be deleted elsewhere, and many methods therefore begin by removing the null ones.
 * update() brings the list into stacking order and sends out the frame, its smallest size and the
 * group state. During a drag updateRect() and rotate() change the layers at once, and
 * endTransform() records a single undo state at its end. Methods that add layers switch selection
 * mode on first, which also closes an open drawing layer.
 */
#include "canvas/selection/layerselection.h"
#include "canvas/layers/picturereader.h"

#include "canvas/canvashost.h"
#include "canvas/history/actionhistory.h"
#include "canvas/layers/layercopy.h"

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "canvas/library/freename.h"
#include "platform/desktopgrabber.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QPainter>
#include <QQuickItemGrabResult>
#include <QSaveFile>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const QString savedFolderName = QStringLiteral("Сохраненное");
// Underscores stand where a time has colons, which Windows file names cannot hold.
const QString savedNamePattern = QStringLiteral("yyyy_MM_dd hh_mm_ss");

// The rectangle around all living layers, each widened by margin on every side: with a margin of
// 1, a layer of 100 x 50 counts as 102 x 52. Without layers the result is a null rectangle, which
// adds nothing when united with another.
QRect boundsOf(const LayerList &layers, int margin = 0)
{
    QRect area;
    for (const QPointer<ImageLayer> &layer : layers) {
        if (layer)
            area |= layer->boundingRect().adjusted(-margin, -margin, margin, margin);
    }
    return area;
}

// Applied when a folder is expanded. A file named directly is not checked against this list;
// whether it can be used shows when it is read.
const QStringList pictureFilters = {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.gif"),
                                    QStringLiteral("*.PNG"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg"),
                                    QStringLiteral("*.JPEG")};

bool isSquareShape(const QString &name)
{
    return name == QLatin1String("squad") || name == QLatin1String("squad_3d") || name == QLatin1String("circle");
}

// std::unique() removes equal neighbours only, so the list is sorted by address first: A, B, A
// becomes A, A, B and then A, B. std::less gives unrelated pointers a dependable order, which a
// plain < does not promise. The stacking order is lost here; update() restores it.
void sortAndUnique(LayerList &list)
{
    list.removeAll(QPointer<ImageLayer>());
    std::sort(list.begin(), list.end(), [](const QPointer<ImageLayer> &a, const QPointer<ImageLayer> &b) {
        return std::less<ImageLayer *>()(a.data(), b.data());
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

} // namespace

LayerSelection::LayerSelection(CanvasHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

// ---------------------------------------------------------------------------
// Selecting

void LayerSelection::selectLayersByRect(QRectF rect, bool isMulti)
{
    // Adding to a selection always works by point: the rectangle's top left corner counts and its
    // size is ignored. Without that, an empty rectangle is a click and any other one a rubber
    // band.
    const bool multi = isMulti || (QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    if (!multi)
        m_selectedLayers.clear();
    m_selectedLayers.removeAll(QPointer<ImageLayer>());

    if (multi || rect.isEmpty()) {
        const QPoint point = rect.topLeft().toPoint();
        // From the top of the stack down, so the click meets the layer that is seen there. The
        // search ends at the first hit even when that layer is refused, so a click does not fall
        // through to a layer below it.
        for (int i = m_host.layers().size() - 1; i >= 0; --i) {
            const QPointer<ImageLayer> &layer = m_host.layers().at(i);
            if (!layer || !layer->isOpaqueAt(point))
                continue;
            // A locked layer is only ever selected alone.
            const bool refused = !m_selectedLayers.isEmpty()
                && (layer->locking() || m_selectedLayers.first()->locking());
            if (!refused)
                m_selectedLayers.append(layer);
            break;
        }
    } else {
        // A rubber band passes over locked layers; they can be picked by a click.
        for (const QPointer<ImageLayer> &layer : qAsConst(m_host.layers())) {
            if (layer && !layer->locking() && layer->isInsideRect(rect))
                m_selectedLayers.append(layer);
        }
    }

    // A layer brings its groups along, one level deep.
    const int direct = m_selectedLayers.size();
    for (int i = 0; i < direct; ++i) {
        const LayerList members = m_selectedLayers.at(i)->groupMembers();
        for (const QPointer<ImageLayer> &member : members) {
            if (member && m_host.layers().contains(member))
                m_selectedLayers.append(member);
        }
    }

    // Needed because a layer can be in the list twice by now: clicked again with Ctrl held, or
    // brought in by several members of its group.
    sortAndUnique(m_selectedLayers);
    update();
}

void LayerSelection::setGroupState(int state)
{
    // In grouping, every layer gets the whole selection as its group, itself included. Ungrouping
    // takes back the last group alone, so an earlier group that was nested in it is there again.
    const LayerList selected = m_selectedLayers;
    for (const QPointer<ImageLayer> &layer : selected) {
        if (!layer)
            continue;
        if (state == Grouped)
            layer->addGroup(selected);
        else if (state == Ungrouped)
            layer->removeLastGroup();
        layer->renewId();
    }
    emit layerGroupStateChanged();
    m_host.history().addState(m_host.layers());
}

void LayerSelection::lock(bool locking)
{
    // A selection of fewer than two layers has the state Disabled, not Ungrouped, and passes: a
    // single layer can be locked. Several layers have to form exactly one group.
    if (groupState() == Ungrouped) {
        qInfo("Попытка заблокировать не группу");
        return;
    }
    // A lock is an undo state of its own, as grouping is: undoing the next
    // change must not take it back, nor an undo bring back an old one.
    bool changed = false;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        if (layer && layer->locking() != locking) {
            layer->setLocking(locking);
            changed = true;
        }
    }
    if (changed)
        m_host.history().addState(m_host.layers());
}

// ---------------------------------------------------------------------------
// Transforming

void LayerSelection::updateRect(QRectF newRect)
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    // Taken before the layers change, because the repaint has to cover the place they leave as
    // well as the one they move to.
    QRect area = boundsOf(m_selectedLayers);
    // The frame of the previous call is the base for this one, so the small steps of a drag add
    // up. It has to be read before newRect replaces it.
    const QRectF old = m_selectionRect;
    m_selectionRect = newRect;

    if (m_selectedLayers.size() == 1) {
        // A single layer simply takes the frame, rounded to whole pixels. Its angle is kept apart
        // from the rectangle and does not change.
        m_selectedLayers.first()->rect() = QRectF(newRect.toRect());
    } else {
        // A frame without size cannot be a scale base; its layers just follow the move.
        const double sx = old.width() > 0 ? newRect.width() / old.width() : 1.0;
        const double sy = old.height() > 0 ? newRect.height() / old.height() : 1.0;
        // Each centre keeps its relative place in the frame. From (0, 0) 200 x 100 to (50, 0) 400
        // x 100, sx is 2 and the frame's centre goes from 100 to 250; a layer 40 wide centred at
        // 50 becomes 80 wide, centred at 250 + 2 * (50 - 100) = 150.
        const QPointF a = old.center();
        const QPointF b = newRect.center();
        for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
            QRectF &r = layer->rect();
            // The centre has to be read before setSize(), which keeps the top left corner and
            // thereby moves the centre.
            const QPointF c = r.center();
            r.setSize(QSizeF(r.width() * sx, r.height() * sy));
            r.moveCenter(b + QPointF(sx * (c.x() - a.x()), sy * (c.y() - a.y())));
        }
    }

    // A turned layer can reach beyond the frame it was given.
    area |= newRect.toRect() | boundsOf(m_selectedLayers);
    m_host.repaint(area);
    m_transformed = true;
}

void LayerSelection::rotate(double angle, QPointF center)
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    QRect area = boundsOf(m_selectedLayers, 1);
    // Qt applies the last call first: a point is moved so that center lies at the origin, turned,
    // and moved back. A quarter turn about (100, 100) takes a layer's centre from (200, 100) to
    // (100, 200).
    QTransform turn;
    turn.translate(center.x(), center.y());
    turn.rotate(angle);
    turn.translate(-center.x(), -center.y());
    // The rectangle itself stays upright and just travels with its centre; the tilt goes into the
    // layer's own angle. Both steps are needed for several layers to turn as one body.
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        layer->rect().moveCenter(turn.map(layer->rect().center()));
        layer->rotate(angle);
    }
    area |= boundsOf(m_selectedLayers, 1);
    m_host.repaint(area);
    m_transformed = true;
}

void LayerSelection::endTransform()
{
    // A press and release without any movement ends here too and must not leave an undo state. The
    // flag is set by updateRect() and rotate().
    if (!m_transformed)
        return;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        if (layer)
            layer->renewId();
    }
    m_transformed = false;
    m_host.history().addState(m_host.layers());
}

// ---------------------------------------------------------------------------
// Changing the selected layers

void LayerSelection::deleteLayers()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    // The Delete key with nothing selected must not leave an empty undo step.
    if (m_selectedLayers.isEmpty())
        return;
    QRect area;
    // A copy, since the layers are taken out of the host's list and destroyed while this one is
    // walked. The area has to be added up before the deletion, as the layer can no longer be asked
    // for it afterwards.
    const LayerList doomed = m_selectedLayers;
    for (const QPointer<ImageLayer> &layer : doomed) {
        area |= layer->boundingRect();
        // Taken off the stack before it is deleted: afterwards the QPointer is null and would no
        // longer match its entry.
        m_host.layers().removeAll(layer);
        delete layer.data();
    }
    m_host.repaint(area);
    drop();
    m_host.history().addState(m_host.layers());
}

void LayerSelection::changeZ(bool toFront)
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    QRect area;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        area |= layer->boundingRect();
        // The index is looked up anew for each layer, because every move shifts the others. The
        // end of the list is the front: with A, B, C and the selection A, B, moving to the front
        // gives B, C, A and then C, A, B.
        const int index = m_host.layers().indexOf(layer);
        if (index < 0)
            continue;
        if (toFront && index != m_host.layers().size() - 1)
            m_host.layers().move(index, m_host.layers().size() - 1);
        else if (!toFront && index != 0)
            m_host.layers().move(index, 0);
    }
    m_host.repaint(area);
    m_host.history().addState(m_host.layers());
}

void LayerSelection::duplicate()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    LayerList copies;
    QList<std::vector<std::vector<int>>> groupsOf;
    QRect united;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        // The copy goes directly above its source, so it is hidden by the same layers. Inserting
        // shifts what lies above, hence the fresh lookup for every source.
        const int index = m_host.layers().indexOf(layer);
        if (index < 0)
            continue;
        const QPointer<ImageLayer> copy = ::createLayerLike(layer, m_host.canvasSize());
        m_host.layers().insert(index + 1, copy);
        copies.append(copy);
        copy->image() = layer->image().copy();
        // Picture, rectangle and angle have to be set before updateShapeGeometry(), because a
        // figure works its geometry out from where it has been placed.
        copy->rect() = layer->rect();
        copy->rotate(layer->angle());
        copy->updateShapeGeometry();
        copy->finishDrawing(false);
        united |= copy->boundingRect();
        std::vector<std::vector<int>> groups;
        // Groups are noted as positions in the selection, and groupsOf grows in step with copies.
        // m_selectedLayers must therefore stay unchanged until this loop is over.
        ActionHistory::groupIndices(layer, groups, m_selectedLayers);
        groupsOf.append(groups);
    }
    if (copies.isEmpty())
        return;
    m_selectedLayers = copies;

    // Groups among the selected layers come back among the copies.
    for (int i = 0; i < copies.size(); ++i) {
        // A position in the old selection now picks the copy at the same place, so the copies are
        // grouped with one another and not with their sources.
        for (const std::vector<int> &group : groupsOf.at(i)) {
            if (group.empty())
                continue;
            LayerList members;
            for (int index : group) {
                if (index >= 0 && index < copies.size())
                    members.append(copies.at(index));
            }
            copies.at(i)->addGroup(members);
        }
    }

    // Away from the nearer edges, so the copies stay on the canvas.
    const double dx = united.x() < m_host.itemSize().width() * 0.5 ? united.width() * 0.25 : -united.width() * 0.25;
    const double dy = united.y() < m_host.itemSize().height() * 0.5 ? united.height() * 0.25 : -united.height() * 0.25;
    for (const QPointer<ImageLayer> &copy : qAsConst(copies))
        copy->rect().translate(dx, dy);

    // The full update also gives the sources back their play buttons.
    update();
    m_host.repaint(boundsOf(copies));
    m_host.history().addState(m_host.layers());
}

void LayerSelection::mirror()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers))
        layer->mirror();
    m_host.repaint(boundsOf(m_selectedLayers));
    m_host.history().addState(m_host.layers());
}

void LayerSelection::doubleClick()
{
    // The layer is hidden while its text is open in the text window. The uuid sent along is the
    // key by which addTextLayer(), showTextLayer() or removeTextLayer() finds it again, so it must
    // not change in between. Hiding is not recorded as an undo state.
    if (!isSelectedTextLayer())
        return;
    auto *text = static_cast<TextLayer *>(m_selectedLayers.first().data());
    text->setShown(false);
    m_host.repaint(text->boundingRect());
    drop();
    emit showTextWindow(text->html(), text->uuid().toString(), text->rect(), text->angle());
}

bool LayerSelection::saveAsImage(const QUrl &galleryDir)
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return false;
    // An address that is not a local file gives an empty path; without this check the folder would
    // be created relative to the program's working directory.
    const QString root = galleryDir.toLocalFile();
    if (root.isEmpty()) {
        qInfo("No library folder to save the selection in");
        return false;
    }

    // The selected layers are painted alone on an empty canvas, in stacking order, and then cut
    // out. What reaches beyond the canvas is not painted, and copy() fills that part of the cut
    // with transparent pixels.
    QImage whole(m_host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers))
            layer->draw(&painter);
    }
    const QImage cut = whole.copy(boundsOf(m_selectedLayers, 1));

    const QDir library(root);
    // mkpath() also succeeds when the folder is already there, so false means that it cannot be
    // used.
    if (!library.mkpath(savedFolderName)) {
        qInfo("Cannot create the folder %s", qUtf8Printable(library.filePath(savedFolderName)));
        return false;
    }
    // Two saves within one second get numbered names instead of one replacing the other.
    const QString name = QDateTime::currentDateTime().toString(savedNamePattern) + QStringLiteral(".png");
    const QString path = library::uniqueFilePath(library.filePath(savedFolderName), name);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a full disk or a
    // failed encoding leaves no half-written picture in the library.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !cut.save(&file, "PNG") || !file.commit()) {
        qInfo("Cannot save the selection as %s", qUtf8Printable(path));
        return false;
    }
    return true;
}

void LayerSelection::replaceSelectedLayer(const QImage &image)
{
    if (m_selectedLayers.isEmpty() || !m_selectedLayers.first() || image.isNull())
        return;
    ImageLayer *layer = m_selectedLayers.first();
    // Drawn again from its geometry, a figure would lose the edit.
    if (layer->type() == ImageLayer::ImageLayerShape)
        static_cast<ShapeLayer *>(layer)->freeze();
    layer->replaceImage(image);
    layer->renewId();
    update();
    m_host.repaint();
    m_host.history().addState(m_host.layers());
}

// ---------------------------------------------------------------------------
// Adding layers

void LayerSelection::addPictureLayer(ImageLayer *layer, QPoint pos)
{
    // From here on the layer belongs to the host's stack. A position of (0, 0) stands for no
    // position given and centres the layer; any other one is a shift from where the layer lies.
    m_host.layers().append(layer);
    if (pos.isNull())
        centreLayer(layer);
    else
        layer->rect().translate(pos);
    m_host.repaint(layer->boundingRect());
    m_selectedLayers.append(layer);
    update();
    m_host.history().addState(m_host.layers());
}

void LayerSelection::addScreenshot(QQuickItemGrabResult *result, QRectF roi, QPoint pos, bool isMirrored)
{
    if (!result)
        return;
    // The area is cut out before mirroring, because roi is measured in the picture as it was
    // grabbed. In a picture 400 wide, the columns 0 to 99 would lie at 300 to 399 after mirroring.
    QImage picture = result->image();
    if (!roi.isEmpty())
        picture = picture.copy(roi.toRect());
    if (isMirrored)
        picture = picture.mirrored(true, false);
    // Checked before the selection is emptied and the mode switched on, so a failed grab leaves
    // both as they were.
    if (picture.isNull()) {
        qInfo("The grab gave no picture");
        return;
    }
    m_selectedLayers.clear();
    enterMode();
    auto *layer = new ImageLayer(picture);
    layer->cropToContent();
    addPictureLayer(layer, pos);
}

void LayerSelection::takeDesktopScreenshot(QRectF roi)
{
    enterMode();
    const QRect area = platform::desktopArea(roi);
    const QImage picture = platform::grabDesktopArea(roi);
    if (picture.isNull()) {
        qInfo("No desktop picture of %d,%d %dx%d", area.x(), area.y(), area.width(), area.height());
        return;
    }
    addPictureLayer(new ImageLayer(picture), QPoint());
}

void LayerSelection::addTextLayer(const QString &htmlText, QRectF roi, const QString &layerId)
{
    m_selectedLayers.clear();
    enterMode();
    const int itemHeight = m_host.canvasSize().height();

    // Searched by uuid among all layers. With a hit the text is replaced in the layer itself,
    // which keeps its place in the stack; an empty or unknown id leads to a new layer.
    QPointer<ImageLayer> found;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_host.layers())) {
        if (layer && layer->uuid().toString() == layerId) {
            found = layer;
            break;
        }
    }

    if (found && found->type() == ImageLayer::ImageLayerText) {
        auto *text = static_cast<TextLayer *>(found.data());
        // setHtml() renders at the old size. When the rectangle set below has another size,
        // TextLayer::prepare() notices it at the next draw and renders the text again.
        text->setHtml(htmlText);
        if (roi.height() > itemHeight)
            roi.setHeight(itemHeight);
        text->rect() = roi;
        text->setShown(true);
        text->renewId();
        m_host.repaint();
        m_selectedLayers.append(text);
    } else {
        // The height is limited to the canvas: 1500 on a canvas 1080 high becomes 1080. An area
        // that rounds to no width or height adds no layer, but the selection has been emptied by
        // then, so update() still has to report that.
        QSize size = roi.size().toSize();
        if (size.height() > itemHeight)
            size.setHeight(itemHeight);
        if (size.isEmpty()) {
            qInfo("No room for a text layer");
            update();
            return;
        }
        auto *text = new TextLayer(htmlText, size);
        text->finishDrawing(false);
        // A new text layer starts at the origin, so shifting it by the corner of roi puts it in
        // place.
        text->rect().translate(roi.topLeft());
        m_host.layers().append(text);
        m_host.repaint(text->boundingRect());
        m_selectedLayers.append(text);
    }
    update();
    m_host.history().addState(m_host.layers());
}

void LayerSelection::drop()
{
    // The short way to an empty selection: listeners get an empty frame, but unlike update() this
    // leaves the smallest size and the play buttons as they were.
    m_selectedLayers.clear();
    emit layersSelected(QRectF(QRect()), 0);
    emit selectedLayersSizeChanged();
}

void LayerSelection::update()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());

    QRect united;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers))
        united |= layer->boundingRect();

    // Picking sorts the list by address, while painting and duplicating go by the order of the
    // list. Several layers are therefore put back into stacking order here, and any that are no
    // longer on the stack fall out.
    if (m_selectedLayers.size() > 1) {
        LayerList ordered;
        for (const QPointer<ImageLayer> &layer : qAsConst(m_host.layers())) {
            if (layer && m_selectedLayers.contains(layer))
                ordered.append(layer);
        }
        m_selectedLayers = ordered;
    }

    QSizeF smallest = m_host.itemSize();
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        smallest.setWidth(std::min(smallest.width(), layer->rect().width()));
        smallest.setHeight(std::min(smallest.height(), layer->rect().height()));
    }
    // The frame may shrink until its smallest layer is 100 pixels.
    if (united.isEmpty()) {
        m_minSelectionSize = QSizeF(100, 100);
    } else {
        // Turns the limit for the smallest layer into one for the frame. In a frame 401 wide a
        // layer of 200 takes up 200 / 400 = 0.5, so the frame may shrink to 100 / 0.5 = 200. A
        // layer without width or height would mean a division by zero and gives 100 instead.
        m_minSelectionSize = QSizeF(smallest.width() > 0 ? 100 / (smallest.width() / (united.width() - 1)) : 100,
                                    smallest.height() > 0 ? 100 / (smallest.height() / (united.height() - 1)) : 100);
    }
    emit minSelectionSizeChanged();

    // A single layer sends its own rectangle and angle, so the frame can turn with it. Several
    // layers share an upright frame around their bounds, with angle 0.
    if (m_selectedLayers.isEmpty())
        emit layersSelected(QRectF(QRect()), 0);
    else if (m_selectedLayers.size() == 1)
        emit layersSelected(m_selectedLayers.first()->rect(), m_selectedLayers.first()->angle());
    else
        emit layersSelected(QRectF(united), 0);
    // updateRect() scales several layers against this rectangle, so it has to be the same frame
    // that was just sent out for them.
    m_selectionRect = QRectF(united);

    emit layerGroupStateChanged();
    emit selectedLayersSizeChanged();
    emit selectedLayerChanged();

    // A selected library layer shows no play button. All library layers are visited, not just the
    // selected ones, because those that have left the selection get their button back here.
    for (const QPointer<ImageLayer> &layer : qAsConst(m_host.layers())) {
        if (!layer || layer->type() != ImageLayer::ImageLayerGallery)
            continue;
        auto *gallery = static_cast<GalleryLayer *>(layer.data());
        gallery->setPlayButtonVisible(!m_selectedLayers.contains(layer));
        m_host.repaint(gallery->playButtonRect().toAlignedRect());
    }
}

void LayerSelection::enterMode()
{
    // Unlike setMode(), this leaves the selection alone, so callers that want to start afresh
    // empty it themselves. The signal is sent only when the mode was off before.
    const bool wasOn = m_selectionMode;
    m_selectionMode = true;
    m_host.closeDrawingLayer();
    if (!wasOn)
        emit selectionModeChanged(true);
}

void LayerSelection::leaveMode()
{
    if (!m_selectionMode)
        return;
    // The flag and the selection are cleared before the signal, so its receivers already find the
    // selection empty.
    m_selectionMode = false;
    drop();
    emit selectionModeChanged(false);
}

void LayerSelection::setMode(bool selectionMode)
{
    // Switching off drops the selection even when the mode was off already; the signal is tied to
    // a real change.
    const bool changed = m_selectionMode != selectionMode;
    m_selectionMode = selectionMode;
    if (selectionMode)
        m_host.closeDrawingLayer();
    else
        drop();
    if (changed)
        emit selectionModeChanged(selectionMode);
}

int LayerSelection::groupState() const
{
    // Grouped means that each selected layer's group consists of exactly the other selected ones.
    // With A, B and C grouped but only A and B selected, A's members B and C differ from B alone,
    // and the answer is Ungrouped. Both sides go through sortedAlive(), so the lists can be
    // compared directly whatever order they had.
    const LayerList selected = sortedAlive(m_selectedLayers);
    if (selected.size() < 2)
        return Disabled;
    for (const QPointer<ImageLayer> &layer : selected) {
        LayerList others = selected;
        others.removeAll(layer);
        if (sortedAlive(layer->groupMembers()) != others)
            return Ungrouped;
    }
    return Grouped;
}

bool LayerSelection::isSelectedTextLayer() const
{
    return m_selectedLayers.size() == 1 && m_selectedLayers.first()
        && m_selectedLayers.first()->type() == ImageLayer::ImageLayerText;
}

bool LayerSelection::isSelectedGalleryLayer() const
{
    return m_selectedLayers.size() == 1 && m_selectedLayers.first()
        && m_selectedLayers.first()->type() == ImageLayer::ImageLayerGallery;
}

bool LayerSelection::isSelectedSquareShape() const
{
    if (m_selectedLayers.size() != 1 || !m_selectedLayers.first()
        || m_selectedLayers.first()->type() != ImageLayer::ImageLayerShape)
        return false;
    return isSquareShape(static_cast<ShapeLayer *>(m_selectedLayers.first().data())->name());
}

bool LayerSelection::isLocked() const
{
    // The first layer answers for all, as lock() sets the same value on the whole group. Several
    // layers that are not one group count as not locked.
    if (m_selectedLayers.isEmpty() || !m_selectedLayers.first() || groupState() == Ungrouped)
        return false;
    return m_selectedLayers.first()->locking();
}

bool LayerSelection::hasLayersAboveSelection(QPointF point) const
{
    const QPoint p = point.toPoint();
    // Goes down from the top and stops at the first selected layer, since what lies below it
    // cannot cover it. A layer met earlier counts when it is opaque at the point.
    for (int i = m_host.layers().size() - 1; i >= 0; --i) {
        const QPointer<ImageLayer> &layer = m_host.layers().at(i);
        if (!layer)
            continue;
        if (m_selectedLayers.contains(layer))
            return false;
        if (layer->isOpaqueAt(p))
            return true;
    }
    return false;
}

QImage LayerSelection::selectedLayer() const
{
    if (m_selectedLayers.isEmpty() || !m_selectedLayers.first())
        return QImage();
    // A copy of the pixels, so the caller can edit it while the layer stays as it is;
    // replaceSelectedLayer() brings the result back.
    return m_selectedLayers.first()->image().copy();
}

// ---------------------------------------------------------------------------
// Library layers' play buttons

int LayerSelection::pressedPlayButtonId(int x, int y) const
{
    for (int i = m_host.layers().size() - 1; i >= 0; --i) {
        const QPointer<ImageLayer> &layer = m_host.layers().at(i);
        if (!layer)
            continue;
        if (layer->type() == ImageLayer::ImageLayerGallery) {
            // The index in the stack serves as the button's id. It holds only until layers are
            // added, removed or reordered, which is why the methods taking an id check its range
            // and the layer's type again.
            if (static_cast<GalleryLayer *>(layer.data())->isPlayButtonAt(x, y))
                return i;
        } else if (layer->isOpaqueAt(QPoint(x, y))) {
            return -1; // covered by a layer above the button
        }
    }
    return -1;
}

QRectF LayerSelection::playButtonRect(int id) const
{
    if (id < 0 || id >= m_host.layers().size() || !m_host.layers().at(id) || m_host.layers().at(id)->type() != ImageLayer::ImageLayerGallery)
        return QRectF();
    return static_cast<GalleryLayer *>(m_host.layers().at(id).data())->playButtonRect();
}

void LayerSelection::pressPlayButton(int id, bool state)
{
    if (id < 0 || id >= m_host.layers().size() || !m_host.layers().at(id) || m_host.layers().at(id)->type() != ImageLayer::ImageLayerGallery)
        return;
    auto *gallery = static_cast<GalleryLayer *>(m_host.layers().at(id).data());
    gallery->setPlayButtonPressed(state);
    m_host.repaint(gallery->playButtonRect().toAlignedRect());
}

QStringList LayerSelection::galleryFiles(int id) const
{
    if (id < 0 || id >= m_host.layers().size() || !m_host.layers().at(id) || m_host.layers().at(id)->type() != ImageLayer::ImageLayerGallery)
        return QStringList();
    return static_cast<GalleryLayer *>(m_host.layers().at(id).data())->files();
}

// ---------------------------------------------------------------------------
// Adding pictures and library layers

QStringList LayerSelection::pictureFiles(const QList<QUrl> &list) const
{
    // Folders are replaced by the pictures directly inside them, without their subfolders and in
    // whatever order the system lists them. Other paths are passed on unchecked, so the callers
    // have to deal with files that cannot be read.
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

void LayerSelection::centreLayer(ImageLayer *layer) const
{
    const QSize s = m_host.canvasSize();
    const QRect b = layer->boundingRect();
    // The shift is worked out from sizes alone, so the layer has to lie at the origin when this is
    // called. A layer of 320 x 180 on a canvas of 1920 x 1080 moves by (800, 450).
    layer->rect().translate(s.width() / 2 - b.width() / 2, s.height() / 2 - b.height() / 2);
}

void LayerSelection::addImages(const QList<QUrl> &list)
{
    m_selectedLayers.clear();
    enterMode();
    const QSize s = m_host.canvasSize();
    QRect area;
    LayerList added;
    const QStringList files = pictureFiles(list);
    for (const QString &file : files) {
        // Read at most at the canvas's size, as it is placed.
        picturereader::Options options;
        options.shownSize = s;
        const QImage picture = picturereader::readFile(file, options);
        if (picture.isNull()) {
            // An unreadable file adds no layer: an empty one could never be seen or picked.
            qInfo("Cannot read picture %s", qUtf8Printable(file));
            continue;
        }
        auto *layer = new ImageLayer(picture);
        m_host.layers().append(layer);
        centreLayer(layer);
        area |= layer->boundingRect();
        added.append(layer);
        // Recorded once per picture, so undo takes back pictures added together one at a time.
        m_host.history().addState(m_host.layers());
    }
    m_host.repaint(area);
    // The selection is set after the loop, so all the pictures added can be moved together at
    // once.
    m_selectedLayers = added;
    update();
}

void LayerSelection::addGallery(const QList<QUrl> &list)
{
    // Looked at before anything else is touched: without files the selection and the mode stay as
    // they are.
    const QStringList files = pictureFiles(list);
    if (files.isEmpty()) {
        qInfo("No pictures for a library layer");
        return;
    }
    m_selectedLayers.clear();
    enterMode();
    auto *layer = new GalleryLayer(files, QSize(320, 180));
    m_host.layers().append(layer);
    centreLayer(layer);
    m_host.repaint(layer->boundingRect());
    // The new layer is not put into the selection, so update() leaves its play button visible.
    update();
    m_host.history().addState(m_host.layers());
}

void LayerSelection::removeTextLayer(const QString &layerId)
{
    for (const QPointer<ImageLayer> &layer : qAsConst(m_host.layers())) {
        if (layer && layer->type() == ImageLayer::ImageLayerText && layer->uuid().toString() == layerId) {
            // The pointer and the area are taken first, because layer refers into the list that
            // removeAll() changes. For the same reason the method returns right after the removal
            // instead of going on with the loop.
            ImageLayer *doomed = layer.data();
            const QRect area = doomed->boundingRect();
            m_selectedLayers.removeAll(layer);
            m_host.layers().removeAll(layer);
            delete doomed;
            m_host.repaint(area);
            m_host.history().addState(m_host.layers());
            return;
        }
    }
}

void LayerSelection::showTextLayer(const QString &layerId)
{
    for (const QPointer<ImageLayer> &layer : qAsConst(m_host.layers())) {
        if (layer && layer->type() == ImageLayer::ImageLayerText && layer->uuid().toString() == layerId) {
            // Ends the hiding begun by doubleClick() without changing the text. That step added no
            // undo state, so none is added here either.
            static_cast<TextLayer *>(layer.data())->setShown(true);
            m_host.repaint(layer->boundingRect());
            return;
        }
    }
}

