#include "workspace/startup.h"

#include "workspace/qmlregistration.h"
#include "workspace/utils/filedialogsizer.h"

#include "platform/displayconnection.h"
#include "platform/displaymodes.h"
#include "platform/environment.h"
#include "platform/logwriter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QScreen>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

namespace workspace {

const char *const alreadyRunningText =
    "Приложение уже запущено.\nРазрешено запускать только один экземпляр приложения.";

bool setDisplayMode(platform::DisplayModeBackend &backend, int maxWidth, int maxHeight)
{
    const QVector<platform::DisplayMode> modes = platform::chooseDisplayModes(backend.modes(), maxWidth, maxHeight);
    for (const platform::DisplayMode &mode : modes) {
        qInfo() << "try mode:" << mode.width << mode.height << mode.refreshRate;
        if (backend.setMode(mode)) {
            qInfo() << "success screen set";
            return true;
        }
    }
    return false;
}

bool setDisplayMode(int maxWidth, int maxHeight)
{
    const std::unique_ptr<platform::DisplayModeBackend> backend = platform::createDisplayModeBackend();
    return setDisplayMode(*backend, maxWidth, maxHeight);
}

bool wantsDisplayModeChange(const QRect &screen, bool noResize)
{
    return screen.height() > 1080 && !noResize;
}

QString formatLogLine(QtMsgType type, const QString &message)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug: %1").arg(message);
    case QtWarningMsg:
        return QStringLiteral("Warning: %1").arg(message);
    case QtCriticalMsg:
        return QStringLiteral("Critical: %1").arg(message);
    case QtFatalMsg:
        return QStringLiteral("Fatal: %1").arg(message);
    case QtInfoMsg:
        return QStringLiteral("info: %1").arg(message);
    }
    return message;
}

QString logFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/tavri.log");
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Never deleted: messages may still come while static objects are torn down.
    static platform::LogWriter *const writer = new platform::LogWriter;
    const QString path = QCoreApplication::organizationName().isEmpty() ? QString() : logFilePath();
    writer->log(path, formatLogLine(type, message).toLocal8Bit() + '\n', type == QtFatalMsg);
}

QUrl resolveFileToOpen(const QString &path)
{
    if (path.isEmpty())
        return QUrl();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QUrl();
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

QUrl pictureLibraryRoot()
{
    QUrl root = QUrl::fromLocalFile(QDir::homePath());
    const QStringList pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty()) {
        const QString folder = pictures.first() + QStringLiteral("/Таври");
        // The Pictures folder itself may be missing on Linux; the home folder always exists.
        if (!QFileInfo::exists(folder))
            QDir().mkpath(folder);
        root = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath());
    }
    return root;
}

namespace {

CommandLine parseCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(
        QStringLiteral("no-resize"),
        QCoreApplication::translate("main", "Disable resize of window on resolution higher than 1920x1080")));
    parser.addOption(QCommandLineOption(QStringLiteral("f"), QCoreApplication::translate("main", "Opens file from <location>."),
                                        QStringLiteral("location"), QString()));
    parser.process(app); // an unknown option ends the program here with exit code 1
    CommandLine line;
    line.noResize = parser.isSet(QStringLiteral("no-resize"));
    line.fileToOpen = parser.value(QStringLiteral("f"));
    return line;
}

} // namespace

int tavriMain(int argc, char *argv[])
{
    platform::useFontAliases(argc > 0 ? argv[0] : nullptr);
    platform::allowWebEngineWhenRoot();

    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);

    // On a display whose server resets when its last client leaves, the
    // first application's goodbye would take the server down just as the
    // real one connects.
    platform::DisplayConnectionHold displayHold;

    CommandLine commandLine;
    QRect screenGeometry;
    {
        QApplication probe(argc, argv);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            screenGeometry = screen->geometry();
        commandLine = parseCommandLine(probe);
    }

    if (wantsDisplayModeChange(screenGeometry, commandLine.noResize)) {
        qInfo() << "big screen size " << screenGeometry.width() << screenGeometry.height();
        setDisplayMode(1920, 1080);
    }

    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
    // The main screen brings its own panel, made when first needed; the module
    // must not open a window of its own before that.
    qputenv("QT_VIRTUALKEYBOARD_DESKTOP_DISABLE", "1");
    // The scene graph sizes its texture atlas after the screen (2048 x 2048,
    // 16 MB, on a board) while the icons on show fill a small part of 512 x
    // 512; what does not fit gets a texture of its own.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    qInstallMessageHandler(logMessageHandler);

    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    // The web panel's engine needs a shared GL context. Asking for it here,
    // instead of initialising the engine, leaves its library unloaded until
    // the panel is first opened.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QApplication app(argc, argv);
    displayHold.release();
    app.setOrganizationName(QStringLiteral("Tavri"));
    app.setOrganizationDomain(QStringLiteral("Tavri"));
    app.setApplicationVersion(QStringLiteral(TAVRI_VERSION));
    platform::quitOnTerminationSignals();
    platform::installQtTranslations(app);
    FileDialogSizer dialogSizer;
    app.installEventFilter(&dialogSizer);

    const QUrl initialFileToOpen = resolveFileToOpen(commandLine.fileToOpen);
    const QUrl imagesRoot = pictureLibraryRoot();

    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!QFileInfo::exists(dataFolder))
        QDir().mkpath(dataFolder);

    // Declared before the lock so that at exit the lock goes first, then the run folder.
    QTemporaryDir runFolder(dataFolder + QStringLiteral("/tmpdir.XXXXXX"));
    const QString tmpDir = runFolder.isValid() ? runFolder.path() : QString();

    QLockFile lock(dataFolder + QStringLiteral("/tavri.lock"));
    const bool locked = lock.tryLock(100);
    if (!locked && initialFileToOpen.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QString(), QString::fromUtf8(alreadyRunningText));
        box.exec();
        return 1;
    }

    qInfo() << "run folder" << tmpDir;

    int result = 0;
    {
        QQmlApplicationEngine engine;
        registerServices(engine, ContextValues{imagesRoot, initialFileToOpen, tmpDir});
        registerQmlTypes();

        const QUrl loaderUrl(QStringLiteral("qrc:/LoaderScreen.qml"));
        QObject::connect(
            &engine, &QQmlApplicationEngine::objectCreated, &app,
            [loaderUrl](QObject *object, const QUrl &url) {
                if (!object && url == loaderUrl)
                    QCoreApplication::exit(-1);
            },
            Qt::QueuedConnection);
        engine.load(loaderUrl);
        result = app.exec();

        // Pool tasks (saving a lesson, copying a recording) use objects the engine owns.
        QThreadPool::globalInstance()->waitForDone();
    }
    if (locked)
        lock.unlock();
    runFolder.remove();
    return result;
}

} // namespace workspace
