/*
 * Checks the screen grabber reached through platform::desktopGrabber(), first against the real
 * screen and then with a fake in its place. The real cases cover the pixels of a shown window, an
 * empty area and an area reaching past the screen. The last case installs the fake and takes it
 * out again with setDesktopGrabber(nullptr).
 */
#include "platform/desktopgrabber.h"
#include "platform/fakes.h"

#include <QtTest>
#include <QWidget>

class TestDesktopGrabber : public QObject {
    Q_OBJECT
private slots:
    // A coloured window on the X server shows up in the grab at its place.
    void grabsScreenPixels()
    {
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(200, 30, 40));
        window.setPalette(palette);
        window.setGeometry(100, 120, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage shot;
        // The window starts at (100, 120), so point (150, 60) of a grab from (50, 100) is screen
        // point (200, 160), inside it. The grab is repeated because an exposed window may not be
        // painted yet.
        QTRY_VERIFY_WITH_TIMEOUT((shot = platform::desktopGrabber().grab(QRect(50, 100, 200, 100)),
                                  shot.pixelColor(150, 60) == QColor(200, 30, 40)),
                                 5000);
        QCOMPARE(shot.size(), QSize(200, 100));
        QVERIFY(shot.pixelColor(10, 5) != QColor(200, 30, 40)); // outside the window
    }

    void emptyArea()
    {
        QVERIFY(platform::desktopGrabber().grab(QRect()).isNull());
    }

    // Beyond the screens the picture is black rather than garbage.
    void offScreen()
    {
        const QImage shot = platform::desktopGrabber().grab(QRect(-20, -20, 40, 40));
        QCOMPARE(shot.size(), QSize(40, 40));
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::black));
    }

    void fake()
    {
        platform::FakeDesktopGrabber fake;
        fake.desktop = QImage(100, 100, QImage::Format_RGB32);
        fake.desktop.fill(Qt::green);
        platform::setDesktopGrabber(&fake);
        // The picture ends at 99, so (5, 5) is desktop point (95, 95), while (15, 15) is (105,
        // 105), past its edge.
        const QImage shot = platform::desktopGrabber().grab(QRect(90, 90, 20, 20));
        QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::green));
        QCOMPARE(shot.pixelColor(15, 15), QColor(Qt::black));
        QCOMPARE(fake.requests.size(), 1);
        platform::setDesktopGrabber(nullptr);
    }
};

QTEST_MAIN(TestDesktopGrabber)
#include "tst_desktopgrabber.moc"
