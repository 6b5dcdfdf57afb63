// Start-up of lirratest, piece by piece: instance lock, log, fonts, the
// project on the command line and the choice of the first window.

#include "testmaker/app/startup.h"
#include "testmaker/pages/formattedtext.h"
#include "tests/testmaker/projectfixture.h"
#include "tests/common/stderrcapture.h"
#include "tests/testmaker/testsupport.h"

#include <QApplication>
#include <QDomDocument>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

// Calls the start-up functions one at a time and checks what each returns or leaves on disk.
// QtTest runs the slots in order of declaration, and a slot with a matching _data slot runs once
// for each row. The organisation name and the Qt message handler belong to the whole process, so
// the log tests change them and put them back before they compare, because a failed comparison
// leaves the slot at once. The last test joins the steps: a project file goes through the manager
// into the page model, and the model's state then decides which window opens.
class TestLirraStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        lirra::initResources();
    }

    // Two QLockFile objects on one path play two running programs. The lock lives in the file, so
    // the second object is refused although both belong to this process.
    void secondInstanceIsRefused()
    {
        const QString folder = lirra::ensureAppLocalDataFolder();
        QVERIFY(QFileInfo(folder).isDir());
        const QString path = folder + "/" + lirra::lockFileName();
        QCOMPARE(lirra::lockFileName(), QString("tavritest.lock"));
        QLockFile first(path);
        QVERIFY(first.lock());
        QLockFile second(path);
        QVERIFY(!lirra::takeInstanceLock(second));

        // The box is expected to block the call below, so the timer has to run beforehand and act
        // from inside the box's own event loop. It repeats every 20 ms because a tick may come
        // before the box is active, and it copies text and icon before accept() ends the box.
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                icon = box->icon();
                box->accept();
            }
        });
        closer.start(20);
        QCOMPARE(lirra::reportSecondInstance(), 1);
        QCOMPARE(text, QString("The application is already running.\nAllowed to run only one instance of the application."));
        QCOMPARE(icon, QMessageBox::Warning);

        // Once the first lock is released, the object that was refused must get it, so one refusal
        // is not final.
        first.unlock();
        QVERIFY(lirra::takeInstanceLock(second));
    }

    void logFileNameIsFixedPerStart()
    {
        // The leading slash is part of the name. The log tests therefore join folder and name
        // directly, while the lock file name above needs a slash of its own.
        QVERIFY(QRegularExpression("^/log-\\d\\d-\\d\\d-\\d\\d-\\w+-\\d\\d\\.txt$").match(lirra::logFileName()).hasMatch());
        QCOMPARE(lirra::logFileName(), lirra::logFileName());
    }

    void logLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::newRow("debug") << int(QtDebugMsg) << "Debug: m";
        QTest::newRow("info") << int(QtInfoMsg) << "Info: m";
        QTest::newRow("warning") << int(QtWarningMsg) << "Warning: m";
        QTest::newRow("critical") << int(QtCriticalMsg) << "Critical: m";
        QTest::newRow("fatal") << int(QtFatalMsg) << "Fatal: m";
        // 17 lies outside the QtMsgType values, so this row reaches the fallback prefix.
        QTest::newRow("other") << 17 << "Unknow: m";
    }
    void logLines()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        QCOMPARE(lirra::logLine(QtMsgType(type), "m"), line);
    }

    void logStartsWithTwoLinesAndEndsLinesWithCrLf()
    {
        // Qt builds the organisation name into the application data path, so it has to be set
        // before the folder is asked for.
        QCoreApplication::setOrganizationName("Tavri");
        const QString folder = lirra::ensureAppLocalDataFolder();
        QVERIFY(folder.contains("/Tavri/"));
        const QString file = folder + lirra::logFileName();
        // The comparison below covers the whole file, so no line of an earlier run may remain in
        // it.
        QFile::remove(file);
        // Installing nullptr returns the handler in use, here the one of QtTest, which is kept so
        // that it can be put back.
        const QtMessageHandler previous = qInstallMessageHandler(nullptr);
        lirra::installLog();
        qWarning("%s", "Ошибка");
        // Putting the handler back before the comparisons sends their messages to QtTest again
        // instead of into the log under test.
        qInstallMessageHandler(previous);
        QCoreApplication::setOrganizationName(QString());
        const QByteArray log = readFile(file);
        // The first two lines come from installLog() itself and the third from the qWarning()
        // above. Comparing bytes also fixes the UTF-8 encoding and the CR LF line ends.
        QCOMPARE(log, QByteArray("Debug: -------------------------------------\r\n"
                                 "Info: Application has just started. Build number: #fv3k88\r\n"
                                 "Warning: Ошибка\r\n"));
    }

    // The log lies a level deeper than the lock's folder, where nobody made a
    // folder yet: the first line makes it. A fatal message, the program's
    // last, is on standard error as well.
    void theFirstLineMakesTheLogFolder()
    {
        QCoreApplication::setOrganizationName("Tavri");
        // The path is only looked up here. ensureAppLocalDataFolder() would make the folder, and
        // its absence is the point of the test.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir(folder).removeRecursively();
        testing::StandardErrorCapture standardError;
        lirra::logMessageHandler(QtInfoMsg, QMessageLogContext(), "first");
        // The handler is called directly, because a real qFatal() would end the test program after
        // logging.
        lirra::logMessageHandler(QtFatalMsg, QMessageLogContext(), "could not connect to display");
        const QByteArray caught = standardError.text();
        const QByteArray log = readFile(folder + lirra::logFileName());
        QCoreApplication::setOrganizationName(QString());
        // Only the fatal line is expected on standard error, while the file holds both lines in
        // order.
        QCOMPARE(caught, QByteArray("Fatal: could not connect to display\r\n"));
        QCOMPARE(log, QByteArray("Info: first\r\nFatal: could not connect to display\r\n"));
    }

    void fontsAreCollectedOncePerFamily()
    {
        const QString carlito = "/usr/share/fonts/truetype/crosextra/";
        if (!QFileInfo::exists(carlito + "Carlito-Regular.ttf"))
            QSKIP("Carlito is not installed");
        // Two files of one family and a text file go in, and a single "Carlito" must come out: the
        // second style adds no entry and the text file is passed over.
        QTemporaryDir dir;
        QFile::copy(carlito + "Carlito-Bold.ttf", dir.path() + "/b-carlito.ttf");
        QFile::copy(carlito + "Carlito-Regular.ttf", dir.path() + "/A-carlito.ttf");
        writeFile(dir.path() + "/readme.txt", "not a font");
        QCOMPARE(lirra::loadFonts(dir.path() + "/"), QStringList{"Carlito"});
        QVERIFY(lirra::loadFonts(dir.path() + "/missing/").isEmpty());
    }

    // The folder beside the program offers a few families, Carlito for
    // "Calibri" first, each with Cyrillic and its bold and italic styles; a
    // family stored in a test resolves to itself, not to a stand-in.
    void programFontsFolderOffersItsFamilies()
    {
        const QStringList families = lirra::loadFonts(QStringLiteral(TAVRI_BUILD_DIR "/fonts/"));
        QCOMPARE(families, QStringList({"Carlito", "DejaVu Sans", "Liberation Sans", "Liberation Serif", "Noto Sans"}));
        QFontDatabase database;
        for (const QString &family : families) {
            QVERIFY2(database.writingSystems(family).contains(QFontDatabase::Cyrillic), qPrintable(family));
            // styleString() names the style the database has for a bold request, and bold() then
            // tells whether that style really is bold. A family with only a regular face fails
            // here.
            QVERIFY2(database.bold(family, database.styleString(QFont(family, 12, QFont::Bold))), qPrintable(family));
            bool slanted = false;
            for (const QString &style : database.styles(family))
                slanted = slanted || database.italic(family, style) || style.contains("Oblique");
            // Some families, such as DejaVu Sans, call their slanted style "Oblique", so the style
            // name counts as well as the italic flag.
            QVERIFY2(slanted, qPrintable(family));

            QDomDocument document;
            QDomElement element = document.createElement("question");
            FormattedText text;
            text.text = "Вопрос";
            text.font.setFamily(family);
            formattedtext::write(element, text);
            FormattedText read;
            formattedtext::read(element, read);
            // QFontInfo describes the font that Qt really picked, so a substitute would show here,
            // whereas QFont::family() would only repeat the name asked for.
            QCOMPARE(QFontInfo(read.font).family(), family);
        }
    }

    void picturesRootIsMade()
    {
        const QUrl root = lirra::picturesRoot();
        QVERIFY(root.isLocalFile());
        QVERIFY(root.toLocalFile().endsWith("/LirraTest"));
        // The test makes no folder itself, so picturesRoot() must have done it.
        QVERIFY(QFileInfo(root.toLocalFile()).isDir());
    }

    void projectArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("project");
        QTest::newRow("none") << QStringList{"lirratest"} << "";
        QTest::newRow("one") << QStringList{"lirratest", "/tmp/тест.tavritest"} << "/tmp/тест.tavritest";
        // The first entry is the program's name. Exactly one more entry is a project, so with "a"
        // and "b" neither is taken.
        QTest::newRow("two") << QStringList{"lirratest", "a", "b"} << "";
    }
    void projectArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, project);
        QCOMPARE(lirra::projectArgument(arguments), project);
    }

    // The project column also steers the set-up: an empty name passes no file, "missing" passes a
    // path where nothing was made, and the other two get a real file.
    void firstWindow_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("player");
        QTest::newRow("no project: editor") << "" << "qrc:/qml/main.qml" << false;
        QTest::newRow("ready project: player") << "ready" << "qrc:/qml/main.qml" << true;
        QTest::newRow("not ready: cannot start") << "notready" << "qrc:/qml/tests/LirraCannotStart.qml" << true;
        QTest::newRow("missing file: cannot start") << "missing" << "qrc:/qml/tests/LirraCannotStart.qml" << true;
    }
    void firstWindow()
    {
        QFETCH(QString, project);
        QFETCH(QString, window);
        QFETCH(bool, player);
        if (!project.isEmpty() && !projectfixture::have7z())
            QSKIP("7-Zip is not installed");
        QTemporaryDir dir;
        QString file;
        if (!project.isEmpty()) {
            file = dir.path() + "/" + project + ".tavritest";
            if (project != "missing")
                QVERIFY(projectfixture::makeProject(file, project == "ready"));
        }
        LirraProjectManager manager;
        LirraPageModel model;
        // A failed opening must leave the manager on this path, which the "missing" row checks
        // below.
        const QString before = manager.path();
        const bool opened = lirra::openStartProject(manager, model, file);
        // Having no project counts as opened, and so does a project that is not ready. Only the
        // missing file gives false.
        QCOMPARE(opened, project != "missing");
        QCOMPARE(lirra::firstWindow(!file.isEmpty(), model), QUrl(window));
        // Only the cannot-start window is told, and only that the file failed.
        const QVariantMap properties = lirra::firstWindowProperties(QUrl(window), opened);
        QCOMPARE(properties.isEmpty(), window.endsWith("main.qml"));
        // An absent key reads as false, so the main.qml rows pass with their empty map. The
        // "notready" row has properties too, but its flag must be false because the file did open.
        QCOMPARE(properties.value("projectOpenFailed").toBool(), project == "missing");
        QCOMPARE(model.player(), player);
        QCOMPARE(model.editable(), !player);
        QCOMPARE(model.projectPath(), manager.path());
        if (project == "missing")
            QCOMPARE(manager.path(), before);
        if (project == "ready") {
            QCOMPARE(model.countPages(), 1);
            QCOMPARE(model.currentTestIndex(), -1);
        }
        // From now on every new working folder reaches the model.
        const QString created = manager.createProject();
        QCOMPARE(model.projectPath(), created);
    }
};

// This macro creates a QApplication, which the message box and the font checks need.
QTEST_MAIN(TestLirraStartup)
#include "tst_lirrastartup.moc"
