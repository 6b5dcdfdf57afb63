// Runs the real program on the test's X server, as a user would start it.
#include "tests/common/watchedprogram.h"

#include <QSettings>
#include <QtTest>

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

// One xdotool command, never waiting long: the waits poll it.
QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestTavriProcess : public QObject {
    Q_OBJECT
private:
    // Each run of the program has this long for all its waits: the four runs,
    // with the ends they may need, stay well inside the 180 s the test has.
    static constexpr int runBudget = 20000;

    void stopTavri(testing::WatchedProgram &tavri)
    {
        PROGRAM_VERIFY(tavri, tavri.stop());
        PROGRAM_VERIFY(tavri, tavri.endedNormally() && tavri.exitCode() == 0);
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
        testing::WatchedProgram tavri(QStringLiteral(TAVRI_PROGRAM), runBudget);
        PROGRAM_VERIFY(tavri, tavri.start());
        WAIT_FOR_PROGRAM(tavri, !runFolderFromLog().isEmpty(), 15000);
        const QString runFolder = runFolderFromLog();
        QVERIFY2(runFolder.startsWith(dataFolder() + "/tmpdir."), qPrintable(runFolder));
        QVERIFY(QFileInfo(runFolder).isDir());
        QVERIFY(QFileInfo::exists(dataFolder() + "/tavri.lock"));
        WAIT_FOR_PROGRAM(tavri, !xdotool({"search", "--onlyvisible", "--name", "^Таври$"}).isEmpty(), 15000);
        WAIT_FOR_PROGRAM(tavri, readLog().contains("main screen shown"), 15000);

        stopTavri(tavri);
        QVERIFY(!QFileInfo::exists(runFolder));
        QVERIFY(!QFileInfo::exists(dataFolder() + "/tavri.lock"));
        QVERIFY(readLog().contains("info: run folder"));
    }

    void secondInstanceIsRefused()
    {
        QDir().mkpath(dataFolder());
        QLockFile held(dataFolder() + "/tavri.lock");
        QVERIFY(held.tryLock(0));

        testing::WatchedProgram tavri(QStringLiteral(TAVRI_PROGRAM), runBudget);
        PROGRAM_VERIFY(tavri, tavri.start());
        QString window;
        WAIT_FOR_PROGRAM(tavri,
                         !(window = xdotool({"search", "--onlyvisible", "--pid",
                                             QString::number(tavri.process().processId())}))
                              .isEmpty(),
                         15000);
        // Enter answers the box once it has the keyboard focus; until then
        // the key is pressed again.
        const QString box = window.section('\n', 0, 0);
        const bool answered = tavri.waitFor(
            [&] {
                if (!tavri.isRunning())
                    return true;
                xdotool({"windowfocus", box});
                xdotool({"key", "Return"});
                return false;
            },
            15000, 500);
        PROGRAM_VERIFY(tavri, answered);
        PROGRAM_VERIFY(tavri, tavri.endedNormally() && tavri.exitCode() == 1);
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

        testing::WatchedProgram tavri(QStringLiteral(TAVRI_PROGRAM), runBudget);
        PROGRAM_VERIFY(tavri, tavri.start({"-f", lesson.fileName()}));
        WAIT_FOR_PROGRAM(tavri, !runFolderFromLog().isEmpty(), 15000);
        stopTavri(tavri);
        QVERIFY(QFileInfo::exists(dataFolder() + "/tavri.lock")); // still ours
    }

    void unknownOptionFails()
    {
        testing::WatchedProgram tavri(QStringLiteral(TAVRI_PROGRAM), runBudget);
        PROGRAM_VERIFY(tavri, tavri.start({"--no-such-option"}));
        PROGRAM_VERIFY(tavri, tavri.waitForExit(15000));
        PROGRAM_VERIFY(tavri, tavri.endedNormally() && tavri.exitCode() == 1);
        PROGRAM_VERIFY(tavri, tavri.output().contains("no-such-option"));
        QVERIFY(!QFileInfo::exists(dataFolder()));
    }
};

// The test has no windows of its own; it reaches the program's windows through xdotool.
QTEST_GUILESS_MAIN(TestTavriProcess)
#include "tst_tavriprocess.moc"
