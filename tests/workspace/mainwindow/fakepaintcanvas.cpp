/*
 * Records calls made on a canvas as strings that tests can read back. Some slots also pass the
 * call to the PaintCanvas base, while others only note it and leave the real canvas as it was. The
 * selection size and history state are plain values set by the tests, and each setter emits the
 * signal that makes QML bindings read them again.
 */
#include "tests/workspace/mainwindow/fakepaintcanvas.h"

FakePaintCanvas::FakePaintCanvas(QQuickItem *parent)
    : PaintCanvas(parent)
{
}

void FakePaintCanvas::record(const QString &call)
{
    m_calls.append(call);
    emit callsChanged();
}

void FakePaintCanvas::setBrushSize(double brushSize)
{
    PaintCanvas::setBrushSize(brushSize);
    record(QStringLiteral("setBrushSize:%1").arg(brushSize));
}

void FakePaintCanvas::deleteSelectedLayers()
{
    record(QStringLiteral("deleteSelectedLayers"));
    // Imitates the outcome of a deletion, so bindings see an empty selection.
    m_selectedLayersSize = 0;
    emit selectedLayersSizeChanged();
}

void FakePaintCanvas::setActiveTool(QString id)
{
    PaintCanvas::setActiveTool(id);
    // Stored before record(), because callsChanged is also the notify signal of activeTool; the
    // other way round a binding would read the previous id.
    m_activeTool = id;
    record(QStringLiteral("setActiveTool:") + id);
}

void FakePaintCanvas::historyAction(bool back)
{
    record(back ? QStringLiteral("undo") : QStringLiteral("redo"));
}

void FakePaintCanvas::setBrushFromFile(QString path, double minSize, double maxSize)
{
    PaintCanvas::setBrushFromFile(path, minSize, maxSize);
    m_brushFile = path;
    record(QStringLiteral("setBrushFromFile:%1:%2:%3").arg(path).arg(minSize).arg(maxSize));
}

void FakePaintCanvas::clearSlide(bool addToHistory)
{
    record(addToHistory ? QStringLiteral("clearSlide") : QStringLiteral("clearSlide:false"));
}

void FakePaintCanvas::setTempDirectory(QString path)
{
    PaintCanvas::setTempDirectory(path);
    m_tempDirectory = path;
    record(QStringLiteral("setTempDirectory"));
}

bool FakePaintCanvas::saveSelectedLayersAsImage()
{
    record(QStringLiteral("saveSelectedLayersAsImage"));
    return m_saveResult;
}

void FakePaintCanvas::setLayerGroupState(int state)
{
    record(QStringLiteral("setLayerGroupState:%1").arg(state));
}

void FakePaintCanvas::setSelectedLayersSize(int size)
{
    m_selectedLayersSize = size;
    emit selectedLayersSizeChanged();
}

void FakePaintCanvas::setHistory(bool back, bool forward)
{
    m_historyBack = back;
    m_historyForward = forward;
    emit historyChanged();
}

void FakePaintCanvas::clearCalls()
{
    m_calls.clear();
    emit callsChanged();
}
