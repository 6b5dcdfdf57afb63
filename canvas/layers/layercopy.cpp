/*
 * Builds new layers from existing ones and returns them to the caller, who owns them. copyLayer()
 * lets createLayerLike() make the right class, then carries over picture and placement.
 * copyGroups() comes last, when all copies exist, because it translates group links into list
 * positions and looks those up among the copies.
 */
#include "canvas/layers/layercopy.h"

#include "canvas/layers/gallerylayer.h"
#include "canvas/history/actionhistory.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/layers/textlayer.h"

ImageLayer *createLayerLike(const ImageLayer *layer, const QSize &canvasSize)
{
    // The casts below rely on type() matching the layer's real class.
    switch (layer->type()) {
    case ImageLayer::ImageLayerGallery: {
        const auto *gallery = static_cast<const GalleryLayer *>(layer);
        return new GalleryLayer(gallery->files(), gallery->size());
    }
    case ImageLayer::ImageLayerShape: {
        const auto *shape = static_cast<const ShapeLayer *>(layer);
        auto *copy = new ShapeLayer(shape->name(), shape->color(), shape->isFilled(), shape->shapeRect().toRect(),
                                    shape->points(), shape->lineWidth());
        if (shape->isFrozen())
            copy->freeze();
        return copy;
    }
    case ImageLayer::ImageLayerText: {
        const auto *text = static_cast<const TextLayer *>(layer);
        return new TextLayer(text->html(), text->imageSize());
    }
    default:
        return new ImageLayer(canvasSize);
    }
}

ImageLayer *copyLayer(const ImageLayer *layer, const QSize &canvasSize)
{
    // A picture layer takes the source's picture at once: no empty one of the
    // canvas size is made for it first.
    ImageLayer *copy = layer->type() == ImageLayer::ImageLayerGeneral ? new ImageLayer(QSize())
                                                                       : createLayerLike(layer, canvasSize);
    // Shared until either side paints: QImage copies on write. So are the
    // encoded bytes, while the picture is the one they show.
    copy->assignImage(layer->image());
    // image() has just made the source's pixels, and the copy shares them and their cache key, so
    // the bytes pass the key check.
    if (layer->hasEncodedPicture())
        copy->setEncodedPicture(layer->encodedPicture(), copy->pictureKey());
    copy->rect() = layer->rect();
    // rotate() adds, which gives the source's angle because a new layer starts at 0.
    copy->rotate(layer->angle());
    copy->updateShapeGeometry();
    // mirror() toggles the flag and renews the id, so it runs only when the flags differ.
    if (copy->isMirrored() != layer->isMirrored())
        copy->mirror();
    copy->setLocking(layer->locking());
    return copy;
}

void copyGroups(const LayerList &sources, const LayerList &copies)
{
    for (int i = 0; i < sources.size() && i < copies.size(); ++i) {
        if (!copies[i])
            continue;
        std::vector<std::vector<int>> groups;
        ActionHistory::groupIndices(sources[i], groups, sources);
        for (const std::vector<int> &group : groups) {
            if (group.empty())
                continue;
            LayerList members;
            for (int index : group) {
                // The lists may differ in length; positions without a copy are skipped.
                if (index < copies.size())
                    members.append(copies[index]);
            }
            // addGroup() itself leaves out null entries and the layer being linked.
            copies[i]->addGroup(members);
        }
    }
}
