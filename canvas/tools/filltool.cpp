#include "canvas/tools/filltool.h"

#include "canvas/canvashost.h"
#include "canvas/history/actionhistory.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/tools/floodfill.h"

#include <QMarginsF>

#include <algorithm>

namespace {

bool visible(QRgb pixel)
{
    return pixel > 0x00FFFFFF;
}

// The top layer with a visible pixel at point, or null.
ImageLayer *layerAt(const LayerList &layers, QPoint point)
{
    for (int i = layers.size() - 1; i >= 0; --i) {
        ImageLayer *layer = layers.at(i).data();
        if (layer && visible(layer->pixelAt(point)))
            return layer;
    }
    return nullptr;
}

} // namespace

FillTool::FillTool(CanvasHost &host)
    : m_host(host)
{
}

void FillTool::fillAt(QPoint point, const QColor &color)
{
    LayerList &layers = m_host.layers();
    if (ImageLayer *layer = layerAt(layers, point)) {
        if (layer->type() == ImageLayer::ImageLayerGallery)
            return; // a library picture is never painted on
        int tolerance = pictureTolerance;
        if (layer->type() == ImageLayer::ImageLayerShape) {
            // A filled figure is a picture from now on: never rendered again over the fill.
            static_cast<ShapeLayer *>(layer)->freeze();
            tolerance = figureTolerance;
        }
        QImage &picture = layer->image();
        FloodFill::floodFill(picture, &picture, layer->mapToImage(point), color.rgba(), tolerance);
        m_host.repaint(layer->boundingRect());
        layer->renewId();
        m_host.history().addState(layers);
        return;
    }

    // Empty space: the region follows what the canvas shows, all layers and
    // the background together. It is rendered here and now, so the fill
    // always lands in the layer made for it, whatever comes next.
    m_host.closeDrawingLayer();
    QRect bounds;
    QImage mask = FloodFill::regionMask(m_host.renderCanvas(), point, color.rgba(), pictureTolerance, &bounds);
    // A fill that put no pixel (a transparent colour) leaves no empty layer.
    if (bounds.isEmpty())
        return;
    // The region is the new layer's picture, cropped as a closed drawing
    // layer is: to the filled pixels, at least 100 pixels across.
    QRectF crop(bounds);
    if (crop.width() < 100 || crop.height() < 100) {
        const qreal m = qRound((100 - std::min(crop.width(), crop.height())) * 0.5);
        crop = crop.marginsAdded(QMarginsF(m, m, m, m));
    }
    auto *layer = new ImageLayer(QSize());
    layer->setImage(crop.toRect() == mask.rect() ? mask : mask.copy(crop.toRect()));
    mask = QImage();
    layer->rect() = crop;
    layer->finishDrawing(false);
    layers.append(layer);
    m_host.repaint(layer->boundingRect());
    m_host.history().addState(layers);
}

bool FillTool::pickColor(QPoint point, QColor *color) const
{
    const ImageLayer *layer = layerAt(m_host.layers(), point);
    if (!layer)
        return false;
    // Layer pictures are premultiplied: the colour is read back unpremultiplied.
    *color = QColor::fromRgba(qUnpremultiply(layer->pixelAt(point)));
    return true;
}
