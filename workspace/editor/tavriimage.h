/*
 * Declares a paintable item that QML drives through properties, slots and invokable methods.
 * Sliders write adjustment properties for the preview, and handleReleased() then records the
 * outcome as one history entry; mirrors, crop() and removeColor() record themselves.
 * historyAction() steps through the entries and bake() hands over the finished picture, after
 * which the item holds no picture until a source is set again.
 */
#pragma once
// The picture editor's item: keeps the working picture and its edit history,
// paints the adjusted preview and bakes the final picture. Adjustments are
// never written into the working picture; they are applied on paint and bake.

#include "workspace/editor/history.h"

#include <QImage>
#include <QPoint>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QString>

class TavriImage : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QImage sourceImage READ sourceImage WRITE setSourceImage NOTIFY sourceImageChanged)
    Q_PROPERTY(bool verticalMirror READ verticalMirror WRITE setVerticalMirror NOTIFY verticalMirrorChanged)
    Q_PROPERTY(bool horizontalMirror READ horizontalMirror WRITE setHorizontalMirror NOTIFY horizontalMirrorChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha NOTIFY alphaChanged)
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation NOTIFY saturationChanged)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY contrastChanged)
    Q_PROPERTY(double hue READ hue WRITE setHue NOTIFY hueChanged)
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY sourceSizeChanged)
    Q_PROPERTY(QSizeF recordSize READ recordSize WRITE setRecordSize NOTIFY recordSizeChanged)
    Q_PROPERTY(QString bitmapCursor READ bitmapCursor WRITE setBitmapCursor NOTIFY bitmapCursorChanged)
    Q_PROPERTY(bool preserveAspectRatio READ preserveAspectRatio WRITE setPreserveAspectRatio NOTIFY preserveAspectRatioChanged)
    Q_PROPERTY(QSizeF minSelectionSize READ minSelectionSize NOTIFY minSelectionSizeChanged)
    Q_PROPERTY(QSizeF maxSelectionSize READ maxSelectionSize NOTIFY maxSelectionSizeChanged)
    Q_PROPERTY(bool isHistoryBack READ isHistoryBack NOTIFY historyChanged)
    Q_PROPERTY(bool isHistoryForward READ isHistoryForward NOTIFY historyChanged)
    Q_PROPERTY(bool touchable READ touchable WRITE setTouchable NOTIFY touchableChanged)

public:
    explicit TavriImage(QQuickItem *parent = nullptr);
    ~TavriImage() override;

    QString source() const { return m_source; }
    // Returns the picture of the first history entry, or a null image when the history is empty.
    QImage sourceImage() const;
    bool verticalMirror() const { return m_verticalMirror; }
    bool horizontalMirror() const { return m_horizontalMirror; }
    double brightness() const { return m_adjustments.brightness; }
    double alpha() const { return m_adjustments.alpha; }
    double saturation() const { return m_adjustments.saturation; }
    double contrast() const { return m_adjustments.contrast; }
    double hue() const { return m_adjustments.hue; }
    // Set by setSource() and setSourceImage(); crop() leaves it alone.
    QSize sourceSize() const { return m_sourceSize; }
    QSizeF recordSize() const { return m_recordSize; }
    QString bitmapCursor() const { return m_bitmapCursor; }
    bool preserveAspectRatio() const { return m_preserveAspectRatio; }
    QSizeF minSelectionSize() const { return m_minSelectionSize; }
    QSizeF maxSelectionSize() const { return m_maxSelectionSize; }
    // Entry 0 is the starting state, so there is something to undo from index 1 on.
    bool isHistoryBack() const { return m_history.index > 0; }
    // An empty history has index -1 and size 0, and -1 < -1 is false.
    bool isHistoryForward() const { return m_history.index < m_history.entries.size() - 1; }
    bool touchable() const { return m_touchable; }

    // The working picture, unadjusted and unmirrored.
    const QImage &image() const { return m_image; }
    const History &history() const { return m_history; }
    // Top left of the picture within the item, as of the last paint().
    QPoint imageOffset() const { return m_imageOffset; }

    // Static and free of item state, so preview and bake share one calculation; the picture passed
    // in is not modified.
    static QImage applyAdjustments(const QImage &picture, const Adjustments &adjustments,
                                   bool verticalMirror, bool horizontalMirror);
    // The name of the first adjustment that differs, in the order the editor checks them.
    static QString firstChangedAdjustment(const Adjustments &a, const Adjustments &b);

    // Returns the full-size result and empties the working picture, source path and history. The
    // adjustments and mirror flags keep their values.
    Q_INVOKABLE QImage bake();
    // Meant for the end of a slider drag: records the adjustments if they differ from the current
    // entry's.
    Q_INVOKABLE void handleReleased();
    // True steps back, false forward. Adjustments not yet recorded are replaced by those of the
    // entry reached.
    Q_INVOKABLE void historyAction(bool back);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void verticalMirrorChanged();
    void horizontalMirrorChanged();
    void brightnessChanged(double val);
    void sourceSizeChanged();
    void recordSizeChanged();
    void alphaChanged(double val);
    void saturationChanged(double val);
    void contrastChanged(double val);
    void hueChanged(double val);
    void bitmapCursorChanged();
    void sourceImageChanged();
    void minSelectionSizeChanged();
    void maxSelectionSizeChanged();
    void historyChanged();
    void preserveAspectRatioChanged(bool val);
    void touchableChanged(bool val);

public slots:
    void setBitmapCursor(QString aBitmapCursor);
    // Drops all entries but the first and sets adjustments and mirrors to neutral.
    void byDefault();
    void setSource(QString aSource);
    void setRecordSize(QSizeF size);
    void setSourceImage(QImage aSourceImage);
    void setVerticalMirror(bool aVerticalMirror);
    void setHorizontalMirror(bool aHorizontalMirror);
    void setBrightness(double aBrightness);
    void setSaturation(double aSaturation);
    void setContrast(double aContrast);
    void setHue(double aHue);
    // Takes 0 to 1 as the opacity to remove: 0 leaves the picture as it is, 1 makes it invisible.
    void setAlpha(double aAlpha);
    // The frame is in item coordinates, over the picture as shown; one that misses the picture is
    // ignored.
    void crop(QRect aCropViewer);
    // The point is in item coordinates too, and is turned into the seed pixel of the flood.
    void removeColor(QPoint point);
    void setPreserveAspectRatio(bool preserveAspectRatio);
    void setTouchable(bool touchable);

private slots:
    void onWidthChanged() {}
    void onHeightChanged() {}

private:
    // Takes the member by reference so that the five adjustment setters share one comparison and
    // repaint.
    void setAdjustment(double &member, double value);
    void addState(const QImage &picture);
    void emitAdjustmentSignal(const QString &name);

    // Converted to premultiplied 32 bit when set; null when there is nothing to show.
    QImage m_image;
    QString m_source;
    QSize m_sourceSize;
    QSizeF m_recordSize;
    // Current slider values, which may be ahead of the history until handleReleased().
    Adjustments m_adjustments;
    bool m_verticalMirror = false;
    bool m_horizontalMirror = false;
    QPoint m_imageOffset;
    QString m_bitmapCursor;
    bool m_preserveAspectRatio = false;
    bool m_touchable = false;
    QSizeF m_minSelectionSize{100, 100};
    QSizeF m_maxSelectionSize{100, 100};
    // Held by value, so its entries and pictures are freed together with the item.
    History m_history;
    // True while this item has a cursor on the application's override stack; it must then be
    // restored exactly once.
    bool m_cursorOverridden = false;
    // The scaled, unadjusted picture, valid while the key, area and aspect flag below match the
    // present ones. The key is that of m_image, so replacing the picture makes it stale without an
    // explicit reset.
    QImage m_scaled;
    qint64 m_scaledKey = 0;
    QSize m_scaledArea;
    bool m_scaledAspect = false;
};
