// The project manager: working folders, and project files packed and
// unpacked with the real 7-Zip; failing stand-ins and hostile archives.

#include "testmaker/project/archiver.h"
#include "testmaker/project/lirraprojectmanager.h"
#include "platform/fakes.h"
#include "tests/common/guards.h"
#include "tests/testmaker/testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace testsupport;

namespace {

// Runs LirraProjectManager and the archiver on real files, with the installed 7-Zip, with shell
// scripts in its place, and with archives that makeZip() builds entry by entry. Each test and data
// row gets its own folder from init(), and cleanup() takes back the program locator and the
// timeouts, which are shared by the whole process. Failures are judged from outside: by signals,
// by the logged reason caught through collect(), and by what is left on disk. Tests that need the
// real program ask have7z() first and are skipped without it.
bool have7z()
{
    return !QStandardPaths::findExecutable("7zz").isEmpty();
}

// Builds a zip archive with Python's zipfile; entries are (name, kind, data).
bool makeZip(const QString &path, const QString &entries)
{
    // The entries are pasted in as Python source, so a caller can pass an expression such as a
    // list comprehension or bytes(3000000). For a link, system 3 means Unix, the file mode sits in
    // the upper 16 bits of external_attr, and the entry's data is the link's target. Entries are
    // stored uncompressed, so the archive is at least as large as what it holds.
    const QString script = QStringLiteral(
        "import sys, zipfile, stat\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for name, kind, data in %1:\n"
        "        if kind == 'link':\n"
        "            info = zipfile.ZipInfo(name)\n"
        "            info.create_system = 3\n"
        "            info.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
        "            z.writestr(info, data)\n"
        "        else:\n"
        "            z.writestr(name, data)\n").arg(entries);
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, path});
    // Also false when Python cannot be started or takes longer than 30 seconds, so the caller's
    // QVERIFY catches a missing interpreter.
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

// A Qt message handler is a plain function without a context pointer, so the messages are
// collected in a global. Tests clear it before they install collect().
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

} // namespace

class TestLirraProjectManager : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    // Knows no programs until useFake7z() adds one. missing7zReportsFailure() uses it empty, as a
    // machine without 7-Zip.
    platform::FakeProgramLocator m_locator;
    QString dir() const { return m_dir->path(); }

    // Writes the script into the test's folder and has it found under the name "7z". The locator
    // takes effect for the whole process until cleanup() removes it.
    void useFake7z(const QByteArray &script)
    {
        m_locator.programs.insert("7z", writeScript(dir(), "fake-7z", script));
        platform::setProgramLocator(&m_locator);
    }

    // The names carry braces and Cyrillic letters, both of which must survive packing and
    // unpacking. preview/player is left out, and the tests check that opening a project provides
    // it.
    static void fillWorkingFolder(const QString &path)
    {
        writeFile(path + "/config.xml", "<test version=\"1\"/>");
        writeFile(path + "/content/{aaaaaaaa-2222-3333-4444-555555555555}/Картинка.png", "picture");
        writeFile(path + "/preview/editor/{aaaaaaaa-2222-3333-4444-555555555555}.jpg", "jpeg");
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
    }
    void cleanup()
    {
        platform::setProgramLocator(nullptr);
        m_locator.programs.clear();
        archiver::setTimeoutsMs(600000, 30000);
        delete m_dir;
    }

    void workingFolderAndCreate()
    {
        LirraProjectManager manager;
        const QString first = manager.path();
        // Working folders begin with the application's name and a dash. Other tests here rely on
        // that to find them in the temporary folder.
        QVERIFY(QFileInfo(first).fileName().startsWith(QCoreApplication::applicationName() + "-"));
        for (const char *sub : {"content", "preview/editor", "preview/player"})
            QVERIFY(QFileInfo(first + "/" + sub).isDir());
        QSignalSpy changed(&manager, &LirraProjectManager::pathChanged);
        const QString second = manager.createProject();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), second);
        QCOMPARE(manager.path(), second);
        // A new project replaces the old working folder: the signal brings the new path, and the
        // former folder is gone from disk.
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QFileInfo(second + "/preview/player").isDir());
    }

    void saveAndOpenWithReal7z()
    {
        if (!have7z())
            QSKIP("7-Zip is not installed");
        LirraProjectManager manager;
        fillWorkingFolder(manager.path());
        const QString file = dir() + "/тест.tavritest";
        // Has the same base name as the project, so packing through "тест.zip" beside the target
        // would overwrite it.
        writeFile(dir() + "/тест.zip", "the user's own file");
        QSignalSpy saved(&manager, &LirraProjectManager::saved);
        QVERIFY(manager.saveProject(file));
        QCOMPARE(saved.count(), 1);
        QVERIFY(QFileInfo(file).isFile());
        QCOMPARE(readFile(dir() + "/тест.zip"), QByteArray("the user's own file"));
        // The two are the project and the user's zip. Hidden files are counted so that a temporary
        // archive left behind would show.
        QCOMPARE(QDir(dir()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no leftovers

        // Saving again replaces the file.
        writeFile(manager.path() + "/content/extra.txt", "more");
        QVERIFY(manager.saveProject(file));

        const QString old = manager.path();
        QSignalSpy changed(&manager, &LirraProjectManager::pathChanged);
        const QString opened = manager.openProject(file);
        QVERIFY(!opened.isEmpty());
        QCOMPARE(changed.count(), 1);
        // Once the new test is open, the working folder of the previous one is removed.
        QVERIFY(!QFileInfo::exists(old));
        QCOMPARE(readFile(opened + "/config.xml"), QByteArray("<test version=\"1\"/>"));
        QCOMPARE(readFile(opened + "/content/{aaaaaaaa-2222-3333-4444-555555555555}/Картинка.png"), QByteArray("picture"));
        QCOMPARE(readFile(opened + "/content/extra.txt"), QByteArray("more"));
        QVERIFY(QFileInfo(opened + "/preview/player").isDir());
    }

    void nameWithoutExtension()
    {
        if (!have7z())
            QSKIP("7-Zip is not installed");
        LirraProjectManager manager;
        fillWorkingFolder(manager.path());
        // 7-Zip adds ".zip" to an archive name that has no extension; the project must still end
        // up under exactly the name given.
        QVERIFY(manager.saveProject(dir() + "/quiz"));
        QVERIFY(QFileInfo(dir() + "/quiz").isFile());
        QVERIFY(!QFileInfo::exists(dir() + "/quiz.zip"));
    }

    void openingAddsMissingPreviewFolders()
    {
        if (!have7z())
            QSKIP("7-Zip is not installed");
        QVERIFY(makeZip(dir() + "/bare.tavritest", "[('config.xml', 'file', '<test/>')]"));
        LirraProjectManager manager;
        const QString opened = manager.openProject(dir() + "/bare.tavritest");
        QVERIFY(!opened.isEmpty());
        QVERIFY(QFileInfo(opened + "/preview/player").isDir());
        QVERIFY(QFileInfo(opened + "/preview/editor").isDir());
    }

    void failedOpeningKeepsTheOpenTest_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not an archive") << "junk";
        QTest::newRow("no config.xml") << "noconfig";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("parent steps") << "dotdot";
        QTest::newRow("absolute path") << "absolute";
        QTest::newRow("symbolic link") << "link";
        QTest::newRow("encrypted") << "password";
        QTest::newRow("more entries than the setting allows") << "entries";
        QTest::newRow("unpacks beyond the size setting") << "size";
        QTest::newRow("config.xml nested 30000 deep") << "deep";
        QTest::newRow("shared identities beyond the bound") << "shared";
    }
    void failedOpeningKeepsTheOpenTest()
    {
        QFETCH(QString, kind);
        if (!have7z())
            QSKIP("7-Zip is not installed");
        // The archive lies one level down, so a "../" step taken from its folder would land in
        // dir(). Both places are checked for escaped.txt below.
        const QString file = dir() + "/in/bad.tavritest";
        QDir().mkpath(dir() + "/in");
        // "missing" has no branch in this chain: the file is simply not made.
        if (kind == "junk")
            writeFile(file, "this is not a zip archive");
        else if (kind == "noconfig")
            QVERIFY(makeZip(file, "[('content/a.txt', 'file', 'a')]"));
        else if (kind == "dotdot")
            QVERIFY(makeZip(file, "[('config.xml', 'file', '<test/>'), ('../escaped.txt', 'file', 'x')]"));
        else if (kind == "absolute")
            QVERIFY(makeZip(file, "[('config.xml', 'file', '<test/>'), ('" + dir() + "/absolute.txt', 'file', 'x')]"));
        else if (kind == "link")
            QVERIFY(makeZip(file, "[('config.xml', 'file', '<test/>'), ('content/link', 'link', '" + dir() + "')]"));
        else if (kind == "entries")
            QVERIFY(makeZip(file, "[('config.xml', 'file', '<test/>')] + [('content/%d' % i, 'file', '') for i in range(40)]"));
        else if (kind == "size")
            QVERIFY(makeZip(file, "[('config.xml', 'file', '<test/>'), ('content/zeros', 'file', bytes(3000000))]"));
        else if (kind == "deep")
            QVERIFY(makeZip(file, "[('config.xml', 'file', '<test>' + '<a>' * 30000 + '</a>' * 30000 + '</test>')]"));
        else if (kind == "shared")
            QVERIFY(makeZip(file, "[('config.xml', 'file', '<test>' + '<layer uuid=\"{aaaaaaaa-2222-3333-4444-555555555555}\"/>' * 20 + '</test>'),"
                                  " ('content/{aaaaaaaa-2222-3333-4444-555555555555}/big', 'file', bytes(100000))]"));
        else if (kind == "password") {
            // Python's zipfile cannot write encrypted entries, so this archive is packed by 7-Zip
            // itself.
            QProcess zip;
            writeFile(dir() + "/plain/config.xml", "<test/>");
            zip.start(QStandardPaths::findExecutable("7zz"), {"a", "-tzip", "-psecret", file, dir() + "/plain/config.xml"});
            QVERIFY(zip.waitForFinished(30000));
        }
        // Both limits are set so that each archive breaks the rule it is meant for: 41 entries
        // against 30, and 3000000 bytes against 1000000. Twenty pages sharing a folder of 100000
        // bytes need 19 copies, about 2000000 bytes in all. The deep file has only about 210000
        // bytes, so its nesting is what stops it.
        const testing::SettingGuard entries("testProjects/maxEntries", 30);
        const testing::SettingGuard size("testProjects/maxUnpackedBytes", 1000000);
        // Listed before the manager exists, so that folders from other runs can be taken out of
        // the comparison at the end.
        const QStringList othersBefore = QDir(QDir::tempPath()).entryList({QCoreApplication::applicationName() + "-*"}, QDir::Dirs);
        LirraProjectManager manager;
        const QString before = manager.path();
        // Marks the open test, so that a replaced or emptied working folder shows after the failed
        // opening.
        writeFile(before + "/config.xml", "open test");
        QSignalSpy changed(&manager, &LirraProjectManager::pathChanged);
        QSignalSpy failed(&manager, &LirraProjectManager::openFailed);
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        const QString opened = manager.openProject(file);
        // Put back before the first check, because a failing QVERIFY returns from the function and
        // would leave collect() installed.
        qInstallMessageHandler(previous);
        QVERIFY(opened.isEmpty());
        // The reason is logged with the file's name.
        const QStringList reasons = g_messages.filter("it could not open the file");
        // One failed opening logs one reason, so a second message for the same cause fails the
        // test.
        QCOMPARE(reasons.size(), 1);
        QVERIFY2(reasons.first().contains(file), qPrintable(reasons.first()));
        const QMap<QString, QString> why{{"missing", "no such file"}, {"entries", "more than 30 entries"},
                                         {"size", "more than 1000000 bytes"}, {"deep", "nested deeper"},
                                         {"shared", "sharing identities"}};
        QVERIFY2(reasons.first().contains(why.value(kind, "")), qPrintable(reasons.first()));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(manager.path(), before);
        QCOMPARE(readFile(before + "/config.xml"), QByteArray("open test"));
        QVERIFY(!QFileInfo::exists(dir() + "/escaped.txt"));
        QVERIFY(!QFileInfo::exists(dir() + "/in/escaped.txt"));
        QVERIFY(!QFileInfo::exists(dir() + "/absolute.txt"));
        // Of the folders this program made, only the open working folder is new.
        QStringList othersAfter = QDir(QDir::tempPath()).entryList({QCoreApplication::applicationName() + "-*"}, QDir::Dirs);
        for (const QString &name : othersBefore)
            othersAfter.removeOne(name);
        // Only the manager's own working folder may remain, so the folder the archive was being
        // unpacked into must be gone.
        QCOMPARE(othersAfter, QStringList{QFileInfo(before).fileName()});
    }

    // What an archive may unpack to follows its own size, within the
    // absolute bound; settings change both.
    void unpackedBoundFollowsTheArchive_data()
    {
        QTest::addColumn<qint64>("archive");
        // An invalid QVariant leaves the setting alone. A plain number could not say that, since 0
        // is a value with a meaning of its own.
        QTest::addColumn<QVariant>("ratio");
        QTest::addColumn<qint64>("bound");
        const qint64 allowance = archiver::kUnpackedAllowance;
        const qint64 ratio = archiver::kMaxUnpackedRatio;
        const qint64 top = archiver::kMaxUnpackedBytes;
        // A negative size means that the archive's size is not known, and then only the absolute
        // bound holds.
        QTest::newRow("no archive size") << qint64(-1) << QVariant() << top;
        QTest::newRow("empty archive") << qint64(0) << QVariant() << allowance;
        // The bound is size times ratio plus a fixed allowance: 785 KB is 803840 bytes, multiplied
        // by the ratio before the allowance is added.
        QTest::newRow("785 KB") << qint64(785 * 1024) << QVariant() << 785 * 1024 * ratio + allowance;
        // The division rounds down, so one less stays below the top by at least a full ratio,
        // while one more, two rows on, goes past the top and is cut to it.
        const qint64 lastBelow = (top - allowance) / ratio - 1;
        QTest::newRow("just below the top") << lastBelow << QVariant() << lastBelow * ratio + allowance;
        QTest::newRow("at the top") << (top - allowance) / ratio + 1 << QVariant() << top;
        // 2^62 leaves no room in a qint64 for multiplying by 2 or more, so the limit has to be
        // found without a product that wraps around.
        QTest::newRow("far above, no overflow") << (Q_INT64_C(1) << 62) << QVariant() << top;
        // A ratio of 0 switches the size rule off, leaving the absolute bound.
        QTest::newRow("ratio off") << qint64(1000) << QVariant(0) << top;
        QTest::newRow("ratio 2") << qint64(1000) << QVariant(2) << 2000 + allowance;
    }
    void unpackedBoundFollowsTheArchive()
    {
        QFETCH(qint64, archive);
        QFETCH(QVariant, ratio);
        QFETCH(qint64, bound);
        // Held by pointer because the guard is needed only in some rows and must last until the
        // comparison; one declared inside the if would end there.
        std::unique_ptr<testing::SettingGuard> setting;
        if (ratio.isValid())
            setting = std::make_unique<testing::SettingGuard>("testProjects/maxUnpackedRatio", ratio);
        QCOMPARE(archiver::limitsFor(dir(), archive).maxUnpackedBytes, bound);
    }

    // Pages that share an identity are given copies of its folder; the
    // test and its copies together keep within the bound, to the byte.
    void identityCopiesCountInTheBound_data()
    {
        QTest::addColumn<qint64>("spare");
        QTest::addColumn<bool>("opens");
        QTest::newRow("exactly the bound") << qint64(0) << true;
        QTest::newRow("one byte over") << qint64(-1) << false;
    }
    void identityCopiesCountInTheBound()
    {
        if (!have7z())
            QSKIP("7zz is not installed");
        QFETCH(qint64, spare);
        QFETCH(bool, opens);
        // Two pages with one identity: the first can keep the folder, and the other needs a copy
        // of its 100000 bytes.
        const QByteArray config = "<test><layer uuid=\"{aaaaaaaa-2222-3333-4444-555555555555}\"/>"
                                  "<layer uuid=\"{aaaaaaaa-2222-3333-4444-555555555555}\"/></test>";
        const qint64 shared = 100000;
        const QString file = dir() + "/shared.tavritest";
        QVERIFY(makeZip(file, "[('config.xml', 'file', '" + QString::fromLatin1(config) + "'),"
                              " ('content/{aaaaaaaa-2222-3333-4444-555555555555}/big', 'file', bytes(100000))]"));
        const qint64 unpacked = config.size() + shared;
        // The config is 121 bytes, so the unpacked test has 100121 and the copy brings it to
        // 200121. A limit of exactly that opens, and 200120 does not.
        const testing::SettingGuard size("testProjects/maxUnpackedBytes", unpacked + shared + spare);
        LirraProjectManager manager;
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        const QString opened = manager.openProject(file);
        qInstallMessageHandler(previous);
        // Failing is the expected outcome in one row, so the result is compared with the column
        // instead of being required.
        QCOMPARE(!opened.isEmpty(), opens);
        if (!opens) {
            const QStringList reasons = g_messages.filter("a test may unpack to");
            QVERIFY2(reasons.size() == 1, qPrintable(g_messages.join('\n')));
        }
    }

    // The end removes the working folder within its budget; what time did
    // not allow is known as left over and goes at a later end.
    void theEndRemovesTheWorkingFolderWithinItsBudget()
    {
        const QString ended = QStringLiteral("*") + LirraProjectManager::kEndedSuffix;
        QString first;
        {
            // The inner block ends the manager's life, so that its destructor runs before the
            // folder is looked at again.
            LirraProjectManager manager;
            first = manager.path();
            for (int i = 0; i < 50; ++i)
                writeFile(first + QString("/content/{%1}/picture.png").arg(i), "x");
            // A budget of 0 leaves no time for deleting 50 folders, so the call reports false. The
            // working folder has still given up its name: it now carries the ended suffix, by
            // which a later end finds it.
            QVERIFY(!manager.endWorkingFolder(0));
            QVERIFY(!QFileInfo::exists(first));
            QVERIFY(QFileInfo(first + LirraProjectManager::kEndedSuffix).isDir());
        }
        QVERIFY2(QFileInfo(first + LirraProjectManager::kEndedSuffix).isDir(), "the manager's end leaves it to the next");
        LirraProjectManager next;
        const QString second = next.path();
        writeFile(second + "/config.xml", "<test/>");
        // With a large budget this removes the manager's own folder and also the one left over
        // from the first manager, as the checks on both names show.
        QVERIFY(next.endWorkingFolder(60000));
        QVERIFY(!QFileInfo::exists(second));
        QVERIFY(!QFileInfo::exists(second + LirraProjectManager::kEndedSuffix));
        QVERIFY(!QFileInfo::exists(first + LirraProjectManager::kEndedSuffix));
        // The pattern is the application's name, a dash, anything, then the suffix, so a leftover
        // from an earlier run has to be gone as well.
        QCOMPARE(QDir(QDir::tempPath()).entryList({QCoreApplication::applicationName() + "-" + ended}, QDir::Dirs),
                 QStringList());
    }

    void aMissingFileIsNamedWithItsReason()
    {
        LirraProjectManager manager;
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        QVERIFY(manager.openProject(dir() + "/нет.tavritest").isEmpty());
        // A folder exists but is not a file, which is logged as a reason of its own, second after
        // the missing file.
        QVERIFY(manager.openProject(dir()).isEmpty());
        qInstallMessageHandler(previous);
        const QStringList reasons = g_messages.filter("it could not open the file");
        QCOMPARE(reasons.size(), 2);
        QVERIFY(reasons.at(0).contains(dir() + "/нет.tavritest") && reasons.at(0).contains("no such file"));
        QVERIFY(reasons.at(1).contains("not a file"));
    }

    void unpackedLinksAreRefused()
    {
        // A stand-in whose listing looks clean but whose unpacking leaves a
        // link: the check after unpacking still refuses the project.
        useFake7z("case \"$1\" in\n"
                  "  l) echo '----------'; echo 'Path = config.xml'; echo 'Attributes =  -rw-r--r--'; exit 0;;\n"
                  "  x) for a; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                  "     echo '<test/>' > \"$out/config.xml\"; ln -s / \"$out/root\"; exit 0;;\n"
                  "esac\nexit 2");
        writeFile(dir() + "/p.tavritest", "x");
        LirraProjectManager manager;
        const QString before = manager.path();
        QVERIFY(manager.openProject(dir() + "/p.tavritest").isEmpty());
        QCOMPARE(manager.path(), before);
    }

    void failing7zLeavesTheOldFile_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("exits 2") << QByteArray("exit 2");
        // Finds the argument that ends in .zip and leaves a broken archive there, as a program
        // that dies halfway would.
        QTest::newRow("writes half, exits 2") << QByteArray("for a; do case \"$a\" in *.zip) echo half > \"$a\";; esac; done; exit 2");
        // A success code alone must not count: without an archive there is nothing to put in place
        // of the old file.
        QTest::newRow("exits 0 without archive") << QByteArray("exit 0");
        // exec makes the shell become sleep, so stopping the started process stops the sleep
        // itself and leaves no child behind.
        QTest::newRow("hangs") << QByteArray("exec sleep 30");
        // The empty script marks the row that takes the branch with the real 7-Zip.
        QTest::newRow("the target is a folder") << QByteArray();
    }
    void failing7zLeavesTheOldFile()
    {
        QFETCH(QByteArray, script);
        const QString file = dir() + "/quiz.tavritest";
        if (script.isEmpty()) {
            // The real 7-Zip packs, and the archive cannot take the name.
            if (!have7z())
                QSKIP("7-Zip is not installed");
            // A folder with something in it stands where the project file should go. Packing
            // succeeds, and the failure comes only when the archive is to take that name.
            QDir().mkpath(file);
            writeFile(file + "/inside", "old project");
            LirraProjectManager manager;
            fillWorkingFolder(manager.path());
            QSignalSpy failed(&manager, &LirraProjectManager::saveFailed);
            QVERIFY(!manager.saveProject(file));
            QCOMPARE(failed.count(), 1);
            QCOMPARE(readFile(file + "/inside"), QByteArray("old project"));
            // The target is a folder and is not listed, so a count of 0 means that the finished
            // archive was cleaned up as well.
            QCOMPARE(QDir(dir()).entryList({"*quiz*"}, QDir::Files | QDir::Hidden).size(), 0);
            return;
        }
        useFake7z(script);
        archiver::setTimeoutsMs(500, 500);
        writeFile(file, "old project");
        writeFile(dir() + "/quiz.zip", "user file");
        LirraProjectManager manager;
        fillWorkingFolder(manager.path());
        QSignalSpy saved(&manager, &LirraProjectManager::saved);
        QSignalSpy failed(&manager, &LirraProjectManager::saveFailed);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!manager.saveProject(file));
        // Well under the 30 seconds of sleep, so it shows that the timeout ended the wait and not
        // the program. The margin allows for a slow machine.
        QVERIFY(timer.elapsed() < 20000);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(readFile(file), QByteArray("old project"));
        QCOMPARE(readFile(dir() + "/quiz.zip"), QByteArray("user file"));
        // Only quiz.tavritest and quiz.zip match; a partial archive under a related name, hidden
        // or not, would make it three.
        QCOMPARE(QDir(dir()).entryList({"*quiz*"}, QDir::Files | QDir::Hidden).size(), 2);
    }

    void failingOrHanging7zOpensNothing_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("exits 2") << QByteArray("exit 2");
        QTest::newRow("hangs") << QByteArray("exec sleep 30");
        // Succeeds for the listing command "l", with nothing printed, and fails for every other
        // command.
        QTest::newRow("lists, then fails unpacking") << QByteArray("[ \"$1\" = l ] && exit 0; exit 1");
    }
    void failingOrHanging7zOpensNothing()
    {
        QFETCH(QByteArray, script);
        useFake7z(script);
        archiver::setTimeoutsMs(500, 500);
        writeFile(dir() + "/p.tavritest", "x");
        LirraProjectManager manager;
        const QString before = manager.path();
        QVERIFY(manager.openProject(dir() + "/p.tavritest").isEmpty());
        QCOMPARE(manager.path(), before);
    }

    void missing7zReportsFailure()
    {
        // The locator is empty here, so 7-Zip is not found. Saving must report that through
        // saveFailed, and opening must return an empty path.
        platform::setProgramLocator(&m_locator);
        LirraProjectManager manager;
        QSignalSpy failed(&manager, &LirraProjectManager::saveFailed);
        QVERIFY(!manager.saveProject(dir() + "/a.tavritest"));
        QCOMPARE(failed.count(), 1);
        writeFile(dir() + "/b.tavritest", "x");
        QVERIFY(manager.openProject(dir() + "/b.tavritest").isEmpty());
    }

    void namesThatLookLikeSwitchesAreFiles()
    {
        if (!have7z())
            QSKIP("7-Zip is not installed");
        LirraProjectManager manager;
        fillWorkingFolder(manager.path());
        // 7-Zip reads an argument that starts with "-" as a switch and one that starts with "@" as
        // a list file. The folder and the file begin with these signs, and the space before "-y"
        // would show if the path were split into several arguments.
        QDir().mkpath(dir() + "/-r");
        QVERIFY(manager.saveProject(dir() + "/-r/@list -y.tavritest"));
        QVERIFY(!manager.openProject(dir() + "/-r/@list -y.tavritest").isEmpty());
    }
};

QTEST_MAIN(TestLirraProjectManager)
#include "tst_lirraprojectmanager.moc"
