/*
 * Tests the Utils helpers that turn typed text into an address or a search, grab part of the
 * desktop, store and drive the on-screen keyboard, and pick folders for the file dialogs.
 * initTestCase builds one temporary folder and makes it the working folder, and the path tests
 * depend on that. Settings are wiped before each test, so no test sees what another stored. Where
 * a test would touch the real desktop, keyboard or installed programs, it hands a fake to the
 * platform setter through a FakeGuard held in a scope.
 */
#include "workspace/utils/utils.h"

#include "platform/fakes.h"
#include "tests/common/guards.h"

#include <QtTest>

class TestUtils : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Set before init() first runs, because QSettings() chooses its store by this name and
        // init() clears that store.
        QCoreApplication::setOrganizationName(QStringLiteral("TavriTest"));
        QVERIFY(m_dir.isValid());
        // The blank in the name makes the path tests cover characters that a URL has to encode.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("lesson folder")));
        QFile file(m_dir.filePath(QStringLiteral("plan.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // The working folder belongs to the whole process; the "relative file" row resolves
        // plan.txt against it.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void init()
    {
        // Qt Test calls init() before each test function and each data row, so a search page or
        // keyboard choice stored by one test cannot change the next.
        QSettings().clear();
    }

    // Files (relative ones against the working folder), addresses with a
    // dotted host, and everything else as a search.
    void fromUserInput_data()
    {
        // The default prefix is the right expectation only because init() has removed any stored
        // one.
        const QString search = QString::fromLatin1(Utils::defaultSearchPrefix);
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("existing folder") << m_dir.filePath("lesson folder")
                                         << QUrl::fromLocalFile(m_dir.filePath("lesson folder"));
        QTest::newRow("relative file") << "plan.txt" << QUrl::fromLocalFile(m_dir.filePath("plan.txt"));
        QTest::newRow("bare domain") << "example.org" << QUrl("http://example.org");
        QTest::newRow("full address") << "https://example.org/a?b=c" << QUrl("https://example.org/a?b=c");
        // Without a dot the word is not taken for a host, so it becomes a search.
        QTest::newRow("single word") << "intranet" << QUrl::fromUserInput(search + "intranet");
        QTest::newRow("words with blanks") << "теорема Пифагора"
                                           << QUrl::fromUserInput(search + QString::fromUtf8("теорема Пифагора"));
        // An absolute path to nothing is searched for as typed; the dot in none.txt does not turn
        // it into a host.
        QTest::newRow("missing file path") << m_dir.filePath("none.txt")
                                           << QUrl::fromUserInput(search + m_dir.filePath("none.txt"));
        // Empty input still gives the search address, with nothing after the prefix.
        QTest::newRow("empty") << "" << QUrl::fromUserInput(search);
    }

    void fromUserInput()
    {
        QFETCH(QString, typed);
        QFETCH(QUrl, expected);
        QCOMPARE(Utils::fromUserInput(typed), expected);
    }

    void searchKeepsTheText()
    {
        const QUrl url = Utils::fromUserInput(QStringLiteral("два слова"));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.path(), QStringLiteral("/search/"));
        // The blank and the Cyrillic letters are percent-encoded inside the URL, so the value is
        // decoded fully before it is compared with the typed text.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("два слова"));
    }

    void searchPageIsASetting()
    {
        QSettings().setValue(QLatin1String(Utils::searchPrefixKey), QStringLiteral("https://search.test/search/?text="));
        QCOMPARE(Utils::fromUserInput(QStringLiteral("word")), QUrl(QStringLiteral("https://search.test/search/?text=word")));
    }

    void screenshotArea_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRect>("grabbed");
        // The corners give a width of 110.9 - 10.7 = 100.2 and a height of 70.0 - 20.2 = 49.8.
        // Position and size are each cut to whole numbers, giving 10, 20, 100, 49; rounding would
        // have given 11 and 50.
        QTest::newRow("fractions truncated") << QRectF(QPointF(10.7, 20.2), QPointF(110.9, 70.0)) << QRect(10, 20, 100, 49);
        QTest::newRow("whole pixels") << QRectF(0, 0, 30, 20) << QRect(0, 0, 30, 20);
        // The second corner lies up and to the left, so the size is -30 by -30. The expected
        // rectangle keeps the first corner and takes the size without its sign.
        QTest::newRow("negative size") << QRectF(QPointF(50, 40), QPointF(20, 10)) << QRect(50, 40, 30, 30);
    }

    void screenshotArea()
    {
        QFETCH(QRectF, area);
        QFETCH(QRect, grabbed);
        platform::FakeDesktopGrabber grabber;
        grabber.desktop = QImage(200, 200, QImage::Format_RGB32);
        grabber.desktop.fill(Qt::green);
        // The lambda is called at once, so the guard's scope ends with the grab and the checks run
        // after it.
        const QImage picture = [&] {
            testing::FakeGuard<platform::DesktopGrabber> installed(platform::setDesktopGrabber, &grabber);
            return Utils::takeDesktopScreenshot(area);
        }();
        // Comparing the whole list also proves that the grabber was asked exactly once.
        QCOMPARE(grabber.requests, QVector<QRect>{grabbed});
        QCOMPARE(picture.size(), grabbed.size());
        QCOMPARE(picture.format(), QImage::Format_RGB32);
    }

    void emptyAreaGivesEmptyPicture()
    {
        platform::FakeDesktopGrabber grabber;
        const QImage picture = [&] {
            testing::FakeGuard<platform::DesktopGrabber> installed(platform::setDesktopGrabber, &grabber);
            // A width of 0.5 is cut to 0, so the area counts as empty although its height is 40.
            return Utils::takeDesktopScreenshot(QRectF(5, 5, 0.5, 40));
        }();
        QVERIFY(picture.isNull());
        QVERIFY(grabber.requests.isEmpty());
    }

    void virtualKeyboardSetting()
    {
        Utils utils;
        QCOMPARE(utils.getEnabledVirtualKeyboard(), false);
        utils.setEnabledVirtualKeyboard(true);
        // Another object reads the same store, as after a restart.
        QVERIFY(Utils().getEnabledVirtualKeyboard());
        // Pins the key itself: under another name, choices already stored would no longer be
        // found.
        QCOMPARE(QSettings().value(QStringLiteral("useVirtualKeyboard")).toBool(), true);
        utils.setEnabledVirtualKeyboard(false);
        QCOMPARE(Utils().getEnabledVirtualKeyboard(), false);
    }

    void keyboardGoesThroughThePlatform()
    {
        platform::FakeOnScreenKeyboard keyboard;
        {
            testing::FakeGuard<platform::OnScreenKeyboard> installed(platform::setOnScreenKeyboard, &keyboard);
            Utils utils;
            utils.showKeyboard();
            utils.hideKeyboard();
        }
        QCOMPARE(keyboard.shown, 1);
    }

    // Without any keyboard program the start is refused with a log line.
    void noKeyboardProgram()
    {
        // The locator has no programs entered, so the platform's own keyboard code runs but finds
        // nothing to start.
        platform::FakeProgramLocator locator;
        testing::FakeGuard<platform::ProgramLocator> installed(platform::setProgramLocator, &locator);
        // Has to be announced before the call; the test also fails if the message never comes.
        QTest::ignoreMessage(QtInfoMsg, "no on-screen keyboard program installed");
        QCOMPARE(platform::onScreenKeyboard().show(), false);
    }

    // The keyboard program is started detached and outlives the call.
    void keyboardProgramStarted()
    {
        const QString marker = m_dir.filePath(QStringLiteral("started"));
        const QString program = m_dir.filePath(QStringLiteral("fake-osk"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toLocal8Bit());
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        platform::FakeProgramLocator locator;
        locator.programs.insert(QStringLiteral("osk"), program);
        {
            testing::FakeGuard<platform::ProgramLocator> installed(platform::setProgramLocator, &locator);
            QVERIFY(platform::onScreenKeyboard().show());
        }
        // The script runs in its own process, so the marker may appear after show() has returned;
        // the macro polls for it.
        QTRY_VERIFY(QFileInfo::exists(marker));
    }

    // The dialogs start on the desktop when the user has one, else at home.
    void desktopFolderFallsBackToHome()
    {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QVERIFY(desktop.startsWith(QDir::homePath())); // the test's own home
        QDir(desktop).removeRecursively();
        // Both answers are expected within one process, so desktopFolder() has to look at the disk
        // on each call and not remember a result.
        QCOMPARE(Utils::desktopFolder(), QUrl::fromLocalFile(QDir::homePath()));
        QVERIFY(QDir().mkpath(desktop));
        QCOMPARE(Utils::desktopFolder(), QUrl::fromLocalFile(desktop));
        QVERIFY(QDir(desktop).removeRecursively());
    }

    void folderOf_data()
    {
        QTest::addColumn<QUrl>("file");
        QTest::addColumn<QUrl>("folder");
        const QString dir = m_dir.path();
        QTest::newRow("file") << QUrl::fromLocalFile(dir + QStringLiteral("/plan.txt")) << QUrl::fromLocalFile(dir);
        QTest::newRow("name with blanks and Cyrillic")
            << QUrl::fromLocalFile(dir + QStringLiteral("/lesson folder/Урок 1.tavri"))
            << QUrl::fromLocalFile(dir + QStringLiteral("/lesson folder"));
        // A web address has no local folder, so the result is an empty URL and not the parent
        // address.
        QTest::newRow("web address") << QUrl(QStringLiteral("https://example.org/a/b.tavri")) << QUrl();
        QTest::newRow("empty") << QUrl() << QUrl();
    }

    void folderOf()
    {
        QFETCH(QUrl, file);
        QFETCH(QUrl, folder);
        QCOMPARE(Utils::folderOf(file), folder);
    }
};

// QImage and the faked grabber need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
