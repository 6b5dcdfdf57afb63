// Runs the Qt Quick tests of the test maker's page screens and menus against
// the program's own QML resources, with a real page model and working folder.

#include "testmaker/app/qmlregistration.h"
#include "testmaker/app/startup.h"
#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/project/lirraprojectmanager.h"
#include "platform/programlocator.h"
#include "tests/common/guards.h"
#include "tests/testmaker/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

// The system's programs, but the video tool is the test's own.
class VideoToolLocator : public platform::ProgramLocator
{
public:
    QString videoTool;
    QString find(const QString &tool) const override
    {
        return tool == QLatin1String("youtube-dl") ? videoTool : platform::SystemProgramLocator().find(tool);
    }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        // Video links resolve through a stand-in for the video tool that
        // answers addresses on loopback; "bad" links it rejects.
        m_locator.videoTool = testsupport::writeScript(m_tools.path(), QStringLiteral("video-tool"),
                                     "for a; do link=\"$a\"; done\n"
                                     "case \"$link\" in *bad*) echo \"ERROR: Unsupported URL\"; exit 0;; esac\n"
                                     "if [ \"$1\" = --list-thumbnails ]; then\n"
                                     "  echo '0 320 180 http://127.0.0.1:9/thumbnail.jpg'\n"
                                     "else\n"
                                     "  echo 'http://127.0.0.1:9/stream.mp4'\n"
                                     "fi");
        lirra::initResources();
        lirra::registerQmlTypes();
        m_model = new LirraPageModel(this);
        m_manager = new LirraProjectManager(this);
        m_model->changeProject(m_manager->path());
        connect(m_manager, &LirraProjectManager::pathChanged, m_model, &LirraPageModel::changeProject);
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        lirra::ContextObjects objects;
        objects.pageModel = m_model;
        objects.projectManager = m_manager;
        lirra::setContextProperties(engine->rootContext(), objects);
        engine->rootContext()->setContextProperty(QStringLiteral("testHelper"), this);
    }

    void cleanupTestCase() { QDir(m_manager->path()).removeRecursively(); }

public:
    // A fresh empty test in editor mode.
    Q_INVOKABLE void newTest()
    {
        m_model->setPlayer(false);
        m_model->setEditable(true);
        m_model->setResult(false);
        const QString old = m_manager->path();
        m_manager->createProject();
        if (old != m_manager->path())
            QDir(old).removeRecursively();
    }
    Q_INVOKABLE QString workingFolder() const { return m_manager->path(); }
    Q_INVOKABLE QString tempFolder() const { return QDir::tempPath(); }
    Q_INVOKABLE bool fileExists(const QString &path) const { return QFileInfo::exists(path); }

    // A picture in two colours, so that a picture shown on screen can be told
    // from the page below it.
    Q_INVOKABLE bool writePicture(const QString &path) const
    {
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(QColor("#c02020"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        return image.save(path, "PNG");
    }
    Q_INVOKABLE bool writeWave(const QString &path) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return testsupport::makeWav(path);
    }
    Q_INVOKABLE bool writeFileOfSize(const QString &path, qint64 size) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    }
    // Saves the test's description and reads it back into the model.
    Q_INVOKABLE bool saveAndReload()
    {
        if (!m_model->saveXml())
            return false;
        m_model->changeProject(m_manager->path());
        return true;
    }

private:
    QTemporaryDir m_tools;
    VideoToolLocator m_locator;
    testing::FakeGuard<platform::ProgramLocator> m_installed{platform::setProgramLocator, &m_locator};
    LirraPageModel *m_model = nullptr;
    LirraProjectManager *m_manager = nullptr;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "tst_lirrascreens", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_lirrascreens.moc"
