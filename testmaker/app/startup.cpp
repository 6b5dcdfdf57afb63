/*
 * Starts the test maker, runs its event loop and shuts it down in a fixed order. run() calls the
 * other functions as steps: the data folder and the instance lock first, then names, text codec,
 * translations and log, then the project, and last the QML engine with the first window.
 * openStartProject() fills the page model, and firstWindow() and firstWindowProperties() turn the
 * outcome into what is shown. Once installLog() has run, Qt's messages go through
 * logMessageHandler() to the log file.
 */
#include "testmaker/app/startup.h"

#include "testmaker/app/lirrawindowsvk.h"
#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/project/lirraprojectmanager.h"
#include "testmaker/app/qmlregistration.h"
#include "update/updater.h"
#include "workspace/library/gallery.h"

#include "platform/environment.h"
#include "platform/logwriter.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLockFile>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTranslator>

// Stays outside the namespace because Q_INIT_RESOURCE declares an external function and does not
// link from within one.
static void initTestmakerResources()
{
    Q_INIT_RESOURCE(testmaker);
}

namespace lirra {

namespace {
// Fixed before main runs, so that every message of one start goes to one file.
const QString g_logFileName = QStringLiteral("/log-")
    + QDateTime::currentDateTime().toString(QStringLiteral("hh-mm-ss-ddd-MM")) + QStringLiteral(".txt");
}

void initResources()
{
    initTestmakerResources();
}

// The location depends on the organisation and application names set at that moment, so run()
// calls this again after setting the organisation: the second folder has that name as an extra
// level.
QString ensureAppLocalDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    return folder;
}

QString lockFileName()
{
    return QStringLiteral("tavritest.lock");
}

bool takeInstanceLock(QLockFile &lock)
{
    return lock.tryLock(100);
}

int reportSecondInstance()
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    QStringLiteral("The application is already running.\n"
                                   "Allowed to run only one instance of the application."));
    box.exec();
    return 1;
}

QString logFileName()
{
    return g_logFileName;
}

// The message is put in by a single arg() call, so a %1 inside the message itself stays as it is.
QString logLine(QtMsgType type, const QString &message)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("Debug: %1").arg(message);
    case QtWarningMsg: return QStringLiteral("Warning: %1").arg(message);
    case QtCriticalMsg: return QStringLiteral("Critical: %1").arg(message);
    case QtFatalMsg: return QStringLiteral("Fatal: %1").arg(message);
    case QtInfoMsg: return QStringLiteral("Info: %1").arg(message);
    default: return QStringLiteral("Unknow: %1").arg(message);
    }
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Never deleted: messages may still come while static objects are torn down.
    static platform::LogWriter *const writer = new platform::LogWriter;
    // The path is worked out anew for each message, so it follows the organisation name. The bytes
    // are UTF-8 because run() sets that codec before it calls installLog().
    writer->log(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + g_logFileName,
                QTextCodec::codecForLocale()->fromUnicode(logLine(type, message) + QStringLiteral("\r\n")),
                type == QtFatalMsg);
}

void installLog()
{
    qInstallMessageHandler(logMessageHandler);
    qDebug().noquote() << "-------------------------------------";
    qInfo().noquote() << "Application has just started. Build number:" << "#fv3k88";
}

QStringList loadFonts(const QString &fontsFolder)
{
    QStringList families;
    QDir folder(fontsFolder);
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    // Subfolders are listed too; an entry that Qt cannot load as a font gives -1 and is skipped.
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(entry));
        if (id < 0)
            continue;
        // Only the first family of a file counts, and a regular and a bold file of one family add
        // it once.
        const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
        if (!family.isEmpty() && !families.contains(family))
            families.append(family);
    }
    return families;
}

QUrl picturesRoot()
{
    QUrl root = QUrl::fromLocalFile(QDir::homePath());
    const QStringList pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty()) {
        const QString folder = pictures.first() + QStringLiteral("/LirraTest");
        if (!QDir(folder).exists())
            QDir().mkpath(folder);
        root = QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath());
    }
    return root;
}

QString projectArgument(const QStringList &arguments)
{
    // The list starts with the program itself, so size 2 means one argument; with two arguments
    // the size is 3 and no project is taken.
    return arguments.size() == 2 ? arguments.at(1) : QString();
}

bool openStartProject(LirraProjectManager &manager, LirraPageModel &model, const QString &project)
{
    bool opened = true;
    if (!project.isEmpty()) {
        QString folder = manager.openProject(project);
        // A file that cannot be opened leaves the empty working folder.
        opened = !folder.isEmpty();
        if (!opened)
            folder = manager.path();
        model.changeProject(folder);
        model.setEditable(false);
        model.setPlayer(true);
    } else {
        model.changeProject(manager.path());
    }
    // Connected last, so a pathChanged sent while openProject() runs does not load the model a
    // second time.
    QObject::connect(&manager, &LirraProjectManager::pathChanged, &model, &LirraPageModel::changeProject);
    return opened;
}

QUrl firstWindow(bool projectGiven, const LirraPageModel &model)
{
    // readyStart() has to be asked after openStartProject() has loaded the model; without a given
    // project the main window opens whatever the model's state.
    if (projectGiven && !model.readyStart())
        return QUrl(QStringLiteral("qrc:/qml/tests/LirraCannotStart.qml"));
    return QUrl(QStringLiteral("qrc:/qml/main.qml"));
}

QVariantMap firstWindowProperties(const QUrl &window, bool projectOpened)
{
    if (window != QUrl(QStringLiteral("qrc:/qml/tests/LirraCannotStart.qml")))
        return {};
    // True when the file did not open, false when it opened but the model was not ready to start.
    return {{QStringLiteral("projectOpenFailed"), !projectOpened}};
}

int run(int argc, char *argv[])
{
    // Qt reads the input method variable and these attributes while the application object is
    // built, so they must be set before it.
    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(LIRRATEST_VERSION));
    platform::quitOnTerminationSignals();
    initResources();

    // The lock file sits in the folder as it resolves before the organisation name is set. Each
    // start must take it at this same point, or two instances would lock different files.
    const QString dataFolder = ensureAppLocalDataFolder();
    auto lock = std::make_unique<QLockFile>(dataFolder + QLatin1Char('/') + lockFileName());
    if (!takeInstanceLock(*lock))
        return reportSecondInstance();

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tavri"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("lirratest"));
    // The log lives one level deeper now, in a folder nobody made yet.
    ensureAppLocalDataFolder();

    auto translator = std::make_unique<QTranslator>();
    translator->load(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral("lirratest_")
                     + QStringLiteral("ru"));
    app.installTranslator(translator.get());
    platform::installQtTranslations(app);

    installLog();

    Updater updater(nullptr, UpdaterProduct::testMaker());
    auto *gallery = new Gallery;
    auto *pageModel = new LirraPageModel;
    auto *projectManager = new LirraProjectManager;
    auto *keyboard = new LirraWindowsVK;

    const QString project = projectArgument(QCoreApplication::arguments());
    const bool opened = openStartProject(*projectManager, *pageModel, project);

    ContextObjects objects;
    objects.pageModel = pageModel;
    objects.gallery = gallery;
    objects.projectManager = projectManager;
    objects.fonts = loadFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/"));
    objects.imagesRoot = picturesRoot();
    objects.wvk = keyboard;
    objects.updater = &updater;

    auto engine = std::make_unique<QQmlApplicationEngine>();
    registerQmlTypes();
    // Context and initial properties must be in place before load(), which creates the window and
    // evaluates its bindings.
    setContextProperties(engine->rootContext(), objects);
    const QUrl window = firstWindow(!project.isEmpty(), *pageModel);
    engine->setInitialProperties(firstWindowProperties(window, opened));
    engine->load(window);

    const int code = app.exec();

    // Within the second a desktop gives a program that is asked to end.
    projectManager->endWorkingFolder(300);
    // The engine goes first, while the updater and the other objects its QML refers to still
    // exist. The lock goes last, so another instance can start only after endWorkingFolder() has
    // returned.
    engine.reset();
    translator.reset();
    lock.reset();
    return code;
}

} // namespace lirra
