#pragma once
// A canvas host without the item, for testing the canvas's collaborators on
// their own: it holds the layers and history, records repaints and the
// presses handed to the fill and the colour picker, and owns its layers.

#include "canvas/canvashost.h"
#include "canvas/history/actionhistory.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>

class FakeCanvasHost : public CanvasHost
{
public:
    explicit FakeCanvasHost(QSize size = QSize(400, 300))
        : m_size(size)
    {
        m_history.setCanvasSize(size);
    }
    ~FakeCanvasHost()
    {
        for (const QPointer<ImageLayer> &layer : qAsConst(m_layers))
            delete layer.data();
    }

    LayerList &layers() override { return m_layers; }
    ActionHistory &history() override { return m_history; }
    QSize canvasSize() const override { return m_size; }
    QSizeF itemSize() const override { return QSizeF(m_size); }
    void repaint(const QRect &area) override { repaints.append(area); }
    void closeDrawingLayer() override
    {
        ++closes;
        if (!m_layers.isEmpty() && m_layers.last() && !m_layers.last()->isFinished())
            m_layers.last()->finishDrawing(true);
    }
    bool selectionMode() const override { return inSelectionMode; }
    void fillAt(QPoint point) override { fills.append(point); }
    void pickColor(QPoint point) override { picks.append(point); }
    // The layers bottom first, over a transparent picture.
    QImage renderCanvas() override
    {
        QImage shown(m_size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        for (const QPointer<ImageLayer> &layer : qAsConst(m_layers)) {
            if (layer)
                layer->draw(&painter);
        }
        return shown;
    }

    bool inSelectionMode = false;
    int closes = 0;
    QList<QRect> repaints;
    QList<QPoint> fills;
    QList<QPoint> picks;

private:
    QSize m_size;
    LayerList m_layers;
    ActionHistory m_history;
};
