// Putting a finished file in another's place in one step.

#include "platform/files.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Exercises platform::replaceFile on real files in a temporary folder, comparing inode numbers to
// tell a rename from a copy with the same bytes. The success test runs with and without an
// existing target; the failure test then checks that both sides are untouched and that a reason is
// given. The helpers report trouble by value: contents gives an empty array for a file it cannot
// open, and inode gives 0.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t inode(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class TestReplaceFile : public QObject
{
    Q_OBJECT

private slots:
    void theNewFileTakesTheName_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("over an existing file") << true;
        QTest::newRow("to a new name") << false;
    }
    void theNewFileTakesTheName()
    {
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        const QString source = dir.path() + "/.new", target = dir.path() + "/тест.tavritest";
        write(source, "new");
        if (targetExists)
            write(target, "old");
        // Taken before the call, because the source name is gone once the replacement succeeds.
        const ino_t sourceInode = inode(source);
        QString error;
        QVERIFY2(platform::replaceFile(source, target, &error), qPrintable(error));
        // The very file written, renamed: never a copy, never a moment without one.
        QCOMPARE(inode(target), sourceInode);
        QCOMPARE(contents(target), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(source));
    }

    void aFailureLeavesBothAsTheyWere()
    {
        QTemporaryDir dir;
        const QString source = dir.path() + "/.new", target = dir.path() + "/folder";
        write(source, "new");
        // A file cannot be renamed over a folder, which forces the failure; the inner folder shows
        // that the target was not emptied on the way.
        QVERIFY(QDir().mkpath(target + "/inside"));
        QString error;
        QVERIFY(!platform::replaceFile(source, target, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(contents(source), QByteArray("new"));
        QVERIFY(QFileInfo(target + "/inside").isDir());

        QVERIFY(!platform::replaceFile(dir.path() + "/missing", dir.path() + "/other", &error));
        QVERIFY(!QFileInfo::exists(dir.path() + "/other"));
    }
};

QTEST_MAIN(TestReplaceFile)
#include "tst_replacefile.moc"
