#pragma once
// Watches the list of cameras on a thread of its own while the camera window
// is open, and tells QML when the number of cameras changes.

#include "platform/media.h"

#include <QJSValue>
#include <QList>
#include <QSemaphore>
#include <QString>
#include <QThread>

class QJSEngine;

using CameraEntry = platform::CameraDevice;

// Where the camera list comes from: the system's cameras, or a stand-in in
// tests. cameras() is called on the monitor's thread.
class CameraProvider {
public:
    virtual ~CameraProvider();
    virtual QList<CameraEntry> cameras() const = 0;
};

class CameraMonitor : public QThread
{
    Q_OBJECT
    Q_PROPERTY(QJSValue availableCameras READ availableCameras NOTIFY availableCamerasChanged)

public:
    // The provider, when given, is not owned and must outlive the monitor.
    explicit CameraMonitor(QJSEngine *engine, QObject *parent = nullptr, const CameraProvider *provider = nullptr);
    ~CameraMonitor() override;

    QJSValue availableCameras() const;

    // Starts the polling; when the thread is still ending after interrupt(),
    // it is waited for and started again, so a window reopened at once
    // keeps being told about cameras.
    Q_INVOKABLE void start();
    Q_INVOKABLE void interrupt();

signals:
    void availableCamerasChanged();

protected:
    void run() override;

private:
    QSemaphore m_wakeUp;
    QJSEngine *m_engine;
    int m_cameraCount = -1;
    const CameraProvider *m_provider;
};
