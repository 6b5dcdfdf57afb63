#pragma once
// The colour picker item: a hue ring around a saturation/value square that
// stands on one corner. Both programs use it; the test maker's variant
// follows size changes and reports colours set from outside.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QQuickPaintedItem>
#include <QRect>

class ColorWheel : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ColorWheel(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    int wheelWidth() const { return m_wheelWidth; }
    QRect wheelRect() const { return m_wheelRect; }
    QRect squareRect() const { return m_squareRect; }

    void componentComplete() override;
    void paint(QPainter *painter) override;

signals:
    void colorSelected(QColor color);
    void colorChanged(QColor color);

public slots:
    virtual void setColor(QColor color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Makes the colour current without a signal; false when it already was.
    bool applyColor(const QColor &color);
    // Ring width, pixmap, ring and square for the item's size of the moment.
    void buildForSize();

private:
    void buildWheel(const QSize &size);
    void buildSquare(int hue);
    void compose();
    // A point in the frame of the unturned square.
    QPoint squarePoint(const QPointF &point) const;
    int angleAt(const QPointF &point) const;
    void pickInSquare(QPoint point);
    void hueStep(int hue);
    void saturationStep(int saturation);
    void valueStep(int value);

    QImage m_wheelImage;
    QImage m_squareImage;
    QPixmap m_pixmap;
    int m_wheelWidth = 40;
    QRect m_wheelRect;
    QRect m_squareRect;
    QColor m_color;
    bool m_inWheel = false;
    bool m_inSquare = false;
};
