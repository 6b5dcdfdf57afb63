// The video link loader against a stand-in for the video tool: the exact
// arguments, the addresses it reports, failing and replaced runs.

#include "testmaker/media/lirravideoloader.h"
#include "testmaker/pages/lirraemptytest.h"
#include "platform/fakes.h"
#include "tests/common/guards.h"
#include "tests/testmaker/testsupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// The program lookup of one test: the given video tool, or none.
class LocatorGuard
{
public:
    // An empty path registers nothing, so the lookup finds no tool. The fake is already installed
    // when this body runs, because members are built first.
    explicit LocatorGuard(const QString &videoTool)
    {
        if (!videoTool.isEmpty())
            m_locator.programs.insert(QStringLiteral("youtube-dl"), videoTool);
    }

private:
    platform::FakeProgramLocator m_locator;
    // This member takes the address of m_locator and so must stay declared after it. Members are
    // destroyed in reverse order, which ends the installation while the locator still exists.
    testing::FakeGuard<platform::ProgramLocator> m_installed{platform::setProgramLocator, &m_locator};
};

// Each run notes its arguments and counts itself; what it prints depends on
// the link: "slow" hangs, "fail" exits 1, "error" reports an error.
const char *const kStandIn =
    "dir='%1'\n"
    "for a; do link=\"$a\"; done\n"
    "if [ \"$1\" = --list-thumbnails ]; then kind=thumbnail; else kind=video; fi\n"
    "printf '%s\\n' \"$@\" > \"$dir/args-$kind\"\n"
    "echo run >> \"$dir/runs-$kind\"\n"
    "case \"$link\" in\n"
    "  *slow*) echo $$ > \"$dir/pid-$kind\"; exec sleep 60;;\n"
    "  *fail*) echo \"half an answer http://no.example/x\"; exit 1;;\n"
    "  *error*) if [ $kind = video ]; then echo \"ERROR: Unsupported URL: $link\"; exit 0; fi;;\n"
    "  *none*) echo \"nothing here\"; exit 0;;\n"
    "esac\n"
    "if [ $kind = thumbnail ]; then\n"
    "  printf '[info] Available thumbnails:\\nID width height URL\\n0 120 90 https://i.example/0.jpg\\n'\n"
    "  printf '1 320 180 https://i.example/1.jpg\\n2 480 360 http://i.example/2.jpg\\n3 1280 720 https://i.example/3.jpg\\n'\n"
    "else\n"
    "  printf 'https://stream.example/v.mp4?id=1 and more words\\nhttps://stream.example/second\\n'\n"
    "fi\n";

// This is also true when the loader has no process at all, so the tests first wait for a signal or
// a run file that proves the runs took place.
bool allEnded(const LirraVideoLoader &loader)
{
    const QList<QProcess *> processes = loader.findChildren<QProcess *>();
    for (const QProcess *process : processes) {
        if (process->state() != QProcess::NotRunning)
            return false;
    }
    return true;
}

// The script writes its own process number and then uses exec, so the same number belongs to the
// sleep that follows. The shell creates the file before it fills it, hence an empty file counts as
// not running. The check reads /proc and so works on Linux only.
bool running(const QString &pidFile)
{
    if (!QFileInfo::exists(pidFile))
        return false;
    const QByteArray pid = readFile(pidFile).trimmed();
    return !pid.isEmpty() && QFileInfo::exists("/proc/" + pid);
}

} // namespace

class TestLirraVideoLoader : public QObject
{
    Q_OBJECT

private:
    // Made anew in init() for each test and each data row, so the run counters in the folder start
    // from nothing.
    QTemporaryDir *m_dir = nullptr;
    QString m_tool;

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList lines(const QString &name) const
    {
        // The last line end would otherwise add an empty entry. Without it, size() on a runs file
        // is the number of runs.
        return QString::fromUtf8(readFile(path(name))).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        // arg() fills in the folder at %1 and leaves the %s of the script's printf alone.
        m_tool = writeScript(m_dir->path(), "video-tool", QString(kStandIn).arg(m_dir->path()).toUtf8());
    }
    // QtTest calls this after a failed test too, so the folder goes away in either case.
    void cleanup() { delete m_dir; }

    void outputParsing_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("stream");
        QTest::addColumn<QString>("thumbnail");
        // One output is read in two ways: the stream address stops at the first blank, while the
        // thumbnail address keeps the line to its end.
        QTest::newRow("link, blank, text") << "https://s.example/a.mp4?x=1 rest of line\n"
                                           << "https://s.example/a.mp4?x=1" << "https://s.example/a.mp4?x=1 rest of line";
        // With two addresses the stream takes the first and the thumbnail the last. "junk" is
        // passed over, and the carriage return does not stay on either result.
        QTest::newRow("first stream, last thumbnail")
            << "junk\nhttp://a.example/1\r\nhttps://b.example/2\r\n" << "http://a.example/1" << "https://b.example/2";
        // Another scheme and a single slash after "http:" both fail to count as an address, so
        // both results are empty.
        QTest::newRow("no address") << "ftp://a.example/1 and http:/broken\n" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void outputParsing()
    {
        QFETCH(QString, output);
        QFETCH(QString, stream);
        QFETCH(QString, thumbnail);
        QCOMPARE(LirraVideoLoader::streamAddress(output), stream);
        QCOMPARE(LirraVideoLoader::thumbnailAddress(output), thumbnail);
    }

    void exactArgumentsAndAddresses()
    {
        // The guard comes before the loader, so the lookup is in place when loadVideo() runs and
        // lasts until the loader is destroyed.
        LocatorGuard guard(m_tool);
        LirraVideoLoader loader;
        QSignalSpy video(&loader, &LirraVideoLoader::loadedVideo);
        QSignalSpy thumbnail(&loader, &LirraVideoLoader::loadedThumbnail);
        // The "&" and the "-o" would matter to a shell or an option parser. The argument files
        // below show that the link arrives whole, as one argument.
        const QString link = "https://video.example/watch?v=1&t=-o";
        loader.loadVideo(link);
        // The two runs are separate processes that may finish in either order, so each signal is
        // waited for by itself.
        QTRY_COMPARE(video.count(), 1);
        QTRY_COMPARE(thumbnail.count(), 1);
        // The script prints this address followed by "and more words" and then a second address.
        // Only the first line up to its blank may arrive.
        QCOMPARE(video.at(0).at(0).toString(), QString("https://stream.example/v.mp4?id=1"));
        // The last listed thumbnail, as listed.
        QCOMPARE(thumbnail.at(0).at(0).toString(), QString("https://i.example/3.jpg"));
        // The "--" before the link ends the options, so what follows is read as an address.
        QCOMPARE(lines("args-video"), QStringList({"-f", "best", "--write-thumbnail", "-g", "--", link}));
        QCOMPARE(lines("args-thumbnail"), QStringList({"--list-thumbnails", "--", link}));
    }

    void emptyLinkClearsAtOnce()
    {
        LocatorGuard guard(m_tool);
        LirraVideoLoader loader;
        QSignalSpy video(&loader, &LirraVideoLoader::loadedVideo);
        QSignalSpy thumbnail(&loader, &LirraVideoLoader::loadedThumbnail);
        loader.loadVideo(QString());
        // There is no waiting here: both signals must have come before loadVideo() returns, each
        // with an empty address that clears the old value.
        QCOMPARE(video.count(), 1);
        QCOMPARE(thumbnail.count(), 1);
        QVERIFY(video.at(0).at(0).toString().isEmpty());
        QVERIFY(thumbnail.at(0).at(0).toString().isEmpty());
        QVERIFY(loader.findChildren<QProcess *>().isEmpty());
        QVERIFY(!QFileInfo::exists(path("runs-video")));
    }

    // Whatever a link holds, it never reaches the tool as an option.
    void onlyInternetLinksReachTheTool_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("an option") << "--exec=touch x";
        QTest::newRow("short option") << "-o/tmp/x";
        QTest::newRow("local file") << "file:///etc/passwd";
        QTest::newRow("other scheme") << "ftp://video.example/a";
        // The scheme is accepted here but the host is empty, so the scheme alone is not enough.
        QTest::newRow("no host") << "http:///path";
        QTest::newRow("not a link") << "just words";
        QTest::newRow("blank in the host") << "https://video example/";
    }
    void onlyInternetLinksReachTheTool()
    {
        QFETCH(QString, link);
        LocatorGuard guard(m_tool);
        LirraVideoLoader loader;
        QSignalSpy video(&loader, &LirraVideoLoader::loadedVideo);
        QSignalSpy error(&loader, &LirraVideoLoader::error);
        // The expected message has to be announced before the call. QtTest also fails the test if
        // it never comes.
        QTest::ignoreMessage(QtWarningMsg, "video link refused: not an http or https address with a host");
        loader.loadVideo(link);
        QCOMPARE(error.count(), 1);
        // A refused link still sends one empty video address, so a listener does not keep the
        // stream of the link before.
        QCOMPARE(video.count(), 1);
        QVERIFY(video.at(0).at(0).toString().isEmpty());
        QVERIFY(loader.findChildren<QProcess *>().isEmpty());
        QVERIFY(!QFileInfo::exists(path("runs-video")));
    }

    // The script exits with 0 for this link, so the failure shows only in the text it prints. The
    // thumbnail run skips that branch and prints its usual list.
    void errorOutputEmitsNoStream()
    {
        LocatorGuard guard(m_tool);
        LirraVideoLoader loader;
        QSignalSpy video(&loader, &LirraVideoLoader::loadedVideo);
        QSignalSpy thumbnail(&loader, &LirraVideoLoader::loadedThumbnail);
        QTest::ignoreMessage(QtWarningMsg, "ERROR: : Unsupported URL: https://error.example/1\n");
        loader.loadVideo("https://error.example/1");
        QTRY_COMPARE(thumbnail.count(), 1);
        // A missing signal proves something only after both processes have ended.
        QTRY_VERIFY(allEnded(loader));
        QCOMPARE(video.count(), 0);
        // A reported error is not tried again, unlike the exit code 1 of the "fail" links.
        QCOMPARE(lines("runs-video").size(), 1);
    }

    void outputWithoutAddressEmitsNothing()
    {
        LocatorGuard guard(m_tool);
        LirraVideoLoader loader;
        QSignalSpy video(&loader, &LirraVideoLoader::loadedVideo);
        QSignalSpy thumbnail(&loader, &LirraVideoLoader::loadedThumbnail);
        loader.loadVideo("https://none.example/1");
        // No signal is expected, so the run files serve as the sign that both runs started: one
        // line from each makes 2.
        QTRY_COMPARE(lines("runs-video").size() + lines("runs-thumbnail").size(), 2);
        QTRY_VERIFY(allEnded(loader));
        QCOMPARE(video.count() + thumbnail.count(), 0);
    }

    void newLinkEndsTheOldRuns()
    {
        LocatorGuard guard(m_tool);
        LirraVideoLoader loader;
        QSignalSpy video(&loader, &LirraVideoLoader::loadedVideo);
        QSignalSpy thumbnail(&loader, &LirraVideoLoader::loadedThumbnail);
        loader.loadVideo("https://slow.example/1");
        // Both old runs must really be sleeping before the next link comes, or there would be
        // nothing to end.
        QTRY_VERIFY(running(path("pid-video")) && running(path("pid-thumbnail")));
        loader.loadVideo("https://video.example/2");
        QTRY_VERIFY(!running(path("pid-video")) && !running(path("pid-thumbnail")));
        // The count of 1 belongs to the second link alone, as the ended runs may not report
        // anything.
        QTRY_COMPARE(video.count(), 1);
        QTRY_COMPARE(thumbnail.count(), 1);
        QCOMPARE(video.at(0).at(0).toString(), QString("https://stream.example/v.mp4?id=1"));
        QCOMPARE(lines("args-video").last(), QString("https://video.example/2"));
        // Only the two processes of the current link may stay with the loader, so replaced runs do
        // not pile up.
        QTRY_COMPARE(loader.findChildren<QProcess *>().size(), 2);

        // The page's deletion ends its runs as well.
        QFile::remove(path("pid-video"));
        auto *doomed = new LirraVideoLoader;
        doomed->loadVideo("https://slow.example/3");
        QTRY_VERIFY(running(path("pid-video")));
        delete doomed;
        // This check does not wait, so the process must be gone by the time the destructor
        // returns.
        QVERIFY(!running(path("pid-video")));
    }

    // A failing run starts again a few times, after a pause, then gives up.
    void failingRunsAreRetriedAFewTimes_data()
    {
        QTest::addColumn<bool>("startable");
        QTest::newRow("tool exits 1") << true;
        QTest::newRow("tool cannot start") << false;
    }
    void failingRunsAreRetriedAFewTimes()
    {
        QFETCH(bool, startable);
        // The file holds a script but is meant to lack the right to run, so the start itself fails
        // and no exit code ever comes.
        const QString broken = path("not-executable");
        writeFile(broken, "#!/bin/sh\n");
        LocatorGuard guard(startable ? m_tool : broken);
        LirraVideoLoader loader;
        QSignalSpy video(&loader, &LirraVideoLoader::loadedVideo);
        QSignalSpy error(&loader, &LirraVideoLoader::error);
        QElapsedTimer timer;
        timer.start();
        loader.loadVideo("https://fail.example/1");
        // The limit allows for all pauses, two spare ones and ten seconds for the runs. With 3
        // restarts and a pause of 1000 ms, for example, it would be 5 * 1000 + 10000 = 15000 ms.
        const int budget = (LirraVideoLoader::kMaxRestarts + 2) * LirraVideoLoader::kRestartPauseMs + 10000;
        QTRY_COMPARE_WITH_TIMEOUT(error.count(), 2, budget); // one for each run
        // The lower bound shows that the loader waited before each restart and did not start again
        // at once.
        QVERIFY(timer.elapsed() >= LirraVideoLoader::kMaxRestarts * LirraVideoLoader::kRestartPauseMs);
        if (startable) {
            // The first run is not a restart, hence the one extra line. The row with the broken
            // tool is left out because its script never runs and so counts nothing.
            QCOMPARE(lines("runs-video").size(), LirraVideoLoader::kMaxRestarts + 1);
            QCOMPARE(lines("runs-thumbnail").size(), LirraVideoLoader::kMaxRestarts + 1);
        }
        // The script prints an address before it exits with 1, and output of a failed run must not
        // be taken as a stream.
        QCOMPARE(video.count(), 0);
        QVERIFY(allEnded(loader));
    }

    void missingToolIsReported()
    {
        // The braces are needed: with round brackets this line would declare a function instead of
        // an object.
        LocatorGuard guard{QString()};
        LirraVideoLoader loader;
        QSignalSpy error(&loader, &LirraVideoLoader::error);
        QTest::ignoreMessage(QtWarningMsg, "no video tool installed (yt-dlp or youtube-dl)");
        loader.loadVideo("https://video.example/1");
        QCOMPARE(error.count(), 1);
        QVERIFY(loader.findChildren<QProcess *>().isEmpty());
    }

    // Whatever way a link gives no stream, the loader says so once.
    void everyLostStreamIsReported_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("withTool");
        // An empty text means that the row asks for no particular message. A warning that was not
        // announced is printed but does not fail the test.
        QTest::addColumn<QString>("warning");
        QTest::newRow("refused") << "just words" << true << "video link refused: not an http or https address with a host";
        QTest::newRow("no tool") << "https://video.example/1" << false << "no video tool installed (yt-dlp or youtube-dl)";
        QTest::newRow("tool reports an error") << "https://error.example/1" << true << "";
        QTest::newRow("no address") << "https://none.example/1" << true << "";
        QTest::newRow("tool keeps failing") << "https://fail.example/1" << true << "";
    }
    void everyLostStreamIsReported()
    {
        QFETCH(QString, link);
        QFETCH(bool, withTool);
        QFETCH(QString, warning);
        LocatorGuard guard(withTool ? m_tool : QString());
        LirraVideoLoader loader;
        QSignalSpy failed(&loader, &LirraVideoLoader::streamFailed);
        QSignalSpy video(&loader, &LirraVideoLoader::loadedVideo);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        // The first two rows fail inside this call, so the wait below ends at once for them. The
        // others need their processes to finish first.
        loader.loadVideo(link);
        const int budget = (LirraVideoLoader::kMaxRestarts + 2) * LirraVideoLoader::kRestartPauseMs + 10000;
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, budget);
        QTRY_VERIFY(allEnded(loader));
        // The count is read again after both runs have ended, so a second report from a later run
        // would be caught.
        QCOMPARE(failed.count(), 1);
        // loadedVideo may still be emitted for a lost stream, as it is for a refused link, but
        // only with an empty address.
        for (const QList<QVariant> &arguments : qAsConst(video))
            QVERIFY(arguments.at(0).toString().isEmpty());
    }

    // A page tells of a link that gave no video after the link itself, and
    // takes the same link again as a new try.
    void pageTellsOfAFailedLinkAndTriesItAgain()
    {
        LocatorGuard guard(m_tool);
        QTemporaryDir project;
        LirraEmptyTest page(project.path(), QDomElement());
        // Both signals write into one list, which makes their order testable and not just their
        // number.
        QStringList events;
        connect(&page, &LirraCustomTest::sourceVideoChanged, &page, [&](const QString &link) { events << "link " + link; });
        connect(&page, &LirraCustomTest::videoFailedChanged, &page,
                [&](bool failed) { events << (failed ? "failed" : "cleared"); });

        QTest::ignoreMessage(QtWarningMsg, "video link refused: not an http or https address with a host");
        page.setSourceVideo("just words");
        QTRY_VERIFY(page.videoFailed());
        QCOMPARE(events, QStringList({"link just words", "failed"}));
        QCOMPARE(page.sourceVideo(), QString("just words"));

        events.clear();
        page.setSourceVideo("https://error.example/2");
        // The old failure is cleared before the new link is announced, and both happen inside the
        // setter, so a listener never sees the new link with the old flag.
        QCOMPARE(events, QStringList({"cleared", "link https://error.example/2"}));
        QTRY_VERIFY(page.videoFailed());
        // One run in all shows that the refused link before it did not start the tool.
        QCOMPARE(lines("runs-video").size(), 1);
        // The same link again runs the tool again, and fails again.
        events.clear();
        page.setSourceVideo("https://error.example/2");
        QVERIFY(!page.videoFailed());
        QTRY_VERIFY(page.videoFailed());
        // The link did not change, so there is no "link" entry. Only the flag goes down and up
        // again while the tool runs a second time.
        QCOMPARE(events, QStringList({"cleared", "failed"}));
        QCOMPARE(lines("runs-video").size(), 2);

        // A link that works clears the flag, and no late failure sets it.
        page.setSourceVideo("https://video.example/3");
        QVERIFY(!page.videoFailed());
        QTRY_COMPARE(page.video(), QString("https://stream.example/v.mp4?id=1"));
        // A failure that is still queued gets its chance to arrive here, before the flag is read
        // for the last time.
        QCoreApplication::processEvents();
        QVERIFY(!page.videoFailed());
    }

    // The page's link goes through its loader into its video and thumbnail.
    void pageTakesTheAddresses()
    {
        LocatorGuard guard(m_tool);
        QTemporaryDir project;
        LirraEmptyTest page(project.path(), QDomElement());
        page.setSourceVideo("https://video.example/3");
        QTRY_COMPARE(page.video(), QString("https://stream.example/v.mp4?id=1"));
        QTRY_COMPARE(page.tumbnail(), QString("https://i.example/3.jpg"));
        // An empty link clears both addresses within the call, so the checks after it do not wait.
        page.setSourceVideo(QString());
        QVERIFY(page.video().isEmpty());
        QVERIFY(page.tumbnail().isEmpty());
    }
};

// A QCoreApplication is enough here, since processes and timers need only an event loop, so the
// test runs without a display.
QTEST_GUILESS_MAIN(TestLirraVideoLoader)
#include "tst_lirravideoloader.moc"
