#include "canvas/tools/filltool.h"

#include "canvas/canvashost.h"
#include "canvas/history/actionhistory.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/tools/floodfill.h"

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
    const QImage shown = m_host.renderCanvas();
    auto *layer = new ImageLayer(m_host.canvasSize());
    FloodFill::floodFill(shown, &layer->image(), point, color.rgba(), pictureTolerance);
    layer->finishDrawing(true);
    // A fill that put no pixel (a transparent colour) leaves no empty layer.
    if (ImageLayer::opaqueBounds(layer->image()).isEmpty()) {
        delete layer;
        return;
    }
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
