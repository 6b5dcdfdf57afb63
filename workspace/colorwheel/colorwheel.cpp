/*
 * Draws a hue ring around a saturation/value square turned by 45 degrees, and turns mouse
 * positions on them into an HSV colour. The ring image is built per size and the square per size
 * and hue; compose() joins both with their markers when paint() runs. A press decides whether ring
 * or square takes the drag, moves then change m_color in steps, and a release ends it.
 */
#include "workspace/colorwheel/colorwheel.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <QtMath>

#include <cmath>

ColorWheel::ColorWheel(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_color(QColor(Qt::black).toHsv())
{
    setAcceptedMouseButtons(Qt::AllButtons);
}

void ColorWheel::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    buildForSize();
}

void ColorWheel::buildForSize()
{
    const QSize size(qRound(width()), qRound(height()));
    // The ring width comes first because both builders read it: an item 320 wide gets 40, one 160
    // wide gets 20. The pixmap must also precede buildWheel(), which takes a centre from it.
    m_wheelWidth = qRound(size.width() / 320.0 * 40);
    m_pixmap = QPixmap(size);
    m_pixmap.fill(QColor(255, 255, 255, 0));
    buildWheel(size);
    buildSquare(m_color.hue());
    update();
}

void ColorWheel::buildWheel(const QSize &size)
{
    const int m = qMin(size.width(), size.height());
    m_wheelImage = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_wheelImage.fill(Qt::transparent);
    if (!m_wheelImage.isNull()) {
        QPainter painter(&m_wheelImage);
        painter.setRenderHint(QPainter::Antialiasing);
        // Hue grows counterclockwise from three o'clock, the same way angleAt() measures it.
        QConicalGradient gradient(0, 0, 0);
        for (int i = 0; i < 360; ++i)
            gradient.setColorAt(i / 360.0, QColor::fromHsv(i, 255, 255, 255));
        painter.translate(width() * 0.5, height() * 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QPointF(0, 0), m / 2, m / 2);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(0, 0), m / 2 - m_wheelWidth, m / 2 - m_wheelWidth);
    }
    // This is the area compose() clears, not the ring's bounds: 320 by 320 with a width of 40
    // gives 2 * 280 / 1.414, about 396, which reaches past the edges.
    const qreal side = 2 * (m - m_wheelWidth) / M_SQRT2;
    const QPointF centre(m_pixmap.width() / 2, m_pixmap.height() / 2);
    m_wheelRect = QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toAlignedRect();
}

void ColorWheel::buildSquare(int hue)
{
    const qreal a = std::trunc(qMin(width(), height())) * 0.5 - m_wheelWidth;
    // The root of 2.1 instead of 2 keeps the turned corners just inside the ring: an inner radius
    // of 120 gives half a side of 82.8 and corners 117.1 from the centre.
    const qreal half = a / std::sqrt(2.1);
    m_squareRect = QRectF(width() * 0.5 - half, height() * 0.5 - half, 2 * half, 2 * half).toAlignedRect();

    QImage square(255, 255, QImage::Format_ARGB32);
    square.fill(QColor(255, 255, 255, 0));
    {
        QPainter painter(&square);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRect all(0, 0, 255, 255);
        // Saturation rises to the right here and value falls downwards below; pickInSquare()
        // relies on these directions.
        QLinearGradient across(0, 0, 255, 0);
        across.setColorAt(0, QColor(255, 255, 255, 255));
        across.setColorAt(1, QColor::fromHsv(hue, 255, 255, 255));
        painter.setBrush(across);
        painter.drawRoundedRect(all, 25, 25, Qt::AbsoluteSize);
        QLinearGradient down(0, 0, 0, 255);
        down.setColorAt(0, QColor(0, 0, 0, 0));
        down.setColorAt(1, QColor(0, 0, 0, 255));
        painter.setBrush(down);
        painter.drawRoundedRect(all, 25, 25, Qt::AbsoluteSize);
    }
    // A wide, low item may have no room: 400 by 60 gives a ring width of 50 and an inner radius of
    // 30 - 50 = -20, hence an empty rectangle.
    m_squareImage = m_squareRect.isEmpty()
        ? QImage()
        : square.scaled(m_squareRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ColorWheel::compose()
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(&m_pixmap);
    // Source mode replaces the old pixels; blending transparency over them would leave the
    // previous markers visible.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(m_wheelRect, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, m_wheelImage);

    const QPoint centre = m_squareRect.center();
    painter.save();
    painter.translate(centre);
    painter.rotate(45);
    painter.translate(-centre);
    painter.drawImage(m_squareRect, m_squareImage);
    painter.restore();

    const int hue = m_color.hue();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hue >= 21 && hue <= 199 ? Qt::black : Qt::white, 3));
    painter.setBrush(Qt::NoBrush);
    painter.translate(width() * 0.5, height() * 0.5);
    // Positive painter angles turn clockwise but hue runs counterclockwise, hence the minus.
    painter.rotate(-hue);
    painter.drawEllipse(QPointF(qMin(width(), height()) * 0.5 - m_wheelWidth / 2, 0), 7, 7);
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool light = m_color.hsvSaturation() > 30 || m_color.value() < 50;
    painter.setPen(QPen(light ? Qt::white : Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.translate(centre);
    painter.rotate(45);
    painter.translate(-centre);
    const qreal s = m_color.hsvSaturationF();
    const qreal v = m_color.valueF();
    const int sw = m_squareRect.width();
    const int sh = m_squareRect.height();
    // Taking 4 off centres the 9 pixel circle; on y the fifth undoes the added 1. With a side of
    // 166, full saturation lands on column 165 and full value on row 0.
    const QPoint corner = m_squareRect.topLeft()
        + QPoint(int(std::trunc(s * (sw - 1))) - 4, int(std::trunc(sh - v * sh + 1)) - 5);
    painter.drawEllipse(QRect(corner, QSize(9, 9)));
    painter.restore();
}

void ColorWheel::paint(QPainter *painter)
{
    compose();
    painter->translate(width() * 0.5, height() * 0.5);
    painter->translate(-(m_pixmap.width() / 2), -(m_pixmap.height() / 2));
    painter->drawPixmap(0, 0, m_pixmap);
}

QPoint ColorWheel::squarePoint(const QPointF &point) const
{
    // Undoes the turn made in compose() about the same centre, so hits can be tested against the
    // upright m_squareRect.
    const QPointF centre = m_squareRect.center();
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(-45);
    turn.translate(-centre.x(), -centre.y());
    return turn.map(point).toPoint();
}

int ColorWheel::angleAt(const QPointF &point) const
{
    // Screen y grows downwards, so dy is flipped. Adding 360 before fmod makes negative angles
    // positive: straight down is -90 and becomes 270.
    const qreal dy = int(height() * 0.5) - point.y();
    const qreal dx = point.x() - int(width() * 0.5);
    const qreal degrees = std::fmod(std::atan2(dy, dx) * 180 / M_PI + 360, 360);
    return int(qBound<qreal>(0, degrees, 359));
}

void ColorWheel::pickInSquare(QPoint q)
{
    const QRect r = m_squareRect;
    const qreal s = (q.x() - r.left()) / qreal(r.width() - 1);
    const qreal v = 1 - (q.y() - r.top()) / qreal(r.height() - 1);
    const QColor picked = QColor::fromHsvF(m_color.hueF(), qBound<qreal>(0, s, 1), qBound<qreal>(0, v, 1), 1);
    // The two steps send colorChanged twice, the first time still with the old value.
    saturationStep(picked.hsvSaturation());
    valueStep(picked.value());
}

void ColorWheel::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->localPos();
    const QPoint q = squarePoint(p);
    const QPointF d = p - QPointF(m_wheelRect.center());
    // The square is tested first because the ring's hit circle also covers it and the gap between
    // them.
    if (m_squareRect.contains(q)) {
        m_inSquare = true;
        m_inWheel = false;
        pickInSquare(q);
        event->accept();
    } else if (std::hypot(d.x(), d.y()) <= width() * 0.5 + 2) {
        m_inWheel = true;
        m_inSquare = false;
        hueStep(angleAt(p));
        event->accept();
    } else {
        event->ignore();
    }
}

void ColorWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    if (m_inSquare) {
        QPoint q = squarePoint(event->localPos());
        const QRect r = m_squareRect;
        // A drag that leaves the square goes on along its edge.
        q.setX(qBound(r.left(), q.x(), r.left() + r.width() - 1));
        q.setY(qBound(r.top(), q.y(), r.top() + r.height() - 1));
        pickInSquare(q);
    } else if (m_inWheel) {
        hueStep(angleAt(event->localPos()));
    }
}

void ColorWheel::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_inWheel = false;
    m_inSquare = false;
    emit colorSelected(m_color);
}

void ColorWheel::hueStep(int hue)
{
    if (hue < 0 || hue > 359)
        return;
    m_color.setHsv(hue, m_color.hsvSaturation(), m_color.value(), m_color.alpha());
    // While the item is hidden only m_color changes, without a new square, a repaint or a signal.
    if (isVisible()) {
        buildSquare(hue);
        update();
        emit colorChanged(m_color);
    }
}

void ColorWheel::saturationStep(int saturation)
{
    if (saturation < 0 || saturation > 255)
        return;
    // The square image depends on hue, not on saturation or value, so a repaint that moves the
    // marker is enough.
    m_color.setHsv(m_color.hue(), saturation, m_color.value(), m_color.alpha());
    update();
    emit colorChanged(m_color);
}

void ColorWheel::valueStep(int value)
{
    if (value < 0 || value > 255)
        return;
    m_color.setHsv(m_color.hue(), m_color.hsvSaturation(), value, m_color.alpha());
    update();
    emit colorChanged(m_color);
}

bool ColorWheel::applyColor(const QColor &color)
{
    QColor hsv = color.toHsv();
    if (hsv == m_color)
        return false;
    // A grey keeps the ring's hue, so that its marker does not jump; the
    // same grey given again is then the current colour too.
    if (hsv.hue() == -1)
        hsv = QColor::fromHsv(m_color.hue(), hsv.hsvSaturation(), hsv.value(), hsv.alpha());
    // With hue 120 current, a mid grey arrives as hue -1, value 128 and is compared as 120, 0,
    // 128.
    if (hsv == m_color)
        return false;
    m_color = hsv;
    buildSquare(m_color.hue());
    update();
    return true;
}

void ColorWheel::setColor(QColor color)
{
    applyColor(color);
}
