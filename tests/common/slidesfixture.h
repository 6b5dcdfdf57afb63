#pragma once
// The canvas and the slide list wired as the main screen wires them, both
// working in one run folder, for tests without a window.

#include "canvas/paintcanvas.h"
#include "workspace/slides/slidemodel.h"

#include <QSizeF>
#include <QString>

namespace testing {

inline void prepareCanvas(PaintCanvas &canvas, QSizeF size, const QString &runFolder)
{
    canvas.setSize(size);
    canvas.componentComplete();
    canvas.setTempDirectory(runFolder);
}

inline void attachSlideList(SlideModel &model, PaintCanvas &canvas, const QString &runFolder)
{
    model.setCanvas(&canvas);
    model.setTempDirectory(runFolder);
}

} // namespace testing
