#pragma once
// Copies of layers for slide copies, duplicates and undo states.

#include "canvas/layers/imagelayer.h"

#include <QSize>

// A new layer of the same kind with the kind's own data (files, figure,
// text) but none of the source's picture, geometry or angle. A general layer
// becomes an empty drawing layer of the canvas size.
ImageLayer *createLayerLike(const ImageLayer *layer, const QSize &canvasSize);

// createLayerLike plus the source's picture, rectangle, angle, mirror flag
// and lock, with the figure geometry recomputed: a copy looks and behaves as
// its source does. Finishing and identity are the caller's: each use treats
// them differently.
ImageLayer *copyLayer(const ImageLayer *layer, const QSize &canvasSize);

// Links copies[i] into the groups that sources[i] has among sources, so the
// copies are grouped as their sources are; links to layers outside sources
// are dropped. Both lists run in parallel.
void copyGroups(const LayerList &sources, const LayerList &copies);
