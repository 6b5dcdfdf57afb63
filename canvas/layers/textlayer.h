#pragma once
// A text layer: formatted text rendered into the layer picture, again
// whenever the layer's size changes.

#include "canvas/layers/imagelayer.h"

class QTextDocument;

class TextLayer : public ImageLayer
{
    Q_OBJECT

public:
    TextLayer(const QString &html, const QSize &size);

    QString html() const { return m_html; }
    void setHtml(const QString &html);
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    void render();
    // Renders again when the layer's size changed since the last render.
    void prepare();

    void draw(QPainter *painter) override;

    // Sets a document up to lay text out as the layer does.
    static void configureTextDocument(QTextDocument &document);

private:
    QString m_html;
    QRectF m_lastRect;
    bool m_shown = true;
};
