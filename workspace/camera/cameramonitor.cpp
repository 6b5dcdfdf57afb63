/*
 * Polls the number of cameras about once a second on its own thread and signals a change, while
 * availableCameras() builds the full list for QML on the caller's thread. start() and interrupt()
 * control the polling; the semaphore m_wakeUp serves to cut the pause between two looks short.
 */
#include "workspace/camera/cameramonitor.h"

#include <QJSEngine>
#include <QtDebug>

CameraProvider::~CameraProvider() = default;

namespace {

class SystemCameras : public CameraProvider {
public:
    QList<CameraEntry> cameras() const override
    {
        return platform::systemCameras();
    }
};

const CameraProvider &systemCameras()
{
    // Made on first use and kept until the program ends, so the pointer held by a monitor stays
    // valid.
    static SystemCameras cameras;
    return cameras;
}

} // namespace

CameraMonitor::CameraMonitor(QJSEngine *engine, QObject *parent, const CameraProvider *provider)
    : QThread(parent), m_engine(engine), m_provider(provider ? provider : &systemCameras())
{
}

// A QThread must not be destroyed while running, and run() still uses the members, so the thread
// is waited for here.
CameraMonitor::~CameraMonitor()
{
    if (isRunning()) {
        requestInterruption();
        m_wakeUp.release();
        qDebug() << "finish cam check thread";
        wait();
    }
}

QJSValue CameraMonitor::availableCameras() const
{
    if (!m_engine)
        return QJSValue();
    // Read afresh at each call, independent of the count that run() keeps.
    const QList<CameraEntry> cameras = m_provider->cameras();
    QJSValue array = m_engine->newArray(uint(cameras.size()));
    for (int i = 0; i < cameras.size(); ++i) {
        QJSValue entry = m_engine->newObject();
        entry.setProperty(QStringLiteral("deviceId"), cameras[i].deviceId);
        entry.setProperty(QStringLiteral("displayName"), cameras[i].displayName);
        entry.setProperty(QStringLiteral("position"), cameras[i].position);
        entry.setProperty(QStringLiteral("orientation"), cameras[i].orientation);
        array.setProperty(quint32(i), entry);
    }
    return array;
}

void CameraMonitor::start()
{
    if (isRunning()) {
        if (!isInterruptionRequested())
            return;
        wait(); // ending after interrupt(): its wait was cut short, so this is quick
    }
    // Permits left by interrupt() calls while nothing was waiting.
    while (m_wakeUp.tryAcquire()) {
    }
    // m_cameraCount survives a restart, so a change made while polling was stopped is signalled at
    // the first look.
    QThread::start();
}

void CameraMonitor::interrupt()
{
    // The request comes before the permit: the woken thread must find it set, or it would go on to
    // another pause. Returns without waiting for the thread's end.
    requestInterruption();
    m_wakeUp.release();
    qDebug() << "finish cam check thread";
}

void CameraMonitor::run()
{
    qDebug() << "Starting cam check thread";
    while (!isInterruptionRequested()) {
        const int count = m_provider->cameras().size();
        // The first look is the baseline: counting at construction would load
        // the media framework at the program's start.
        if (m_cameraCount < 0) {
            m_cameraCount = count;
        } else if (count != m_cameraCount) {
            m_cameraCount = count;
            // Emitted on the monitor's thread; receivers living in another thread get it through
            // their event loop.
            emit availableCamerasChanged();
        }
        // Pauses up to 1000 ms, less when a permit is released.
        m_wakeUp.tryAcquire(1, 1000);
    }
}
