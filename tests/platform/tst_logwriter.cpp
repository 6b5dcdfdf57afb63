// The log file kept open between lines: every line is on disk at once, and
// a file removed or replaced under the program is followed to its path.

#include "platform/logwriter.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that is missing or cannot be read gives empty contents, so the tests compare with text
// that is not empty.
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
        // The writer still exists when the file is read through a second handle, so the line must
        // have left the writer's own buffers by then. The \r\n below has to arrive unchanged.
        writer.append(path, "one\n");
        QCOMPARE(contents(path), QByteArray("one\n"));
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
        // On Linux a removed file lives on while it is open. A writer that kept using its old
        // handle would write the second line where no path leads.
        if (change == "removed") {
            QVERIFY(QFile::remove(path));
        } else if (change == "replaced") {
            QFile other(dir.path() + "/other");
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("other\n");
            other.close();
            // QFile::rename() does not overwrite an existing file, so the old log has to go first.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(dir.path() + "/other", path));
        } else {
            path = dir.path() + "/b.log";
        }
        writer.append(path, "second\n");
        // The replacing file keeps its own text and gets the line at its end. In the other two
        // cases a new file is started, and in none does "first" come back.
        const QByteArray expected = change == "replaced" ? "other\nsecond\n" : "second\n";
        QCOMPARE(contents(path), expected);
    }

    void aFileThatCannotBeOpenedLosesTheLine()
    {
        QTemporaryDir dir;
        platform::LogWriter writer;
        // The missing folder is not created, and the line is not saved up for later: the next file
        // opened holds only "kept".
        writer.append(dir.path() + "/missing/a.log", "lost\n");
        QVERIFY(!QFileInfo::exists(dir.path() + "/missing"));
        writer.append(dir.path() + "/a.log", "kept\n");
        QCOMPARE(contents(dir.path() + "/a.log"), QByteArray("kept\n"));
    }
};

QTEST_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
