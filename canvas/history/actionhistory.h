#pragma once
// Undo and redo states of the layer list of the slide on show.

#include "canvas/layers/imagelayer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>

#include <vector>

class ActionHistory : public QObject
{
    Q_OBJECT

public:
    // States kept; the oldest goes when a new one would exceed it.
    static constexpr int MaxStates = 20;

    explicit ActionHistory(QObject *parent = nullptr);

    // Size of the canvas the layers lie on: a snapshot of a drawing layer is
    // built on it.
    void setCanvasSize(const QSize &size) { m_canvasSize = size; }
    QSize canvasSize() const { return m_canvasSize; }

    void addState(const QList<QPointer<ImageLayer>> &layers);
    bool historyAction(bool back, QList<QPointer<ImageLayer>> &out);
    void clear();
    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < m_states.size() - 1; }

    // For each group of the layer's group stack, oldest first: the positions in
    // list of that group's members found there, in the group's order.
    static void groupIndices(QPointer<ImageLayer> layer, std::vector<std::vector<int>> &out,
                             const QList<QPointer<ImageLayer>> &list);

    // Bytes of picture data the states hold, each shared tile once.
    qint64 pictureBytes() const;

signals:
    void historyChanged();

private:
    QSharedPointer<ImageLayer> snapshot(const ImageLayer *layer) const;
    // Cuts every snapshot picture no live layer shares any more into tiles,
    // sharing those of the snapshot it follows.
    void compact();
    // Snapshot pictures made for a restore go back to their tiles.
    void releasePictures();

    QList<QList<QSharedPointer<ImageLayer>>> m_states;
    // The snapshot each newer one follows, for sharing tiles.
    QHash<const ImageLayer *, QWeakPointer<ImageLayer>> m_bases;
    int m_index = 0;
    QSize m_canvasSize = QSize(1920, 1080);
};
