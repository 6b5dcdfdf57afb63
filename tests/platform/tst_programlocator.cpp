/*
 * Checks how a tool's name becomes the path of a program: through the file names it may have, the
 * setting and PATH, or a fake locator. makeProgram() writes small scripts into folders under
 * m_dir, and the tests of the search point PATH at such a folder, so programs installed on the
 * machine play no part. The settings are cleared before each test because a stored path comes
 * before PATH.
 */
#include "platform/fakes.h"
#include "platform/programlocator.h"
#include "tests/common/guards.h"

#include <QtTest>

class TestProgramLocator : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Returns an empty path if the file cannot be written, which also covers a folder that could
    // not be made.
    QString makeProgram(const QString &folder, const QString &name, bool executable = true)
    {
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        QFile::setPermissions(path, executable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TavriTest"));
        QVERIFY(m_dir.isValid());
    }
    void init()
    {
        QSettings().clear();
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("names");
        // The order matters: it is the order in which the names are tried.
        QTest::newRow("7z") << "7z" << QStringList{"7zz", "7z", "7za"};
        QTest::newRow("youtube-dl") << "youtube-dl" << QStringList{"yt-dlp", "youtube-dl"};
        QTest::newRow("ffmpeg") << "ffmpeg" << QStringList{"ffmpeg"};
    }
    void fileNames()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, names);
        QCOMPARE(platform::ProgramLocator::fileNames(tool), names);
    }

    // The setting wins over PATH; PATH is searched in the order of the names.
    void order()
    {
        const QString bin = m_dir.path() + "/bin";
        const QString onPath7z = makeProgram(bin, "7z");
        testing::EnvGuard path("PATH", bin.toLocal8Bit());
        platform::SystemProgramLocator locator;
        // There is no 7zz yet, so the search goes on to the second name.
        QCOMPARE(locator.find("7z"), onPath7z);

        const QString onPath7zz = makeProgram(bin, "7zz");
        // The same locator now finds the new 7zz in the same folder, so the earlier answer was not
        // kept.
        QCOMPARE(locator.find("7z"), onPath7zz);

        // my7z is none of the known names and its folder is not on PATH, so only the setting can
        // lead to it.
        const QString configured = makeProgram(m_dir.path() + "/custom", "my7z");
        QSettings().setValue(platform::ProgramLocator::settingsKey("7z"), configured);
        QCOMPARE(locator.find("7z"), configured);

        // A setting that names no program falls back to the usual search.
        QSettings().setValue(platform::ProgramLocator::settingsKey("7z"), m_dir.path() + "/missing");
        QCOMPARE(locator.find("7z"), onPath7zz);
    }

    void notExecutableOrMissing()
    {
        const QString bin = m_dir.path() + "/plain";
        // The name and the folder are right; only the execute permission is missing.
        makeProgram(bin, "ffmpeg", false);
        testing::EnvGuard path("PATH", bin.toLocal8Bit());
        QVERIFY(platform::SystemProgramLocator().find("ffmpeg").isEmpty());
        QVERIFY(platform::SystemProgramLocator().find("no-such-tool").isEmpty());
    }

    void fakeReplacesSystem()
    {
        platform::FakeProgramLocator fake;
        fake.programs.insert("ffmpeg", "/fake/ffmpeg");
        {
            testing::FakeGuard<platform::ProgramLocator> installed(platform::setProgramLocator, &fake);
            QCOMPARE(platform::findProgram("ffmpeg"), QString("/fake/ffmpeg"));
            // A tool the fake does not know is not looked up on the system instead.
            QVERIFY(platform::findProgram("7z").isEmpty());
        }
        // Only a difference is checked, since the machine may or may not have ffmpeg.
        QVERIFY(platform::findProgram("ffmpeg") != QString("/fake/ffmpeg"));
    }
};

QTEST_GUILESS_MAIN(TestProgramLocator)
#include "tst_programlocator.moc"
