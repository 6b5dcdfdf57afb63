#pragma once
// The sheet of every figure of the palette, outline and filled, drawn the way
// the user draws them: one drag per figure through the figure tool, each
// figure layer then painted onto the sheet. Shared by the golden test and by
// make_figure_sheet, which writes the golden picture.

#include "canvas/tools/figuretool.h"
#include "canvas/layers/imagelayer.h"
#include "tests/common/fakecanvashost.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

namespace figuresheet {

constexpr int cell = 90;
constexpr int columns = 12;
// Each figure fills most of its cell; line ends stay far apart, so no line
// snaps to its neighbour's end.
constexpr int inset = 12;

// The figure paths in palette order, read from the palette's own model.
inline QStringList palettePaths()
{
    QFile file(QStringLiteral(TAVRI_SOURCE_DIR "/qml/palette/ShapesModel.qml"));
    QStringList paths;
    if (!file.open(QIODevice::ReadOnly))
        return paths;
    const QRegularExpression path(QStringLiteral("path:\\s*\"([^\"]+)\""));
    auto it = path.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext())
        paths.append(it.next().captured(1));
    return paths;
}

inline QSize sheetSize(int figures)
{
    const int cells = 2 * figures;
    return QSize(columns * cell, (cells + columns - 1) / columns * cell);
}

// Outline figures first, then the same figures filled.
inline QImage draw(const QStringList &paths)
{
    const QSize size = sheetSize(paths.size());
    FakeCanvasHost host(size);
    FigureTool tool(host);
    tool.setShiftSource([] { return false; });
    tool.setLineWidth(3);
    int index = 0;
    for (bool filled : {false, true}) {
        tool.setFilledShape(filled);
        for (const QString &path : paths) {
            tool.setSelectedShape(path);
            const QPoint corner((index % columns) * cell, (index / columns) * cell);
            const QPoint start = corner + QPoint(inset, inset);
            const QPoint end = corner + QPoint(cell - inset, cell - inset - 10);
            tool.finishShape(end, start, QColor(40, 90, 200));
            tool.clearAnchors();
            ++index;
        }
    }
    QImage sheet(size, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QPointer<ImageLayer> &layer : qAsConst(host.layers()))
        layer->draw(&painter);
    painter.end();
    return sheet.convertToFormat(QImage::Format_RGB32);
}

} // namespace figuresheet
