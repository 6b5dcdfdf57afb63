// Runs the Qt Quick tests of the video link control, the full-screen player
// and its slider from the program's resources, on a short video that the
// real ffmpeg makes for the run.

#include "testmaker/app/qmlregistration.h"
#include "testmaker/app/startup.h"

#include <QImage>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT

public slots:
    // The program's Russian catalogue, as the program loads it.
    void applicationAvailable()
    {
        lirra::initResources();
        if (m_translator.load(QStringLiteral(TAVRI_BUILD_DIR "/lirratest_ru")))
            QCoreApplication::installTranslator(&m_translator);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        lirra::registerQmlTypes();
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("testVideo"), makeVideo());
        const QString thumbnail = m_dir.filePath(QStringLiteral("thumbnail.png"));
        QImage picture(320, 180, QImage::Format_RGB32);
        picture.fill(QColor(QStringLiteral("#3070c0")));
        picture.save(thumbnail);
        context->setContextProperty(QStringLiteral("testThumbnail"), QUrl::fromLocalFile(thumbnail).toString());
    }

private:
    // Two seconds of a test picture at 10 frames a second, every frame a key
    // frame so that a seek lands where it is asked to; empty when ffmpeg failed.
    QString makeVideo()
    {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        const QString video = m_dir.filePath(QStringLiteral("clip.ogv"));
        if (ffmpeg.isEmpty())
            return QString();
        QProcess process;
        process.start(ffmpeg, {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=duration=2:size=160x120:rate=10",
                               "-c:v", "libtheora", "-g", "1", "-q:v", "6", video});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QString();
        return QUrl::fromLocalFile(video).toString();
    }

    QTemporaryDir m_dir;
    QTranslator m_translator;
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_lirravideoplayer", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_lirravideoplayer.moc"
