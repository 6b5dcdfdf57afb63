// Runs the Qt Quick tests of the text window on the main screen's QML from
// the source tree, with the real canvas.

#include "canvas/layers/textlayer.h"
#include "canvas/paintcanvas.h"

#include "tests/common/mainscreensetup.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtQuickTest>

namespace {

// Pixels of text: coverage of at least a half.
QImage inkMask(const QImage &picture)
{
    // One byte per pixel holding 0 or 1, a flag and not a grey level. Only alpha decides, so text
    // of any colour counts. The rows are read as 32-bit QRgb values, which the ARGB32 pictures of
    // both callers satisfy.
    QImage mask(picture.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        uchar *out = mask.scanLine(y);
        for (int x = 0; x < picture.width(); ++x)
            out[x] = qAlpha(row[x]) >= 128 ? 1 : 0;
    }
    return mask;
}

// Ink pixels of a that have no ink of b within one pixel.
int unmatched(const QImage &a, const QImage &b)
{
    // The test runs one way only: ink of b that a lacks is not counted, so compareLayer calls this
    // twice with the masks swapped. Ink at (5, 5) is matched by ink at (6, 4) but not by ink at
    // (7, 5). The tolerance absorbs small differences in glyph placement.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!a.constScanLine(y)[x])
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                const int yy = y + dy;
                // Neighbours outside b count as no ink, so border pixels need no special case and
                // the masks may differ in size.
                if (yy < 0 || yy >= b.height())
                    continue;
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int xx = x + dx;
                    near = xx >= 0 && xx < b.width() && b.constScanLine(yy)[xx];
                }
            }
            count += near ? 0 : 1;
        }
    }
    return count;
}

// Counts the set pixels and writes their tight bounding box to box. A mask without ink gives 0 and
// a null rectangle.
int inkCount(const QImage &mask, QRect *box)
{
    int count = 0;
    QRect bounds;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.constScanLine(y)[x]) {
                ++count;
                // Uniting with a null QRect gives the other rectangle, so the first ink pixel
                // starts the box. Ink at (2, 3) and (5, 4) gives a box at (2, 3), 4 wide and 2
                // high.
                bounds |= QRect(x, y, 1, 1);
            }
    *box = bounds;
    return count;
}

// Counts lines after wrapping, not paragraphs, so the result depends on the text width the caller
// has set on the document.
int lineCount(QTextDocument &document)
{
    document.size(); // lays the document out
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout() ? block.layout()->lineCount() : 0;
    return lines;
}

} // namespace

// Gives the QML tests access to the canvas and to pixels. Apart from textLayers, the methods that
// take an index count all layers of the canvas, while textLayers leaves out the other kinds, so a
// position in its list is not such an index. takeReference has to run before compareLayer, which
// takes its picture size and expected ink from it.
class Setup : public MainScreenSetup
{
    Q_OBJECT

protected:
    void engineReady(QQmlEngine &engine) override
    {
        engine.rootContext()->setContextProperty(QStringLiteral("mainQmlUrl"),
                                                 QUrl::fromLocalFile(QStringLiteral(TAVRI_SOURCE_DIR "/qml/main.qml")));
    }

public:
    // The text layers of the canvas, bottom first: { id, shown, text, rect, angle }.
    Q_INVOKABLE QVariantList textLayers(QObject *canvasObject) const
    {
        QVariantList out;
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas)
            return out;
        for (const QPointer<ImageLayer> &layer : canvas->layers()) {
            if (!layer || layer->type() != ImageLayer::ImageLayerText)
                continue;
            auto *text = static_cast<TextLayer *>(layer.data());
            // The layer keeps its text as HTML; a scratch document strips the markup so that tests
            // can compare plain words.
            QTextDocument doc;
            doc.setHtml(text->html());
            out.append(QVariantMap{{"id", text->uuid().toString()},
                                   {"shown", text->isShown()},
                                   {"text", doc.toPlainText()},
                                   {"rect", text->rect()},
                                   {"angle", text->angle()}});
        }
        return out;
    }

    // Draws the text window's own document, as laid out there, with its
    // top-left at (x, y) of a picture of the given size: what the window
    // shows, to compare a placed layer with.
    Q_INVOKABLE QVariantMap takeReference(QObject *quickDocument, qreal x, qreal y, int width, int height)
    {
        auto *quick = qobject_cast<QQuickTextDocument *>(quickDocument);
        if (!quick)
            return {};
        QTextDocument *document = quick->textDocument();
        m_reference = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and inkMask reads alpha, so anything left unfilled
        // could count as ink.
        m_reference.fill(Qt::transparent);
        QPainter painter(&m_reference);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(x, y);
        QAbstractTextDocumentLayout::PaintContext context;
        // Text without a colour of its own is drawn in the palette's Text colour; fixing it to
        // black keeps the reference independent of the theme.
        context.palette.setColor(QPalette::Text, Qt::black);
        document->documentLayout()->draw(&painter, context);
        painter.end();
        m_referenceLines = lineCount(*document);
        QRect box;
        const int ink = inkCount(inkMask(m_reference), &box);
        return {{"ink", ink}, {"box", box}, {"lines", m_referenceLines}};
    }

    // The layer drawn as the canvas draws it, against the last reference:
    // { ink, box, lines, missing (reference ink the layer lacks), extra,
    //   refInk, refBox, refLines, darkest (the darkest grey of the layer's text) }.
    Q_INVOKABLE QVariantMap compareLayer(QObject *canvasObject, int index) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas || index < 0 || index >= canvas->layers().size()
            || canvas->layers().at(index)->type() != ImageLayer::ImageLayerText)
            return {};
        auto *text = static_cast<TextLayer *>(canvas->layers().at(index).data());
        // Same size as the reference, so equal coordinates mean the same place in both masks. This
        // painter gets no translation; it is the x and y given to takeReference that must line the
        // two up.
        QImage drawn(m_reference.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        text->draw(&painter);
        painter.end();

        // The layer's own lines, laid out as it renders them.
        QTextDocument layout;
        TextLayer::configureTextDocument(layout);
        layout.setHtml(text->html());
        // The layer's width decides where lines wrap, so it is set before lineCount runs below.
        layout.setTextWidth(text->rect().width());

        const QImage mine = inkMask(drawn);
        const QImage theirs = inkMask(m_reference);
        QRect box, refBox;
        const int ink = inkCount(mine, &box);
        const int refInk = inkCount(theirs, &refBox);
        int darkest = 255;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb p = drawn.pixel(x, y);
                // Partly covered pixels are skipped because premultiplied colour is scaled by
                // alpha: a half-covered white pixel is stored as about 128 and would pass for dark
                // text. With no opaque pixel the result stays 255.
                if (qAlpha(p) == 255)
                    darkest = qMin(darkest, qGray(p));
            }
        return {{"ink", ink}, {"box", box}, {"lines", lineCount(layout)},
                {"missing", unmatched(theirs, mine)}, {"extra", unmatched(mine, theirs)},
                {"refInk", refInk}, {"refBox", refBox}, {"refLines", m_referenceLines},
                {"darkest", darkest}};
    }

    // The character format at a position of a text layer's text.
    Q_INVOKABLE QVariantMap layerFormatAt(QObject *canvasObject, int index, int position) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas || index < 0 || index >= canvas->layers().size()
            || canvas->layers().at(index)->type() != ImageLayer::ImageLayerText)
            return {};
        QTextDocument document;
        document.setHtml(static_cast<TextLayer *>(canvas->layers().at(index).data())->html());
        QTextCursor cursor(&document);
        // charFormat describes the character before the cursor, or the first one at the start of a
        // block. In "ab" with a bold b, position 1 gives the plain format and position 2 the bold
        // one.
        cursor.setPosition(position);
        const QTextCharFormat format = cursor.charFormat();
        const QFont font = format.font();
        // A format without a foreground brush is reported as black. A font sized in pixels has no
        // positive point size, so the document's default size stands in.
        return {{"color", format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color()},
                {"bold", font.weight() >= QFont::Bold},
                {"size", font.pointSizeF() > 0 ? font.pointSizeF() : document.defaultFont().pointSizeF()},
                {"family", font.family()}};
    }

    // The darkest grey the window shows over an item (its text, for a text area).
    Q_INVOKABLE int darkestGrey(QObject *itemObject) const
    {
        // Failure gives -1, which no grey from 0 to 255 can be mistaken for.
        auto *item = qobject_cast<QQuickItem *>(itemObject);
        if (!item || !item->window())
            return -1;
        const QImage shot = item->window()->grabWindow();
        // Rounded outwards to whole pixels, then clipped to the grabbed picture so that pixel()
        // stays in range. An item wholly outside leaves an empty area and the result 255.
        const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect()
                               .intersected(shot.rect());
        int darkest = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                darkest = qMin(darkest, qGray(shot.pixel(x, y)));
        return darkest;
    }

    // A missing canvas gives -1, which tells it apart from a canvas with 0 layers.
    Q_INVOKABLE int layerCount(QObject *canvasObject) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        return canvas ? canvas->layers().size() : -1;
    }

    Q_INVOKABLE void selectOnly(QObject *canvasObject, int index) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (!canvas || index < 0 || index >= canvas->layers().size())
            return;
        canvas->setSelectionMode(true);
        // Selection goes through a rectangle, not the index: the layer's box grown by 2 on each
        // side, so a 100 by 50 box at (10, 10) is selected with 104 by 54 at (8, 8).
        canvas->selectLayersByRect(QRectF(canvas->layers().at(index)->boundingRect()).adjusted(-2, -2, 2, 2), false);
    }

    Q_INVOKABLE void turn(QObject *canvasObject, int index, double angle) const
    {
        auto *canvas = qobject_cast<PaintCanvas *>(canvasObject);
        if (canvas && index >= 0 && index < canvas->layers().size())
            canvas->layers().at(index)->rotate(angle);
    }

private:
    // Replaced by each successful takeReference and kept until the next one; compareLayer only
    // reads it.
    QImage m_reference;
    int m_referenceLines = 0;

};

int main(int argc, char **argv)
{
    Setup setup;
    return runMainScreenTests(argc, argv, "tst_textwindow", QUICK_TEST_SOURCE_DIR, setup);
}

#include "tst_textwindow.moc"
