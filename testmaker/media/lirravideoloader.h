#pragma once
// Resolves a page's internet video link into a stream and a thumbnail link
// with the video tool (youtube-dl or yt-dlp).

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>

class LirraVideoLoader : public QObject
{
    Q_OBJECT
public:
    // A failing run is started again at most this many times, after a pause.
    static const int kMaxRestarts = 3;
    static const int kRestartPauseMs = 1000;

    explicit LirraVideoLoader(QObject *parent = nullptr);
    ~LirraVideoLoader() override;

    // Only http and https addresses with a host go to the tool.
    static bool acceptableLink(const QString &link);
    static QStringList videoArguments(const QString &link);
    static QStringList thumbnailArguments(const QString &link);
    // The first stream address of the tool's output; empty when none.
    static QString streamAddress(const QString &output);
    // The last thumbnail address of a listing, one per line; empty when none.
    static QString thumbnailAddress(const QString &output);

signals:
    void loadedVideo(QString link);
    void loadedThumbnail(QString link);
    // The link was refused, the tool is missing, a run kept failing, or it
    // ended without the address it was run for. Once for each run at most.
    void error(QString error);
    // No stream address will come for the link: refused, no tool, or the
    // video run gave up. Once for each link at most.
    void streamFailed();

private slots:
    void onErrorThumbnail(QProcess::ProcessError error);
    void onErrorVideo(QProcess::ProcessError error);
    void onLoadedThumbnail();
    void onLoadedVideo();

public slots:
    void loadVideo(QString sourceLink);

private:
    struct Run {
        QPointer<QProcess> process;
        const char *name = "";
        int restarts = 0;
        bool restartPending = false;
    };

    void dropRuns();
    QProcess *startRun(Run &run, const QString &program, const QStringList &arguments);
    // The one way a failed run starts again: bounded, after a pause.
    void restart(Run &run);

    Run m_video;
    Run m_thumbnail;
};
