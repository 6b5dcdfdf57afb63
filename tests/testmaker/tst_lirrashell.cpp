// The shell of lirratest on a real display: its two windows with their scale
// rule, dialogs and notification bar, and the program itself as a process.

#include "testmaker/app/qmlregistration.h"
#include "testmaker/app/startup.h"
#include "tests/testmaker/projectfixture.h"
#include "tests/common/watchedprogram.h"
#include "tests/testmaker/testsupport.h"

#include <QApplication>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace testsupport;

namespace {

// The path is fixed at compile time from the build directory macro, so the tests start the binary
// of that build and not one found through PATH.
QString program()
{
    return QStringLiteral(TAVRI_BUILD_DIR "/lirratest");
}

// Runs a shell line with xdotool, never waiting long: the waits poll it.
bool xdotool(const QString &commands)
{
    // The line goes through sh, so callers may use pipes, variables and redirection. A command
    // still running after 5 s is killed and counts as a failure, which the polling callers treat
    // like any other miss.
    QProcess process;
    process.start("sh", {"-c", commands});
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitCode() == 0;
}

// xdotool search exits with a non-zero code when nothing matches, so the exit code alone is the
// answer. The match is by window class, not by process: a window of another running lirratest
// would count too.
bool windowShown()
{
    return xdotool("xdotool search --onlyvisible --class lirratest >/dev/null");
}

// Once a window shows, repeats the input until the program has ended, so that
// a window still settling does not swallow it.
bool pokeUntilEnded(testing::WatchedProgram &program, const QString &commands)
{
    // Input sent before a window exists would be lost, so a program that shows none within its
    // wait fails here, before any key or click.
    if (!program.waitFor(windowShown, 15000))
        return false;
    return program.waitFor(
        [&] {
            // The end is checked before the input is sent, so once the program is gone no further
            // click or key goes to whatever else is on the display.
            if (!program.isRunning())
                return true;
            xdotool(commands);
            return false;
        },
        15000, 1000);
}

// Tests take this list before a start and compare it with the list after the end. An equal list
// means that the run left no folder behind, and folders that were there earlier do no harm.
QStringList workingFolders()
{
    return QDir(QDir::tempPath()).entryList({"lirratest-*"}, QDir::Dirs);
}

// The guard below and the tests that count log files look in this same folder, so what one test
// leaves here can change the result of another.
QDir programLogs()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tavri/lirratest");
}

// Removes the log files of the program's starts made while it lives, so
// that each test finds only its own.
class LogFilesGuard
{
public:
    // The names present now are the ones to keep, so the guard has to be created before the
    // program starts. A log made earlier would be taken for an old one, neither read nor removed.
    LogFilesGuard() : m_before(programLogs().entryList({"log-*.txt"})) {}
    ~LogFilesGuard()
    {
        for (const QString &name : programLogs().entryList({"log-*.txt"})) {
            if (!m_before.contains(name))
                QFile::remove(programLogs().filePath(name));
        }
    }
    // Joins the contents of the files that have appeared since construction. Files are told apart
    // by name only, so lines added to an older file are not seen. Call it while the guard lives,
    // as its destructor deletes these files.
    QByteArray newLines() const
    {
        QByteArray log;
        for (const QString &name : programLogs().entryList({"log-*.txt"})) {
            if (!m_before.contains(name))
                log += readFile(programLogs().filePath(name));
        }
        return log;
    }

private:
    QStringList m_before;
};

} // namespace

// Some tests load the QML windows inside this process, others start the real program and watch it
// from outside. The in-process tests share one page model and one project manager, so pages added
// in one test remain for those that follow. Qt Test runs the slots in the order of their
// declaration.
class TestLirraShell : public QObject
{
    Q_OBJECT

private:
    // Each run of the program has this long for all its waits; the five runs
    // with their ends stay well inside the 180 s the test has.
    static constexpr int runBudget = 15000;

    // Kept as a member because the application holds only a pointer to an installed translator,
    // which must stay alive while texts are looked up.
    QTranslator m_translator;
    // Both objects are created in initTestCase and are null until then. This test object is their
    // parent and deletes them.
    LirraPageModel *m_model = nullptr;
    LirraProjectManager *m_manager = nullptr;

    // Loads one window with the shared model and manager. The caller owns the engine, and the
    // engine owns the window, so a window pointer is good only as long as the returned engine
    // lives.
    std::unique_ptr<QQmlApplicationEngine> load(const QString &url)
    {
        auto engine = std::make_unique<QQmlApplicationEngine>();
        lirra::ContextObjects objects;
        objects.pageModel = m_model;
        objects.projectManager = m_manager;
        // The context properties have to be in place before load, because the bindings of the
        // window are first evaluated while it loads.
        lirra::setContextProperties(engine->rootContext(), objects);
        engine->load(QUrl(url));
        return engine;
    }

    // A QML file that fails to load leaves no root objects. The result is then null, as it is for
    // a root that is no window, so callers verify it first.
    static QQuickWindow *window(QQmlApplicationEngine &engine)
    {
        return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    }

    // A QML function with untyped parameters is seen from C++ as taking and returning QVariant,
    // hence the wrapping. If the call fails, the result stays invalid and becomes 0, which matches
    // none of the expected scales.
    static double calcScale(QObject *window, int w, int h)
    {
        QVariant result;
        QMetaObject::invokeMethod(window, "calcScale", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, w),
                                  Q_ARG(QVariant, h));
        return result.toDouble();
    }

private slots:
    void initTestCase()
    {
        // The program's updater never looks past loopback from a test.
        QSettings(QStringLiteral("Tavri"), QStringLiteral("lirratest"))
            .setValue(QStringLiteral("updateEndpointUrl"), QStringLiteral("http://127.0.0.1:9/client/index"));
        // Resources and types come before the first engine, since the windows are loaded from qrc
        // paths.
        lirra::initResources();
        lirra::registerQmlTypes();
        QVERIFY(m_translator.load(QStringLiteral(TAVRI_BUILD_DIR "/lirratest_ru")));
        // The translator is installed before any window loads, so texts are already Russian when
        // their bindings are first evaluated; a later install would not refresh them by itself.
        QCoreApplication::installTranslator(&m_translator);
        m_model = new LirraPageModel(this);
        m_manager = new LirraProjectManager(this);
        m_model->changeProject(m_manager->path());
    }

    void calcScale_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("mainScale");
        QTest::addColumn<double>("cannotStartScale");
        // The two windows need a column each because they part on small screens: at 1366x768 the
        // main window is expected at 0.62 and the other at 0.78264. Over these rows the results
        // run from 0.62 to 1.0.
        QTest::newRow("1366x768") << 1366 << 768 << 0.62 << 0.78264;
        QTest::newRow("1280x720") << 1280 << 720 << 0.62 << 0.75;
        QTest::newRow("1920x1080") << 1920 << 1080 << 0.99931 << 0.99931;
        QTest::newRow("2560x1440") << 2560 << 1440 << 1.0 << 1.0;
        QTest::newRow("1280x1024") << 1280 << 1024 << 0.90039 << 0.90039;
        QTest::newRow("800x600") << 800 << 600 << 0.62 << 0.62;
    }
    void calcScale()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, mainScale);
        QFETCH(double, cannotStartScale);
        auto main = load("qrc:/qml/main.qml");
        QVERIFY(window(*main));
        // The expected values are rounded to five decimals, so the comparison allows for a
        // difference in the last one.
        QVERIFY(qAbs(calcScale(window(*main), width, height) - mainScale) < 0.00001);
        auto cannot = load("qrc:/qml/tests/LirraCannotStart.qml");
        QVERIFY(window(*cannot));
        QVERIFY(qAbs(calcScale(window(*cannot), width, height) - cannotStartScale) < 0.00001);
    }

    // The keyboard panel takes half the window and sits whole at its bottom
    // from its first show, whether or not the window was ever resized.
    void keyboardPanelIsDrawnWhole()
    {
        auto engine = load("qrc:/qml/main.qml");
        QQuickWindow *main = window(*engine);
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        auto *panel = main->findChild<QQuickItem *>("keyboard");
        QVERIFY(panel);
        QQuickItem *content = panel->parentItem();
        QVERIFY(content);
        // The panel is the outer item, and its "keyboard" property holds the item with the keys.
        // Both are measured, as a panel of the right size could still hold keys of another width.
        auto *keys = panel->property("keyboard").value<QQuickItem *>();
        QVERIFY(keys);

        // For a window of 1600x900 the panel must be 800 wide, start at x = (1600 - 800) / 2 = 400
        // and end at y + height = 900. Differences below one pixel pass. A failed check returns
        // only from this lambda, so the test goes on until it asks currentTestFailed.
        auto checkPlaced = [&](const char *when) {
            const QString seen = QStringLiteral("%1: panel %2,%3 %4x%5, keys %6x%7, window %8x%9")
                                     .arg(when)
                                     .arg(panel->x()).arg(panel->y())
                                     .arg(panel->width()).arg(panel->height())
                                     .arg(keys->width()).arg(keys->height())
                                     .arg(content->width()).arg(content->height());
            QVERIFY2(qAbs(panel->width() - content->width() / 2) < 1, qPrintable(seen));
            QVERIFY2(panel->height() > 0 && panel->height() < content->height(), qPrintable(seen));
            QVERIFY2(qAbs(keys->width() - panel->width()) < 1, qPrintable(seen));
            QVERIFY2(qAbs(panel->x() - (content->width() - panel->width()) / 2) < 1, qPrintable(seen));
            QVERIFY2(qAbs(panel->y() + panel->height() - content->height()) < 1, qPrintable(seen));
        };
        auto showPanel = [&]() {
            panel->setProperty("show", true);
            QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 5000);
            // The keys are laid out for the panel's size before they are drawn.
            QTRY_VERIFY_WITH_TIMEOUT(panel->height() > 0, 5000);
        };
        auto hidePanel = [&]() {
            panel->setProperty("show", false);
            QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 5000);
        };

        // Switched off, it is not shown at all.
        panel->setProperty("show", true);
        // At this point "show" is set but "enable" is not yet.
        QVERIFY(!panel->isVisible());
        panel->setProperty("show", false);

        panel->setProperty("enable", true);
        // The second round proves that hiding and showing again keeps the placement. A failure in
        // checkPlaced also ends the loop, through the check after hidePanel.
        for (const char *when : {"first show", "second show"}) {
            showPanel();
            if (QTest::currentTestFailed())
                return;
            checkPlaced(when);
            hidePanel();
            if (QTest::currentTestFailed())
                return;
        }

        // A maximized or full-screen window might not take the requested size, so it is made
        // normal first.
        main->showNormal();
        main->resize(main->width() + 160, main->height() + 90);
        // The resize reaches the content item asynchronously. Both widths are read again on each
        // try, so the wait also holds if the window gets a size other than the one asked for.
        QTRY_COMPARE_WITH_TIMEOUT(content->width(), qreal(main->width()), 5000);
        showPanel();
        if (QTest::currentTestFailed())
            return;
        checkPlaced("after a resize");
        hidePanel();
        panel->setProperty("enable", false);
    }

    void mainWindowShowsRussianTexts()
    {
        auto engine = load("qrc:/qml/main.qml");
        QQuickWindow *main = window(*engine);
        QVERIFY(main);
        auto *counter = main->findChild<QObject *>("pageCounter");
        // The total is one more than the number of appended pages. Index -1 stands for the first
        // page, so the number shown is the index plus 2: with two pages appended, index 1 gives
        // 3/3 and index -1 gives 1/3. This first check needs a model to which nothing has been
        // appended yet.
        QCOMPARE(counter->property("text").toString(), QString("Страница 1/1"));
        m_model->append();
        m_model->append();
        m_model->setCurrentTestIndex(1);
        QCOMPARE(counter->property("text").toString(), QString("Страница 3/3"));
        m_model->setCurrentTestIndex(-1);
        QCOMPARE(counter->property("text").toString(), QString("Страница 1/3"));

        auto *bar = main->findChild<QObject *>("notification");
        // The signals are emitted by hand, so the bar's reaction is tested without saving or
        // printing anything.
        emit m_manager->saved();
        QCOMPARE(bar->property("text").toString(), QString("Сохранено успешно"));
        emit m_manager->saveFailed();
        QCOMPARE(bar->property("text").toString(), QString("Не удалось сохранить проект"));
        emit m_model->printFailed();
        QCOMPARE(bar->property("text").toString(), QString("Не удалось сохранить отчёт о результатах"));
        auto *player = main->findChild<QQuickItem *>("videoPlayer");
        QVERIFY(player && !player->isVisible());

        auto *sizeDialog = main->findChild<QObject *>("fileSizeDialog");
        QVERIFY(sizeDialog);
        QCOMPARE(sizeDialog->property("message").toString(),
                 QString("Слишком большой файл. Максимальный размер загружаемого файла: 10.0 Mb"));

        auto *buttons = main->findChild<QQuickItem *>("windowButtons");
        QVERIFY(!buttons->isVisible());
    }

    void cannotStartWindowClosesWithItsMessage()
    {
        auto engine = load("qrc:/qml/tests/LirraCannotStart.qml");
        QQuickWindow *cannot = window(*engine);
        QVERIFY(cannot);
        QTRY_VERIFY(cannot->isVisible());
        auto *dialog = cannot->findChild<QObject *>("notReadyDialog");
        QVERIFY(dialog);
        // "opened" turns true only after the dialog's opening transition has ended, so the close
        // below does not cut into it.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("message").toString(), QString("Тест не готов к запуску.\r\nОткройте редактор и заполните все поля"));
        QMetaObject::invokeMethod(dialog, "close");
        // Only the dialog was told to close; the window has to hide as a consequence.
        QTRY_VERIFY(!cannot->isVisible());
    }

    // A file that could not be opened is named as such before the road of
    // an unplayable test.
    void cannotStartWindowFirstSaysTheFileCouldNotBeOpened()
    {
        auto engine = std::make_unique<QQmlApplicationEngine>();
        lirra::ContextObjects objects;
        objects.pageModel = m_model;
        objects.projectManager = m_manager;
        lirra::setContextProperties(engine->rootContext(), objects);
        const QUrl url("qrc:/qml/tests/LirraCannotStart.qml");
        // The initial properties must be given between creating the engine and loading the window,
        // so this test cannot use load(). The false tells the window that the file was not opened.
        engine->setInitialProperties(lirra::firstWindowProperties(url, false));
        engine->load(url);
        QQuickWindow *cannot = window(*engine);
        QVERIFY(cannot);
        auto *failed = cannot->findChild<QObject *>("openFailedDialog");
        auto *notReady = cannot->findChild<QObject *>("notReadyDialog");
        QTRY_VERIFY(failed->property("opened").toBool());
        // The two messages must come one after the other: while the first is open, the second may
        // not be visible.
        QVERIFY(!notReady->property("visible").toBool());
        QCOMPARE(failed->property("message").toString(), QString("Не удалось открыть проект"));
        QMetaObject::invokeMethod(failed, "close");
        QTRY_VERIFY(notReady->property("opened").toBool());
        // Closing the first message must not take the window with it, as the second is shown in
        // it.
        QVERIFY(cannot->isVisible());
        QMetaObject::invokeMethod(notReady, "close");
        QTRY_VERIFY(!cannot->isVisible());
    }

    // SIGTERM and SIGINT end the program through its event loop: the working
    // folder and the lock go as at any other end.
    void terminationSignalsEndTheProgramCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminationSignalsEndTheProgramCleanly()
    {
        QFETCH(int, signal);
        // Taken before the start, so that the program's own folder shows up as exactly one more.
        const QStringList before = workingFolders();
        const QString lock = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + "/lirratest/tavritest.lock";
        const LogFilesGuard logs;
        testing::WatchedProgram lirratest(program(), runBudget);
        PROGRAM_VERIFY(lirratest, lirratest.start());
        // The folder and the lock must exist before the signal is sent. Otherwise their absence at
        // the end would prove nothing.
        WAIT_FOR_PROGRAM(lirratest, workingFolders().size() == before.size() + 1 && QFileInfo::exists(lock), 15000);
        WAIT_FOR_PROGRAM(lirratest, windowShown(), 15000);
        PROGRAM_VERIFY(lirratest, lirratest.sendSignal(signal));
        PROGRAM_VERIFY(lirratest, lirratest.waitForExit(15000));
        // A process killed by the default action of the signal would not count as a normal end.
        // Exit code 0 shows that the program handled the signal and left by itself.
        PROGRAM_VERIFY(lirratest, lirratest.endedNormally() && lirratest.exitCode() == 0);
        QCOMPARE(workingFolders(), before);
        QVERIFY(!QFileInfo::exists(lock));
    }

    void programRefusesASecondInstance()
    {
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("xdotool is not installed");
        // The lock lives where the first instance keeps it.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/lirratest";
        // QLockFile does not create missing folders, so without this the lock would fail where
        // lirratest has never run.
        QDir().mkpath(folder);
        // The test process itself plays the first instance. It holds the lock until the end of the
        // function, thus during the whole run of the second.
        QLockFile first(folder + "/tavritest.lock");
        QVERIFY(first.lock());
        testing::WatchedProgram second(program(), runBudget);
        PROGRAM_VERIFY(second, second.start());
        // Enter answers the message box once it has the keyboard focus.
        PROGRAM_VERIFY(second, pokeUntilEnded(second, "w=$(xdotool search --onlyvisible --class lirratest | head -1); "
                                                      "xdotool windowfocus $w key Return"));
        // The refusal is told from an ordinary end by its exit code: 1 here, 0 in the other runs.
        PROGRAM_VERIFY(second, second.endedNormally() && second.exitCode() == 1);
        // A refused start must not create a log. The folder has to be empty of logs beforehand,
        // which is why the earlier tests that start the program remove theirs with the guard.
        QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tavri/lirratest")
                    .entryList({"log-*"}).isEmpty());
    }

    void programWithAFileItCannotOpenSaysSoAndLogsWhy()
    {
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("xdotool is not installed");
        QTemporaryDir dir;
        // The file is never created. Its name has a space and Cyrillic letters, so the run also
        // shows that such a name gets through the command line and into the log intact.
        const QString file = dir.path() + "/нет такого.tavritest";
        const QStringList before = workingFolders();
        // Declared before the program object and therefore destroyed after it, so the logs are
        // removed last.
        const LogFilesGuard logs;
        testing::WatchedProgram lirratest(program(), runBudget);
        PROGRAM_VERIFY(lirratest, lirratest.start({file}));
        // Two messages, each closed by a press outside it.
        PROGRAM_VERIFY(lirratest, pokeUntilEnded(lirratest, "xdotool mousemove 5 5 click 1"));
        PROGRAM_VERIFY(lirratest, lirratest.endedNormally() && lirratest.exitCode() == 0);
        QCOMPARE(workingFolders(), before);
        const QByteArray log = logs.newLines();
        QVERIFY(log.contains(("it could not open the file \"" + file + "\"").toUtf8()));
        QVERIFY(log.contains("no such file"));
        // After the failed opening the program goes on as with an unplayable test, so the log ends
        // up with the same closing line as in the next test.
        QVERIFY(log.contains("Debug: test is not ready. the app was closed\r\n"));
    }

    void programWithAnUnplayableTestEndsWhenItsMessageCloses()
    {
        // 7-Zip is needed as well, because the project file is built on the spot.
        if (QStandardPaths::findExecutable("xdotool").isEmpty() || !projectfixture::have7z())
            QSKIP("xdotool or 7-Zip is not installed");
        QTemporaryDir dir;
        const QString file = dir.path() + "/неготовый.tavritest";
        QVERIFY(projectfixture::makeProject(file, false));
        const QStringList before = workingFolders();
        testing::WatchedProgram lirratest(program(), runBudget);
        PROGRAM_VERIFY(lirratest, lirratest.start({file}));
        // A press outside the message closes it, and with it the program.
        PROGRAM_VERIFY(lirratest, pokeUntilEnded(lirratest, "xdotool mousemove 5 5 click 1"));
        PROGRAM_VERIFY(lirratest, lirratest.endedNormally() && lirratest.exitCode() == 0);
        QCOMPARE(workingFolders(), before);

        const QDir logs(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tavri/lirratest");
        const QStringList files = logs.entryList({"log-*.txt"});
        // Counts all logs in the folder, not only new ones, so it relies on the earlier tests
        // having removed theirs.
        QCOMPARE(files.size(), 1);
        const QByteArray log = readFile(logs.filePath(files.first()));
        QVERIFY(log.startsWith("Debug: -------------------------------------\r\n"
                               "Info: Application has just started. Build number: #fv3k88\r\n"));
        QVERIFY(log.contains("Debug: test is not ready. the app was closed\r\n"));
        QVERIFY(!log.contains("\n\n"));
        // Equal counts mean that no line feed stands without its carriage return. A log of
        // "a\r\nb\n" would give 2 against 1 and fail.
        QCOMPARE(log.count('\n'), log.count("\r\n"));
    }
};

int main(int argc, char *argv[])
{
    // The keyboard panel needs the program's input method.
    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
    // The input method is chosen while the application object is constructed, so the variable has
    // to be set before this line.
    QApplication app(argc, argv);
    // Declared after the application and so destroyed before it: the translator, the model and the
    // manager go while the application still exists.
    TestLirraShell test;
    // qExec returns 0 when all tests passed, so the result serves as the exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lirrashell.moc"
