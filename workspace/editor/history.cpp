/*
 * Keeps a linear list of editor states and the pictures they point to. Adding a state first drops
 * those after index, then appends and moves index on. Pictures are owned by the images list, since
 * several entries may point to one.
 */
#include "workspace/editor/history.h"

History::~History()
{
    qDeleteAll(entries);
    qDeleteAll(images);
}

void History::addState(const Adjustments &adjustments, const QImage &picture, bool verticalMirror,
                       bool horizontalMirror)
{
    // With index 1 of four entries, the last two go before the new one is added.
    if (index + 1 < entries.size())
        truncate(index + 1);
    QImage *shared = nullptr;
    if (index != -1 && index < entries.size()) {
        QImage *current = entries.at(index)->picture;
        if (picture.isNull() || picture == *current)
            shared = current;
    }
    if (!shared) {
        shared = new QImage(picture);
        images.append(shared);
    }
    auto *entry = new HistoryEntry;
    entry->verticalMirror = verticalMirror;
    entry->horizontalMirror = horizontalMirror;
    entry->picture = shared;
    entry->adjustments = adjustments;
    entries.append(entry);
    ++index;
    emit historyChanged();
}

void History::truncate(int n)
{
    while (entries.size() > qMax(0, n)) {
        HistoryEntry *last = entries.takeLast();
        bool stillUsed = false;
        // A picture is freed with its last user; earlier entries may still point to it.
        for (const HistoryEntry *entry : qAsConst(entries)) {
            if (entry->picture == last->picture) {
                stillUsed = true;
                break;
            }
        }
        if (!stillUsed) {
            images.removeOne(last->picture);
            delete last->picture;
        }
        delete last;
    }
    emit historyChanged();
}
