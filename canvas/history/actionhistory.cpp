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
QSharedPointer<ImageLayer> ActionHistory::snapshot(const ImageLayer *layer, const ImageLayer *base) const
{
    QSharedPointer<ImageLayer> copy(copyLayer(layer, m_canvasSize));
    QRect area(QPoint(0, 0), layer->imageSize());
    if (layer->isFinished()) {
        copy->finishDrawing(false);
    } else if (copy->type() == ImageLayer::ImageLayerGeneral && !copy->isMirrored() && copy->angle() == 0
               && copy->rect() == QRectF(QPointF(0, 0), QSizeF(copy->imageSize()))) {
        // An open drawing layer comes back from undo cropped to what was
        // drawn; cropping it here already keeps the state to that area
        // instead of the whole canvas.
        copy->finishDrawing(true);
        area = copy->rect().toRect();
    }
    copy->setUuid(layer->uuid());
    // The state keeps the picture as tiles, sharing those the change did not
    // touch with the snapshot it follows; cut from the uncropped picture, so
    // that the tiles of one open layer line up from state to state.
    const QImage &picture = layer->image();
    if (TiledPicture::canHold(picture) && !area.isEmpty()) {
        const TiledPicture *previous = base && base->tiledPicture() ? base->tiledPicture().get() : nullptr;
        copy->setTiledPicture(std::make_shared<const TiledPicture>(picture, previous), area);
    }
    return copy;
}

void ActionHistory::releasePictures()
{
    for (const QList<QSharedPointer<ImageLayer>> &state : qAsConst(m_states)) {
        for (const QSharedPointer<ImageLayer> &layer : state)
            layer->releaseTiles();
    }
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
                layer->tiledPicture()->forEachTile([&](const QByteArray &tile) {
                    if (!seen.contains(tile.constData())) {
                        seen.insert(tile.constData());
                        bytes += tile.size();
                    }
                });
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
            if (old->uuid() == layer->uuid()) {
                kept = old;
                break;
            }
        }
        if (!kept) {
            // The snapshot a changed layer most likely follows: the one at
            // its place, else any of the same picture size.
            const int at = state.size();
            const ImageLayer *base = nullptr;
            const auto fits = [&layer](const QSharedPointer<ImageLayer> &old) {
                return old->tiledPicture() && old->tiledPicture()->size() == layer->imageSize();
            };
            if (at < current.size() && fits(current.at(at))) {
                base = current.at(at).data();
            } else {
                for (const QSharedPointer<ImageLayer> &old : current) {
                    if (fits(old)) {
                        base = old.data();
                        break;
                    }
                }
            }
            kept = snapshot(layer, base);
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
