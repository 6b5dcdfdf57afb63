#include "canvas/layers/textlayer.h"

#include "canvas/layers/picturereader.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

TextLayer::TextLayer(const QString &html, const QSize &size)
    : ImageLayer(QSize())
    , m_html(html)
{
    setType(ImageLayerText);
    rect() = QRectF(QPointF(0, 0), QSizeF(size));
    // Rendered when first drawn or read: a layer read from a file gets its
    // stored picture instead, and a huge box costs nothing until then. The
    // picture counts as made at this size, so a stored one stays until the
    // size changes.
    m_lastRect = rect();
    setPendingRender(size);
}

void TextLayer::setHtml(const QString &html)
{
    m_html = html;
    render();
}

void TextLayer::render()
{
    // Whatever was still to be made is made here, once.
    setImage(QImage());
    const QRectF r = rect();
    // The picture now shows the text at this size; a move alone needs no new render.
    m_lastRect = r;
    const QSize size = r.toRect().size();
    if (size.isEmpty()) {
        image() = QImage();
        return;
    }
    // A box beyond the picture limit (a stored rectangle may be huge) is
    // rendered smaller and stretched when drawn, as every layer picture is.
    const qint64 area = qint64(size.width()) * size.height();
    const qreal scale = area > picturereader::maxPixels ? std::sqrt(qreal(picturereader::maxPixels) / area) : 1.0;
    const QSize pictureSize = scale < 1.0
        ? QSize(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale)))
        : size;
    image() = QImage(pictureSize, QImage::Format_ARGB32_Premultiplied);
    image().fill(Qt::transparent);

    QPainter painter(&image());
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (scale < 1.0)
        painter.scale(qreal(pictureSize.width()) / size.width(), qreal(pictureSize.height()) / size.height());

    // Laid out as the text window lays it out (no margin, design metrics, the
    // same wrapping), so the layer keeps the window's lines at its width.
    QTextDocument document;
    configureTextDocument(document);
    document.setHtml(m_html);
    document.setTextWidth(r.width());

    // An almost transparent background under every line makes the text's
    // line boxes count as hits for the layer's click test.
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setBackground(QBrush(QColor(255, 255, 255, 1)));
    cursor.mergeCharFormat(format);

    document.drawContents(&painter);
}

void TextLayer::configureTextDocument(QTextDocument &document)
{
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setDocumentMargin(0);
    document.setUseDesignMetrics(true);
}

void TextLayer::prepare()
{
    if (m_shown && (!qFuzzyCompare(rect().width(), m_lastRect.width()) || !qFuzzyCompare(rect().height(), m_lastRect.height())))
        render();
}

void TextLayer::draw(QPainter *painter)
{
    if (!m_shown)
        return;
    prepare();
    ImageLayer::draw(painter);
}
