#pragma once
// One layer of a slide: a picture stretched into a rectangle of the canvas,
// rotated about the rectangle's centre and optionally mirrored.

#include <QImage>
#include <QList>
#include <QPainter>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>

#include <memory>

class TiledPicture;

class ImageLayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool locking READ locking WRITE setLocking NOTIFY lockingChanged)

public:
    enum ImageLayerType {
        ImageLayerGeneral = 0,
        ImageLayerGallery = 1,
        ImageLayerShape = 2,
        ImageLayerText = 3
    };
    Q_ENUM(ImageLayerType)

    // A finished layer showing a copy of the picture at its own size.
    explicit ImageLayer(const QImage &image, QObject *parent = nullptr);
    // An unfinished, transparent drawing layer.
    explicit ImageLayer(const QSize &size, QObject *parent = nullptr);
    ~ImageLayer() override;

    QRectF &rect() { return m_rect; }
    const QRectF &rect() const { return m_rect; }
    // The picture; one held encoded or not yet made is made here first.
    QImage &image()
    {
        materialize();
        return m_image;
    }
    const QImage &image() const
    {
        materialize();
        return m_image;
    }
    // Takes a picture in the layer's pixel format; the rectangle stays. A
    // picture still to be made is dropped without being made.
    void setImage(const QImage &image);
    // The same for a picture taken exactly as it is (copies of layers).
    void assignImage(const QImage &image);
    QSize imageSize() const { return m_pending == Pending::None ? m_image.size() : m_pendingSize; }

    // The picture's encoded form: the bytes Qt's QImage stream operator
    // writes (null marker and PNG), kept while they still show the picture,
    // so that a save writes them again instead of encoding and a slide not
    // on show can let go of its pixels.
    bool hasEncodedPicture() const;
    // Empty when the picture changed since it was encoded.
    QByteArray encodedPicture() const { return hasEncodedPicture() ? m_encoded : QByteArray(); }
    // Bytes encoded from the picture whose cache key was pictureKey; taken
    // only when the picture is still that one.
    void setEncodedPicture(const QByteArray &bytes, qint64 pictureKey);
    // A picture known only by its encoded bytes (a file's, as read), decoded
    // when it is first needed.
    void setHeldPicture(const QByteArray &bytes, const QSize &size);
    // Lets go of the pixels when the encoded bytes still show them.
    bool holdEncoded();
    bool isHeldEncoded() const { return m_pending == Pending::Encoded; }
    // A picture the layer makes itself when first needed (empty, rendered, read).
    bool isPicturePending() const { return m_pending == Pending::Transparent || m_pending == Pending::Render; }
    // Installs a picture decoded elsewhere from exactly these bytes.
    bool takeDecoded(const QByteArray &bytes, const QImage &picture);
    // The cache key the encoded bytes must match; 0 while held.
    qint64 pictureKey() const { return m_pending == Pending::None ? m_image.cacheKey() : 0; }
    // Pixels the picture has or will have when made.
    qint64 picturePixels() const { return qint64(imageSize().width()) * imageSize().height(); }

    // Undo states: the picture is the part area of source (shared with the
    // live layer until that one changes), or of shared tiles; made when first
    // needed and let go of again by releaseTiles.
    void setSourcePicture(const QImage &source, const QRect &area);
    void setTiledPicture(const std::shared_ptr<const TiledPicture> &tiles, const QRect &area);
    const QImage &sourcePicture() const { return m_source; }
    const QRect &sourceArea() const { return m_tileArea; }
    const std::shared_ptr<const TiledPicture> &tiledPicture() const { return m_tiles; }
    // Drops the picture made from the source or the tiles while it is unchanged.
    void releaseTiles();

    // The picture of encoded bytes in the layers' format; null on damage.
    static QImage decodePicture(const QByteArray &bytes);

    double angle() const { return m_angle; }
    void rotate(double degrees);
    bool isMirrored() const { return m_mirrored; }
    void mirror();

    int type() const { return m_type; }
    QUuid uuid() const { return m_uuid; }
    void renewId();
    // Snapshots take over the identity of the layer they copy.
    void setUuid(const QUuid &uuid) { m_uuid = uuid; }

    bool isFinished() const { return m_finished; }
    void finishDrawing(bool cropToContent);
    void cropToContent();

    bool locking() const { return m_locking; }

    QList<QList<QPointer<ImageLayer>>> groups() const { return m_groups; }
    QList<QPointer<ImageLayer>> &groupMembers() { return m_groupMembers; }
    const QList<QPointer<ImageLayer>> &groupMembers() const { return m_groupMembers; }
    void addGroup(const QList<QPointer<ImageLayer>> &layers);
    void removeLastGroup();

    void updateShapeGeometry();

    QRect boundingRect() const;
    QPoint mapToImage(const QPoint &canvasPoint) const;
    QRgb pixelAt(const QPoint &canvasPoint) const;
    bool isOpaqueAt(const QPoint &canvasPoint) const;
    bool isInsideRect(const QRectF &selection) const;
    void replaceImage(const QImage &image);

    virtual void draw(QPainter *painter);
    // Brings a figure's or a text's picture up to date with its size, so that
    // draw() only reads the layer afterwards and may run on several threads.
    // A turned layer also keeps itself drawn turned, within visible, for
    // painters with these hints: a frame then copies it instead of turning
    // the whole picture again.
    void prepareDraw(QPainter::RenderHints hints = QPainter::RenderHints(), const QRect &visible = QRect());
    // Whether draw() paints every pixel of area opaquely.
    bool coversOpaquely(const QRectF &area) const;

    // The rectangle cropToContent() gives a layer of this picture placed at (0, 0).
    static QRectF contentRect(const QImage &image);
    // Bounding rectangle of the pixels whose alpha is above 0; empty when none.
    static QRect opaqueBounds(const QImage &image);
    // The pixel format every layer picture is kept in.
    static QImage toLayerFormat(const QImage &image);

public slots:
    void setLocking(bool locking);

signals:
    void lockingChanged();

protected:
    void setType(int type) { m_type = type; }
    void setFinished(bool finished) { m_finished = finished; }
    // A transparent picture of this size, made only when it is first needed.
    void setPendingTransparent(const QSize &size);
    // A picture the kind renders itself (render()), when it is first needed.
    void setPendingRender(const QSize &size);
    bool isRenderPending() const { return m_pending == Pending::Render; }

private:
    enum class Pending { None, Transparent, Render, Encoded, Tiled, Source };
    void materialize() const;

    void drawPicture(QPainter *painter) const;
    bool turnedPictureFits(const QPainter *painter) const;

    QRectF m_rect;
    mutable QImage m_image;
    mutable Pending m_pending = Pending::None;
    QSize m_pendingSize;
    QByteArray m_encoded;
    // Cache key of the picture m_encoded shows; 0 while held.
    mutable qint64 m_encodedKey = 0;
    std::shared_ptr<const TiledPicture> m_tiles;
    QImage m_source;
    QRect m_tileArea;
    mutable qint64 m_tilesKey = 0;
    double m_angle = 0.0;
    bool m_finished = false;
    QList<QList<QPointer<ImageLayer>>> m_groups;
    QList<QPointer<ImageLayer>> m_groupMembers;
    int m_type = ImageLayerGeneral;
    QUuid m_uuid;
    bool m_mirrored = false;
    bool m_locking = false;
    // Whether the picture with this cache key has no transparent pixel.
    mutable qint64 m_opaqueKey = 0;
    mutable bool m_opaque = false;
    // The layer drawn turned, and what it was drawn from.
    struct Turned {
        QImage picture;
        QPoint origin;
        QRect visible;
        qint64 key = 0;
        QRectF rect;
        double angle = 0;
        bool mirrored = false;
        QPainter::RenderHints hints;
    } m_turned;
};

using LayerList = QList<QPointer<ImageLayer>>;

// The live layers of a list, each once, in a fixed order (by address), so
// that two lists of the same layers compare equal.
LayerList sortedAlive(const LayerList &list);
