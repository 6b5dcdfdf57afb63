#pragma once
// Printing and picture export of slides, apart from the slide list: which
// rows a print range covers, where a slide lands on a page, the picture file
// of each slide, and the one routine that paints a slide.

#include "canvas/layers/imagelayer.h"

#include <QList>
#include <QPrinter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QUrl>

class QPainter;

namespace slideexport {

// Rows a print range covers, in order. from and to are the dialog's 1-based
// pages; a current-page print takes the active row alone (none without one).
QList<int> rowsToPrint(QPrinter::PrintRange range, int from, int to, int slideCount, int activeRow);

// Canvas coordinates to device pixels: the canvas scaled to fit the page,
// keeping its aspect ratio, and centred on it.
QTransform pageTransform(const QRect &pageRect, const QRect &paperRect, const QSizeF &canvasSize);

// "<folder>/<base>_<n>.<suffix>" beside the target, the suffix kept as given.
QString numberedFile(const QString &target, int n);

// The slide in canvas coordinates: its background fitted and centred, then
// every layer, bottom first.
void renderSlide(QPainter *painter, const QSize &canvasSize, const QUrl &background, const LayerList &layers);

// A transparent picture of the canvas size with the slide painted into it.
QImage slidePicture(const QSize &canvasSize, const QUrl &background, const LayerList &layers);

} // namespace slideexport
