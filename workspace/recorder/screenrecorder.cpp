/*
 * Drives two ffmpeg processes and announces state from their signals rather than from the calls
 * that ask for it. A new recording starts in startRecord, becomes visible to QML when the process
 * reports started, and ends in onRecordFinished, which adds the part to m_parts; pausing differs
 * only in that m_paused keeps the recording open for a further part. Saving goes from saveVideo
 * through the join, when there are two parts or more, to copyTask on the thread pool, whose
 * outcome is applied back on the GUI thread. The flags m_paused, m_finishAsked and m_destroying
 * tell the finish handler why a process ended, so they are set before the process is asked to
 * finish.
 */
#include "workspace/recorder/screenrecorder.h"

#include "platform/programlocator.h"
#include "platform/screencapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QtConcurrent>
#include <QtDebug>

namespace {

const char *const startFailedText = "Невозможно начать запись экрана!";
const char *const recordFailedText = "Во время записи экрана возникла ошибка";
const char *const saveFailedText = "Невозможно сохранить запись экрана!";
const char *const noSoundText = "Звук не записывается: нет доступного микрофона";

// What the copy task did; applied to the recorder on the GUI thread.
struct CopyOutcome {
    bool ok = false;
    bool joined = false; // the parts were replaced by the joined file
    QString current;     // the file that was (or was to be) copied
};

// Runs on a pool thread and works on its own copies of the lists and paths, so the recorder may
// change meanwhile. With fewer than two parts, current is copied directly and joined stays unused.
CopyOutcome copyTask(QStringList parts, QString current, QString joined, QString target)
{
    CopyOutcome outcome;
    outcome.current = current;
    if (parts.size() > 1) {
        // A join that made nothing keeps the parts, so the save can be tried again.
        if (!QFileInfo::exists(joined)) {
            qInfo() << "joined recording missing:" << joined;
            return outcome;
        }
        for (const QString &part : qAsConst(parts))
            QFile::remove(part);
        // From here the parts are gone, so the recorder must learn of the joined file even when
        // the copy below fails; a second save then copies that file without another join.
        outcome.joined = true;
        outcome.current = joined;
        qInfo() << "done concat";
    }
    outcome.ok = ScreenRecorder::copyRecording(outcome.current, target);
    if (outcome.ok)
        QFile::remove(outcome.current);
    return outcome;
}

} // namespace

ScreenRecorder::ScreenRecorder(QObject *parent)
    : QObject(parent)
{
    // ffmpeg logs to its error channel; merged, that text arrives through readyReadStandardOutput
    // as well and one handler per process is enough.
    for (QProcess *process : {&m_recordProcess, &m_concatProcess})
        process->setProcessChannelMode(QProcess::MergedChannels);

    connect(&m_recordProcess, &QProcess::started, this, [this] {
        // A part started again without sound continues the same recording.
        if (!m_recording) {
            m_recording = true;
            emit recordingChanged(true);
        }
        if (m_soundNoticeDue) {
            m_soundNoticeDue = false;
            // Every later part started without sound makes the notice due again; this flag limits
            // it to one per recording.
            if (!m_soundNoticeGiven) {
                m_soundNoticeGiven = true;
                emit soundUnavailable(QString::fromUtf8(noSoundText));
            }
        }
        // Paused or stopped while ffmpeg was still starting.
        if (m_finishWhenStarted) {
            m_finishWhenStarted = false;
            askToFinish(m_recordProcess);
        }
    });
    connect(&m_recordProcess, &QProcess::errorOccurred, this, &ScreenRecorder::onRecordError);
    connect(&m_recordProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ScreenRecorder::onRecordFinished);
    connect(&m_recordProcess, &QProcess::readyReadStandardOutput, this,
            [this] { qInfo().noquote() << QString::fromLocal8Bit(m_recordProcess.readAllStandardOutput()); });

    connect(&m_concatProcess, &QProcess::errorOccurred, this, &ScreenRecorder::onConcatError);
    connect(&m_concatProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &ScreenRecorder::onConcatFinished);
    connect(&m_concatProcess, &QProcess::readyReadStandardOutput, this,
            [this] { qInfo().noquote() << QString::fromLocal8Bit(m_concatProcess.readAllStandardOutput()); });
}

// A running part is given up to five seconds to close its file and is killed after that.
// m_destroying comes first because waitForFinished delivers the finish signal from inside the
// wait, and onRecordFinished must then neither start the part again nor announce the end.
ScreenRecorder::~ScreenRecorder()
{
    if (m_recordProcess.state() == QProcess::NotRunning)
        return;
    m_destroying = true;
    finishRecordProcess();
    if (m_paused) {
        m_paused = false;
        emit pausedChanged(false);
        m_recording = false;
        emit recordingChanged(false);
    }
    if (!m_recordProcess.waitForFinished(5000))
        m_recordProcess.kill();
}

QString ScreenRecorder::program() const
{
    return platform::findProgram(QStringLiteral("ffmpeg"));
}

QString ScreenRecorder::tempFile(const QString &name) const
{
    return QDir(m_tempDirectory).filePath(name);
}

void ScreenRecorder::setWatermark(const QString &path)
{
    m_watermark = path;
}

QString ScreenRecorder::watermark() const
{
    return m_watermark.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wm.png"))
                                 : m_watermark;
}

void ScreenRecorder::askToFinish(QProcess &process)
{
    // ffmpeg ends the file properly on "q".
    process.write("q");
    // The channel closes only after the queued "q" has been written. Killing the process instead
    // would leave an MP4 without its index, which players cannot open.
    process.closeWriteChannel();
}

QStringList ScreenRecorder::recordArguments(const QString &partFile) const
{
    // Both answers are dropped, so asking for the command line changes nothing in the recorder.
    bool withSound = false, soundLost = false;
    return buildArguments(partFile, &withSound, &soundLost);
}

// withSound tells whether an audio input is in the command; soundLost tells that one was listed
// but is not used. With no inputs at all both are false and the user gets no notice; with a single
// blank name withSound is false and soundLost is true.
QStringList ScreenRecorder::buildArguments(const QString &partFile, bool *withSound, bool *soundLost) const
{
    const platform::ScreenCapture &capture = platform::screenCapture();
    QStringList arguments = capture.videoInputArguments();
    // The picture is a further ffmpeg input, and the filter lays it over the capture at x 0, y 30.
    arguments << QStringLiteral("-i") << watermark() << QStringLiteral("-filter_complex")
              << QStringLiteral("overlay=0:30");
    const QStringList inputs = capture.audioInputs();
    qInfo() << "audio input devices:" << inputs.size();
    for (const QString &name : inputs)
        qDebug().noquote() << "Device name: " + name;
    // An input without a name is what is listed when no sound server answers:
    // there is nothing to record from.
    const bool usable = !inputs.isEmpty() && !inputs.first().trimmed().isEmpty();
    *withSound = usable && !m_withoutSound;
    *soundLost = !inputs.isEmpty() && !*withSound;
    if (*withSound)
        arguments << capture.audioInputArguments(inputs.first());
    // Options after the last input apply to the output file. "ultrafast" trades file size for less
    // load while recording, and "-y" is needed because each recording starts again at
    // screen_rec_0.mp4 and ffmpeg would otherwise ask before overwriting.
    arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
              << QStringLiteral("ultrafast") << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p")
              << QStringLiteral("-y") << partFile;
    return arguments;
}

// Only file names are listed: ffmpeg resolves them against the folder of the list file, which is
// the same temporary folder. A part /tmp/run/screen_rec_1.mp4 becomes the line file
// 'screen_rec_1.mp4'.
QByteArray ScreenRecorder::joinList(const QStringList &parts)
{
    QByteArray list;
    for (const QString &part : parts)
        list += "file '" + QFileInfo(part).fileName().toUtf8() + "'\n";
    return list;
}

void ScreenRecorder::setTempDirectory(QString path)
{
    m_tempDirectory = path;
}

// Starts a new recording, or the next part of a paused one. While the previous part is still being
// closed the call does nothing, since that part is not yet in m_parts and the next file name is
// derived from their number.
void ScreenRecorder::startRecord()
{
    if (m_recordProcess.state() != QProcess::NotRunning)
        return;
    if (m_paused) {
        // With parts 0 and 1 finished the size is 2, so the next file is screen_rec_2.mp4 and no
        // earlier part is overwritten.
        m_currentPart = tempFile(QStringLiteral("screen_rec_%1.mp4").arg(m_parts.size()));
        m_paused = false;
        emit pausedChanged(false);
    } else {
        m_parts.clear();
        m_currentPart = tempFile(QStringLiteral("screen_rec_0.mp4"));
        // Each recording tries the sound again and says once when it cannot.
        m_withoutSound = false;
        m_soundNoticeGiven = false;
    }
    m_soundNoticeDue = false;
    m_error.clear();
    startPart();
}

// Starts ffmpeg for m_currentPart, both for a fresh part and for the second try without sound,
// which reuses the same file name.
void ScreenRecorder::startPart()
{
    bool soundLost = false;
    const QStringList arguments = buildArguments(m_currentPart, &m_partHasSound, &soundLost);
    qInfo() << arguments;
    // Only ever raised here: a notice already made due by onRecordFinished must survive this call.
    if (soundLost)
        m_soundNoticeDue = true;
    m_finishWhenStarted = false;
    // A request left over from the previous part would make onRecordFinished take a failed audio
    // input for a wanted end.
    m_finishAsked = false;
    m_recordProcess.start(program(), arguments, QIODevice::ReadWrite);
}

void ScreenRecorder::pauseRecord()
{
    if (!m_recording || m_paused)
        return;
    // Set before ffmpeg is asked to end, so that onRecordFinished sees a pause and leaves the
    // recording open.
    m_paused = true;
    emit pausedChanged(true);
    finishRecordProcess();
}

// Remembers that the end was wanted, then sends "q" at once or leaves it to the started handler.
// With no process running it does nothing.
void ScreenRecorder::finishRecordProcess()
{
    if (m_recordProcess.state() != QProcess::NotRunning)
        m_finishAsked = true;
    if (m_recordProcess.state() == QProcess::Running)
        askToFinish(m_recordProcess);
    else if (m_recordProcess.state() == QProcess::Starting)
        m_finishWhenStarted = true;
}

void ScreenRecorder::stopRecord()
{
    finishRecordProcess();
    // In a pause the process has usually ended already, so no finish signal would clear the flags;
    // otherwise onRecordFinished announces the end once the file is closed.
    if (m_paused) {
        m_paused = false;
        emit pausedChanged(false);
        m_recording = false;
        emit recordingChanged(false);
    }
}

void ScreenRecorder::onRecordError(QProcess::ProcessError error)
{
    qInfo() << "ffmpeg process error: " << error;
    // Only a start that failed is a failed start; a crash later ends in
    // onRecordFinished as an error during the recording.
    if (error != QProcess::FailedToStart)
        return;
    // A process that fails to start sends no finished signal, so the state is cleared here. A
    // pause can be pending too, when it was asked for while a further part was starting.
    const bool wasPaused = m_paused;
    m_recording = false;
    m_error = QString::fromUtf8(startFailedText);
    if (wasPaused) {
        m_paused = false;
        emit pausedChanged(false);
    }
    emit recordingChanged(false);
}

void ScreenRecorder::onRecordFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    // ffmpeg that ends by itself with nothing recorded while it was to record
    // sound could not open the audio input (no sound server, a device that is
    // gone): the part starts again without sound.
    if (m_partHasSound && !m_finishAsked && !m_destroying
        && (exitStatus == QProcess::CrashExit || exitCode != 0) && QFileInfo(m_currentPart).size() <= 0) {
        // A missing file has size 0 as well, so it counts as nothing recorded. The second try has
        // m_partHasSound false, which keeps this branch from repeating.
        qInfo() << "exit" << exitCode << exitStatus << "- the audio input cannot be recorded, recording without sound";
        QFile::remove(m_currentPart);
        m_withoutSound = true;
        m_soundNoticeDue = true;
        startPart();
        return;
    }
    // Added before the pause check, because a resumed recording counts m_parts to name its next
    // file.
    m_parts.append(m_currentPart);
    if (m_paused)
        return;
    qInfo() << "exit" << exitCode << exitStatus;
    m_recording = false;
    // The error is stored before recordingChanged is emitted, so a handler that calls getError
    // finds it.
    if (!QFileInfo::exists(m_currentPart) || exitStatus == QProcess::CrashExit)
        m_error = QString::fromUtf8(recordFailedText);
    if (!m_destroying)
        emit recordingChanged(false);
}

void ScreenRecorder::saveVideo(QUrl path)
{
    // Kept in a member because with several parts the copy starts only after the join has
    // finished.
    m_saveTarget = path;
    if (m_parts.size() < 2) {
        startCopy();
        return;
    }
    QSaveFile list(tempFile(QStringLiteral("rec_files.txt")));
    if (!list.open(QIODevice::WriteOnly) || list.write(joinList(m_parts)) < 0 || !list.commit()) {
        qInfo() << "failed open rec_files.txt";
        failSave(QString::fromUtf8(saveFailedText));
        return;
    }
    // The join has no overwrite switch: an old result would make ffmpeg ask
    // on its input, so it goes first, and the input is closed as well.
    const QString joined = tempFile(QStringLiteral("result_rec.mp4"));
    QFile::remove(joined);
    // "-safe 0" lets the list name any file, and "-c copy" takes the streams over without encoding
    // them again.
    const QStringList arguments{QStringLiteral("-safe"), QStringLiteral("0"), QStringLiteral("-f"),
                                QStringLiteral("concat"), QStringLiteral("-i"),
                                tempFile(QStringLiteral("rec_files.txt")), QStringLiteral("-c"),
                                QStringLiteral("copy"), joined};
    m_concatProcess.start(program(), arguments, QIODevice::ReadWrite);
    m_concatProcess.closeWriteChannel();
}

void ScreenRecorder::onConcatFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    qInfo() << "concatProcess exit" << exitCode << exitStatus;
    // copyTask looks for the joined file itself, so a join that made nothing ends there as a
    // failed save with the parts kept.
    startCopy();
}

void ScreenRecorder::onConcatError(QProcess::ProcessError error)
{
    qInfo() << "ffmpeg process error: " << error;
    // A crash also ends in onConcatFinished, which reports the missing result.
    if (error == QProcess::FailedToStart)
        failSave(QString::fromUtf8(saveFailedText));
}

// Ends a save that never reached the copy task. The parts stay in m_parts, so saveVideo can be
// called again.
void ScreenRecorder::failSave(const QString &message)
{
    m_error = message;
    m_saveTarget.clear();
    emit videoSaved(false, m_error, false);
}

void ScreenRecorder::startCopy()
{
    auto *watcher = new QFutureWatcher<CopyOutcome>;
    connect(watcher, &QFutureWatcher<CopyOutcome>::finished, this, [this, watcher] {
        // Runs on the GUI thread. When the parts were joined, the joined file takes their place,
        // and with m_parts empty the next saveVideo goes straight to the copy.
        const CopyOutcome outcome = watcher->result();
        watcher->deleteLater();
        if (outcome.joined) {
            m_parts.clear();
            m_currentPart = outcome.current;
        }
        m_saveTarget.clear();
        // Asks for the dialog only when the save failed and the recording is still on disk, so
        // that another target can be chosen.
        const bool showDialog = !outcome.ok && QFileInfo::exists(m_currentPart);
        emit videoSaved(outcome.ok, QString(), showDialog);
    });
    watcher->setFuture(QtConcurrent::run(copyTask, m_parts, m_currentPart,
                                         tempFile(QStringLiteral("result_rec.mp4")), m_saveTarget.toLocalFile()));
}

bool ScreenRecorder::copyRecording(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Written beside the target and renamed over it at the end: the old file
    // stays whole until the new one is complete.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        qInfo() << "error remove file while saving screen rec" << target;
        return false;
    }
    QByteArray buffer;
    // Copies in pieces of 1 MiB, so a long recording is never held in memory whole. An empty piece
    // means either the end or a read error, which the check after the loop tells apart.
    while (!(buffer = in.read(1 << 20)).isEmpty()) {
        if (out.write(buffer) != buffer.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFile::NoError) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        qInfo() << "error remove file while saving screen rec" << target;
        return false;
    }
    return true;
}
