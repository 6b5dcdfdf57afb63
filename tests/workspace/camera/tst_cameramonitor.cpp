// CameraMonitor: the camera list as QML sees it, polling that notices
// cameras coming and going, and a prompt, restartable end of the polling.

#include "workspace/camera/cameramonitor.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QMutex>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A camera list the test changes while the monitor's thread reads it.
class FakeCameras : public CameraProvider {
public:
    QList<CameraEntry> cameras() const override
    {
        QMutexLocker lock(&m_mutex);
        ++m_reads;
        return m_cameras;
    }
    void set(const QList<CameraEntry> &cameras)
    {
        QMutexLocker lock(&m_mutex);
        m_cameras = cameras;
    }
    int reads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_reads;
    }

private:
    mutable QMutex m_mutex;
    QList<CameraEntry> m_cameras;
    mutable int m_reads = 0;
};

const CameraEntry front{"/dev/video0", "Front camera", 2, 90};
const CameraEntry usb{"/dev/video2", "USB camera", 0, 0};

} // namespace

class TestCameraMonitor : public QObject
{
    Q_OBJECT

private slots:
    void availableCamerasAsScriptValues()
    {
        QJSEngine engine;
        FakeCameras cameras;
        cameras.set({front, usb});
        CameraMonitor monitor(&engine, nullptr, &cameras);
        const QJSValue list = monitor.availableCameras();
        QVERIFY(list.isArray());
        QCOMPARE(list.property("length").toInt(), 2);
        const QJSValue first = list.property(0);
        QCOMPARE(first.property("deviceId").toString(), QString("/dev/video0"));
        QCOMPARE(first.property("displayName").toString(), QString("Front camera"));
        QCOMPARE(first.property("position").toInt(), 2);
        QCOMPARE(first.property("orientation").toInt(), 90);
        QCOMPARE(list.property(1).property("displayName").toString(), QString("USB camera"));
    }

    // Only a change of the number of cameras is told.
    void pollingNoticesCamerasComingAndGoing()
    {
        QJSEngine engine;
        FakeCameras cameras;
        cameras.set({front});
        CameraMonitor monitor(&engine, nullptr, &cameras);
        QSignalSpy changed(&monitor, &CameraMonitor::availableCamerasChanged);
        monitor.start();
        QTRY_VERIFY(cameras.reads() >= 2);
        QCOMPARE(changed.size(), 0);

        cameras.set({front, usb});
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 3000);
        cameras.set({usb});
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 2, 3000);
        QCOMPARE(monitor.availableCameras().property(0).property("deviceId").toString(), QString("/dev/video2"));
        monitor.interrupt();
        QVERIFY(monitor.wait(5000));
    }

    // interrupt() cuts the one-second wait short.
    void interruptEndsTheWaitAtOnce()
    {
        FakeCameras cameras;
        CameraMonitor monitor(nullptr, nullptr, &cameras);
        monitor.start();
        QTRY_VERIFY(cameras.reads() >= 1); // in its wait now
        QElapsedTimer clock;
        clock.start();
        monitor.interrupt();
        QVERIFY(monitor.wait(5000));
        QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    }

    // Closing the window and opening it again at once keeps the polling.
    void reopenedWhileEndingKeepsPolling()
    {
        QJSEngine engine;
        FakeCameras cameras;
        CameraMonitor monitor(&engine, nullptr, &cameras);
        QSignalSpy changed(&monitor, &CameraMonitor::availableCamerasChanged);
        monitor.start();
        QTRY_VERIFY(cameras.reads() >= 1);
        monitor.interrupt();
        monitor.start(); // before the thread has ended
        QVERIFY(monitor.isRunning());
        cameras.set({usb});
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 3000);
        monitor.interrupt();
        QVERIFY(monitor.wait(5000));
    }

    // Destroying a polling monitor ends its thread without sitting out the wait.
    void destructionEndsThePolling()
    {
        FakeCameras cameras;
        auto *monitor = new CameraMonitor(nullptr, nullptr, &cameras);
        monitor->start();
        QTRY_VERIFY(cameras.reads() >= 2);
        QElapsedTimer clock;
        clock.start();
        delete monitor; // would crash in QThread's destructor if the thread still ran
        QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestCameraMonitor)
#include "tst_cameramonitor.moc"
