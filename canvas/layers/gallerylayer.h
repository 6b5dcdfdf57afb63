#pragma once
// A library layer: the first of a list of library pictures, letter-boxed in
// its box, with a play button that opens the whole list.

#include "canvas/layers/imagelayer.h"

#include <QStringList>

class GalleryLayer : public ImageLayer
{
    Q_OBJECT

public:
    GalleryLayer(const QStringList &files, const QSize &size);

    QStringList files() const { return m_files; }
    QSize size() const { return m_size; }

    QRectF playButtonRect() const;
    bool isPlayButtonAt(int x, int y) const;
    bool isPlayButtonVisible() const { return m_playButtonVisible; }
    void setPlayButtonVisible(bool visible) { m_playButtonVisible = visible; }
    void setPlayButtonPressed(bool pressed) { m_playButtonScale = pressed ? 0.8 : 1.0; }
    double playButtonScale() const { return m_playButtonScale; }

    void draw(QPainter *painter) override;
    // Reads the first picture, at most at the box's size.
    void render();
    // Shows the placeholder instead of the pictures, which stay the layer's
    // files: the slide could not hold them decoded.
    void refusePicture();

private:
    QStringList m_files;
    QSize m_size;
    QImage m_playButtonImage;
    bool m_refused = false;
    bool m_playButtonVisible = true;
    double m_playButtonScale = 1.0;
};
