/*
 * Gives one finger a blank canvas-sized picture, its own engine and a hold timer not yet started.
 */
#include "canvas/input/touchstrokecontext.h"

TouchStrokeContext::TouchStrokeContext(const QSize &canvasSize)
    : image(canvasSize, QImage::Format_ARGB32_Premultiplied)
    , engine(QSharedPointer<MPHandler>::create(canvasSize))
{
    // QImage leaves the pixels of a newly sized picture uninitialised.
    image.fill(Qt::transparent);
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(500);
}
