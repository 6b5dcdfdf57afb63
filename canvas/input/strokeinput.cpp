#include "canvas/input/strokeinput.h"

#include "canvas/brush/mphandler.h"
#include "canvas/canvashost.h"
#include "canvas/history/actionhistory.h"
#include "canvas/layers/shapelayer.h"
#include "canvas/tools/figuretool.h"
#include "canvas/tools/ruler.h"

#include <QFile>
#include <QLineF>
#include <QPainter>
#include <QTimer>
#include <QTouchEvent>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char pencilBrush[] = ":/brushes/orvel/2B_pencil.myb";

bool isTool(const QString &tool, const char *id)
{
    return tool == QLatin1String(id);
}

// Brush files come as resource or local paths, or as their URLs from QML.
QString brushPath(const QString &path)
{
    const QUrl url(path);
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return path;
}

// The bounding rectangle of the pixels with alpha above 0 within area, read
// in place: stroke pictures are as large as the canvas.
QRect opaqueBoundsIn(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty())
        return QRect();
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return ImageLayer::opaqueBounds(image.copy(inside)).translated(inside.topLeft());
    int left = inside.right() + 1, right = inside.left() - 1, top = -1, bottom = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = inside.left();
        while (x <= inside.right() && qAlpha(line[x]) == 0)
            ++x;
        if (x > inside.right())
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, x);
        for (int r = inside.right(); r > right; --r) {
            if (qAlpha(line[r]) > 0) {
                right = r;
                break;
            }
        }
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Largest eraser side kept: beyond it the mask would only cost memory.
constexpr int maxEraserSide = 4096;

} // namespace

StrokeInput::StrokeInput(CanvasHost &host, FigureTool &figures, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_figures(figures)
    , m_engine(QSharedPointer<MPHandler>::create(QSize(100, 100)))
{
}

StrokeInput::~StrokeInput() = default;

void StrokeInput::setSurfaceSize(const QSize &size)
{
    m_engine->setSurfaceSize(size);
}

int StrokeInput::pendingHolds() const
{
    int pending = 0;
    for (const auto &context : m_touchContexts)
        pending += context->holdTimer.isActive() ? 1 : 0;
    return pending;
}

int StrokeInput::touchIdFromIndex(int index) const
{
    if (index < 0 || index >= m_touchContexts.size())
        return -1;
    return m_touchContexts.keys().at(index);
}

void StrokeInput::addDrawingLayer()
{
    m_host.layers().append(new ImageLayer(m_host.canvasSize()));
}

// Strokes show at the colour's opacity, as they will land in the layer.
void StrokeInput::paintStrokes(QPainter *painter) const
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_eraser)
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
    const bool faded = !m_eraser && m_activeTool != QLatin1String("shape");
    const auto drawStroke = [&](const QImage &stroke) {
        if (faded)
            painter->setOpacity(m_color.alphaF());
        painter->drawImage(0, 0, stroke);
        if (faded)
            painter->setOpacity(1);
    };
    if (!m_strokeImage.isNull())
        drawStroke(m_strokeImage);
    for (const QSharedPointer<TouchStrokeContext> &context : qAsConst(m_touchContexts))
        drawStroke(context->image);
}

// ---------------------------------------------------------------------------
// Tool, brush, size and colour

void StrokeInput::setActiveTool(const QString &id)
{
    if (isTool(id, "pencil") && id != m_activeTool)
        setBrushFromFile(QString::fromLatin1(pencilBrush), 0.2, 2);
    m_activeTool = id;
    m_eraser = isTool(id, "eraser");
    // The eraser is ready at its current size as soon as it is chosen, not
    // only once the size is set again.
    if (m_eraser)
        applyEraserSize();
}

void StrokeInput::setBrushFromFile(const QString &path, double minSize, double maxSize)
{
    QFile file(brushPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo("error load %s", qUtf8Printable(path));
        return;
    }
    m_brushData = file.readAll();
    m_engine->loadBrush(m_brushData);
    m_engine->setRadiusFromSize(m_brushSize, minSize, maxSize);
    m_brushMinSize = minSize;
    m_brushMaxSize = maxSize;
    if (m_ruler)
        m_ruler->setThickness(0);
}

void StrokeInput::setBrushSize(double brushSize)
{
    m_brushSize = brushSize;
    if (m_eraser) {
        applyEraserSize();
    } else {
        m_engine->setRadiusFromSize(brushSize, m_brushMinSize, m_brushMaxSize);
        if (m_ruler)
            m_ruler->setThickness(0);
    }
    m_host.closeDrawingLayer();
}

// The ruler keeps the eraser's circle off its edge, and the mask is the
// eraser's soft round dab: opaque within an eighth of the side from the
// centre, fading linearly to nothing at the edge.
void StrokeInput::applyEraserSize()
{
    if (m_ruler)
        m_ruler->setThickness(m_brushSize);
    const double size = std::isfinite(m_brushSize) ? qBound(0.0, m_brushSize, double(maxEraserSide)) : 0.0;
    const int side = int(size);
    m_eraserMask = QImage(side, side, QImage::Format_ARGB32);
    if (m_eraserMask.isNull())
        return;
    m_eraserMask.fill(Qt::transparent);
    const int w = m_eraserMask.width();
    const int h = m_eraserMask.height();
    const QPointF c(w / 2, h / 2);
    const float r0 = float(w / 8);
    const float r1 = float(h / 2);
    if (std::fabs(r1 - r0) < std::numeric_limits<float>::epsilon()) {
        m_eraserMask.fill(qRgba(0, 0, 0, 255));
        return;
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(m_eraserMask.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float d = float(QLineF(QPointF(x, y), c).length());
            const float a = qBound(0.0f, 255.0f - (d - r0) / (r1 - r0) * 255.0f, 255.0f);
            const int alpha = int(a);
            if (alpha > 0)
                line[x] = qRgba(0, 0, 0, alpha);
        }
    }
}

void StrokeInput::setColor(const QColor &color)
{
    m_color = color;
    // The alpha is applied when the stroke is shown and committed.
    m_engine->setBrushColor(color);
}

QPointF StrokeInput::rulerSnapped(QPointF pos, bool snap) const
{
    if (m_eraser || !snap || !m_ruler || !m_ruler->rulerEnabled())
        return pos;
    return QPointF(m_ruler->snap(pos.toPoint()).toPoint());
}

// ---------------------------------------------------------------------------
// Mouse

void StrokeInput::mousePress(QPointF at, Qt::MouseButton button)
{
    const QPoint pos = at.toPoint();

    if (button == Qt::RightButton && !m_host.selectionMode()) {
        emit touchHold(QPointF(pos));
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (isTool(m_activeTool, "color_picker")) {
        m_host.pickColor(pos);
        return;
    }
    if (isTool(m_activeTool, "fill")) {
        m_host.fillAt(pos);
        return;
    }
    if (m_host.selectionMode())
        return;

    // A stroke whose release never came is kept, not dropped.
    if (!m_strokeImage.isNull())
        endMouseStroke(m_lastPoint, false);

    m_strokeImage = QImage(m_host.canvasSize(), QImage::Format_ARGB32_Premultiplied);
    m_strokeImage.fill(Qt::transparent);
    m_lastPoint = pos;
    m_pressed = true;
    m_moved = false;
    m_dirtyRect = QRect();

    QPointF from = at;
    m_rulerSnap = false;
    if (!m_eraser && m_ruler && m_ruler->rulerEnabled()) {
        m_rulerSnap = m_ruler->isNear(pos);
        from = rulerSnapped(at, m_rulerSnap);
    }

    if (isTool(m_activeTool, "shape")) {
        m_figures.snapToAnchor(m_lastPoint);
    } else if (m_eraser) {
        stampEraser(pos, m_strokeImage, m_dirtyRect, m_lastPoint);
    } else {
        m_engine->clearSurface();
        m_engine->startStroke();
        // The second step, a pixel further, makes a click leave a dot.
        QRect changed = m_engine->strokeTo(from.x(), from.y());
        changed |= m_engine->strokeTo(from.x() + 1, from.y() + 1);
        m_engine->renderRect(m_strokeImage, changed);
        m_dirtyRect |= changed;
        m_host.repaint(changed);
    }
}

void StrokeInput::mouseMove(QPointF at, Qt::MouseButtons buttons)
{
    if (m_host.selectionMode() || !(buttons & Qt::LeftButton) || !m_pressed || m_strokeImage.isNull())
        return;
    const QPoint pos = at.toPoint();
    if (isTool(m_activeTool, "shape")) {
        m_figures.previewShape(pos, m_strokeImage, m_lastPoint, m_color);
    } else if (m_eraser) {
        eraseLine(pos, m_strokeImage, m_dirtyRect, m_lastPoint);
    } else {
        const QPointF to = rulerSnapped(at, m_rulerSnap);
        m_moved = true;
        // Only the tiles under the new dabs are copied and repainted.
        const QRect changed = m_engine->strokeTo(to.x(), to.y());
        m_engine->renderRect(m_strokeImage, changed);
        m_dirtyRect |= changed;
        m_host.repaint(changed);
    }
}

void StrokeInput::mouseRelease(QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (button != Qt::LeftButton || !m_pressed || m_strokeImage.isNull())
        return;
    if (m_host.selectionMode() && (buttons & Qt::LeftButton))
        return;
    if (m_moved && !m_eraser && !isTool(m_activeTool, "shape"))
        strokeToEnd(*m_engine, m_strokeImage, m_dirtyRect, rulerSnapped(at, m_rulerSnap));
    endMouseStroke(at.toPoint(), true);
}

// The release point is part of the stroke. The brush's smoothing trails the
// pointer, the more so the faster it moved; given time at that point, the
// brush reaches it as it would have had the pen rested there.
void StrokeInput::strokeToEnd(MPHandler &engine, QImage &image, QRect &dirty, QPointF at)
{
    const double catchUpTime = 0.25; // seconds: enough for the heaviest smoothing offered
    QRect changed = engine.strokeTo(at.x(), at.y());
    changed |= engine.strokeTo(at.x(), at.y(), catchUpTime);
    engine.renderRect(image, changed);
    dirty |= changed;
    m_host.repaint(changed);
}

// The press went elsewhere before its release (a popup, a window change):
// what was drawn stays, a figure without its end point is dropped.
void StrokeInput::mouseUngrab()
{
    if (!m_strokeImage.isNull())
        endMouseStroke(m_lastPoint, false);
}

void StrokeInput::endMouseStroke(QPoint pos, bool finished)
{
    m_pressed = false;
    if (isTool(m_activeTool, "shape")) {
        if (finished)
            m_figures.finishShape(pos, m_lastPoint, m_color);
        else
            m_host.repaint();
    } else {
        // The stroke picture followed every step; the surface is wiped for the next one.
        if (!m_eraser)
            m_engine->clearSurface();
        const QImage stroke = m_strokeImage;
        commitStrokeIn(stroke, nullptr, m_dirtyRect);
    }
    m_strokeImage = QImage();
    m_dirtyRect = QRect();
    if (m_touchContexts.isEmpty())
        m_figures.clearAnchors();
}

// ---------------------------------------------------------------------------
// Touch: every finger has its own stroke context, engine and hold timer.

void StrokeInput::touchEvent(QTouchEvent *event)
{
    if (event->type() == QEvent::TouchCancel) {
        endAllTouchStrokes();
        return;
    }
    const QList<QTouchEvent::TouchPoint> points = event->touchPoints();
    if (m_host.selectionMode()) {
        // Fingers that were drawing when selection mode came on still end their strokes.
        for (const QTouchEvent::TouchPoint &point : points) {
            if (point.state() == Qt::TouchPointReleased && m_touchContexts.contains(point.id()))
                endTouchStroke(point.id(), point.pos(), false);
        }
        event->ignore();
        return;
    }
    event->accept();
    for (const QTouchEvent::TouchPoint &point : points) {
        switch (point.state()) {
        case Qt::TouchPointPressed:
            touchPressed(point.id(), point.pos());
            break;
        case Qt::TouchPointMoved:
            touchMoved(point.id(), point.pos());
            break;
        case Qt::TouchPointReleased:
            endTouchStroke(point.id(), point.pos(), false);
            break;
        default:
            break;
        }
    }
    // A mouse stroke in progress keeps the stroke pictures shown.
    if (m_pressed && m_touchContexts.isEmpty() && m_strokeImage.isNull()) {
        m_pressed = false;
        m_figures.clearAnchors();
    }
}

void StrokeInput::endAllTouchStrokes()
{
    const QList<int> ids = m_touchContexts.keys();
    for (int id : ids)
        endTouchStroke(id, QPointF(), true);
    if (m_pressed && m_strokeImage.isNull()) {
        m_pressed = false;
        m_figures.clearAnchors();
    }
}

void StrokeInput::touchPressed(int id, QPointF pos)
{
    // A finger whose release never came keeps what it drew.
    if (m_touchContexts.contains(id))
        endTouchStroke(id, pos, true);

    auto context = QSharedPointer<TouchStrokeContext>::create(m_host.canvasSize());
    if (!m_brushData.isEmpty())
        context->engine->loadBrush(m_brushData);
    context->engine->setBrushValue(MPHandler::RadiusLogarithmic, m_engine->getBrushValue(MPHandler::RadiusLogarithmic));
    context->engine->setBrushColor(m_color);
    connect(&context->holdTimer, &QTimer::timeout, this, [this, id] {
        const QSharedPointer<TouchStrokeContext> held = m_touchContexts.value(id);
        if (!held)
            return;
        held->held = true;
        // A handler may end the touch; the context and this timer must
        // outlive the signal that is being delivered.
        QTimer::singleShot(0, this, [held] {});
        emit touchHold(QPointF(held->point));
    });
    m_touchContexts.insert(id, context);

    emit touchNumChanged(m_touchContexts.size());
    emit touchPosChanged(id, pos);
    context->point = pos.toPoint();
    context->startPoint = context->point;

    if (isTool(m_activeTool, "color_picker")) {
        m_host.pickColor(context->point);
        return;
    }
    if (isTool(m_activeTool, "fill")) {
        m_host.fillAt(context->point);
        return;
    }
    context->holdTimer.start();
    if (isTool(m_activeTool, "shape")) {
        m_figures.snapToAnchor(context->point);
    } else if (!m_eraser) {
        if (m_ruler && m_ruler->rulerEnabled()) {
            context->rulerSnap = m_ruler->isNear(context->point);
            context->point = rulerSnapped(QPointF(context->point), context->rulerSnap).toPoint();
        }
        context->engine->startStroke();
        context->engine->strokeTo(context->point.x(), context->point.y());
    }
}

void StrokeInput::touchMoved(int id, QPointF pos)
{
    if (isTool(m_activeTool, "fill") || isTool(m_activeTool, "color_picker"))
        return;
    const QSharedPointer<TouchStrokeContext> context = m_touchContexts.value(id);
    if (!context)
        return;
    emit touchPosChanged(id, pos);
    context->holdTimer.stop();
    // A finger that rested draws nothing.
    if (context->held)
        return;
    m_pressed = true;
    const QPoint at = pos.toPoint();
    if (isTool(m_activeTool, "shape")) {
        m_figures.previewShape(at, context->image, context->point, m_color);
    } else if (m_eraser) {
        eraseLine(at, context->image, context->dirtyRect, context->point);
    } else {
        const QPoint to = rulerSnapped(QPointF(at), context->rulerSnap).toPoint();
        const QRect changed = context->engine->strokeTo(to.x(), to.y());
        context->engine->renderRect(context->image, changed);
        context->dirtyRect |= changed;
        m_host.repaint(changed);
    }
}

void StrokeInput::endTouchStroke(int id, QPointF pos, bool cancelled)
{
    const QSharedPointer<TouchStrokeContext> context = m_touchContexts.value(id);
    if (!context)
        return;
    if (!isTool(m_activeTool, "fill") && !isTool(m_activeTool, "color_picker")) {
        const bool shape = isTool(m_activeTool, "shape");
        // Neither moved nor rested: a tap, which leaves a dot.
        if (!cancelled && context->holdTimer.isActive()) {
            const QPoint at = rulerSnapped(QPointF(context->point), context->rulerSnap).toPoint();
            if (m_eraser) {
                stampEraser(at, context->image, context->dirtyRect, context->point);
            } else if (!shape) {
                QRect changed = context->engine->strokeTo(at.x(), at.y());
                changed |= context->engine->strokeTo(at.x() + 1, at.y() + 1);
                context->engine->renderRect(context->image, changed);
                context->dirtyRect |= changed;
                m_host.repaint(changed);
            }
        }
        else if (!cancelled && !context->held && !m_eraser && !shape) {
            strokeToEnd(*context->engine, context->image, context->dirtyRect,
                        rulerSnapped(pos, context->rulerSnap));
        }
        context->holdTimer.stop();
        if (shape) {
            if (!context->held && !cancelled)
                m_figures.finishShape(pos.toPoint(), context->point, m_color);
            else
                m_host.repaint();
        } else {
            commitStrokeIn(context->image, nullptr, context->dirtyRect);
        }
    }
    m_touchContexts.remove(id);
    emit touchNumChanged(m_touchContexts.size());
}

// ---------------------------------------------------------------------------
// Eraser

void StrokeInput::stampEraser(QPoint pos, QImage &stroke, QRect &dirty, QPoint &last)
{
    last = pos;
    if (m_eraserMask.isNull() || stroke.isNull())
        return;
    if (stroke.format() != QImage::Format_ARGB32_Premultiplied)
        stroke = stroke.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int side = m_eraserMask.width();
    const int h = int(side * 0.5);
    const QRect r(pos.x() - h, pos.y() - h, side, m_eraserMask.height());
    const QRect area = r.intersected(stroke.rect());

    // Overlapping dabs build up to the colour's alpha, never beyond it.
    const int A = m_color.alpha();
    const QRgb c = m_color.rgb();
    const float perMask = float(A) / 255.0f;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(stroke.scanLine(y));
        const QRgb *mask = reinterpret_cast<const QRgb *>(m_eraserMask.constScanLine(y - r.top()));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb m = mask[x - r.left()];
            if (!m)
                continue;
            const int a = qAlpha(line[x]);
            int f = A;
            if (a < A)
                f = std::max(0, std::min(A, a + int(perMask * float(qAlpha(m)))));
            line[x] = qPremultiply(qRgba(qRed(c), qGreen(c), qBlue(c), f));
        }
    }
    dirty |= r.normalized();
    m_host.repaint(r);
}

void StrokeInput::eraseLine(QPoint pos, QImage &stroke, QRect &dirty, QPoint &last)
{
    const QPointF from(last);
    const QPointF to(pos);
    // Dabs about a tenth of the eraser size apart.
    const double spacing = m_brushSize / 10;
    const double length = QLineF(from, to).length();
    int n = 1;
    if (spacing > 0 && std::isfinite(spacing))
        n = std::max(1, int(std::min(length / spacing, 1e6)));
    for (int i = 1; i <= n; ++i)
        stampEraser((from + (to - from) * (double(i) / n)).toPoint(), stroke, dirty, last);
}

// Erases the stroke's pixels from one layer: the canvas is mapped onto the
// picture through the inverse of the layer's placement.
bool StrokeInput::eraseLayer(ImageLayer *layer, const QImage &stroke, const QRect &area)
{
    if (layer->type() == ImageLayer::ImageLayerGallery)
        return false; // a library picture cannot be erased
    QImage &picture = layer->image();
    const QRectF rect = layer->rect();
    if (picture.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return false;
    const QPointF c = rect.center();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.scale(picture.width() / rect.width(), picture.height() / rect.height());
    painter.translate(-rect.topLeft());
    painter.translate(c);
    if (layer->isMirrored()) {
        painter.rotate(layer->angle());
        painter.scale(-1, 1);
    } else {
        painter.rotate(-layer->angle());
    }
    painter.translate(-c);
    painter.drawImage(area.topLeft(), stroke, area);
    painter.end();
    layer->renewId();
    // An erased figure is a plain picture from now on: never drawn again over the hole.
    if (layer->type() == ImageLayer::ImageLayerShape)
        static_cast<ShapeLayer *>(layer)->freeze();
    return true;
}

// ---------------------------------------------------------------------------
// Commit

void StrokeInput::commitStroke(const QImage &stroke, QPointer<ImageLayer> target)
{
    commitStrokeIn(stroke, target, stroke.rect());
}

void StrokeInput::commitStrokeIn(const QImage &stroke, QPointer<ImageLayer> target, const QRect &area)
{
    const QRect bounds = opaqueBoundsIn(stroke, area);
    if (m_eraser) {
        bool erased = false;
        if (!bounds.isEmpty()) {
            const LayerList layers = m_host.layers();
            for (const QPointer<ImageLayer> &layer : layers) {
                if (layer && layer->boundingRect().intersects(bounds))
                    erased |= eraseLayer(layer, stroke, bounds);
            }
        }
        // Only library pictures (or nothing) under the stroke: nothing changed.
        if (!erased)
            return;
    } else {
        // A stroke that leaves no pixel (a finger that rested, a cancelled
        // touch, a colour without alpha) makes no layer and no state.
        if (bounds.isEmpty() || m_color.alpha() == 0)
            return;
        ImageLayer *receiver = target.data();
        if (!receiver) {
            const LayerList &layers = m_host.layers();
            if (layers.isEmpty() || !layers.last() || layers.last()->isFinished())
                addDrawingLayer();
            receiver = m_host.layers().last();
        }
        {
            QPainter painter(&receiver->image());
            painter.setOpacity(m_color.alphaF());
            painter.drawImage(bounds.topLeft(), stroke, bounds);
        }
        // A compass arc committed while the figure tool is chosen closes its layer at once.
        if (isTool(m_activeTool, "shape"))
            m_host.closeDrawingLayer();
        receiver->renewId();
    }
    m_host.history().addState(m_host.layers());
    m_host.repaint();
}
