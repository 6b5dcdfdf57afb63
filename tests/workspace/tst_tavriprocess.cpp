// Runs the real program on the test's X server, as a user would start it.
#include <QSettings>
#include <QtTest>

#include <csignal>

namespace {

// The folder where the program keeps its log, lock file and run folders. XDG_DATA_HOME must point
// to a place for tests, since init() deletes this folder with all its contents.
QString dataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tavri/tavri");
}

// Returns an empty string while there is no log yet, so a test can poll it during the program's
// start.
QString readLog()
{
    QFile f(dataFolder() + QStringLiteral("/tavri.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Takes the path from between the quotes of the log line, or an empty string until that line is
// written. The first match is the right one because init() removed any older log.
QString runFolderFromLog()
{
    const QRegularExpression line(QStringLiteral("info: run folder \"([^\"]*)\""));
    const QRegularExpressionMatch m = line.match(readLog());
    return m.hasMatch() ? m.captured(1) : QString();
}

// Returns the tool's trimmed output after waiting up to 20 seconds; a search that finds no window
// gives an empty string.
QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestTavriProcess : public QObject {
    Q_OBJECT
private:
    void startTavri(QProcess &p, const QStringList &args = {})
    {
        p.setProgram(QStringLiteral(TAVRI_PROGRAM));
        p.setArguments(args);
        // The program's output goes straight to the test's own, so it cannot be read from the
        // QProcess afterwards.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start();
        QVERIFY(p.waitForStarted());
    }

    // An unhandled SIGTERM would be reported as a crash exit, so a normal exit with code 0 proves
    // that the program caught the signal and shut down in order.
    void stopTavri(QProcess &p)
    {
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        // The program's updater never looks past loopback from a test.
        QSettings(QStringLiteral("Tavri"), QStringLiteral("tavri"))
            .setValue(QStringLiteral("updateEndpointUrl"), QStringLiteral("http://127.0.0.1:9/client/index"));
    }

    void init()
    {
        QDir(dataFolder()).removeRecursively();
    }

    void startsShowsWindowAndCleansUp()
    {
        QProcess tavri;
        startTavri(tavri);
        // A started process is not yet a ready one; the log line is the first sign that the run
        // folder exists.
        QTRY_VERIFY_WITH_TIMEOUT(!runFolderFromLog().isEmpty(), 60000);
        const QString runFolder = runFolderFromLog();
        QVERIFY2(runFolder.startsWith(dataFolder() + "/tmpdir."), qPrintable(runFolder));
        QVERIFY(QFileInfo(runFolder).isDir());
        QVERIFY(QFileInfo::exists(dataFolder() + "/tavri.lock"));
        // The title is matched whole, so windows that merely contain the word do not count.
        QTRY_VERIFY_WITH_TIMEOUT(!xdotool({"search", "--onlyvisible", "--name", "^Таври$"}).isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("main screen shown"), 30000);
        QCOMPARE(tavri.state(), QProcess::Running);

        stopTavri(tavri);
        // Leaving removes the run folder and the lock, but the log has to outlive the program.
        QVERIFY(!QFileInfo::exists(runFolder));
        QVERIFY(!QFileInfo::exists(dataFolder() + "/tavri.lock"));
        QVERIFY(readLog().contains("info: run folder"));
    }

    void secondInstanceIsRefused()
    {
        QDir().mkpath(dataFolder());
        // The test plays the first instance by holding the lock itself; tryLock(0) fails at once
        // instead of waiting if another process has it.
        QLockFile held(dataFolder() + "/tavri.lock");
        QVERIFY(held.tryLock(0));

        QProcess tavri;
        startTavri(tavri);
        // With --sync the search waits until a window of this process appears.
        const QString window = xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(tavri.processId())});
        QVERIFY2(!window.isEmpty(), "the warning box did not appear");
        QCOMPARE(tavri.state(), QProcess::Running); // the box waits for the user
        // The search may print several window ids, one to a line, and the first is used. Focus has
        // to be there before the key is sent, or Return would go elsewhere.
        xdotool({"windowfocus", "--sync", window.section('\n', 0, 0)});
        xdotool({"key", "Return"});
        QVERIFY(tavri.waitForFinished(20000));
        QCOMPARE(tavri.exitCode(), 1);
        // The refusal comes before any run folder is made or logged.
        QVERIFY(!readLog().contains("run folder"));
        QCOMPARE(QDir(dataFolder()).entryList({"tmpdir.*"}, QDir::Dirs).size(), 0);
    }

    // A second start that brings a file to open goes ahead.
    void secondInstanceWithFileStarts()
    {
        QDir().mkpath(dataFolder());
        QLockFile held(dataFolder() + "/tavri.lock");
        QVERIFY(held.tryLock(0));
        QTemporaryDir dir;
        QFile lesson(dir.filePath("урок.tavri"));
        QVERIFY(lesson.open(QIODevice::WriteOnly));
        lesson.close();

        QProcess tavri;
        // Differs from the refused start just in the -f argument, while the lock is held in the
        // same way.
        startTavri(tavri, {"-f", lesson.fileName()});
        QTRY_VERIFY_WITH_TIMEOUT(!runFolderFromLog().isEmpty(), 60000);
        stopTavri(tavri);
        QVERIFY(QFileInfo::exists(dataFolder() + "/tavri.lock")); // still ours
    }

    void unknownOptionFails()
    {
        QProcess tavri;
        // Started without startTavri(), because forwarded channels would leave nothing to read
        // from standard error.
        tavri.start(QStringLiteral(TAVRI_PROGRAM), {"--no-such-option"});
        QVERIFY(tavri.waitForFinished(30000));
        QCOMPARE(tavri.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(tavri.readAllStandardError()).contains("no-such-option"));
        // init() removed the folder, so its absence shows that a bad option ends the program
        // before it writes any data.
        QVERIFY(!QFileInfo::exists(dataFolder()));
    }
};

// The test has no windows of its own; it reaches the program's windows through xdotool.
QTEST_GUILESS_MAIN(TestTavriProcess)
#include "tst_tavriprocess.moc"
