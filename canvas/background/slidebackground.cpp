/*
 * Turns a pattern number and a fill colour into a slide picture and keeps it as a PNG. render
 * fills the picture and draws the lines that patternLines works out; filePath names the file that
 * write then saves to. An empty path from filePath can go straight to write, which refuses it.
 */
#include "canvas/background/slidebackground.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace {

// Rounds up so that a cut-off last cell still gets its line: 100 px at step 64 gives 2, for lines
// at 0 and 64.
int cells(int length, int step)
{
    return int(std::ceil(double(length) / step));
}

} // namespace

namespace SlideBackground {

Lines patternLines(QSize size, int type)
{
    const int w = size.width();
    const int h = size.height();
    Lines lines;
    switch (type) {
    case 0:
        for (int i = 0; i < cells(h, 64); ++i) {
            lines.solid.append(QLine(0, 64 * i, w, 64 * i));
            lines.dashed.append(QLine(0, 64 * i + 32, w, 64 * i + 32));
        }
        for (int j = 0; j < cells(w, 64); ++j) {
            lines.solid.append(QLine(64 * j, 0, 64 * j, h));
            lines.dashed.append(QLine(64 * j + 32, 0, 64 * j + 32, h));
        }
        break;
    case 1: {
        // Notebook lines in four blocks of five, a tenth of the height apart.
        const int left = int(0.1 * w);
        const int right = int(0.9 * w);
        int y = int(0.11 * h);
        for (int line = 1; line <= 20; ++line) {
            lines.solid.append(QLine(left, y, right, y));
            // At a height of 1000 the first block runs from y = 110 to 238 and the second starts
            // at 338.
            y = line % 5 == 0 ? int(y + 0.1 * h) : y + 32;
        }
        break;
    }
    case 2:
        for (int i = 0; i < cells(h, 16); ++i)
            lines.solid.append(QLine(0, 16 * i, w, 16 * i));
        for (int j = 0; j < cells(w, 16); ++j)
            lines.solid.append(QLine(16 * j, 0, 16 * j, h));
        break;
    case 3:
        for (int i = 0; i < cells(h, 32); ++i)
            lines.solid.append(QLine(0, 32 * i, w, 32 * i));
        break;
    default:
        break;
    }
    return lines;
}

QImage render(QSize size, int type, const QColor &color)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // An empty size or a failed allocation gives a null image, which QPainter cannot paint on.
    if (picture.isNull())
        return picture;
    picture.fill(color);
    const Lines lines = patternLines(size, type);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(QStringLiteral("#dbdbdb")), 1);
    painter.setPen(pen);
    painter.drawLines(lines.solid);
    pen.setStyle(Qt::DashLine);
    // The painter holds its own copy of the pen, so the dash style counts only once set again.
    painter.setPen(pen);
    painter.drawLines(lines.dashed);
    return picture;
}

QString filePath(const QString &runFolder, int slideId)
{
    if (runFolder.isEmpty())
        return QString();
    return QDir(runFolder).filePath(QStringLiteral("background_%1.png").arg(slideId));
}

bool write(const QImage &picture, const QString &path)
{
    if (path.isEmpty()) {
        qWarning("Background not written: there is no run folder");
        return false;
    }
    QSaveFile file(path);
    // The order matters: commit replaces the target only after a complete save, and an early
    // failure leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        qWarning("Cannot write background %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace SlideBackground
