#pragma once
// The real canvas with the calls the main screen makes recorded, and with
// the selection size and the history state set by the tests. QML finds the
// methods and properties declared here before those of the canvas.

#include "canvas/paintcanvas.h"

#include <QStringList>

class FakePaintCanvas : public PaintCanvas
{
    Q_OBJECT
    Q_PROPERTY(int selectedLayersSize READ fakeSelectedLayersSize NOTIFY selectedLayersSizeChanged)
    Q_PROPERTY(bool isHistoryBack READ fakeHistoryBack NOTIFY historyChanged)
    Q_PROPERTY(bool isHistoryForward READ fakeHistoryForward NOTIFY historyChanged)

    // For the tests.
    Q_PROPERTY(QStringList calls READ calls NOTIFY callsChanged)
    Q_PROPERTY(QString activeTool READ activeTool NOTIFY callsChanged)
    Q_PROPERTY(QString brushFile READ brushFile NOTIFY callsChanged)
    Q_PROPERTY(QString tempDirectory READ tempDirectory NOTIFY callsChanged)

public:
    explicit FakePaintCanvas(QQuickItem *parent = nullptr);

    int fakeSelectedLayersSize() const { return m_selectedLayersSize; }
    bool fakeHistoryBack() const { return m_historyBack; }
    bool fakeHistoryForward() const { return m_historyForward; }

    QStringList calls() const { return m_calls; }
    QString activeTool() const { return m_activeTool; }
    QString brushFile() const { return m_brushFile; }
    QString tempDirectory() const { return m_tempDirectory; }

signals:
    // The selection and history properties above notify through the canvas's own signals.
    void callsChanged();

public slots:
    void setBrushSize(double brushSize);
    void deleteSelectedLayers();
    void setActiveTool(QString id);
    void historyAction(bool back);
    void setBrushFromFile(QString path, double minSize, double maxSize);
    void clearSlide(bool addToHistory = true);
    void setTempDirectory(QString path);
    bool saveSelectedLayersAsImage();
    void setLayerGroupState(int state);

    // Test controls.
    void setSelectedLayersSize(int size);
    void setHistory(bool back, bool forward);
    void setSaveResult(bool saved) { m_saveResult = saved; }
    void clearCalls();
    int count(const QString &call) const { return m_calls.count(call); }

private:
    void record(const QString &call);

    int m_selectedLayersSize = 0;
    bool m_historyBack = false;
    bool m_historyForward = false;
    bool m_saveResult = true;
    QStringList m_calls;
    QString m_activeTool;
    QString m_brushFile;
    QString m_tempDirectory;
};
