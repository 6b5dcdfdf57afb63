#pragma once
// The canvas's drawing input: the tool, brush, size and colour; mouse and
// multi-touch strokes through the brush engine, one stroke context per
// finger; the soft eraser; and the commit of a finished stroke into the
// layers with its undo state. The canvas item hands it its pointer events and
// lets it paint the strokes in progress.

#include "canvas/input/touchstrokecontext.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>

class CanvasHost;
class FigureTool;
class ImageLayer;
class MPHandler;
class QPainter;
class QTouchEvent;
class Ruler;

class StrokeInput : public QObject
{
    Q_OBJECT

public:
    StrokeInput(CanvasHost &host, FigureTool &figures, QObject *parent = nullptr);
    ~StrokeInput() override;

    QString activeTool() const { return m_activeTool; }
    void setActiveTool(const QString &id);
    bool eraser() const { return m_eraser; }
    QColor color() const { return m_color; }
    // Only the drawing colour: what else a colour change does is the canvas's.
    void setColor(const QColor &color);
    double brushSize() const { return m_brushSize; }
    void setBrushSize(double brushSize);
    void setBrushFromFile(const QString &path, double minSize, double maxSize);
    // Sizes the mouse engine's surface to the canvas.
    void setSurfaceSize(const QSize &size);
    // The ruler item inside the canvas, not owned.
    void setRuler(Ruler *ruler) { m_ruler = ruler; }
    // The mouse strokes' brush engine, which the compass draws its arcs with.
    MPHandler &engine() { return *m_engine; }

    // A stroke is in progress: its pictures are painted.
    bool pressed() const { return m_pressed; }
    void paintStrokes(QPainter *painter) const;

    // Pointer input, in canvas coordinates.
    void mousePress(QPointF at, Qt::MouseButton button);
    void mouseMove(QPointF at, Qt::MouseButtons buttons);
    void mouseRelease(QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons);
    // The press went elsewhere before its release.
    void mouseUngrab();
    void touchEvent(QTouchEvent *event);
    void endAllTouchStrokes();
    int touchNum() const { return m_touchContexts.size(); }
    // Fingers whose touch-and-hold is still pending.
    int pendingHolds() const;
    int touchIdFromIndex(int index) const;

    // Eraser dabs into a stroke picture.
    void stampEraser(QPoint pos, QImage &stroke, QRect &dirty, QPoint &last);
    void eraseLine(QPoint pos, QImage &stroke, QRect &dirty, QPoint &last);
    // Puts a finished stroke picture into target, the open drawing layer when
    // null, or erases it from the layers under it.
    void commitStroke(const QImage &stroke, QPointer<ImageLayer> target);
    // Appends an open drawing layer of the canvas size.
    void addDrawingLayer();

signals:
    void touchHold(QPointF pos);
    void touchNumChanged(int touchNum);
    void touchPosChanged(int touchId, QPointF newPos);

private:
    // The last step of a stroke, to its release point.
    void strokeToEnd(MPHandler &engine, QImage &image, QRect &dirty, QPointF at);
    // area bounds what the stroke picture holds, so that only that part of it is read.
    void commitStrokeIn(const QImage &stroke, QPointer<ImageLayer> target, const QRect &area);
    bool eraseLayer(ImageLayer *layer, const QImage &stroke, const QRect &area);
    void applyEraserSize();
    void endMouseStroke(QPoint pos, bool finished);
    void touchPressed(int id, QPointF pos);
    void touchMoved(int id, QPointF pos);
    // Ends a finger's stroke: a tap leaves its dot, a figure is finished
    // at pos, anything else is committed. A cancelled touch is neither a tap
    // nor a finished figure.
    void endTouchStroke(int id, QPointF pos, bool cancelled);
    QPointF rulerSnapped(QPointF pos, bool snap) const;

    CanvasHost &m_host;
    FigureTool &m_figures;
    // The mouse moved since the press: a click stays a dot.
    bool m_moved = false;
    bool m_pressed = false;
    QImage m_strokeImage;
    QRect m_dirtyRect;
    QMap<int, QSharedPointer<TouchStrokeContext>> m_touchContexts;
    QImage m_eraserMask;
    QPoint m_lastPoint;
    double m_brushSize = 50;
    double m_brushMinSize = 0;
    double m_brushMaxSize = 0;
    QColor m_color = QColor(0, 0, 0);
    bool m_eraser = false;
    QString m_activeTool;
    Ruler *m_ruler = nullptr;
    QSharedPointer<MPHandler> m_engine;
    QByteArray m_brushData;
    bool m_rulerSnap = false;
};
