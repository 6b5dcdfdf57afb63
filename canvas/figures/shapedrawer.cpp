/*
 * Turns a figure name and a dragged rectangle, or a list of points, into QPainter calls. Names
 * containing "line" or "arrow" go from drawShape to drawLine; flat figures are drawn on the spot
 * from fractions of the rectangle, and a name still unmatched is tried as a 3-D figure, whose
 * faces and dashed back edges go through Solid. The rectangle keeps the direction of the drag, so
 * negative sides mirror a figure instead of being an error. Both public entry points save and
 * restore the painter, which the helpers rely on when they leave their own pen and brush set.
 */
#include "canvas/figures/shapedrawer.h"

#include <QPainter>
#include <QPainterPath>
#include <QVector2D>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// The inside of an outline figure: invisible, but hit by the layer's click test.
const QColor hitBrush(255, 255, 255, 1);

// Relative points of the figure rectangle, as dragged (sides may be negative).
struct Frame {
    QRectF s;
    // u and v are fractions from the corner where the drag began and are not clamped. With s at
    // (100, 50) sized -40 x 20, at(0.25, 1) gives (90, 70): the negative width runs to the left.
    QPointF at(double u, double v) const { return QPointF(s.x() + u * s.width(), s.y() + v * s.height()); }
    QPolygonF poly(std::initializer_list<std::pair<double, double>> uv) const
    {
        QPolygonF p;
        for (const auto &q : uv)
            p << at(q.first, q.second);
        return p;
    }
};

// Takes the shorter side, cut to whole pixels, and gives each axis its old sign back, so the
// square stays at the drag's starting corner and on the same side of it. A size of -80.5 x 50
// becomes -50 x 50; a zero side gives an empty square.
QRectF squareOf(const QRectF &s)
{
    const int d = int(std::min(std::abs(s.width()), std::abs(s.height())));
    const double sw = s.width() > 0 ? 1 : (s.width() < 0 ? -1 : 0);
    const double sh = s.height() > 0 ? 1 : (s.height() < 0 ? -1 : 0);
    return QRectF(s.x(), s.y(), sw * d, sh * d);
}

// Faces and hidden edges of the drawn 3-D figures.
class Solid
{
public:
    // The pen is set for filled figures too, replacing the NoPen of drawShape: edges in the plain
    // colour then separate the lighter faces. It stays on the painter until the caller restores
    // it.
    Solid(QPainter *painter, const QColor &color, bool filled, int width)
        : m_painter(painter), m_color(color), m_filled(filled)
    {
        m_painter->setPen(QPen(QBrush(color), width, Qt::SolidLine));
    }
    // Faces overlap in the order of the calls, later ones on top. The polygon must be convex, as
    // drawConvexPolygon requires; 100 means the plain colour.
    void face(const QPolygonF &polygon, int lighter = 100)
    {
        shade(lighter);
        m_painter->drawConvexPolygon(polygon);
    }
    void face(const QPainterPath &path, int lighter = 100)
    {
        shade(lighter);
        m_painter->drawPath(path);
    }
    void rect(const QRectF &r, int lighter)
    {
        shade(lighter);
        m_painter->drawRect(r);
    }
    void ellipse(const QRectF &r, int lighter)
    {
        shade(lighter);
        m_painter->drawEllipse(r);
    }
    // Edges behind the figure, dashed, for outline figures only.
    void hidden(std::initializer_list<std::pair<QPointF, QPointF>> edges)
    {
        // Filled faces cover these edges, so drawing them afterwards would show them through the
        // solid.
        if (m_filled)
            return;
        // The outline pen comes back afterwards, so that faces drawn later are not dashed. The
        // brush can stay, as drawLine does not use it.
        const QPen pen = m_painter->pen();
        m_painter->setPen(QPen(QBrush(m_color), 1, Qt::DashLine));
        for (const auto &e : edges)
            m_painter->drawLine(e.first, e.second);
        m_painter->setPen(pen);
    }
    void hiddenArc(const QRectF &r, double start, double sweep)
    {
        if (m_filled)
            return;
        const QPen pen = m_painter->pen();
        const QBrush brush = m_painter->brush();
        m_painter->setPen(QPen(QBrush(m_color), 1, Qt::DashLine));
        // Unlike a line, an open path is filled when drawn; with the brush left on, the arc would
        // get a filled segment.
        m_painter->setBrush(Qt::NoBrush);
        QPainterPath path;
        // Starts the path on the arc itself; without it arcTo would first draw a line from the
        // origin.
        path.arcMoveTo(r, start);
        path.arcTo(r, start, sweep);
        m_painter->drawPath(path);
        m_painter->setPen(pen);
        m_painter->setBrush(brush);
    }

private:
    void shade(int lighter)
    {
        // An outline figure ignores the shade: its faces all get the nearly transparent brush, so
        // clicks inside still hit it.
        m_painter->setBrush(m_filled ? QBrush(lighter == 100 ? m_color : m_color.lighter(lighter)) : QBrush(hitBrush));
    }
    QPainter *m_painter;
    QColor m_color;
    bool m_filled;
};

void drawBox(QPainter *painter, const QRectF &r, const QColor &color, bool filled, int width)
{
    // The front face is 0.66 of each side and sits at the lower left, the back one is shifted to
    // the upper right. For a 100 x 100 rectangle the front spans (0, 34) to (66, 100), and the
    // hidden corner k lies at (33, 66).
    const Frame f{r};
    Solid solid(painter, color, filled, width);
    const QPointF p1 = f.at(0.33, 0), p2 = f.at(1, 0), p3 = f.at(1, 0.66);
    solid.rect(QRectF(f.at(0, 0.34), QSizeF(0.66 * r.width(), 0.66 * r.height())), 130);
    solid.face(QPolygonF({f.at(0, 0.34), p1, p2, f.at(0.66, 0.34)}), 120);
    solid.face(QPolygonF({f.at(0.66, 0.34), p2, p3, f.at(0.66, 1)}));
    const QPointF k = f.at(0.33, 0.66);
    solid.hidden({{f.at(0, 1), k}, {k, p3}, {k, p1}});
}

// Returns false, with nothing painted, for a name it does not know. In each branch the visible
// faces come first and the hidden edges last, since the faces are painted over whatever lies below
// them.
bool drawSolid(QPainter *painter, const QString &name, const QRectF &s, const QColor &color, bool filled, int width)
{
    const Frame f{s};
    if (name == QLatin1String("squad_3d")) {
        drawBox(painter, squareOf(s), color, filled, width);
    } else if (name == QLatin1String("parallelepiped")) {
        drawBox(painter, s, color, filled, width);
    } else if (name == QLatin1String("pyramid_3d")) {
        Solid solid(painter, color, filled, width);
        // P, F and Q are the corners of a three-sided base seen from the front, so P-Q is the one
        // edge behind the faces.
        const QPointF A = f.at(0.5, 0), P = f.at(0, 0.6), Q = f.at(1, 0.7), F = f.at(0.6, 1);
        solid.face(QPolygonF({A, P, F}), 130);
        solid.face(QPolygonF({A, F, Q}));
        solid.hidden({{P, Q}});
    } else if (name == QLatin1String("pyramid2_3d")) {
        Solid solid(painter, color, filled, width);
        // K is the fourth corner of the base, behind both faces; the three edges that meet there
        // are dashed.
        const QPointF A = f.at(0.5, 0), P = f.at(0, 0.8), Q = f.at(1, 0.8), F = f.at(0.6, 1), K = f.at(0.4, 0.6);
        solid.face(QPolygonF({A, P, F}), 130);
        solid.face(QPolygonF({A, F, Q}));
        solid.hidden({{A, K}, {P, K}, {Q, K}});
    } else if (name == QLatin1String("triangle_3d")) {
        Solid solid(painter, color, filled, width);
        // Each corner of the prism belongs to some visible face, so only the back edge of the
        // lower base is dashed.
        const QPointF P0 = f.at(0, 0), P1 = f.at(1, 0.1), P2 = f.at(0.3, 0.4), P3 = f.at(0, 0.6),
                      P4 = f.at(1, 0.7), P5 = f.at(0.3, 1);
        solid.face(QPolygonF({P0, P2, P5, P3}), 130);
        solid.face(QPolygonF({P0, P1, P2}), 110);
        solid.face(QPolygonF({P2, P1, P4, P5}));
        solid.hidden({{P3, P4}});
    } else if (name == QLatin1String("polygon5_3d")) {
        Solid solid(painter, color, filled, width);
        // K is the lower end of the edge that goes down from a, the one corner no visible face
        // touches.
        const QPointF a = f.at(0.5, 0), b = f.at(1, 0.1), c = f.at(0.7, 0.3), d = f.at(0.2, 0.3), e = f.at(0, 0.1),
                      ff = f.at(1, 0.7), g = f.at(0.7, 1), h = f.at(0.2, 1), i = f.at(0, 0.7), K = f.at(0.5, 0.6);
        solid.face(QPolygonF({d, c, g, h}), 130);
        solid.face(QPolygonF({a, b, c, d, e}), 120);
        solid.face(QPolygonF({e, d, h, i}), 110);
        solid.face(QPolygonF({c, b, ff, g}));
        solid.hidden({{a, K}, {i, K}, {ff, K}});
    } else if (name == QLatin1String("polygon6_3d")) {
        Solid solid(painter, color, filled, width);
        // K1 and K2 are the lower ends of the edges from a and b; the back of the lower base runs
        // j, K1, K2, g.
        const QPointF a = f.at(0.4, 0), b = f.at(0.9, 0), c = f.at(1, 0.2), d = f.at(0.6, 0.4), e = f.at(0.1, 0.4),
                      ff = f.at(0, 0.2), g = f.at(1, 0.8), h = f.at(0.6, 1), i = f.at(0.1, 1), j = f.at(0, 0.8),
                      K1 = f.at(0.4, 0.6), K2 = f.at(0.9, 0.6);
        solid.face(QPolygonF({e, d, h, i}), 130);
        solid.face(QPolygonF({a, b, c, d, e, ff}), 120);
        solid.face(QPolygonF({ff, e, i, j}), 110);
        solid.face(QPolygonF({d, c, g, h}));
        solid.hidden({{a, K1}, {b, K2}, {j, K1}, {K2, K1}, {K2, g}});
    } else if (name == QLatin1String("cone")) {
        Solid solid(painter, color, filled, width);
        // The base ellipse is centred at 0.8 of the height, which is why the side line ends at (1,
        // 0.8), exactly where the arc begins.
        const QRectF E(s.x(), s.y() + 0.7 * s.height(), s.width(), 0.2 * s.height());
        QPainterPath path(f.at(0.5, 0));
        path.lineTo(f.at(1, 0.8));
        // Qt counts angles counter-clockwise, so -180 runs from the right end to the left one
        // around the side away from the apex. Closing the path then adds the second side line.
        path.arcTo(E, 0, -180);
        path.closeSubpath();
        solid.face(path);
        // Dragged upwards, the cone stands on its apex and shows the whole base as a face;
        // otherwise only the far half of the base is hidden. A zero height gets neither.
        if (s.height() < 0)
            solid.ellipse(E, 120);
        else if (s.height() > 0)
            solid.hiddenArc(E, 0, 180);
    } else if (name == QLatin1String("cylinder_3d")) {
        Solid solid(painter, color, filled, width);
        const QRectF T(s.x(), s.y(), s.width(), 0.2 * s.height());
        const QRectF D(s.x(), s.y() + 0.8 * s.height(), s.width(), 0.2 * s.height());
        // Traces the silhouette: down the right side, around the lower rim, up the left side and
        // over the far rim of T. Each arcTo adds the straight line to its own start.
        QPainterPath path(f.at(1, 0.1));
        path.arcTo(D, 0, -180);
        path.lineTo(f.at(0, 0.1));
        path.arcTo(T, 180, -180);
        solid.face(path, 120);
        // The open end is the ellipse higher on the screen: T for a downward drag, D for an upward
        // one. It is painted after the body to cover it.
        solid.ellipse(s.height() > 0 ? T : D, 100);
        solid.hiddenArc(s.height() < 0 ? T : D, 0, 180);
    } else {
        return false;
    }
    return true;
}

} // namespace

ShapeDrawer::ShapeDrawer(QObject *parent)
    : QObject(parent)
{
}

void ShapeDrawer::drawShape(QPainter *painter, const QString &name, const QRectF &s, const QColor &color,
                            bool filled, int width) const
{
    // Must come before the figure names, as drawLine does its own save and restore. The rectangle
    // becomes one segment, from the start of the drag to its end.
    if (name.contains(QLatin1String("line")) || name.contains(QLatin1String("arrow"))) {
        drawLine(painter, name, QPolygonF(QVector<QPointF>{s.topLeft(), s.bottomRight()}), color, filled, width);
        return;
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A filled flat figure has no border, so width matters only for outlines and for the 3-D
    // figures, which set their own pen.
    if (filled) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
    } else {
        painter->setPen(QPen(QBrush(color), width, Qt::SolidLine));
        painter->setBrush(hitBrush);
    }

    const Frame f{s};
    if (name == QLatin1String("circle")) {
        painter->drawEllipse(squareOf(s));
    } else if (name == QLatin1String("ellipse")) {
        painter->drawEllipse(s);
    } else if (name == QLatin1String("squad")) {
        painter->drawRect(squareOf(s));
    } else if (name == QLatin1String("triangle1")) {
        painter->drawConvexPolygon(f.poly({{0, 1}, {0.5, 0}, {1, 1}}));
    } else if (name == QLatin1String("triangle2")) {
        painter->drawConvexPolygon(f.poly({{0, 1}, {0, 0}, {1, 1}}));
    } else if (name == QLatin1String("triangle3")) {
        painter->drawConvexPolygon(f.poly({{0, 1}, {1, 0}, {1, 1}}));
    } else if (name == QLatin1String("rect1")) {
        painter->drawRect(s);
    } else if (name == QLatin1String("rect2")) {
        painter->drawConvexPolygon(f.poly({{0, 1}, {0.1, 0}, {1, 0}, {0.9, 1}}));
    } else if (name == QLatin1String("rect3")) {
        painter->drawConvexPolygon(f.poly({{0, 1}, {0.1, 0}, {0.9, 0}, {1, 1}}));
    } else if (name == QLatin1String("polygon5")) {
        painter->drawConvexPolygon(f.poly({{0.5, 0}, {1, 0.4}, {0.8, 1}, {0.2, 1}, {0, 0.4}}));
    } else if (name == QLatin1String("polygon6")) {
        painter->drawConvexPolygon(f.poly({{0.5, 0}, {1, 0.25}, {1, 0.75}, {0.5, 1}, {0, 0.75}, {0, 0.25}}));
    } else if (name == QLatin1String("polygon8")) {
        painter->drawConvexPolygon(f.poly({{0.5, 0}, {0.85, 0.15}, {1, 0.5}, {0.85, 0.85}, {0.5, 1},
                                           {0.15, 0.85}, {0, 0.5}, {0.15, 0.15}}));
    } else if (name == QLatin1String("rhombus")) {
        painter->drawConvexPolygon(f.poly({{0, 0.5}, {0.5, 0}, {1, 0.5}, {0.5, 1}}));
    } else if (name == QLatin1String("star")) {
        // The star is concave, so it needs drawPolygon rather than the convex variant.
        painter->drawPolygon(f.poly({{0.5, 0}, {0.6, 0.3}, {1, 0.35}, {0.7, 0.6}, {0.8, 1}, {0.5, 0.8},
                                     {0.2, 1}, {0.3, 0.6}, {0, 0.35}, {0.4, 0.3}}),
                             Qt::OddEvenFill);
    } else if (name == QLatin1String("cross")) {
        painter->drawConvexPolygon(f.poly({{0.35, 0}, {0.65, 0}, {0.65, 0.35}, {1, 0.35}, {1, 0.65}, {0.65, 0.65},
                                           {0.65, 1}, {0.35, 1}, {0.35, 0.65}, {0, 0.65}, {0, 0.35}, {0.35, 0.35}}));
    } else if (name == QLatin1String("rect_round")) {
        // Normalized because the drag may leave negative sides. Relative radii are percentages of
        // half a side: 200 x 100 gets radii of 20 and 10.
        painter->drawRoundedRect(s.normalized(), 20, 20, Qt::RelativeSize);
    } else if (name == QLatin1String("strange_rect")) {
        painter->drawRect(s);
        // The two inner bars would not show on a filled figure, which has no pen.
        if (!filled) {
            const int left = int(s.x() + 0.15 * s.width());
            const int right = int(s.x() + 0.85 * s.width());
            const int top = int(s.y());
            const int bottom = int(s.y() + s.height());
            painter->drawLine(QLine(left, top, left, bottom));
            painter->drawLine(QLine(right, top, right, bottom));
        }
    } else if (name == QLatin1String("wide_polygon6")) {
        painter->drawConvexPolygon(f.poly({{0.2, 0}, {0.8, 0}, {1, 0.5}, {0.8, 1}, {0.2, 1}, {0, 0.5}}));
    } else if (name == QLatin1String("figure_for_text1")) {
        painter->drawConvexPolygon(f.poly({{0, 0}, {1, 0}, {1, 0.85}, {0.85, 0.85}, {0.85, 1}, {0.7, 0.85}, {0, 0.85}}));
    } else if (name == QLatin1String("figure_for_text2")) {
        QPainterPath path(f.at(0.8, 1));
        // The arc starts at -50 degrees and sweeps 331, leaving a gap of 29 degrees at the lower
        // right. The lines from and to (0.8, 1) close it into the pointer of the bubble.
        path.arcTo(QRectF(s.x(), s.y(), 0.9 * s.width(), 0.9 * s.height()), -50, 331);
        path.lineTo(f.at(0.8, 1));
        painter->drawPath(path);
    } else if (name == QLatin1String("figure_for_text3")) {
        QPainterPath path(f.at(0, 0.2));
        // The control point lies outside the rectangle but the curve does not: halfway, its height
        // is 0.25 * 0.2 - 0.5 * 0.2 + 0.25 * 0.2 = 0, just touching the edge. The lower wave
        // reaches 1 in the same way.
        path.quadTo(f.at(0.3, -0.2), f.at(0.5, 0.2));
        path.quadTo(f.at(0.7, 0.5), f.at(1, 0));
        path.lineTo(f.at(1, 0.8));
        path.quadTo(f.at(0.7, 1.2), f.at(0.5, 0.8));
        path.quadTo(f.at(0.3, 0.5), f.at(0, 1));
        path.closeSubpath();
        painter->drawPath(path);
    } else {
        // The result is not used: an unknown name paints nothing.
        drawSolid(painter, name, s, color, filled, width);
    }
    painter->restore();
}

// Fewer than two points draw no line or arrow. Segments are drawn separately, so dashes start
// afresh at each point and every arrow segment gets its own head; filled matters only for
// "triangle".
void ShapeDrawer::drawLine(QPainter *painter, const QString &name, const QPolygonF &points, const QColor &color,
                           bool filled, int width) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (name.contains(QLatin1String("line"))) {
        Qt::PenStyle style = Qt::SolidLine;
        if (name == QLatin1String("dot_line"))
            style = Qt::DashLine;
        else if (name == QLatin1String("dot2_line"))
            style = Qt::DotLine;
        painter->setPen(QPen(QBrush(color), width, style));
        for (int i = 0; i + 1 < points.size(); ++i)
            painter->drawLine(points[i], points[i + 1]);
    } else if (name.contains(QLatin1String("arrow"))) {
        const QPen pen(QBrush(color), width, name == QLatin1String("arrow3") ? Qt::DashLine : Qt::SolidLine);
        const bool twoHeads = name == QLatin1String("arrow2");
        // Length of a head, growing with the pen so that it stays wider than a thick shaft.
        const int k = width + 20;
        for (int i = 0; i + 1 < points.size(); ++i) {
            const QPointF p = points[i];
            const QPointF q = points[i + 1];
            const QLineF segment(p, q);
            const double L = segment.length();
            // A segment without length has no shaft: nothing is divided by its
            // length, and no pen cap is left as a dot where it would be.
            const bool empty = L <= 1e-12;
            // The shaft stops at the base of the head, or a thick pen would stick out around the
            // tip. With width 4 and a segment of 100, k is 24 and the shaft runs from 0 to 0.76,
            // or from 0.24 with two heads. Two heads leave no shaft at a length of 48 or less.
            const double end = empty ? 1.0 : std::max((L - k) / L, 0.0);
            const double begin = twoHeads && !empty ? std::min(k / L, 1.0) : 0.0;
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // Heads longer than the segment leave no shaft between them.
            if (!empty && end > begin)
                painter->drawLine(segment.pointAt(begin), segment.pointAt(end));
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
            // Heads use whole pixels. If both ends round to the same one, the head shrinks to a
            // single point and, without a pen, does not show.
            const QPointF pr(p.toPoint());
            const QPointF qr(q.toPoint());
            painter->drawConvexPolygon(arrowHead(pr, qr, k));
            if (twoHeads)
                painter->drawConvexPolygon(arrowHead(qr, pr, k));
        }
    } else if (name == QLatin1String("triangle")) {
        if (filled) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(color);
        } else {
            painter->setPen(QPen(QBrush(color), width, Qt::SolidLine));
            painter->setBrush(hitBrush);
        }
        painter->drawConvexPolygon(points);
    }
    painter->restore();
}

// Steps back from the tip by size towards from, then half of size to either side. From (0, 0) to
// (100, 0) with size 24 the corners are (100, 0), (76, 12) and (76, -12). Equal points give a zero
// direction, and all three corners fall on the tip.
QPolygonF ShapeDrawer::arrowHead(const QPointF &from, const QPointF &tip, int size)
{
    const QVector2D t(tip);
    const QVector2D v = (QVector2D(from) - t).normalized() * float(size);
    const QVector2D base = t + v;
    const QVector2D d = t - base;
    // The half width is an integer division: size 25 gives 12.
    const QVector2D n = QVector2D(-d.y(), d.x()).normalized() * float(size / 2);
    return QPolygonF(QVector<QPointF>{tip, (base + n).toPointF(), (base - n).toPointF()});
}
