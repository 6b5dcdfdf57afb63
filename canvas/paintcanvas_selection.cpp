// What the canvas does with whole layers: selecting them, transforming the
// selection for the layer frame, the layer menu's operations, and the layers
// added from pictures, grabs, the desktop and the text window.

#include "canvas/paintcanvas.h"

#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"
#include "canvas/library/freename.h"
#include "platform/desktopgrabber.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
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
// MM is the month and mm the minutes, so the case of the letters matters, and hh runs from 00 to
// 23 because there is no AP mark. Underscores stand where a clock time would have colons, which
// Windows does not allow in file names.
const QString savedNamePattern = QStringLiteral("yyyy_MM_dd hh_mm_ss");

// Unites the bounding rectangles of the layers that still exist, each widened by margin on all
// four sides: a layer of 10 by 10 pixels counts as 12 by 12 with a margin of 1. Deleted layers are
// skipped, and an empty list gives a null rectangle.
QRect boundsOf(const LayerList &layers, int margin = 0)
{
    QRect area;
    for (const QPointer<ImageLayer> &layer : layers) {
        if (layer)
            area |= layer->boundingRect().adjusted(-margin, -margin, margin, margin);
    }
    return area;
}

// Leaves the list in address order, which has nothing to do with stacking. std::unique drops only
// neighbouring duplicates, so the sort has to come first; std::less is there because a plain < on
// unrelated pointers has no guaranteed result.
void sortAndUnique(LayerList &list)
{
    list.removeAll(QPointer<ImageLayer>());
    std::sort(list.begin(), list.end(), [](const QPointer<ImageLayer> &a, const QPointer<ImageLayer> &b) {
        return std::less<ImageLayer *>()(a.data(), b.data());
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

} // namespace

// ---------------------------------------------------------------------------
// Selecting

void PaintCanvas::selectLayersByRect(QRectF rect, bool isMulti)
{
    // Ctrl is read from the keyboard at this moment, so it counts even when the caller passes
    // isMulti as false.
    const bool multi = isMulti || (QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    if (!multi)
        m_selectedLayers.clear();
    // Pointers to deleted layers go first, because the lock test and the group loop below use the
    // entries without a null check.
    m_selectedLayers.removeAll(QPointer<ImageLayer>());

    // With multi set, even a rectangle that has an area is taken as a click: its top left corner
    // alone is tested, and at most one layer is picked directly. The area matters just for a plain
    // selection.
    if (multi || rect.isEmpty()) {
        const QPoint point = rect.topLeft().toPoint();
        for (int i = m_layers.size() - 1; i >= 0; --i) {
            const QPointer<ImageLayer> &layer = m_layers.at(i);
            if (!layer || !layer->isOpaqueAt(point))
                continue;
            // A locked layer is only ever selected alone.
            const bool refused = !m_selectedLayers.isEmpty()
                && (layer->locking() || m_selectedLayers.first()->locking());
            if (!refused)
                m_selectedLayers.append(layer);
            // Reached for a refused layer too, so a click does not pass through it to a layer
            // underneath.
            break;
        }
    } else {
        for (const QPointer<ImageLayer> &layer : qAsConst(m_layers)) {
            if (layer && !layer->locking() && layer->isInsideRect(rect))
                m_selectedLayers.append(layer);
        }
    }

    // A layer brings its groups along, one level deep.
    const int direct = m_selectedLayers.size();
    // The bound is the count taken before the loop, so members appended here are not searched for
    // groups of their own.
    for (int i = 0; i < direct; ++i) {
        const LayerList members = m_selectedLayers.at(i)->groupMembers();
        for (const QPointer<ImageLayer> &member : members) {
            if (member && m_layers.contains(member))
                m_selectedLayers.append(member);
        }
    }

    // Two grouped layers caught by one rectangle each bring the other, and a Ctrl click can hit a
    // layer that is already selected. Such repeats must go, or a later scale would be applied
    // twice to the same layer.
    sortAndUnique(m_selectedLayers);
    updateSelection();
}

void PaintCanvas::setLayerGroupState(int state)
{
    const LayerList selected = m_selectedLayers;
    for (const QPointer<ImageLayer> &layer : selected) {
        if (!layer)
            continue;
        if (state == LayerGroupGrouped)
            layer->addGroup(selected);
        else if (state == LayerGroupUngrouped)
            layer->removeLastGroup();
        layer->renewId();
    }
    emit layerGroupStateChanged();
    m_history.addState(m_layers);
}

// Turns away a selection reported as ungrouped, for unlocking as well as for locking. The logged
// message says that something other than a group was to be locked.
void PaintCanvas::lockingSelectedLayers(bool locking)
{
    if (layerGroupState() == LayerGroupUngrouped) {
        qInfo("Попытка заблокировать не группу");
        return;
    }
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        if (layer)
            layer->setLocking(locking);
    }
}

// ---------------------------------------------------------------------------
// Transforming

void PaintCanvas::updateSelectedLayersRect(QRectF newRect)
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    // Bounds before the change, so that the place the layers leave is repainted along with the
    // place they reach.
    QRect area = boundsOf(m_selectedLayers);
    // The previous frame is the base of the scale, and newRect becomes the base for the next call.
    // Each call therefore applies just the step since the last one.
    const QRectF old = m_selectionRect;
    m_selectionRect = newRect;

    if (m_selectedLayers.size() == 1) {
        m_selectedLayers.first()->rect() = QRectF(newRect.toRect());
    } else {
        // A frame without size cannot be a scale base; its layers just follow the move.
        const double sx = old.width() > 0 ? newRect.width() / old.width() : 1.0;
        const double sy = old.height() > 0 ? newRect.height() / old.height() : 1.0;
        const QPointF a = old.center();
        const QPointF b = newRect.center();
        for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
            QRectF &r = layer->rect();
            const QPointF c = r.center();
            r.setSize(QSizeF(r.width() * sx, r.height() * sy));
            // Keeps each centre at the same relative place in the frame. If the frame goes from x
            // 0, width 200 to x 50, width 400, then sx is 2 and the frame centres are 100 and 250.
            // A layer 40 wide with its centre at 50 becomes 80 wide, with its centre at 250 + 2 *
            // (50 - 100) = 150.
            r.moveCenter(b + QPointF(sx * (c.x() - a.x()), sy * (c.y() - a.y())));
        }
    }

    // A turned layer can reach beyond the frame it was given.
    area |= newRect.toRect() | boundsOf(m_selectedLayers);
    update(area);
    // Marks the change without recording it; endTransform() does that once the drag is over.
    m_transformed = true;
}

void PaintCanvas::rotateSelectedLayersRect(double angle, QPointF center)
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    QRect area = boundsOf(m_selectedLayers, 1);
    QTransform turn;
    // QTransform applies the step added last first: a point is moved so that center is the origin,
    // turned, then moved back. With center (100, 100) and an angle of 90, a layer centre at (150,
    // 100) lands on (100, 150), clockwise on the screen because y grows downwards.
    turn.translate(center.x(), center.y());
    turn.rotate(angle);
    turn.translate(-center.x(), -center.y());
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        layer->rect().moveCenter(turn.map(layer->rect().center()));
        layer->rotate(angle);
    }
    area |= boundsOf(m_selectedLayers, 1);
    update(area);
    m_transformed = true;
}

// Closes a series of moves, scales and turns with a single undo step, however many calls it took.
// Without a change since the last call nothing is recorded, so a mere click on the frame costs no
// undo step.
void PaintCanvas::endTransform()
{
    if (!m_transformed)
        return;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        if (layer)
            layer->renewId();
    }
    m_transformed = false;
    m_history.addState(m_layers);
}

// ---------------------------------------------------------------------------
// Changing the selected layers

void PaintCanvas::deleteSelectedLayers()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    // The Delete key with nothing selected must not leave an empty undo step.
    if (m_selectedLayers.isEmpty())
        return;
    QRect area;
    const LayerList doomed = m_selectedLayers;
    // The bounds are read while the layer still exists, and it leaves m_layers before the delete,
    // since afterwards its QPointer is null and can no longer identify it.
    for (const QPointer<ImageLayer> &layer : doomed) {
        area |= layer->boundingRect();
        m_layers.removeAll(layer);
        delete layer.data();
    }
    update(area);
    dropSelection();
    m_history.addState(m_layers);
}

void PaintCanvas::selectedLayersChangeZ(bool toFront)
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    QRect area;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        area |= layer->boundingRect();
        // Looked up again for each layer, because every move shifts the positions of others.
        const int index = m_layers.indexOf(layer);
        if (index < 0)
            continue;
        if (toFront && index != m_layers.size() - 1)
            m_layers.move(index, m_layers.size() - 1);
        else if (!toFront && index != 0)
            m_layers.move(index, 0);
    }
    update(area);
    m_history.addState(m_layers);
}

void PaintCanvas::duplicateSelectedLayers()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    LayerList copies;
    QList<std::vector<std::vector<int>>> groupsOf;
    QRect united;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers)) {
        const int index = m_layers.indexOf(layer);
        if (index < 0)
            continue;
        const QPointer<ImageLayer> copy = createLayerLike(layer);
        // Each copy goes directly above its source: A, B with both selected becomes A, A copy, B,
        // B copy.
        m_layers.insert(index + 1, copy);
        copies.append(copy);
        copy->image() = layer->image().copy();
        copy->rect() = layer->rect();
        copy->rotate(layer->angle());
        copy->updateShapeGeometry();
        copy->finishDrawing(false);
        united |= copy->boundingRect();
        std::vector<std::vector<int>> groups;
        // Groups are noted as positions in the old selection, since the copies they will refer to
        // do not all exist yet. That is why m_selectedLayers is replaced after this loop and not
        // inside it.
        ActionHistory::groupIndices(layer, groups, m_selectedLayers);
        groupsOf.append(groups);
    }
    if (copies.isEmpty())
        return;
    m_selectedLayers = copies;

    // Groups among the selected layers come back among the copies.
    for (int i = 0; i < copies.size(); ++i) {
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
    const double dx = united.x() < width() * 0.5 ? united.width() * 0.25 : -united.width() * 0.25;
    // A selection 200 high whose top lies in the upper half moves down by 50, otherwise up by 50.
    // The horizontal shift follows the same rule.
    const double dy = united.y() < height() * 0.5 ? united.height() * 0.25 : -united.height() * 0.25;
    for (const QPointer<ImageLayer> &copy : qAsConst(copies))
        copy->rect().translate(dx, dy);

    // The full update also gives the sources back their play buttons.
    updateSelection();
    update(boundsOf(copies));
    m_history.addState(m_layers);
}

void PaintCanvas::mirrorSelectedLayers()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers))
        layer->mirror();
    update(boundsOf(m_selectedLayers));
    m_history.addState(m_layers);
}

// Hands a text layer over to the text window. The layer stays in m_layers, just hidden, and its
// uuid goes out with the signal so that addTextLayer() can find it again. No undo step is recorded
// here.
void PaintCanvas::selectedLayersDoubleClick()
{
    if (!isSelectedTextLayer())
        return;
    auto *text = static_cast<TextLayer *>(m_selectedLayers.first().data());
    text->setShown(false);
    update(text->boundingRect());
    dropSelection();
    emit showTextWindow(text->html(), text->uuid().toString(), text->rect(), text->angle());
}

bool PaintCanvas::saveSelectedLayersAsImage()
{
    m_selectedLayers.removeAll(QPointer<ImageLayer>());
    if (m_selectedLayers.isEmpty())
        return false;
    const QString root = m_galleryDir.toLocalFile();
    if (root.isEmpty()) {
        qInfo("No library folder to save the selection in");
        return false;
    }

    QImage whole(canvasSize(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const QPointer<ImageLayer> &layer : qAsConst(m_selectedLayers))
            layer->draw(&painter);
    }
    // Drawn at canvas size first, so the layers keep their canvas coordinates and the cut can use
    // their bounds directly. Parts of the cut beyond the canvas come out transparent.
    const QImage cut = whole.copy(boundsOf(m_selectedLayers, 1));

    const QDir library(root);
    if (!library.mkpath(savedFolderName)) {
        qInfo("Cannot create the folder %s", qUtf8Printable(library.filePath(savedFolderName)));
        return false;
    }
    // Two saves within one second get numbered names instead of one replacing the other.
    const QString name = QDateTime::currentDateTime().toString(savedNamePattern) + QStringLiteral(".png");
    // The name before :: is looked up among namespaces and types, so the local QDir called library
    // does not get in the way.
    const QString path = library::uniqueFilePath(library.filePath(savedFolderName), name);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure at any
    // of the three steps leaves no half-written picture under the final name.
    if (!file.open(QIODevice::WriteOnly) || !cut.save(&file, "PNG") || !file.commit()) {
        qInfo("Cannot save the selection as %s", qUtf8Printable(path));
        return false;
    }
    return true;
}

// Works on the first selected layer alone, whatever else is selected. A null image or an empty
// selection changes nothing.
void PaintCanvas::replaceSelectedLayer(QImage image)
{
    if (m_selectedLayers.isEmpty() || !m_selectedLayers.first() || image.isNull())
        return;
    ImageLayer *layer = m_selectedLayers.first();
    // Drawn again from its geometry, a figure would lose the edit.
    if (layer->type() == ImageLayer::ImageLayerShape)
        static_cast<ShapeLayer *>(layer)->freeze();
    layer->replaceImage(image);
    layer->renewId();
    updateSelection();
    update();
    m_history.addState(m_layers);
}

// ---------------------------------------------------------------------------
// Adding layers

void PaintCanvas::addPictureLayer(ImageLayer *layer, QPoint pos)
{
    m_layers.append(layer);
    // A position of (0, 0) is a null QPoint and means centring. Any other value is an offset added
    // to the rectangle the layer already has.
    if (pos.isNull())
        centreLayer(layer);
    else
        layer->rect().translate(pos);
    update(layer->boundingRect());
    m_selectedLayers.append(layer);
    updateSelection();
    m_history.addState(m_layers);
}

void PaintCanvas::addScreenshot(QQuickItemGrabResult *result, QRectF roi, QPoint pos, bool isMirrored)
{
    if (!result)
        return;
    QImage picture = result->image();
    if (!roi.isEmpty())
        picture = picture.copy(roi.toRect());
    if (isMirrored)
        picture = picture.mirrored(true, false);
    // One test after cropping and mirroring is enough, since both give a null picture for a null
    // one. It comes before the selection is cleared, so a failed grab leaves selection and mode as
    // they were.
    if (picture.isNull()) {
        qInfo("The grab gave no picture");
        return;
    }
    m_selectedLayers.clear();
    enterSelectionMode();
    auto *layer = new ImageLayer(picture);
    layer->cropToContent();
    addPictureLayer(layer, pos);
}

void PaintCanvas::takeDesktopScreenshot(QRectF roi)
{
    enterSelectionMode();
    // Needed just for the message below; the grab works from roi itself.
    const QRect area = platform::desktopArea(roi);
    const QImage picture = platform::grabDesktopArea(roi);
    if (picture.isNull()) {
        qInfo("No desktop picture of %d,%d %dx%d", area.x(), area.y(), area.width(), area.height());
        return;
    }
    addPictureLayer(new ImageLayer(picture), QPoint());
}

void PaintCanvas::addTextLayer(QString htmlText, QRectF roi, QString layerId)
{
    m_selectedLayers.clear();
    enterSelectionMode();
    const int itemHeight = canvasSize().height();

    QPointer<ImageLayer> found;
    for (const QPointer<ImageLayer> &layer : qAsConst(m_layers)) {
        if (layer && layer->uuid().toString() == layerId) {
            found = layer;
            break;
        }
    }

    // An unknown id, or the id of a layer that is not text, leads to a new text layer.
    if (found && found->type() == ImageLayer::ImageLayerText) {
        auto *text = static_cast<TextLayer *>(found.data());
        text->setHtml(htmlText);
        if (roi.height() > itemHeight)
            roi.setHeight(itemHeight);
        text->rect() = roi;
        text->setShown(true);
        text->renewId();
        // A full repaint, because the layer may have moved away from where it was drawn before.
        update();
        m_selectedLayers.append(text);
    } else {
        QSize size = roi.size().toSize();
        if (size.height() > itemHeight)
            size.setHeight(itemHeight);
        // The size is rounded first, so a width of 0.4 counts as none. The selection is already
        // cleared at this point, and updateSelection() has to announce that although no layer and
        // no undo step are added.
        if (size.isEmpty()) {
            qInfo("No room for a text layer");
            updateSelection();
            return;
        }
        auto *text = new TextLayer(htmlText, size);
        text->finishDrawing(false);
        text->rect().translate(roi.topLeft());
        m_layers.append(text);
        update(text->boundingRect());
        m_selectedLayers.append(text);
    }
    updateSelection();
    m_history.addState(m_layers);
}

// ---------------------------------------------------------------------------
// Magnifier input

void PaintCanvas::loupeMouseEvent(double x, double y, int type, QRectF loupeArea)
{
    // x and y are fractions of loupeArea, clamped to its edges. With left 100 and width 200, an x
    // of 0.25 gives 150, and 1.2 gives 340, which is cut to 300. The values are all float because
    // qBound() is called with one type for its three arguments.
    const float left = float(loupeArea.left());
    const float top = float(loupeArea.top());
    const float px = left + float(x) * float(loupeArea.width());
    const float py = top + float(y) * float(loupeArea.height());
    const QPointF point(qBound(left, px, float(loupeArea.right())), qBound(top, py, float(loupeArea.bottom())));

    switch (type) {
    case 0: {
        QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        mousePressEvent(&press);
        break;
    }
    case 1: {
        // No button changes during a move, so the first button argument is empty while the second
        // says that the left one is held. For the release it is the other way round.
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
