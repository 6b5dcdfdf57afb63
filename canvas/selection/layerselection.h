#pragma once
// What the canvas does with whole layers: selection mode and the selection,
// the transforms of the layer frame, the layer menu's operations, the library
// layers' play buttons, and the layers added from pictures, grabs, the
// desktop and the text window.

#include "canvas/layers/imagelayer.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

class CanvasHost;
class QQuickItemGrabResult;

class LayerSelection : public QObject
{
    Q_OBJECT

public:
    // The values of the canvas's LayerGroupState.
    enum GroupState { Disabled = 0, Ungrouped = 1, Grouped = 2 };

    explicit LayerSelection(CanvasHost &host, QObject *parent = nullptr);

    const LayerList &layers() const { return m_selectedLayers; }
    int size() const { return m_selectedLayers.size(); }
    QSizeF minSelectionSize() const { return m_minSelectionSize; }

    // Selection mode.
    bool mode() const { return m_selectionMode; }
    void setMode(bool selectionMode);
    // Turns selection mode on: the open drawing layer is closed.
    void enterMode();
    // Turns selection mode off, dropping the selection, when it is on.
    void leaveMode();

    // Orders the selection as the layers, works out the frame and its
    // smallest size and tells QML.
    void update();
    // Empties the selection and tells QML (frame and selection count).
    void drop();
    // Forgets the selection without a word, before the slide changes.
    void forget() { m_selectedLayers.clear(); }

    // Selecting.
    void selectLayersByRect(QRectF rect, bool isMulti);
    int groupState() const;
    void setGroupState(int state);
    void lock(bool locking);
    bool isLocked() const;
    bool isSelectedTextLayer() const;
    bool isSelectedGalleryLayer() const;
    bool isSelectedSquareShape() const;
    bool hasLayersAboveSelection(QPointF point) const;
    QImage selectedLayer() const;

    // Transforming.
    void updateRect(QRectF newRect);
    void rotate(double angle, QPointF center);
    void endTransform();

    // Changing the selected layers.
    void deleteLayers();
    void changeZ(bool toFront);
    void duplicate();
    void mirror();
    void doubleClick();
    // True only when the picture was written into the library under galleryDir.
    bool saveAsImage(const QUrl &galleryDir);
    void replaceSelectedLayer(const QImage &image);

    // Adding layers.
    void addImages(const QList<QUrl> &list);
    void addGallery(const QList<QUrl> &list);
    void addScreenshot(QQuickItemGrabResult *result, QRectF roi, QPoint pos, bool isMirrored);
    void takeDesktopScreenshot(QRectF roi);
    void addTextLayer(const QString &htmlText, QRectF roi, const QString &layerId);
    void showTextLayer(const QString &layerId);
    // A text emptied in the text window: gone, as one undo step.
    void removeTextLayer(const QString &layerId);

    // Library layers' play buttons; id is an index into the layers.
    int pressedPlayButtonId(int x, int y) const;
    QRectF playButtonRect(int id) const;
    void pressPlayButton(int id, bool state);
    QStringList galleryFiles(int id) const;

signals:
    void selectionModeChanged(bool mode);
    void layersSelected(QRectF bbox, double angle);
    void layerGroupStateChanged();
    void selectedLayersSizeChanged();
    void minSelectionSizeChanged();
    void selectedLayerChanged();
    void showTextWindow(QString text, QString id, QRectF size, double rotation);

private:
    QStringList pictureFiles(const QList<QUrl> &list) const;
    void centreLayer(ImageLayer *layer) const;
    // Appends a finished picture layer, moved by pos or centred, and selects it.
    void addPictureLayer(ImageLayer *layer, QPoint pos);

    CanvasHost &m_host;
    LayerList m_selectedLayers;
    bool m_selectionMode = false;
    QRectF m_selectionRect;
    QSizeF m_minSelectionSize = QSizeF(100, 100);
    bool m_transformed = false;
};
