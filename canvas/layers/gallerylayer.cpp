#include "canvas/layers/gallerylayer.h"

#include <QColor>
#include <QLoggingCategory>
#include <QPainter>

namespace {

const char *const noFilePicture = ":/files/gallery_viewer_no_file.svg";
const char *const playButtonPicture = ":/files/play_btn_gallery_layer.svg";

QImage readFirstPicture(const QStringList &files, const QSize &size)
{
    QImage picture;
    if (!files.isEmpty())
        picture = QImage(files.first());
    if (picture.isNull())
        picture = QImage(QString::fromLatin1(noFilePicture));
    if (picture.isNull()) {
        // Without even the placeholder picture the layer still needs a visible,
        // clickable face; a 0 x 0 layer could never be selected or removed.
        qInfo("Library layer: no picture for %s", qUtf8Printable(files.value(0)));
        picture = QImage(size.isEmpty() ? QSize(320, 180) : size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(0xe0, 0xe0, 0xe0));
        return picture;
    }
    if (!size.isEmpty())
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return ImageLayer::toLayerFormat(picture);
}

} // namespace

GalleryLayer::GalleryLayer(const QStringList &files, const QSize &size)
    : ImageLayer(QSize(), nullptr)
    , m_files(files)
    , m_size(size)
    , m_playButtonImage(ImageLayer::toLayerFormat(QImage(QString::fromLatin1(playButtonPicture))))
{
    setType(ImageLayerGallery);
    setFinished(true);
    rect() = QRectF(QPointF(0, 0), QSizeF(size));
    image() = readFirstPicture(files, size);
}

QRectF GalleryLayer::playButtonRect() const
{
    const QPoint c = rect().center().toPoint();
    const int w = m_playButtonImage.width();
    const int h = m_playButtonImage.height();
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

bool GalleryLayer::isPlayButtonAt(int x, int y) const
{
    return m_playButtonVisible && playButtonRect().toRect().contains(x, y);
}

void GalleryLayer::draw(QPainter *painter)
{
    ImageLayer::draw(painter);
    if (!m_playButtonVisible || m_playButtonImage.isNull())
        return;
    painter->save();
    // Pressed, the button is drawn scaled; smoothly, so its round edge stays round.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(rect().center());
    painter->scale(m_playButtonScale, m_playButtonScale);
    painter->drawImage(QPoint(-m_playButtonImage.width() / 2, -m_playButtonImage.height() / 2), m_playButtonImage);
    painter->restore();
}
