/*
 * Checks how platform::chooseDisplayModes() narrows and orders a list of modes for a limit of 1920
 * by 1080, and what the backend does with no display. Each data row pairs a mode list with the
 * expected choice as text. describe() turns the result into such text, so one comparison covers
 * both which modes remain and their order.
 */
#include "platform/displaymodes.h"

#include <QtTest>

using platform::DisplayMode;

Q_DECLARE_METATYPE(QVector<DisplayMode>)

namespace {
// The bit depth is not part of the text, so the depth row shows its result only through which
// modes remain.
QString describe(const QVector<DisplayMode> &modes)
{
    QStringList parts;
    for (const DisplayMode &m : modes)
        parts << QStringLiteral("%1x%2@%3").arg(m.width).arg(m.height).arg(m.refreshRate);
    return parts.join(QLatin1Char(' '));
}
DisplayMode mode(int w, int h, int hz, int bpp = 32)
{
    DisplayMode m;
    m.width = w;
    m.height = h;
    m.refreshRate = hz;
    m.bitsPerPixel = bpp;
    return m;
}
} // namespace

class TestDisplayModes : public QObject {
    Q_OBJECT
private slots:
    void choose_data()
    {
        QTest::addColumn<QVector<DisplayMode>>("available");
        QTest::addColumn<QString>("expected");

        QTest::newRow("2560x1440 screen: full HD at the highest rate first")
            << QVector<DisplayMode>{mode(2560, 1440, 60), mode(1920, 1080, 50), mode(1920, 1080, 60),
                                    mode(1680, 1050, 60), mode(1280, 720, 75), mode(1920, 1200, 60)}
            << "1920x1080@60 1920x1080@50 1680x1050@60 1280x720@75";
        QTest::newRow("16 and 24 bit modes are never chosen")
            << QVector<DisplayMode>{mode(1920, 1080, 60, 16), mode(1600, 900, 60, 24), mode(1024, 768, 60)}
            << "1024x768@60";
        // 2048x1000 has 2048000 pixels, fewer than the 2073600 of 1920x1080, but is too wide;
        // 1000x1100 is smaller still but too high.
        QTest::newRow("bounds are inclusive per side, not by area")
            << QVector<DisplayMode>{mode(1920, 1080, 60), mode(2048, 1000, 60), mode(1000, 1100, 60)}
            << "1920x1080@60";
        // 1600x900 has 1440000 pixels against 1310720 for 1280x1024, so it comes first in spite of
        // 60 against 85 Hz.
        QTest::newRow("larger area wins over higher rate")
            << QVector<DisplayMode>{mode(1280, 1024, 85), mode(1600, 900, 60)}
            << "1600x900@60 1280x1024@85";
        QTest::newRow("nothing fits") << QVector<DisplayMode>{mode(3840, 2160, 60)} << "";
        QTest::newRow("no modes at all") << QVector<DisplayMode>{} << "";
    }
    void choose()
    {
        QFETCH(QVector<DisplayMode>, available);
        QFETCH(QString, expected);
        QCOMPARE(describe(platform::chooseDisplayModes(available, 1920, 1080)), expected);
    }

    // Without a display the backend lists nothing and changes nothing.
    void backendWithoutDisplay()
    {
        // A null value means DISPLAY was not set at all, and then it stays unset afterwards.
        const QByteArray saved = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        auto backend = platform::createDisplayModeBackend();
        QVERIFY(backend->modes().isEmpty());
        QVERIFY(!backend->setMode(mode(1920, 1080, 60)));
        if (!saved.isNull())
            qputenv("DISPLAY", saved);
    }
};

QTEST_GUILESS_MAIN(TestDisplayModes)
#include "tst_displaymodes.moc"
