#pragma once
// Ruled and coloured slide backgrounds: the picture of a pattern over a fill
// colour, and the file in the run folder that keeps it for its slide.

#include <QColor>
#include <QImage>
#include <QLine>
#include <QSize>
#include <QString>
#include <QVector>

namespace SlideBackground {

struct Lines {
    QVector<QLine> solid;
    QVector<QLine> dashed;
};
// The lines of a pattern on a picture of that size, in whole pixels.
Lines patternLines(QSize size, int type);

// Types 0 to 3 are the patterns (a 64 px grid with dashed half lines,
// notebook lines, a 16 px grid, lines every 32 px); any other is the colour alone.
QImage render(QSize size, int type, const QColor &color);
// "background_<slide id>.png" in the run folder; empty without a run folder,
// so that nothing is ever written outside it.
QString filePath(const QString &runFolder, int slideId);
// Writes the picture whole or not at all; false (and a log line) on failure.
bool write(const QImage &picture, const QString &path);

} // namespace SlideBackground
