/*
 * Keeps a named figure's rectangle and points tied to the layer's rect and paints the picture from
 * them. updateGeometry stores the figure's place as fractions of rect, and followRect uses them,
 * when a getter or prepare asks, to catch up with moves and scalings made in between.
 * m_geometryRect is the rect the geometry matches, m_lastRect the one whose size the picture was
 * made for. A new figure goes through render and then updateGeometry; a rebuilt one waits for its
 * caller to place it.
 */
#include "canvas/layers/shapelayer.h"

#include <QPainter>
#include <QVector2D>

#include <algorithm>
#include <cmath>

namespace {

bool sameSize(const QRectF &a, const QRectF &b)
{
    return qFuzzyCompare(a.width(), b.width()) && qFuzzyCompare(a.height(), b.height());
}

// A whole of zero gives 0 instead of a division, since a figure of zero height would otherwise put
// infinite or NaN fractions into the geometry.
double fraction(double part, double whole)
{
    return qFuzzyIsNull(whole) ? 0.0 : part / whole;
}

QImage transparentPicture(const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

int ShapeLayer::boundedLineWidth(int lineWidth)
{
    return std::clamp(lineWidth, 1, maxLineWidth);
}

bool ShapeLayer::isPointBased(const QString &name)
{
    return name.contains(QLatin1String("line")) || name.contains(QLatin1String("arrow")) || name == QLatin1String("triangle");
}

ShapeLayer::ShapeLayer(const QString &name, const QColor &color, bool filled, const QRect &rect,
                       const QPolygonF &points, int lineWidth)
    : ImageLayer(QSize())
    , m_name(name)
    , m_color(color)
    , m_filled(filled)
    , m_shapeRect(QRectF(rect))
    , m_points(points)
    , m_pointBased(isPointBased(name))
    , m_lineWidth(boundedLineWidth(lineWidth))
{
    setType(ImageLayerShape);
    ImageLayer::rect() = QRectF(QPointF(0, 0), QSizeF(rect.size()));
    // Every caller replaces the picture at once; an empty one of a box at
    // the size limit would cost half a gigabyte for nothing.
    setPendingTransparent(rect.size());
    setFinished(true);
}

ShapeLayer::ShapeLayer(const QString &name, const QColor &color, bool filled, const QRect &givenRect,
                       const QSize &canvasSize, int lineWidth)
    : ImageLayer(QSize())
    , m_name(name)
    , m_color(color)
    , m_filled(filled)
    , m_pointBased(isPointBased(name))
    , m_lineWidth(boundedLineWidth(lineWidth))
{
    setType(ImageLayerShape);
    QRect r = givenRect;
    if (name == QLatin1String("squad") || name == QLatin1String("squad_3d") || name == QLatin1String("circle")) {
        // The shorter side counts for both, and each side keeps its sign so the figure still opens
        // the way it was dragged: -80 by 50 becomes -50 by 50.
        const int d = std::min(std::abs(r.width()), std::abs(r.height()));
        r.setWidth(r.width() < 0 ? -d : d);
        r.setHeight(r.height() < 0 ? -d : d);
    }
    m_shapeRect = QRectF(r);
    rect() = m_shapeRect.normalized();
    setFinished(true);
    if (m_pointBased)
        m_points = QPolygonF(QVector<QPointF>{QPointF(r.topLeft()), QPointF(r.bottomRight())});
    // render may still enlarge rect(), so the fractions are measured only after it.
    render(canvasSize);
    updateGeometry();
}

QRectF ShapeLayer::shapeRect() const
{
    followRect();
    return m_shapeRect;
}

QPolygonF ShapeLayer::points() const
{
    followRect();
    return m_points;
}

void ShapeLayer::followRect() const
{
    const QRectF &r = rect();
    if (!m_geometryKnown || r == m_geometryRect)
        return;
    if (sameSize(r, m_geometryRect)) {
        // A move: the figure travels with the layer.
        const QPointF d = r.topLeft() - m_geometryRect.topLeft();
        m_shapeRect.translate(d);
        m_points.translate(d);
    } else {
        // Size first, centre last, because setWidth and setHeight keep the top left corner fixed.
        // With rect 100 wide at 0 and a figure 80 wide centred at 50, the fractions are 0.8 and
        // 0.5; at 200 wide the figure becomes 160 wide, centred at 100.
        m_shapeRect.setWidth(r.width() * m_widthFraction);
        m_shapeRect.setHeight(r.height() * m_heightFraction);
        m_shapeRect.moveCenter(QPointF(r.left() + r.width() * m_centerXFraction,
                                       r.top() + r.height() * m_centerYFraction));
        if (m_pointBased && !m_points.isEmpty() && m_points.size() == m_normPoints.size()) {
            for (int i = 0; i < m_points.size(); ++i) {
                m_points[i] = QPointF(m_shapeRect.left() + m_shapeRect.width() * m_normPoints[i].x(),
                                      m_shapeRect.top() + m_shapeRect.height() * m_normPoints[i].y());
            }
        }
    }
    // m_lastRect is left alone here, so prepare can still see that the picture has the old size
    // even after a getter has updated the geometry.
    m_geometryRect = r;
}

void ShapeLayer::updateGeometry()
{
    // Moves and scalings not yet followed go into the geometry before new fractions replace the
    // old ones. On a rebuilt figure this does nothing, and its geometry is taken as given.
    followRect();
    const QRectF &r = rect();
    m_lastRect = r;
    m_geometryRect = r;
    m_geometryKnown = true;
    const QPointF c = m_shapeRect.center();
    m_centerXFraction = fraction(c.x() - r.left(), r.width());
    m_centerYFraction = fraction(c.y() - r.top(), r.height());
    m_widthFraction = fraction(m_shapeRect.width(), r.width());
    m_heightFraction = fraction(m_shapeRect.height(), r.height());
    if (!m_points.isEmpty()) {
        m_normPoints.clear();
        for (const QPointF &p : qAsConst(m_points)) {
            // Points are relative to the figure's rectangle, not to rect(). A negative width
            // cancels out: x 100, width -80 and a point at 60 give 0.5.
            m_normPoints.append(QPointF(fraction(p.x() - m_shapeRect.x(), m_shapeRect.width()),
                                        fraction(p.y() - m_shapeRect.y(), m_shapeRect.height())));
        }
    }
}

void ShapeLayer::paintFigure(QPainter *painter)
{
    if (m_pointBased)
        m_drawer.drawLine(painter, m_name, m_points, m_color, m_filled, m_lineWidth);
    else
        m_drawer.drawShape(painter, m_name, m_shapeRect, m_color, m_filled, m_lineWidth);
}

void ShapeLayer::rerender()
{
    followRect();
    const QRectF &r = rect();
    image() = transparentPicture(r.toRect().size());
    if (image().isNull())
        return;
    QPainter painter(&image());
    // Together the two shifts move rect's top left corner to the picture's origin: for 100 by 60
    // at (30, 40) they are -80 + 50 = -30 and -70 + 30 = -40.
    painter.translate(-r.center());
    painter.translate(r.width() / 2, r.height() / 2);
    paintFigure(&painter);
}

void ShapeLayer::render(const QSize &canvasSize)
{
    image() = transparentPicture(canvasSize);
    if (!image().isNull()) {
        QPainter painter(&image());
        paintFigure(&painter);
    }
    cropToContent();

    // Balance: make the figure's centre the layer's centre, so that scaling the
    // layer scales the figure about its middle.
    QRectF &r = rect();
    const QPointF c = m_shapeRect.center();
    const double dl = std::abs(c.x() - r.left());
    const double dr = std::abs(c.x() - r.right());
    const double dt = std::abs(c.y() - r.top());
    const double db = std::abs(c.y() - r.bottom());
    const double gx = std::abs(dl - dr) / 2;
    const double gy = std::abs(dt - db) / 2;
    r = r.marginsAdded(QMarginsF(gx, gy, gx, gy));
    image() = image().copy(QRect(int(-gx), int(-gy), int(r.width()), int(r.height())));

    // Margin, so that a thick pen is not cut at the picture's edge.
    if (r.width() > 100 || r.height() > 100) {
        // A pen of 5 gives e = 3 and k = 0.94, so a rect of 188 by 94 grows to 200 by 100, with 6
        // added left and right and 3 above and below. Copying from negative coordinates fills the
        // new border with transparent pixels.
        const int e = qRound(m_lineWidth * 0.5);
        const double k = 1 - 2 * e * 0.01;
        const int W = qRound(r.width() / k);
        const int H = qRound(r.height() / k);
        const int b = qRound((W - r.width()) * 0.5);
        const int a = qRound((H - r.height()) * 0.5);
        r = r.marginsAdded(QMarginsF(b, a, b, a));
        image() = image().copy(QRect(-b, -a, int(r.width()), int(r.height())));
    }
    // rect() has changed while the figure stayed in place; without this, followRect would take the
    // change for a move or scaling and shift the figure.
    m_geometryRect = r;
    m_geometryKnown = true;
}

bool ShapeLayer::anchorAt(const QPoint &pos, QPointF &anchor) const
{
    const QPolygonF pts = points();
    if (!m_pointBased || m_frozen || pts.isEmpty())
        return false;
    const QVector2D target(pos);
    // A point must be nearer than 10 to count, and each hit lowers the limit, so the nearest wins
    // and the first of equals. Without a hit, anchor is untouched.
    float best = 10.0f;
    bool found = false;
    for (const QPointF &p : pts) {
        const float d = QVector2D(p).distanceToPoint(target);
        if (d < best) {
            best = d;
            anchor = p;
            found = true;
        }
    }
    return found;
}

void ShapeLayer::prepare()
{
    followRect();
    // A frozen figure's geometry still follows the layer, but its picture is not drawn again.
    if (!m_frozen && !sameSize(rect(), m_lastRect)) {
        rerender();
        m_lastRect = rect();
    }
}

void ShapeLayer::draw(QPainter *painter)
{
    prepare();
    ImageLayer::draw(painter);
}
