// The log file kept open between lines: every line is on disk at once, a
// file removed or replaced under the program is followed to its path, and a
// line that no log file can take goes to standard error.

#include "platform/logwriter.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes lines through platform::LogWriter into temporary folders and reads each file back by its
// path while the writer is still alive, so a line held back in a buffer fails the comparison.
// Between two appends a test may remove, replace or rename files, and the second line must land at
// the path given. Refused paths are checked through the return value of append. The last test
// gives the writer a file in place of standard error and checks both destinations of log, along
// with a listing of the folder, since contents returns the same empty bytes for a missing file as
// for an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLogWriter : public QObject
{
    Q_OBJECT

private slots:
    void linesReachTheFileAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/a.log";
        platform::LogWriter writer;
        writer.append(path, "one\n");
        QCOMPARE(contents(path), QByteArray("one\n"));
        // The file is read back without text translation, so the carriage return must come through
        // unchanged and nothing may be added to either line.
        writer.append(path, "two\r\n");
        QCOMPARE(contents(path), QByteArray("one\ntwo\r\n"));
    }

    void aFileAlreadyThereIsAppendedTo()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/a.log";
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("before\n");
        // Closing flushes QFile's own buffer, so "before" is on disk ahead of the writer's line.
        old.close();
        platform::LogWriter writer;
        writer.append(path, "after\n");
        QCOMPARE(contents(path), QByteArray("before\nafter\n"));
    }

    void theFileAtThePathIsFollowed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("removed") << "removed";
        QTest::newRow("replaced") << "replaced";
        QTest::newRow("another path") << "path";
    }
    void theFileAtThePathIsFollowed()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        QString path = dir.path() + "/a.log";
        platform::LogWriter writer;
        writer.append(path, "first\n");
        if (change == "removed") {
            // On Unix a removed file lives on under an open handle. A writer that kept using its
            // handle would succeed here and leave nothing at the path.
            QVERIFY(QFile::remove(path));
        } else if (change == "replaced") {
            QFile other(dir.path() + "/other");
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("other\n");
            other.close();
            // QFile::rename does not overwrite, so the old file has to go before the new one can
            // take its name.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(dir.path() + "/other", path));
        } else {
            path = dir.path() + "/b.log";
        }
        writer.append(path, "second\n");
        // Only the replacement has content of its own to keep; a removed file and a new path both
        // start empty, so "first" must not show up there.
        const QByteArray expected = change == "replaced" ? "other\nsecond\n" : "second\n";
        QCOMPARE(contents(path), expected);
    }

    // A fresh account has no data folder: the first line makes it.
    void aMissingFolderIsMade()
    {
        QTemporaryDir dir;
        platform::LogWriter writer;
        // Three levels of folders are missing here, not just the last one.
        QVERIFY(writer.append(dir.path() + "/data/Tavri/tavri/a.log", "first\n"));
        QCOMPARE(contents(dir.path() + "/data/Tavri/tavri/a.log"), QByteArray("first\n"));
    }

    void aFileThatCannotBeOpenedSaysSo()
    {
        QTemporaryDir dir;
        QFile blocker(dir.path() + "/plain");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        platform::LogWriter writer;
        QVERIFY(!writer.append(dir.path() + "/plain/a.log", "lost\n")); // its folder is a file
        QVERIFY(!writer.append(dir.path(), "lost\n"));                  // a folder is no file
        // The same writer is used after two refusals: a failed open must not stop a later line to
        // a good path.
        QVERIFY(writer.append(dir.path() + "/a.log", "kept\n"));
        QCOMPARE(contents(dir.path() + "/a.log"), QByteArray("kept\n"));
    }

    // Where one message goes: the log file, standard error, or both.
    void messagesGoWhereTheyCanBeRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fatal");
        QTest::addColumn<bool>("inLog");
        QTest::addColumn<bool>("onStandardError");
        QTest::newRow("log open") << "a.log" << false << true << false;
        QTest::newRow("fatal, log open") << "a.log" << true << true << true;
        QTest::newRow("no log yet") << "" << false << false << true;
        QTest::newRow("fatal, no log yet") << "" << true << false << true;
        QTest::newRow("log cannot be opened") << "plain/a.log" << false << false << true;
        QTest::newRow("fatal, log cannot be opened") << "plain/a.log" << true << false << true;
    }
    void messagesGoWhereTheyCanBeRead()
    {
        QFETCH(QString, file);
        QFETCH(bool, fatal);
        QFETCH(bool, inLog);
        QFETCH(bool, onStandardError);
        QTemporaryDir dir;
        QFile blocker(dir.path() + "/plain");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTemporaryFile standardError;
        // The file has to be open before handle() can give a descriptor for the writer.
        QVERIFY(standardError.open());

        platform::LogWriter writer(standardError.handle());
        // Without a file name the path stays null; joining would give the folder itself, which is
        // a different case.
        const QString path = file.isEmpty() ? QString() : dir.path() + "/" + file;
        writer.log(path, "Fatal: no display\n", fatal);

        QCOMPARE(contents(standardError.fileName()), onStandardError ? QByteArray("Fatal: no display\n") : QByteArray());
        QCOMPARE(contents(dir.path() + "/a.log"), inLog ? QByteArray("Fatal: no display\n") : QByteArray());
        // Nothing is made where no log goes.
        const QStringList made = inLog ? QStringList{"a.log", "plain"} : QStringList{"plain"};
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), made);
    }
};

QTEST_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
