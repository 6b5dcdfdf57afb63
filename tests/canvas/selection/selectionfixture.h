/*
 * Builders and lookups for the selection tests: picture layers with a name and a place, groups,
 * name lists to compare, and a canvas already in selection mode. Layers come back as raw pointers
 * for the test to hand to a canvas or host.
 */
#pragma once
// A canvas of 800 x 600 showing named layers, for the selection tests.

#include "canvas/layers/imagelayer.h"
#include "canvas/paintcanvas.h"

#include <QImage>
#include <QStringList>

inline QImage filledPicture(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

inline ImageLayer *namedLayer(const QString &name, const QImage &image, QPointF at)
{
    auto *layer = new ImageLayer(image);
    layer->setObjectName(name);
    layer->rect().moveTo(at);
    return layer;
}

inline void linkGroup(const LayerList &members)
{
    // Links add up: a layer passed in two calls keeps the members of both lists.
    for (const QPointer<ImageLayer> &layer : members)
        layer->addGroup(members);
}

inline QStringList namesOf(const LayerList &layers)
{
    QStringList names;
    for (const QPointer<ImageLayer> &layer : layers)
        names.append(layer ? layer->objectName() : QStringLiteral("<null>"));
    return names;
}

inline ImageLayer *layerNamed(PaintCanvas &canvas, const QString &name)
{
    for (const QPointer<ImageLayer> &layer : canvas.layers()) {
        if (layer && layer->objectName() == name)
            return layer;
    }
    return nullptr;
}

inline PaintCanvas *newCanvas()
{
    auto *canvas = new PaintCanvas;
    canvas->setSize(QSizeF(800, 600));
    // Called by hand, since no QML engine builds this canvas.
    canvas->componentComplete();
    canvas->setSelectionMode(true);
    return canvas;
}

