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
    QImage &image() { return m_image; }
    // Takes a picture in the layer's pixel format; the rectangle stays.
    void setImage(const QImage &image) { m_image = toLayerFormat(image); }
    const QImage &image() const { return m_image; }
    QSize imageSize() const { return m_image.size(); }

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

private:
    void drawPicture(QPainter *painter) const;
    bool turnedPictureFits(const QPainter *painter) const;

    QRectF m_rect;
    QImage m_image;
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
