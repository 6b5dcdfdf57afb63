// Directory listing lines (Unix and MS-DOS forms) and the listing entry.
#include "update/ftp/qftpdtp.h"
#include "update/ftp/qurlinfo.h"

#include <QtTest>

using tavri::QFtpDTP;
using tavri::QUrlInfo;

// Checks the static line parser and the entry it fills, with no server involved. The _data
// functions supply rows of a line and the values expected from it, and the test of the same name
// runs once for each row.
class TestFtpListing : public QObject
{
    Q_OBJECT

private slots:
    void entryDefaults();
    void unixLines_data();
    void unixLines();
    void dateWithoutYear();
    void dosLines_data();
    void dosLines();
    void notAListing_data();
    void notAListing();
};

// An entry without a name is invalid and answers no to everything. Setting a name makes it valid
// and a readable, writable file, although its permissions value is still 0.
void TestFtpListing::entryDefaults()
{
    QUrlInfo empty;
    QVERIFY(!empty.isValid());
    QVERIFY(!empty.isFile() && !empty.isReadable() && !empty.isWritable() && !empty.isDir());
    QVERIFY(empty.name().isEmpty());

    QUrlInfo named;
    named.setName(QStringLiteral("a"));
    QVERIFY(named.isValid());
    QVERIFY(named.isFile() && named.isReadable() && named.isWritable());
    QVERIFY(!named.isDir() && !named.isSymLink() && !named.isExecutable());
    QCOMPARE(named.permissions(), 0);
    QCOMPARE(named.size(), qint64(0));

    // Renaming the copy must leave the original alone, and assignment must then carry the new name
    // over.
    QUrlInfo copy(named);
    copy.setName(QStringLiteral("b"));
    QCOMPARE(named.name(), QStringLiteral("a"));
    named = copy;
    QCOMPARE(named.name(), QStringLiteral("b"));
}

// The readable and writable columns follow the last permission digit, the one for other users:
// 0644 ends in 4 and gives readable only. 0600 ends in 0 and gives neither, although the owner may
// do both.
void TestFtpListing::unixLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("writable");

    QTest::newRow("file, two blanks before the year")
        << "-rw-r--r--   1 owner group   1234 Jan 15  2020 setup64.exe" << "setup64.exe" << 'f'
        << 0644 << qint64(1234) << QDate(2020, 1, 15) << true << false;
    QTest::newRow("directory, single-digit day")
        << "drwxrwxrwx 2 o g 4096 Mar  5  2019 updates" << "updates" << 'd' << 0777 << qint64(4096)
        << QDate(2019, 3, 5) << true << true;
    // The target after the arrow is not part of the name. 29 February exists in 2020, so day,
    // month and year must be read together to get a valid date.
    QTest::newRow("link name cut at the arrow")
        << "lrwxrwxrwx 1 o g 7 Feb 29  2020 latest -> setup64.exe" << "latest" << 'l' << 0777 << qint64(7)
        << QDate(2020, 2, 29) << true << true;
    // 5000000000 is above 4294967295, the largest unsigned 32-bit number, so the size needs 64
    // bits all the way. The blank inside the name must survive although blanks separate the other
    // fields.
    QTest::newRow("lower-case month, blanks in the name")
        << "-rw------- 1 o g 5000000000 dec 31 1999 my file.bin" << "my file.bin" << 'f' << 0600
        << qint64(5000000000) << QDate(1999, 12, 31) << false << false;
    QTest::newRow("surrounding blanks trimmed")
        << "   -r--r--r-- 1 o g 1 Jul 04 2001 x\r\n" << "x" << 'f' << 0444 << qint64(1)
        << QDate(2001, 7, 4) << true << false;
}

void TestFtpListing::unixLines()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(char, kind);
    QFETCH(int, permissions);
    QFETCH(qint64, size);
    QFETCH(QDate, date);
    QFETCH(bool, readable);
    QFETCH(bool, writable);

    QUrlInfo info;
    QVERIFY(QFtpDTP::parseListLine(line, &info));
    QCOMPARE(info.name(), name);
    // The three kinds exclude each other in these lines: a link is not reported as a file as well.
    QCOMPARE(info.isFile(), kind == 'f');
    QCOMPARE(info.isDir(), kind == 'd');
    QCOMPARE(info.isSymLink(), kind == 'l');
    QCOMPARE(info.permissions(), permissions);
    QCOMPARE(info.size(), size);
    QCOMPARE(info.lastModified().date(), date);
    QCOMPARE(info.isReadable(), readable);
    QCOMPARE(info.isWritable(), writable);
}

// A date with a time instead of a year lies in the last twelve months.
void TestFtpListing::dateWithoutYear()
{
    // Taken once, so that all twelve rounds and both limits refer to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (int monthsAhead = 0; monthsAhead < 12; ++monthsAhead) {
        // Dates ahead of today force the parser to pick last year. On 10 June 2024 one month ahead
        // gives "Jul 10", which must be read as 10 July 2023. addMonths() shortens the day where
        // needed: 31 January plus one month is the last day of February.
        const QDate day = now.date().addMonths(monthsAhead);
        // The C locale gives English month names whatever the system language is.
        const QString text = QLocale::c().toString(day, QStringLiteral("MMM dd"));
        QUrlInfo info;
        QVERIFY(QFtpDTP::parseListLine(QStringLiteral("-rw-r--r-- 1 o g 1 %1 13:45 f").arg(text), &info));
        const QDateTime time = info.lastModified();
        QVERIFY2(time.isValid(), qPrintable(text));
        QCOMPARE(time.time(), QTime(13, 45));
        QCOMPARE(time.date().month(), day.month());
        QCOMPARE(time.date().day(), day.day());
        // In round 0 the line means today at 13:45, which may still be some hours ahead, hence the
        // day of slack.
        QVERIFY2(time <= now.addDays(1), qPrintable(time.toString()));
        QVERIFY2(time > now.addYears(-1).addDays(-1), qPrintable(time.toString()));
    }
}

// The date is month-day-year and the time a 12-hour clock: 03:45PM is 15:45 and 12:30AM is 00:30.
// Two-digit years can fall in either century: 71 and 99 stay in the 1900s, while 05 and 20 become
// 2005 and 2020.
void TestFtpListing::dosLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dir");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("executable");

    QTest::newRow("directory") << "01-15-20  03:45PM       <DIR>          Installers" << "Installers" << true
                               << qint64(0) << QDateTime(QDate(2020, 1, 15), QTime(15, 45)) << false << false;
    // There are no permission letters in this form, so the executable and link flags come from the
    // file name's ending, in upper or lower case.
    QTest::newRow("program") << "12-31-99  11:00AM            123456 SETUP64.EXE" << "SETUP64.EXE" << false
                             << qint64(123456) << QDateTime(QDate(1999, 12, 31), QTime(11, 0)) << false << true;
    QTest::newRow("year moved a century on") << "06-01-05  12:30AM  10 run.bat" << "run.bat" << false
                                             << qint64(10) << QDateTime(QDate(2005, 6, 1), QTime(0, 30)) << false << true;
    QTest::newRow("link") << "06-01-71  01:00PM  2 Setup.lnk" << "Setup.lnk" << false << qint64(2)
                          << QDateTime(QDate(1971, 6, 1), QTime(13, 0)) << true << false;
}

void TestFtpListing::dosLines()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(bool, dir);
    QFETCH(qint64, size);
    QFETCH(QDateTime, time);
    QFETCH(bool, link);
    QFETCH(bool, executable);

    QUrlInfo info;
    QVERIFY(QFtpDTP::parseListLine(line, &info));
    QCOMPARE(info.name(), name);
    QCOMPARE(info.isDir(), dir);
    // Anything that is not a directory counts as a file here. Setup.lnk is thus both file and
    // link, unlike a link in the Unix form.
    QCOMPARE(info.isFile(), !dir);
    QCOMPARE(info.size(), size);
    QCOMPARE(info.lastModified(), time);
    QCOMPARE(info.isSymLink(), link);
    QCOMPARE(info.isExecutable(), executable);
}

void TestFtpListing::notAListing_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   \r\n";
    QTest::newRow("total line") << "total 24";
    // Eight permission letters follow the type instead of nine. The next row has all nine but a
    // type letter other than the file, directory and link ones.
    QTest::newRow("short permissions") << "-rw-r--r- 1 o g 1 Jan 15 2020 f";
    QTest::newRow("unknown type") << "prw-r--r-- 1 o g 1 Jan 15 2020 f";
    QTest::newRow("error text") << "ls: cannot access 'x': No such file or directory";
}

void TestFtpListing::notAListing()
{
    QFETCH(QString, line);
    QUrlInfo info;
    QVERIFY(!QFtpDTP::parseListLine(line, &info));
    // A refused line must also leave the entry untouched, so a caller cannot pick up a half-filled
    // one.
    QVERIFY(!info.isValid());
}

QTEST_GUILESS_MAIN(TestFtpListing)
#include "tst_ftplisting.moc"
