// ScreenRecorder: its command lines, the parts of a recording with pauses, the
// join and the copy, against a stand-in ffmpeg script; and one real recording
// of the virtual screen with the real ffmpeg.

#include "workspace/recorder/screenrecorder.h"

#include "platform/fakes.h"
#include "tests/common/guards.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records like ffmpeg: writes "<part name>" into the output file (the last
// argument) and ends on "q". Joins by concatenating the listed files. Its
// arguments go to calls.log. FAKE_FFMPEG=crash|nooutput|nojoin|refuse change it;
// FAKE_FFMPEG=nosound makes it end at once, as ffmpeg does, when told to record
// an audio input.
const char standInScript[] = R"SH(#!/bin/sh
dir=$(dirname "$0")
for last; do :; done
echo "$*" >> "$dir/calls.log"
case "$*" in
  *concat*)
    if [ -e "$last" ]; then
      echo "File '$last' already exists. Overwrite? [y/N]"
      read answer || exit 1
      [ "$answer" = y ] || exit 1
    fi
    [ "$FAKE_FFMPEG" = nojoin ] && exit 1
    list=$(echo "$*" | sed 's/.* -i \([^ ]*\) .*/\1/')
    : > "$last"
    sed "s/^file '\(.*\)'$/\1/" "$list" | while read -r part; do cat "$(dirname "$list")/$part" >> "$last"; done
    exit 0;;
esac
[ "$FAKE_FFMPEG" = refuse ] && exit 1
case "$FAKE_FFMPEG:$*" in
  nosound:*fake-audio*) echo "default: No such process"; exit 1;;
esac
[ "$FAKE_FFMPEG" = nooutput ] || printf '%s;' "$(basename "$last")" > "$last"
[ "$FAKE_FFMPEG" = crash ] && kill -SEGV $$
cat > /dev/null
exit 0
)SH";

// A file that cannot be opened reads as empty, just like an empty file. calls() therefore gives an
// empty string while no log exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestScreenRecorder : public QObject
{
    Q_OBJECT

private:
    // Holds the script, its log, the run folders and the saved videos. It lasts for the whole test
    // run, so a target file written by one test is still there for the next.
    QTemporaryDir m_dir;
    // Folder for the parts of the current test or data row. init() sets it.
    QString m_run;
    // This fake and the next are installed by pointer, so they have to live as long as they are
    // installed.
    platform::FakeProgramLocator m_locator;
    platform::FakeScreenCapture m_capture;

    QString calls() const { return QString::fromUtf8(readAll(m_dir.filePath("bin/calls.log"))); }

    // Records and waits until the stand-in runs.
    void startAndWait(ScreenRecorder &recorder)
    {
        // Starting is asynchronous. The part file may not exist yet when this returns, so tests
        // that depend on it wait for the file as well.
        recorder.startRecord();
        QTRY_VERIFY(recorder.isRecording());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.filePath("bin"));
        const QString script = m_dir.filePath("bin/ffmpeg");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(standInScript);
        // Closing writes the buffered script out, so that a later run does not find it incomplete.
        f.close();
        // Without the execute permission the script could not be started as a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_locator.programs.insert("ffmpeg", script);
        platform::setProgramLocator(&m_locator);
        platform::setScreenCapture(&m_capture);
    }

    void cleanupTestCase()
    {
        // The fakes are members of this object, so the global pointers to them are dropped before
        // it is destroyed.
        platform::setProgramLocator(nullptr);
        platform::setScreenCapture(nullptr);
    }

    // Qt Test calls this before every test function and, for data-driven ones, before every row.
    void init()
    {
        // Part names start again at screen_rec_0.mp4 in each recorder. A folder of its own keeps a
        // test from taking another test's part for its own when it checks that a file exists.
        m_run = m_dir.filePath(QStringLiteral("run%1").arg(QDateTime::currentMSecsSinceEpoch()));
        QDir().mkpath(m_run);
        // Tests count and search the logged runs, so the log must not hold those of an earlier
        // test.
        QFile::remove(m_dir.filePath("bin/calls.log"));
        qunsetenv("FAKE_FFMPEG");
        // With no inputs listed, a test records video only unless it sets some itself.
        m_capture.inputs.clear();
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("audio");
        QTest::newRow("no audio input: video only") << QStringList() << QStringList();
        // Two inputs are listed, and only "Mic A" may appear in the command line.
        QTest::newRow("the first input is recorded") << QStringList{"Mic A", "Mic B"}
                                                     << QStringList{"-f", "fake-audio", "-i", "Mic A"};
    }
    void arguments()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, audio);
        m_capture.inputs = inputs;
        ScreenRecorder recorder;
        recorder.setWatermark("/w/wm.png");
        const QStringList expected = m_capture.video
            + QStringList{"-i", "/w/wm.png", "-filter_complex", "overlay=0:30"} + audio
            + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-y", "/t/p.mp4"};
        QCOMPARE(recorder.recordArguments("/t/p.mp4"), expected);
    }

    void joinListNamesThePartsInOrder()
    {
        QCOMPARE(ScreenRecorder::joinList({"/run/screen_rec_0.mp4", "/run/screen_rec_1.mp4"}),
                 QByteArray("file 'screen_rec_0.mp4'\nfile 'screen_rec_1.mp4'\n"));
    }

    // Record, pause, resume, pause, resume, stop: three parts joined in order.
    void pausesMakePartsThatAreJoined()
    {
        ScreenRecorder recorder;
        recorder.setTempDirectory(m_run);
        // The spies are connected before the start, so they catch the signals from the first one
        // on.
        QSignalSpy recording(&recorder, &ScreenRecorder::recordingChanged);
        QSignalSpy paused(&recorder, &ScreenRecorder::pausedChanged);
        QSignalSpy saved(&recorder, &ScreenRecorder::videoSaved);

        startAndWait(recorder);
        for (int i = 0; i < 2; ++i) {
            recorder.pauseRecord();
            QVERIFY(recorder.isPaused());
            // The pause shows at once, but the part is listed only later, after control has gone
            // back to the event loop. After the first pause there is 1 part, after the second
            // there are 2.
            QTRY_COMPARE(recorder.parts().size(), i + 1);
            QVERIFY(recorder.isRecording()); // a pause is still a recording
            recorder.startRecord();
            QVERIFY(!recorder.isPaused());
        }
        // isRecording() stayed true through the pauses, so it cannot tell that the third process
        // has started. Its output file can.
        QTRY_VERIFY(QFileInfo::exists(m_run + "/screen_rec_2.mp4"));
        recorder.stopRecord();
        QTRY_VERIFY(!recorder.isRecording());
        QCOMPARE(recorder.getError(), QString());
        QCOMPARE(recorder.parts(), (QStringList{m_run + "/screen_rec_0.mp4", m_run + "/screen_rec_1.mp4",
                                                m_run + "/screen_rec_2.mp4"}));
        // Two pauses and two resumes make 2 x 2 = 4 changes; the stop adds none.
        QCOMPARE(paused.size(), 4);
        QCOMPARE(recording.last().at(0).toBool(), false);

        const QString target = m_dir.filePath("lesson.mp4");
        recorder.saveVideo(QUrl::fromLocalFile(target));
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0), (QVariantList{true, QString(), false}));
        QCOMPARE(readAll(m_run + "/rec_files.txt"),
                 QByteArray("file 'screen_rec_0.mp4'\nfile 'screen_rec_1.mp4'\nfile 'screen_rec_2.mp4'\n"));
        // Each part holds its own name and a semicolon, so the joined content shows both that no
        // part is missing and that the order is right.
        QCOMPARE(readAll(target), QByteArray("screen_rec_0.mp4;screen_rec_1.mp4;screen_rec_2.mp4;"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!QFileInfo::exists(m_run + QStringLiteral("/screen_rec_%1.mp4").arg(i)));
        // A successful save uses the recording up: the part files are gone and the list is empty.
        QVERIFY(recorder.parts().isEmpty());
    }

    void singlePartIsCopiedWithoutJoining()
    {
        ScreenRecorder recorder;
        recorder.setTempDirectory(m_run);
        QSignalSpy saved(&recorder, &ScreenRecorder::videoSaved);
        startAndWait(recorder);
        // No wait for the file is needed here. The script writes its part before it starts reading
        // its input, so a stop this early still leaves one.
        recorder.stopRecord();
        QTRY_VERIFY(!recorder.isRecording());
        const QString target = m_dir.filePath("single.mp4");
        recorder.saveVideo(QUrl::fromLocalFile(target));
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).at(0).toBool(), true);
        QCOMPARE(readAll(target), QByteArray("screen_rec_0.mp4;"));
        // The script treats a command line containing "concat" as a join, so its absence from the
        // log shows that a lone part went straight to the target.
        QVERIFY(!calls().contains("concat"));
    }

    void stopWhilePausedEndsAtOnce()
    {
        ScreenRecorder recorder;
        recorder.setTempDirectory(m_run);
        startAndWait(recorder);
        recorder.pauseRecord();
        QTRY_COMPARE(recorder.parts().size(), 1);
        // Connected only after the pause, so that the signal from the start is not counted.
        QSignalSpy recording(&recorder, &ScreenRecorder::recordingChanged);
        recorder.stopRecord();
        // Checked without QTRY: the signal has to come from within stopRecord() itself, because
        // the paused process has already ended.
        QCOMPARE(recording.size(), 1); // no process to wait for
        QVERIFY(!recorder.isRecording() && !recorder.isPaused());
        QCOMPARE(recorder.getError(), QString());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("hasProgram");
        QTest::addColumn<QString>("error");
        QTest::newRow("no ffmpeg") << QString() << false << "Невозможно начать запись экрана!";
        // In this mode the script writes its part first and then kills itself with a signal, so
        // the error must be reported although a file exists.
        QTest::newRow("crash while recording") << "crash" << true << "Во время записи экрана возникла ошибка";
        // Here the script exits with code 1 before it writes anything.
        QTest::newRow("ended without a file") << "refuse" << true << "Во время записи экрана возникла ошибка";
    }
    void failures()
    {
        QFETCH(QString, mode);
        QFETCH(bool, hasProgram);
        QFETCH(QString, error);
        testing::EnvGuard fake("FAKE_FFMPEG", mode.toUtf8());
        platform::FakeProgramLocator none;
        if (!hasProgram)
            platform::setProgramLocator(&none);
        ScreenRecorder recorder;
        recorder.setTempDirectory(m_run);
        QSignalSpy recording(&recorder, &ScreenRecorder::recordingChanged);
        recorder.startRecord();
        // isRecording() is false before the start as well, so it could not show that the attempt
        // is over. A last signal carrying false does.
        QTRY_VERIFY(!recording.isEmpty() && !recording.last().at(0).toBool());
        // The local locator is about to go out of scope, so the shared one has to be back in
        // place.
        platform::setProgramLocator(&m_locator);
        QCOMPARE(recorder.getError(), error);
        QVERIFY(!recorder.isRecording());
    }

    // An audio input that cannot be opened, or one without a name (what is
    // listed without a sound server), counts as none: the recording goes on
    // without sound, as one recording, and the teacher is told once.
    void unusableSoundRecordsVideoOnly_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("mode");
        // Whether the log should show a run with the audio input. An input without a name must be
        // dropped before ffmpeg is started.
        QTest::addColumn<bool>("triedSound");
        QTest::addColumn<int>("notices");
        QTest::newRow("input cannot be opened") << QStringList{"Mic"} << "nosound" << true << 1;
        QTest::newRow("input without a name") << QStringList{""} << "" << false << 1;
        QTest::newRow("no input at all") << QStringList() << "" << false << 0;
    }
    void unusableSoundRecordsVideoOnly()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, mode);
        QFETCH(bool, triedSound);
        QFETCH(int, notices);
        testing::EnvGuard fake("FAKE_FFMPEG", mode.toUtf8());
        m_capture.inputs = inputs;
        ScreenRecorder recorder;
        recorder.setTempDirectory(m_run);
        QSignalSpy notice(&recorder, &ScreenRecorder::soundUnavailable);
        QSignalSpy recording(&recorder, &ScreenRecorder::recordingChanged);
        startAndWait(recorder);
        // The attempt with sound exits before writing a file, so this file can only come from the
        // second attempt, without sound. Pausing earlier could hit the failed process.
        QTRY_VERIFY2(QFileInfo::exists(m_run + "/screen_rec_0.mp4"), qPrintable(calls()));
        // A part after a pause goes without sound from the start, unannounced.
        recorder.pauseRecord();
        QTRY_COMPARE(recorder.parts().size(), 1);
        recorder.startRecord();
        QTRY_VERIFY(QFileInfo::exists(m_run + "/screen_rec_1.mp4"));
        recorder.stopRecord();
        QTRY_VERIFY(!recorder.isRecording());
        QCOMPARE(recorder.getError(), QString());
        // The failed attempt uses up no part number: the run that replaces it writes
        // screen_rec_0.mp4 too.
        QCOMPARE(recorder.parts(), (QStringList{m_run + "/screen_rec_0.mp4", m_run + "/screen_rec_1.mp4"}));

        QCOMPARE(notice.size(), notices);
        if (notices)
            QCOMPARE(notice.at(0).at(0).toString(), QString("Звук не записывается: нет доступного микрофона"));
        // On, and off at the end: starting again without sound is the same recording.
        QCOMPARE(recording.size(), 2);
        QStringList runs = calls().split('\n', Qt::SkipEmptyParts);
        // Two parts make two runs. When sound was tried, the failed attempt comes on top, giving 3
        // and not 4, because the second part does not try again.
        QCOMPARE(runs.size(), triedSound ? 3 : 2);
        // The failed attempt is the first in the log. It is taken off so that the loop checks just
        // the runs that made the parts.
        if (triedSound)
            QVERIFY2(runs.takeFirst().contains("fake-audio"), qPrintable(calls()));
        for (const QString &run : qAsConst(runs))
            QVERIFY2(!run.contains("fake-audio") && run.contains("screen_rec_"), qPrintable(calls()));
    }

    // A new recording tries the sound again.
    void nextRecordingTriesTheSoundAgain()
    {
        m_capture.inputs = QStringList{"Mic"};
        ScreenRecorder recorder;
        recorder.setTempDirectory(m_run);
        QSignalSpy notice(&recorder, &ScreenRecorder::soundUnavailable);
        {
            // The mode has to cover both the attempt with sound and its replacement. It ends with
            // this block, so the second recording finds a working input.
            testing::EnvGuard fake("FAKE_FFMPEG", "nosound");
            startAndWait(recorder);
            QTRY_VERIFY(QFileInfo::exists(m_run + "/screen_rec_0.mp4"));
            recorder.stopRecord();
            QTRY_VERIFY(!recorder.isRecording());
        }
        QCOMPARE(notice.size(), 1);
        // Cleared so that the checks below see the second recording only.
        QFile::remove(m_dir.filePath("bin/calls.log"));
        startAndWait(recorder);
        // The name screen_rec_0.mp4 is used again and a file from the first recording may still
        // exist, so the fresh log is what shows the new run.
        QTRY_VERIFY(calls().contains("screen_rec_0.mp4"));
        recorder.stopRecord();
        QTRY_VERIFY(!recorder.isRecording());
        QVERIFY2(calls().contains("fake-audio"), qPrintable(calls()));
        // Still the one notice from the first recording: with sound working there is nothing to
        // tell.
        QCOMPARE(notice.size(), 1);
        QCOMPARE(recorder.getError(), QString());
    }

    // A join that made nothing keeps the parts, and the save can be tried again.
    void failedJoinKeepsTheParts()
    {
        ScreenRecorder recorder;
        recorder.setTempDirectory(m_run);
        QSignalSpy saved(&recorder, &ScreenRecorder::videoSaved);
        startAndWait(recorder);
        recorder.pauseRecord();
        QTRY_COMPARE(recorder.parts().size(), 1);
        recorder.startRecord();
        QTRY_VERIFY(recorder.isRecording() && QFileInfo::exists(m_run + "/screen_rec_1.mp4"));
        recorder.stopRecord();
        QTRY_VERIFY(!recorder.isRecording());

        {
            testing::EnvGuard fake("FAKE_FFMPEG", "nojoin");
            recorder.saveVideo(QUrl::fromLocalFile(m_dir.filePath("never.mp4")));
            // The wait stays inside the block, so the mode is still set when the join process
            // starts.
            QTRY_COMPARE(saved.size(), 1);
        }
        // Differs from a successful save in the first and last values: false and true here, true
        // and false there.
        QCOMPARE(saved.at(0), (QVariantList{false, QString(), true}));
        QCOMPARE(recorder.parts().size(), 2);
        QVERIFY(QFileInfo::exists(m_run + "/screen_rec_0.mp4"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("never.mp4")));

        // An old result is never mistaken for this join, nor does it make the join wait.
        QFile old(m_run + "/result_rec.mp4");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("stale");
        old.close();
        const QString target = m_dir.filePath("again.mp4");
        recorder.saveVideo(QUrl::fromLocalFile(target));
        QTRY_COMPARE(saved.size(), 2);
        QCOMPARE(saved.at(1).at(0).toBool(), true);
        // The new target holds both parts and nothing of the word "stale".
        QCOMPARE(readAll(target), QByteArray("screen_rec_0.mp4;screen_rec_1.mp4;"));
    }

    void copyReplacesTheTargetOnlyWhenComplete()
    {
        const QString target = m_dir.filePath("kept.mp4");
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("old");
        t.close();
        // A missing source must fail before the target is touched, so the old content is still
        // there afterwards.
        QVERIFY(!ScreenRecorder::copyRecording(m_dir.filePath("missing.mp4"), target));
        QCOMPARE(readAll(target), QByteArray("old"));
        QVERIFY(!ScreenRecorder::copyRecording(target, m_dir.filePath("no/such/folder/x.mp4")));

        const QString source = m_dir.filePath("new.mp4");
        QFile s(source);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // 3 << 20 is 3 x 1048576 = 3145728 bytes, so a copy working through a smaller buffer has
        // to loop, and the comparison below would show a lost or repeated block.
        s.write(QByteArray(3 << 20, 'v'));
        s.close();
        QVERIFY(ScreenRecorder::copyRecording(source, target));
        QCOMPARE(readAll(target), QByteArray(3 << 20, 'v'));
    }

    // Going away while ffmpeg records ends it and waits for it.
    void destroyingEndsTheRecording()
    {
        // The spy must be made while the recorder exists but read after it is gone, so it lives on
        // the heap, outside the recorder's block.
        QSignalSpy *recording = nullptr;
        {
            ScreenRecorder recorder;
            recorder.setTempDirectory(m_run);
            startAndWait(recorder);
            // Connected after the start, so whatever it records comes from the destruction.
            recording = new QSignalSpy(&recorder, &ScreenRecorder::recordingChanged);
        }
        QVERIFY(recording->isEmpty()); // no signal from a recorder being destroyed
        delete recording;
        QVERIFY(QFileInfo::exists(m_run + "/screen_rec_0.mp4"));
        QProcess ps;
        ps.start("pgrep", {"-f", m_run + "/screen_rec_0.mp4"});
        ps.waitForFinished();
        QCOMPARE(ps.readAllStandardOutput().trimmed(), QByteArray());
    }

    // The real ffmpeg records the virtual screen (the test runs under Xvfb),
    // with no sound server: the system's own audio inputs, and a named input
    // that ffmpeg cannot open.
    void realRecording_data()
    {
        QTest::addColumn<bool>("namedInput");
        QTest::newRow("the system's inputs") << false;
        QTest::newRow("an input that cannot be opened") << true;
    }
    void realRecording()
    {
        QFETCH(bool, namedInput);
        // Without the xcb platform there is no X screen to record, so the test is skipped and not
        // failed.
        if (qgetenv("QT_QPA_PLATFORM") != "xcb")
            QSKIP("needs an X server");
        const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
        if (ffmpeg.isEmpty() || ffprobe.isEmpty())
            QSKIP("no ffmpeg");
        // No sound server, whatever runs on this machine.
        testing::EnvGuard noServer("PULSE_SERVER", QFile::encodeName("unix:" + m_dir.filePath("no-pulse-here")));

        // The system's screen capture; its inputs, or one named input.
        struct NoSoundServer : platform::ScreenCapture {
            // True makes the capture list one input, "default", which ffmpeg cannot open because
            // no sound server answers.
            bool named = false;
            QStringList videoInputArguments() const override
            {
                return platform::systemScreenCapture().videoInputArguments();
            }
            QStringList audioInputs() const override
            {
                return named ? QStringList{"default"} : platform::systemScreenCapture().audioInputs();
            }
            QStringList audioInputArguments(const QString &device) const override
            {
                return platform::systemScreenCapture().audioInputArguments(device);
            }
        } screenOnly;
        screenOnly.named = namedInput;
        // Read up front, since the number of notices expected below depends on whether the system
        // lists an input here.
        const QStringList inputs = screenOnly.audioInputs();
        // This capture and the locator below are locals of this function, so both are replaced by
        // the shared fakes again after the recording.
        platform::setScreenCapture(&screenOnly);
        platform::FakeProgramLocator real;
        real.programs.insert("ffmpeg", ffmpeg);
        platform::setProgramLocator(&real);

        ScreenRecorder recorder;
        recorder.setTempDirectory(m_run);
        recorder.setWatermark(QStringLiteral(TAVRI_SOURCE_DIR "/config/wm.png"));
        QSignalSpy saved(&recorder, &ScreenRecorder::videoSaved);
        QSignalSpy notice(&recorder, &ScreenRecorder::soundUnavailable);
        recorder.startRecord();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.isRecording(), 10000);
        // A file that has grown shows that ffmpeg is really writing, which isRecording() alone
        // does not.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_run + "/screen_rec_0.mp4").size() > 0, 10000);
        QTest::qWait(1500); // the length of the recording itself
        recorder.stopRecord();
        // ffmpeg needs time to finish an MP4: it writes the index at the end, and without it the
        // file cannot be played.
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.isRecording(), 10000);
        // The save below needs no ffmpeg: one part is copied, not joined.
        platform::setScreenCapture(&m_capture);
        platform::setProgramLocator(&m_locator);
        QCOMPARE(recorder.getError(), QString());
        // Told once, when an input was listed that could not be recorded.
        QCOMPARE(notice.size(), inputs.isEmpty() ? 0 : 1);

        const QString target = m_dir.filePath("real.mp4");
        recorder.saveVideo(QUrl::fromLocalFile(target));
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
        QCOMPARE(saved.at(0).at(0).toBool(), true);

        QProcess probe;
        // Asks for the first video stream and the file's duration, printed as plain key=value
        // lines without section marks.
        probe.start(ffprobe, {"-v", "error", "-select_streams", "v:0", "-show_entries",
                              "stream=codec_name,width,height:format=duration", "-of", "default=nw=1", target});
        QVERIFY(probe.waitForFinished(20000));
        const QString info = QString::fromUtf8(probe.readAllStandardOutput());
        QVERIFY2(info.contains("codec_name=h264"), qPrintable(info));
        QVERIFY2(info.contains("width=1920") && info.contains("height=1080"), qPrintable(info));
        // Takes the rest of the line after "duration=": "duration=1.500000" gives 1.5. If the key
        // is missing the text is empty and converts to 0, which fails the check below.
        const double duration = info.section("duration=", 1).section('\n', 0, 0).toDouble();
        // Well under the 1.5 seconds waited, which leaves room for a slow start of the capture.
        QVERIFY2(duration > 0.5, qPrintable(info));
        // The screen only: no sound stream.
        QProcess streams;
        // No stream is selected, so every stream prints a line. A sound stream would add a second
        // one and break the exact comparison.
        streams.start(ffprobe, {"-v", "error", "-show_entries", "stream=codec_type", "-of", "default=nw=1", target});
        QVERIFY(streams.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(streams.readAllStandardOutput()).trimmed(), QString("codec_type=video"));
        // Both rows save to the same name, so the second must not find the file of the first.
        QFile::remove(target);
    }
};

// Creates the application object, whose event loop the process signals and the QTRY waits need,
// and runs the private slots as tests. The moc file is included below because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(TestScreenRecorder)
#include "tst_screenrecorder.moc"
