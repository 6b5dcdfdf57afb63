#include "canvas/history/actionhistory.h"

#include "canvas/layers/layercopy.h"
#include "canvas/layers/tiledpicture.h"

#include <QSet>

ActionHistory::ActionHistory(QObject *parent)
    : QObject(parent)
    , m_states({QList<QSharedPointer<ImageLayer>>()})
{
}

// A copy that keeps the layer's picture, geometry, mirror flag, lock, kind
// data and identity. The picture is shared with the live layer until either
// side changes it.
QSharedPointer<ImageLayer> ActionHistory::snapshot(const ImageLayer *layer) const
{
    QSharedPointer<ImageLayer> copy(copyLayer(layer, m_canvasSize));
    const QImage &picture = layer->image();
    QRect area(QPoint(0, 0), picture.size());
    if (layer->isFinished()) {
        copy->finishDrawing(false);
    } else if (copy->type() == ImageLayer::ImageLayerGeneral && !copy->isMirrored() && copy->angle() == 0
               && copy->rect() == QRectF(QPointF(0, 0), QSizeF(copy->imageSize()))) {
        // An open drawing layer comes back from undo cropped to what was
        // drawn; the state keeps that area of the picture only.
        copy->rect() = ImageLayer::contentRect(picture);
        copy->finishDrawing(false);
        area = copy->rect().toRect();
    }
    copy->setUuid(layer->uuid());
    // The picture stays shared with the live layer until that one changes;
    // then compact() cuts it into tiles.
    if (TiledPicture::canHold(picture) && !area.isEmpty())
        copy->setSourcePicture(picture, area);
    return copy;
}

void ActionHistory::releasePictures()
{
    for (const QList<QSharedPointer<ImageLayer>> &state : qAsConst(m_states)) {
        for (const QSharedPointer<ImageLayer> &layer : state)
            layer->releaseTiles();
    }
}

namespace {

QSize fullSize(const ImageLayer *snapshot)
{
    if (snapshot->tiledPicture())
        return snapshot->tiledPicture()->size();
    return snapshot->sourcePicture().size();
}

} // namespace

void ActionHistory::compact()
{
    // Oldest first, so that a snapshot's base is in tiles before it is cut.
    QHash<const ImageLayer *, QWeakPointer<ImageLayer>> bases;
    for (const QList<QSharedPointer<ImageLayer>> &state : qAsConst(m_states)) {
        for (const QSharedPointer<ImageLayer> &layer : state) {
            const auto base = m_bases.constFind(layer.data());
            if (base != m_bases.constEnd())
                bases.insert(layer.data(), base.value());
            if (layer->sourcePicture().isNull())
                continue;
            // A picture made for a restore goes first; one still shared with
            // a live layer (or a restored copy) costs nothing and stays.
            layer->releaseTiles();
            if (!layer->sourcePicture().isDetached())
                continue;
            const QSharedPointer<ImageLayer> from = bases.value(layer.data()).toStrongRef();
            const QSize size = layer->sourcePicture().size();
            const TiledPicture *tiles =
                from && from->tiledPicture() && from->tiledPicture()->size() == size ? from->tiledPicture().get() : nullptr;
            const QRect area = layer->sourceArea();
            auto cut = std::make_shared<const TiledPicture>(layer->sourcePicture(), tiles);
            layer->setTiledPicture(cut, area);
        }
    }
    m_bases = bases;
}

qint64 ActionHistory::pictureBytes() const
{
    QSet<const char *> seen;
    qint64 bytes = 0;
    QSet<const ImageLayer *> layers;
    for (const QList<QSharedPointer<ImageLayer>> &state : m_states) {
        for (const QSharedPointer<ImageLayer> &layer : state) {
            if (layers.contains(layer.data()))
                continue;
            layers.insert(layer.data());
            if (layer->tiledPicture()) {
                layer->tiledPicture()->forEachPart([&](const void *part, qint64 size) {
                    if (!seen.contains(static_cast<const char *>(part))) {
                        seen.insert(static_cast<const char *>(part));
                        bytes += size;
                    }
                });
            } else if (!layer->sourcePicture().isNull()) {
                // A picture still shared with a live layer costs the history nothing.
                const QImage &picture = layer->sourcePicture();
                if (picture.isDetached() && !seen.contains(reinterpret_cast<const char *>(picture.constBits()))) {
                    seen.insert(reinterpret_cast<const char *>(picture.constBits()));
                    bytes += picture.sizeInBytes();
                }
            } else if (!layer->isHeldEncoded()) {
                const QImage &picture = layer->image();
                if (!seen.contains(reinterpret_cast<const char *>(picture.constBits()))) {
                    seen.insert(reinterpret_cast<const char *>(picture.constBits()));
                    bytes += picture.sizeInBytes();
                }
            }
        }
    }
    return bytes;
}

void ActionHistory::addState(const QList<QPointer<ImageLayer>> &layers)
{
    const QList<QSharedPointer<ImageLayer>> current =
        m_index >= 0 && m_index < m_states.size() ? m_states.at(m_index) : QList<QSharedPointer<ImageLayer>>();
    LayerList alive = layers;
    alive.removeAll(QPointer<ImageLayer>());

    releasePictures();
    QList<QSharedPointer<ImageLayer>> state;
    std::vector<std::vector<std::vector<int>>> groupsOf;
    for (const QPointer<ImageLayer> &layer : qAsConst(alive)) {
        QSharedPointer<ImageLayer> kept;
        for (const QSharedPointer<ImageLayer> &old : current) {
            // The lock changes without a new identity; a snapshot with another
            // lock would bring that one back on undo.
            if (old->uuid() == layer->uuid() && old->locking() == layer->locking()) {
                kept = old;
                break;
            }
        }
        if (!kept) {
            kept = snapshot(layer);
            // The snapshot a changed layer most likely follows, whose tiles
            // it shares once it is cut: the one at its place, else any of
            // the same picture size.
            const int at = state.size();
            const QSize size = fullSize(kept.data());
            const auto fits = [&size](const QSharedPointer<ImageLayer> &old) { return fullSize(old.data()) == size; };
            QSharedPointer<ImageLayer> base;
            if (at < current.size() && fits(current.at(at))) {
                base = current.at(at);
            } else {
                for (const QSharedPointer<ImageLayer> &old : current) {
                    if (fits(old)) {
                        base = old;
                        break;
                    }
                }
            }
            if (base && !size.isEmpty())
                m_bases.insert(kept.data(), base);
        }
        state.append(kept);
        groupsOf.emplace_back();
        groupIndices(layer, groupsOf.back(), alive);
    }

    for (int i = 0; i < state.size(); ++i) {
        for (const std::vector<int> &group : groupsOf[size_t(i)]) {
            if (group.empty())
                continue;
            // A snapshot kept from the state before has these links already;
            // linking it again would only stack empty groups on it.
            LayerList members;
            for (int at : group) {
                if (!state.at(i)->groupMembers().contains(state.at(at).data()))
                    members.append(state.at(at).data());
            }
            if (!members.isEmpty())
                state.at(i)->addGroup(members);
        }
    }

    m_states.append(state);
    ++m_index;
    // A new state follows the current one: whatever could be redone is gone.
    if (m_index < m_states.size() - 1)
        m_states.erase(m_states.begin() + m_index, m_states.end() - 1);
    while (m_states.size() > MaxStates)
        m_states.removeFirst();
    m_index = m_states.size() - 1;
    compact();
    emit historyChanged();
}

bool ActionHistory::historyAction(bool back, QList<QPointer<ImageLayer>> &out)
{
    releasePictures();
    m_index += back ? -1 : 1;
    if (m_index < 0 || m_index >= m_states.size()) {
        m_index = qBound(0, m_index, qMax(0, m_states.size() - 1));
        return false;
    }
    for (const QSharedPointer<ImageLayer> &layer : qAsConst(m_states.at(m_index)))
        out.append(layer.data());
    emit historyChanged();
    return true;
}

void ActionHistory::clear()
{
    m_states.clear();
    m_bases.clear();
    m_index = 0;
    emit historyChanged();
}

void ActionHistory::groupIndices(QPointer<ImageLayer> layer, std::vector<std::vector<int>> &out,
                                 const QList<QPointer<ImageLayer>> &list)
{
    if (!layer)
        return;
    const QList<QList<QPointer<ImageLayer>>> groups = layer->groups();
    for (const QList<QPointer<ImageLayer>> &group : groups) {
        std::vector<int> indices;
        for (const QPointer<ImageLayer> &member : group) {
            if (!member)
                continue;
            const int i = list.indexOf(member);
            if (i >= 0)
                indices.push_back(i);
        }
        out.push_back(indices);
    }
}
