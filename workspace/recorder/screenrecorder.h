#pragma once
// Records the desktop to MP4 with ffmpeg: each pause ends one part file, the
// parts are joined by a second ffmpeg run, and the result is copied to the
// file the user chose on a pool thread.

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QUrl>

class ScreenRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY pausedChanged)

public:
    explicit ScreenRecorder(QObject *parent = nullptr);
    ~ScreenRecorder() override;

    bool isRecording() const { return m_recording; }
    bool isPaused() const { return m_paused; }

    // The recording command line for a part file, as it is started.
    QStringList recordArguments(const QString &partFile) const;
    // The join list's text for these part files.
    static QByteArray joinList(const QStringList &parts);
    QStringList parts() const { return m_parts; }
    // The picture laid over the recording; "wm.png" in the program folder
    // unless set (tests).
    void setWatermark(const QString &path);
    QString watermark() const;

    // Copies source to target whole or not at all; false when the source is
    // missing or the copy failed (the target is then as it was).
    static bool copyRecording(const QString &source, const QString &target);

    Q_INVOKABLE void setTempDirectory(QString path);
    Q_INVOKABLE void startRecord();
    Q_INVOKABLE void pauseRecord();
    Q_INVOKABLE void stopRecord();
    Q_INVOKABLE void saveVideo(QUrl path);
    Q_INVOKABLE QString getError() const { return m_error; }

signals:
    void recordingChanged(bool isRecording);
    void pausedChanged(bool isPaused);
    void videoSaved(bool saveResult, QString error, bool showDialog);
    // Once a recording: the recording goes on without sound (an audio input
    // is listed but cannot be used).
    void soundUnavailable(QString message);

private:
    void onRecordFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onRecordError(QProcess::ProcessError error);
    void onConcatFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onConcatError(QProcess::ProcessError error);
    void startCopy();
    void failSave(const QString &message);
    static void askToFinish(QProcess &process);
    void finishRecordProcess();
    QStringList buildArguments(const QString &partFile, bool *withSound, bool *soundLost) const;
    void startPart();
    QString program() const;
    QString tempFile(const QString &name) const;

    bool m_recording = false;
    bool m_paused = false;
    QProcess m_recordProcess;
    QProcess m_concatProcess;
    QString m_tempDirectory;
    bool m_destroying = false;
    QString m_error;
    QString m_currentPart;
    QStringList m_parts;
    QUrl m_saveTarget;
    QString m_watermark;
    bool m_finishWhenStarted = false;
    bool m_partHasSound = false;    // the running part records an audio input
    bool m_finishAsked = false;     // "q" was sent to (or is due for) the running part
    bool m_withoutSound = false;    // this recording's input failed: the rest goes without
    bool m_soundNoticeDue = false;  // soundUnavailable is to be emitted when the part starts
    bool m_soundNoticeGiven = false;
};
