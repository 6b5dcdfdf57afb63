#include "actionhistory.h"

ActionHistory::ActionHistory(QObject *parent)
    : QObject(parent)
    , m_states({QList<QSharedPointer<ImageLayer>>()})
{
}

// Snapshots are not taken yet: the history stays at its one state, so
// nothing can be undone.
void ActionHistory::addState(const QList<QPointer<ImageLayer>> &layers)
{
    Q_UNUSED(layers)
    emit historyChanged();
}

bool ActionHistory::historyAction(bool back, QList<QPointer<ImageLayer>> &out)
{
    Q_UNUSED(back)
    Q_UNUSED(out)
    return false;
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
