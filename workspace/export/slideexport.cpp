/*
 * Works out which slides to print, where they land on paper and how they are painted. The
 * functions keep no state between calls. renderSlide paints in canvas coordinates on whatever
 * painter it is given; slidePicture uses it for an image, and pageTransform supplies the mapping
 * that fits the same coordinates to a page.
 */
#include "workspace/export/slideexport.h"

#include "canvas/layers/picturereader.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace slideexport {

QList<int> rowsToPrint(QPrinter::PrintRange range, int from, int to, int slideCount, int activeRow)
{
    QList<int> rows;
    switch (range) {
    case QPrinter::CurrentPage:
        if (activeRow >= 0 && activeRow < slideCount)
            rows.append(activeRow);
        break;
    case QPrinter::PageRange: {
        const int first = from <= 1 ? 0 : from - 1;
        // Pages 2 to 9 of 4 slides give first 1 and last 3, so rows 1, 2 and 3. A range that
        // starts past the last slide gives no rows.
        const int last = qMin(to, slideCount) - 1;
        for (int row = first; row <= last; ++row)
            rows.append(row);
        break;
    }
    case QPrinter::AllPages:
    case QPrinter::Selection:
        for (int row = 0; row < slideCount; ++row)
            rows.append(row);
        break;
    }
    return rows;
}

QTransform pageTransform(const QRect &pageRect, const QRect &paperRect, const QSizeF &canvasSize)
{
    QTransform transform;
    // An empty canvas gets the identity, which avoids dividing by zero below.
    if (canvasSize.width() <= 0 || canvasSize.height() <= 0)
        return transform;
    // Points pass through these steps in reverse: the canvas centre moves to the origin, is
    // scaled, then moves to the page centre. A 1000x500 canvas on a 2000x2000 page gets scale 2
    // and fills 2000x1000.
    transform.translate(pageRect.width() / 2 + paperRect.x(), pageRect.height() / 2 + paperRect.y());
    const qreal scale = qMin(pageRect.width() / canvasSize.width(), pageRect.height() / canvasSize.height());
    transform.scale(scale, scale);
    transform.translate(-canvasSize.width() / 2, -canvasSize.height() / 2);
    return transform;
}

QString numberedFile(const QString &target, int n)
{
    const QFileInfo info(target);
    // completeBaseName cuts at the last dot alone, so a.b.png with n 3 becomes a.b_3.png.
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('_')
           + QString::number(n) + QLatin1Char('.') + info.suffix();
}

void renderSlide(QPainter *painter, const QSize &canvasSize, const QUrl &background, const LayerList &layers)
{
    if (!background.isEmpty()) {
        // Decoded straight at the canvas's size, as the canvas shows it.
        picturereader::Options options;
        options.shownSize = canvasSize;
        options.enlarge = true;
        const QImage fitted = picturereader::readFile(background.toLocalFile(), options);
        if (!fitted.isNull()) {
            painter->drawImage(QPoint(canvasSize.width() / 2 - fitted.width() / 2,
                                      canvasSize.height() / 2 - fitted.height() / 2),
                               fitted);
        }
    }
    for (const QPointer<ImageLayer> &layer : layers) {
        // The pointer is null once its layer has been deleted; such a layer is skipped.
        if (layer)
            layer->draw(painter);
    }
}

QImage slidePicture(const QSize &canvasSize, const QUrl &background, const LayerList &layers)
{
    QImage picture(canvasSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderSlide(&painter, canvasSize, background, layers);
    painter.end();
    return picture;
}

} // namespace slideexport
