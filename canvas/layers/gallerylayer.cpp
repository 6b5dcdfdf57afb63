#include "canvas/layers/gallerylayer.h"
#include "canvas/layers/picturereader.h"

#include <QColor>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>

namespace {

const char *const noFilePicture = ":/files/gallery_viewer_no_file.svg";
const char *const playButtonPicture = ":/files/play_btn_gallery_layer.svg";
// The placeholder is drawn into the box; a picture of the box's own pixel
// size would cost as much as a real one.
const QSize placeholderLimit(640, 640);

picturereader::Options pictureOptions(const QSize &box)
{
    picturereader::Options options;
    options.shownSize = box;
    options.enlarge = true;
    return options;
}

picturereader::Options placeholderOptions(const QSize &box)
{
    picturereader::Options options;
    options.shownSize = box.isEmpty() ? placeholderLimit : box.boundedTo(placeholderLimit);
    options.enlarge = true;
    return options;
}

// The size readFirstPicture will give, from the pictures' headers alone.
QSize pictureSize(const QStringList &files, const QSize &box)
{
    if (!files.isEmpty()) {
        QImageReader reader(files.first());
        const QSize size = picturereader::decodeSize(reader.size(), reader.format(), pictureOptions(box));
        if (!size.isEmpty())
            return size;
    }
    QImageReader placeholder(QString::fromLatin1(noFilePicture));
    const QSize size = picturereader::decodeSize(placeholder.size(), placeholder.format(), placeholderOptions(box));
    return size.isEmpty() ? (box.isEmpty() ? QSize(320, 180) : box.boundedTo(placeholderLimit)) : size;
}

QImage readFirstPicture(const QStringList &files, const QSize &size)
{
    QImage picture;
    if (!files.isEmpty())
        picture = picturereader::readFile(files.first(), pictureOptions(size));
    if (picture.isNull())
        picture = picturereader::readFile(QString::fromLatin1(noFilePicture), placeholderOptions(size));
    if (picture.isNull()) {
        // Without even the placeholder picture the layer still needs a visible,
        // clickable face; a 0 x 0 layer could never be selected or removed.
        qInfo("Library layer: no picture for %s", qUtf8Printable(files.value(0)));
        picture = QImage(size.isEmpty() ? QSize(320, 180) : size.boundedTo(placeholderLimit),
                         QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor(0xe0, 0xe0, 0xe0));
    }
    return picture;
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
    // Read when first drawn: a layer read from a file gets its stored picture
    // instead, and the slides not on show cost nothing until then.
    setPendingRender(pictureSize(files, size));
}

void GalleryLayer::render()
{
    setImage(readFirstPicture(m_refused ? QStringList() : m_files, m_size));
}

void GalleryLayer::refusePicture()
{
    m_refused = true;
    setPendingRender(pictureSize(QStringList(), m_size));
}

// Ignores the pressed scale, so the clickable area keeps its full size while the button is drawn
// smaller.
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
