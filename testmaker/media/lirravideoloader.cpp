/*
 * Runs the video tool twice for one link, once for the stream address and once for the thumbnail,
 * and reports the results by signals. loadVideo() drops the runs of the previous link, checks the
 * new one and starts both processes side by side. Their finished signals lead to onLoadedVideo()
 * and onLoadedThumbnail(), which parse the output, while a failed process goes to restart() for
 * another try after a pause. Each run has its own Run record, so one can fail while the other
 * delivers.
 */
#include "testmaker/media/lirravideoloader.h"

#include "platform/programlocator.h"

#include <QDebug>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

LirraVideoLoader::LirraVideoLoader(QObject *parent)
    : QObject(parent)
{
    m_video.name = "video";
    m_thumbnail.name = "thumbnail";
}

LirraVideoLoader::~LirraVideoLoader()
{
    dropRuns();
}

bool LirraVideoLoader::acceptableLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // QUrl gives the scheme in lower case, so HTTPS passes too; plain text has no scheme and is
    // refused.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// "--" ends the options: whatever the link holds, the tool takes it as a link.
QStringList LirraVideoLoader::videoArguments(const QString &link)
{
    // With -g the tool prints the stream's address instead of downloading the video;
    // streamAddress() picks it out of that output.
    return {QStringLiteral("-f"), QStringLiteral("best"), QStringLiteral("--write-thumbnail"), QStringLiteral("-g"),
            QStringLiteral("--"), link};
}

QStringList LirraVideoLoader::thumbnailArguments(const QString &link)
{
    return {QStringLiteral("--list-thumbnails"), QStringLiteral("--"), link};
}

QString LirraVideoLoader::streamAddress(const QString &output)
{
    static const QRegularExpression pattern(QStringLiteral("(http\\w?:\\/\\/\\w+\\S+)"));
    const QRegularExpressionMatch match = pattern.match(output);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString LirraVideoLoader::thumbnailAddress(const QString &output)
{
    static const QRegularExpression pattern(QStringLiteral("(http[s]?:\\/\\/.+)"));
    QString last;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            last = match.captured(1);
    }
    return last;
}

void LirraVideoLoader::dropRuns()
{
    for (Run *run : {&m_thumbnail, &m_video}) {
        if (QProcess *process = run->process) {
            // Nothing of the old link may arrive any more; the process may be
            // the sender of the signal we are inside, so it goes later.
            process->disconnect(this);
            // The wait blocks the calling thread, at most 1000 ms for each run and so 2 seconds
            // for both.
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(1000);
            }
            process->deleteLater();
        }
        run->process = nullptr;
        run->restarts = 0;
        run->restartPending = false;
    }
}

// Only prepares the process; loadVideo() starts it once the signals are connected, so that no
// early failure is missed. Standard error is discarded, which leaves the slots only standard
// output to read.
QProcess *LirraVideoLoader::startRun(Run &run, const QString &program, const QStringList &arguments)
{
    auto *process = new QProcess(this);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setProgram(program);
    process->setArguments(arguments);
    run.process = process;
    return process;
}

void LirraVideoLoader::loadVideo(QString sourceLink)
{
    // Comes before all checks, so an empty or refused link also ends the runs of the old one.
    dropRuns();
    if (sourceLink.isEmpty()) {
        emit loadedVideo(QString());
        emit loadedThumbnail(QString());
        return;
    }
    if (!acceptableLink(sourceLink)) {
        qWarning() << "video link refused: not an http or https address with a host";
        emit loadedVideo(QString());
        emit loadedThumbnail(QString());
        emit error(QStringLiteral("not an internet address"));
        emit streamFailed();
        return;
    }
    const QString program = platform::findProgram(QStringLiteral("youtube-dl"));
    if (program.isEmpty()) {
        qWarning() << "no video tool installed (yt-dlp or youtube-dl)";
        emit error(QStringLiteral("no video tool"));
        emit streamFailed();
        return;
    }

    QProcess *video = startRun(m_video, program, videoArguments(sourceLink));
    QProcess *thumbnail = startRun(m_thumbnail, program, thumbnailArguments(sourceLink));
    connect(video, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &LirraVideoLoader::onLoadedVideo);
    connect(video, &QProcess::errorOccurred, this, &LirraVideoLoader::onErrorVideo);
    connect(thumbnail, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &LirraVideoLoader::onLoadedThumbnail);
    connect(thumbnail, &QProcess::errorOccurred, this, &LirraVideoLoader::onErrorThumbnail);
    thumbnail->start();
    video->start();
    qDebug() << "started loading video ...";
}

void LirraVideoLoader::restart(Run &run)
{
    // A crash sends both errorOccurred and finished, so two calls can come for one failure; the
    // pending flag makes the second do nothing.
    if (!run.process || run.restartPending)
        return;
    // The first start is not counted: with kMaxRestarts at 3, the fourth failure finds restarts at
    // 3 and the message says 4 times.
    if (run.restarts >= kMaxRestarts) {
        qWarning().noquote() << "the video tool failed" << run.restarts + 1 << "times, giving up on the"
                             << run.name << "run";
        // Without this, the second signal of the same crash would report the error again.
        run.process->disconnect(this);
        emit error(QStringLiteral("the video tool failed"));
        // A lost thumbnail does not stop the video, so only the video run sends streamFailed.
        if (&run == &m_video)
            emit streamFailed();
        return;
    }
    ++run.restarts;
    run.restartPending = true;
    // The timer is bound to this, so the loader and its Run still exist when it fires; the process
    // may not, hence the QPointer.
    const QPointer<QProcess> process = run.process;
    QTimer::singleShot(kRestartPauseMs, this, [&run, process]() {
        // A newer link has replaced this run meanwhile.
        if (!process || run.process != process)
            return;
        run.restartPending = false;
        if (process->state() == QProcess::NotRunning)
            process->start();
    });
}

// A program that fails to start sends errorOccurred but no finished, so in that case the restart
// comes from this slot alone.
void LirraVideoLoader::onErrorVideo(QProcess::ProcessError error)
{
    if (!m_video.process)
        return;
    qWarning() << "Error loading video (" << error << ")" << m_video.process->errorString();
    restart(m_video);
}

void LirraVideoLoader::onErrorThumbnail(QProcess::ProcessError error)
{
    if (!m_thumbnail.process)
        return;
    qWarning() << "Error loading thumbnai (" << error << ")" << m_thumbnail.process->errorString();
    restart(m_thumbnail);
}

void LirraVideoLoader::onLoadedVideo()
{
    QProcess *process = m_video.process;
    if (!process)
        return;
    const QString output = QString::fromUtf8(process->readAllStandardOutput());
    // Only a crash or an exit code above 0 is tried again; a normal run whose output holds ERROR
    // or no address is final for this link.
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() > 0) {
        qWarning().noquote() << "error loading video: " << process->errorString();
        qWarning().noquote() << "possible error:" << output;
        restart(m_video);
        return;
    }
    const int error = output.indexOf(QLatin1String("ERROR"));
    if (error >= 0) {
        const int next = output.indexOf(QLatin1String("ERROR"), error + 5);
        // Logs the text up to the next ERROR: in "ERROR: a ERROR: b" the matches are at 0 and 9,
        // so 4 characters from position 5 are taken. A length of -1 takes the rest.
        qWarning().noquote() << "ERROR:" << output.mid(error + 5, next < 0 ? -1 : next - error - 5);
        emit this->error(QStringLiteral("the video tool rejected the link"));
        emit streamFailed();
        return;
    }
    const QString address = streamAddress(output);
    if (address.isEmpty()) {
        qWarning() << "the video tool gave no stream address";
        emit this->error(QStringLiteral("no stream address"));
        emit streamFailed();
        return;
    }
    emit loadedVideo(address);
}

void LirraVideoLoader::onLoadedThumbnail()
{
    QProcess *process = m_thumbnail.process;
    if (!process)
        return;
    const QString output = QString::fromUtf8(process->readAllStandardOutput());
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() > 0) {
        qWarning().noquote() << "error loading thumbnail: " << process->errorString();
        qWarning().noquote() << "possible error:" << output;
        restart(m_thumbnail);
        return;
    }
    const QString address = thumbnailAddress(output);
    // A missing thumbnail is reported as an error only; the video run goes on unaffected.
    if (address.isEmpty()) {
        qWarning() << "the video tool listed no thumbnail";
        emit error(QStringLiteral("no thumbnail address"));
        return;
    }
    emit loadedThumbnail(address);
}
