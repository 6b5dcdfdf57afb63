// The real program started again and again as the only client of an X server
// that resets whenever its last client leaves (as a kiosk session's does):
// every start reaches the main screen.

#include "tests/common/watchedprogram.h"
#include "tests/common/xserver.h"

#include <QDeadlineTimer>
#include <QSettings>
#include <QtTest>

namespace {

QString logPath()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavri/tavri/tavri.log");
}

QString readLog()
{
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

} // namespace

class TestTavriRestarts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The program's updater never looks past loopback from a test.
        QSettings(QStringLiteral("Tavri"), QStringLiteral("tavri"))
            .setValue(QStringLiteral("updateEndpointUrl"), QStringLiteral("http://127.0.0.1:9/client/index"));
    }

    void everyStartReachesTheMainScreen()
    {
        // The test itself never connects: the program is the server's only client.
        testing::XServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errors()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), server.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("xcb_glx"));

        // A start takes a second or two; the whole stays well inside the
        // test's 300 s.
        const int starts = 30;
        QDeadlineTimer whole(200000);
        for (int i = 1; i <= starts; ++i) {
            if (whole.hasExpired())
                QFAIL(qPrintable(QStringLiteral("only %1 of %2 starts in 200 s").arg(i - 1).arg(starts)));
            QFile::remove(logPath());
            const int budget = int(qMin<qint64>(20000, whole.remainingTime()));
            testing::WatchedProgram tavri(QStringLiteral(TAVRI_PROGRAM), budget);
            tavri.setEnvironment(environment);
            const QString start = QStringLiteral("start %1 of %2: ").arg(i).arg(starts);
            if (!tavri.start())
                QFAIL(qPrintable(tavri.report(start + "the program starts")));
            if (!tavri.waitFor([] { return readLog().contains("main screen shown"); }, budget))
                QFAIL(qPrintable(tavri.report(start + "the main screen") + "\n--- X server ---\n" + server.errors()));
            if (!tavri.stop() || !tavri.endedNormally() || tavri.exitCode() != 0)
                QFAIL(qPrintable(tavri.report(start + "a clean end on SIGTERM")));
        }
    }
};

QTEST_GUILESS_MAIN(TestTavriRestarts)
#include "tst_tavrirestarts.moc"
