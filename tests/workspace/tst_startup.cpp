/*
 * Checks what the program does at startup: writing its log, choosing a display mode, resolving the
 * file it was asked to open and making the picture library folder. The log cases call the message
 * handler directly and read the result back from the file at workspace::logFilePath(). That path
 * depends on the organisation name, so initTestCase sets the name before anything else, and init
 * deletes the file before each case so that line counts start from zero. Display modes come from a
 * fake backend that records what was tried, and the file cases work in temporary folders.
 */
#include "workspace/startup.h"

#include "platform/fakes.h"
#include "tests/common/guards.h"
#include "tests/common/stderrcapture.h"

#include <QtConcurrent>
#include <QtTest>

using platform::DisplayMode;

namespace {
DisplayMode mode(int w, int h, int hz)
{
    DisplayMode m;
    m.width = w;
    m.height = h;
    m.refreshRate = hz;
    return m;
}

// Empty parts are dropped because the newline ending the last line would add one: "a\nb\n" gives 2
// entries, not 3. A log that cannot be opened gives an empty list, the same as an empty log.
QStringList logLines()
{
    QFile f(workspace::logFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // AppLocalDataLocation contains the organisation name, so the name must be set before the
        // path is asked for.
        QCoreApplication::setOrganizationName(QStringLiteral("Tavri"));
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    }
    // Qt Test runs this before every test function and every data row.
    void init()
    {
        QFile::remove(workspace::logFilePath());
    }

    void logLineForms_data()
    {
        // The message type travels as an int and is cast back in the test, which avoids
        // registering QtMsgType as a metatype.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::newRow("debug") << int(QtDebugMsg) << "Debug: text";
        // The info prefix is the one in lower case; tst_tavriprocess.cpp searches the log for
        // "info: run folder" in this exact form.
        QTest::newRow("info") << int(QtInfoMsg) << "info: text";
        QTest::newRow("warning") << int(QtWarningMsg) << "Warning: text";
        QTest::newRow("critical") << int(QtCriticalMsg) << "Critical: text";
        QTest::newRow("fatal") << int(QtFatalMsg) << "Fatal: text";
    }
    void logLineForms()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        QCOMPARE(workspace::formatLogLine(QtMsgType(type), "text"), line);
    }

    // Each message appends one line; line breaks inside a message stay as written.
    void logAppends()
    {
        QMessageLogContext context;
        workspace::logMessageHandler(QtInfoMsg, context, "first");
        workspace::logMessageHandler(QtWarningMsg, context, "Привет");
        QFile f(workspace::logFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(f.readAll()), QString("info: first\nWarning: Привет\n"));
        f.close();
        workspace::logMessageHandler(QtDebugMsg, context, "two\nlines");
        // Two lines from before, then "Debug: two" and "lines": the prefix stands only on a
        // message's first line.
        QCOMPARE(logLines().size(), 4);
        QCOMPARE(logLines().last(), QString("lines"));
    }

    // Many threads logging at once never interleave within a line.
    void logFromThreads()
    {
        const int threads = 8, perThread = 200;
        QVector<int> ids(threads);
        std::iota(ids.begin(), ids.end(), 0);
        // Each id is a task for the global thread pool, so a small machine may run fewer than 8 at
        // once. blockingMap returns when all tasks are done, so the log is complete when it is
        // read.
        QtConcurrent::blockingMap(ids, [](int id) {
            QMessageLogContext context;
            for (int i = 0; i < perThread; ++i)
                workspace::logMessageHandler(QtInfoMsg, context,
                                             QStringLiteral("thread %1 message %2 %3").arg(id).arg(i).arg(QString(40, 'x')));
        });
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), threads * perThread);
        // The id is matched as a single digit, so threads can't go above 10. A torn or mixed line
        // fails here or in the count of 8 * 200 = 1600.
        const QRegularExpression form(QStringLiteral("^info: thread \\d message \\d+ x{40}$"));
        for (const QString &line : lines)
            QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
    }

    // Before the organisation name is set the data folder is not the log's:
    // a message then goes to standard error, and nothing is made anywhere.
    void messagesBeforeTheLogGoToStandardError_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("info") << int(QtInfoMsg) << QByteArray("info: early\n");
        QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("Fatal: early\n");
    }
    void messagesBeforeTheLogGoToStandardError()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, line);
        // Taken while the name is still set, since the path changes once it is cleared.
        const QString log = workspace::logFilePath();
        QCoreApplication::setOrganizationName(QString());
        const QString earlyFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QVERIFY(!QFileInfo::exists(earlyFolder));
        testing::StandardErrorCapture standardError;
        workspace::logMessageHandler(QtMsgType(type), QMessageLogContext(), "early");
        // Put back before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later cases need the name.
        QCoreApplication::setOrganizationName(QStringLiteral("Tavri"));
        QCOMPARE(standardError.text(), line);
        QVERIFY(!QFileInfo::exists(earlyFolder));
        QVERIFY(!QFileInfo::exists(log));
    }

    // On a fresh account the first line makes the log's folder; a fatal
    // message, the program's last, is on standard error as well.
    void theFirstLineMakesTheLogFolder()
    {
        const QString folder = QFileInfo(workspace::logFilePath()).absolutePath();
        // Undoes the mkpath of initTestCase, so the handler has to make the folder itself.
        QVERIFY(QDir(folder).removeRecursively());
        testing::StandardErrorCapture standardError;
        workspace::logMessageHandler(QtInfoMsg, QMessageLogContext(), "first");
        // Called directly, the handler returns and the test goes on; with qFatal, Qt would abort
        // the program after the handler.
        workspace::logMessageHandler(QtFatalMsg, QMessageLogContext(), "could not connect to display");
        QCOMPARE(standardError.text(), QByteArray("Fatal: could not connect to display\n"));
        QCOMPARE(logLines(), QStringList({"info: first", "Fatal: could not connect to display"}));
    }

    void wantsModeChange_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<bool>("noResize");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("2560x1440") << QRect(0, 0, 2560, 1440) << false << true;
        // The boundary row: a height of 1080 needs no change, while 1440 in the row above does.
        QTest::newRow("exactly 1080 high") << QRect(0, 0, 1920, 1080) << false << false;
        QTest::newRow("4K with no-resize") << QRect(0, 0, 3840, 2160) << true << false;
        QTest::newRow("no screen") << QRect() << false << false;
    }
    void wantsModeChange()
    {
        QFETCH(QRect, screen);
        QFETCH(bool, noResize);
        QFETCH(bool, wanted);
        QCOMPARE(workspace::wantsDisplayModeChange(screen, noResize), wanted);
    }

    // Modes are tried best first and the first accepted one ends the search.
    void setDisplayModeTriesInOrder()
    {
        platform::FakeDisplayModeBackend backend;
        // 2560x1440 exceeds the requested size and is passed over. Of the two 1920x1080 modes the
        // 144 Hz one is tried first although it is listed second; accept refuses it, the 60 Hz one
        // succeeds, and 1600x900 is never reached.
        backend.available = {mode(2560, 1440, 60), mode(1920, 1080, 60), mode(1920, 1080, 144), mode(1600, 900, 60)};
        backend.accept = [](const DisplayMode &m) { return m.refreshRate == 60; };
        QVERIFY(workspace::setDisplayMode(backend, 1920, 1080));
        QCOMPARE(backend.tried.size(), 2);
        QCOMPARE(backend.tried[0].refreshRate, 144);
        QCOMPARE(backend.tried[1].width, 1920);
        QCOMPARE(backend.tried[1].refreshRate, 60);
    }

    void setDisplayModeFails()
    {
        platform::FakeDisplayModeBackend backend;
        backend.available = {mode(1920, 1080, 60), mode(1280, 720, 60)};
        backend.accept = [](const DisplayMode &) { return false; };
        QVERIFY(!workspace::setDisplayMode(backend, 1920, 1080));
        // A refusal doesn't end the search: the smaller mode is tried as well before the call
        // fails.
        QCOMPARE(backend.tried.size(), 2);

        // The sole mode is larger than requested, so the call fails without trying anything.
        platform::FakeDisplayModeBackend tooBig;
        tooBig.available = {mode(3840, 2160, 60)};
        QVERIFY(!workspace::setDisplayMode(tooBig, 1920, 1080));
        QVERIFY(tooBig.tried.isEmpty());
    }

    void fileToOpen()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("lesson.tavri"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The relative name below is resolved against the current folder, so this has to come
        // first.
        QVERIFY(QDir::setCurrent(dir.path()));
        QCOMPARE(workspace::resolveFileToOpen("lesson.tavri"), QUrl::fromLocalFile(dir.filePath("lesson.tavri")));
        QCOMPARE(workspace::resolveFileToOpen(dir.filePath("lesson.tavri")).toLocalFile(), dir.filePath("lesson.tavri"));
        QVERIFY(workspace::resolveFileToOpen("missing.tavri").isEmpty());
        QVERIFY(workspace::resolveFileToOpen(dir.path()).isEmpty()); // a folder is no project
        QVERIFY(workspace::resolveFileToOpen(QString()).isEmpty());
    }

    // A fresh account may have no Pictures folder: the library root is made with its parents.
    void pictureLibraryRootIsCreated()
    {
        // A home of this case's own, so no one's real Pictures folder is touched.
        QTemporaryDir home;
        testing::EnvGuard homeGuard("HOME", QFile::encodeName(home.path()));
        // On Linux, Qt looks up the Pictures folder in user-dirs.dirs under the config folder, so
        // changing HOME alone could still lead to the real one.
        testing::EnvGuard configGuard("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
        const QString pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0);
        // Must stay ahead of the recursive removal: if the path lies outside the temporary home,
        // the case ends here and nothing is deleted.
        QVERIFY(pictures.startsWith(home.path()));
        QDir(pictures).removeRecursively();
        const QUrl root = workspace::pictureLibraryRoot();
        QCOMPARE(root.toLocalFile(), QFileInfo(pictures + "/Таври").absoluteFilePath());
        QVERIFY(QFileInfo(root.toLocalFile()).isDir());
        QCOMPARE(workspace::pictureLibraryRoot(), root); // an existing root is kept
    }
};

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
