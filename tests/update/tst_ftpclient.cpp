// The FTP client against a scripted server in the test process: the main
// road with its signal order, the quirks of real servers, errors and their
// texts, aborts, and arguments that must not reach the control connection.
#include "update/ftp/qftp.h"
#include "tests/update/scriptedftpserver.h"

#include <QBuffer>
#include <QTimer>
#include <QtTest>

using tavri::QFtp;
using tavri::QUrlInfo;

// Waits for the client's n-th done().
#define WAIT_DONE(record, n) QTRY_VERIFY_WITH_TIMEOUT((record).doneCount >= (n), 15000)

namespace {

// Fills each byte from its index, so a test can compare whole files and notice lost, repeated or
// swapped blocks. Within 512 bytes the value grows by 7 per byte, and the shift by 9 adds 1 per
// 512-byte block. With seed 'a' (97), byte 0 is 97 and byte 1 is 104, while byte 512 is 97 + 3584
// + 1, which is 98 after the cast to char, so neighbouring blocks differ. The whole pattern
// repeats after 256 blocks, or 128 KiB.
QByteArray content(int size, char seed)
{
    // Leaving the array uninitialized is fine because the loop below writes each byte before it is
    // read.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(seed + i * 7 + (i >> 9));
    return data;
}

// A device that takes no data.
class FullDevice : public QIODevice
{
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override
    {
        // The text has to be set before the failure is returned: the client puts the device's
        // error string at the end of its own message, and deviceWriteFailureFailsGet compares that
        // message in full.
        setErrorString(QStringLiteral("disk full"));
        return -1;
    }
};

// Queues the kinds that the program itself never asks for.
class ExtendedFtp : public QFtp
{
public:
    using QFtp::addCommand;
};

// Records what a client reports, in order.
class Recorder : public QObject
{
public:
    // Build the recorder before queueing commands, since it sees only signals sent after this
    // point. The tests declare it after the client, so it is destroyed first and its connections
    // go with it. It needs no Q_OBJECT because it only receives signals, through lambdas.
    explicit Recorder(QFtp* ftp)
        : m_ftp(ftp)
    {
        connect(ftp, &QFtp::commandStarted, this, [this](int id) { add(QStringLiteral("started %1").arg(id)); });
        // Reads the client inside the signal, because the current command and the error text
        // belong to the finished command only at this moment. Each finished command adds one entry
        // to errors, an empty one on success. A test that compares the whole list with a single
        // text therefore also proves that no second command finished.
        connect(ftp, &QFtp::commandFinished, this, [this](int id, bool error) {
            currentInFinished << m_ftp->currentCommand();
            errors << (error ? m_ftp->errorString() : QString());
            // Notes how much the device holds at the very moment the command ends. Checking it
            // after the wait would not show whether the last bytes came before or after
            // commandFinished.
            if (target)
                sizeAtFinish << target->size();
            add(QStringLiteral("finished %1 %2").arg(id).arg(error ? "error" : "ok"));
        });
        // doneCount runs on over the life of the recorder, so a test that queues a second batch on
        // the same client waits for 2, not for 1 again.
        connect(ftp, &QFtp::done, this, [this](bool error) {
            ++doneCount;
            add(QStringLiteral("done %1").arg(error ? "error" : "ok"));
        });
        connect(ftp, &QFtp::stateChanged, this, [this](int state) { add(QStringLiteral("state %1").arg(state)); });
        // Each step is kept in progress, but a run of steps leaves just one entry in events. How
        // many steps a download takes depends on how the data arrives, so listing them all would
        // make the expected order impossible to write down.
        connect(ftp, &QFtp::dataTransferProgress, this, [this](qlonglong done, qlonglong total) {
            progress << qMakePair(done, total);
            if (events.isEmpty() || events.last() != QLatin1String("progress"))
                events << QStringLiteral("progress");
        });
    }

    // Entries read like "started 3", "state 4", "finished 3 error" or "done ok". Filtering for
    // "error" therefore finds two entries for one failed batch: the command's finish and the done
    // that follows it.
    QStringList events;
    QStringList errors;
    QList<QFtp::Command> currentInFinished;
    QList<QPair<qlonglong, qlonglong>> progress;
    QList<qint64> sizeAtFinish;
    // Not owned, and optional: while it is null, sizeAtFinish stays empty.
    QIODevice* target = nullptr;
    int doneCount = 0;

private:
    void add(const QString& event) { events << event; }
    QFtp* m_ftp;
};

// Connects to the local server, logs in as the test user and queues one download.
void loginAndGet(QFtp &ftp, quint16 port, const QString &file, QIODevice *target)
{
    // The three calls only queue work; replies are handled once the caller runs the event loop,
    // usually in WAIT_DONE. The ids are dropped here, so tests that check ids queue the commands
    // themselves.
    ftp.connectToHost(QStringLiteral("127.0.0.1"), port);
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.get(file, target);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the test of the same name. Tests build their own server and client, so the
// command id counter is the state that carries over from one test to the next, and only
// firstCommandGetsIdOne depends on its value.
class TestFtpClient : public QObject
{
    Q_OBJECT

private slots:
    void firstCommandGetsIdOne();
    void downloadMainPath();
    void userAcceptedWithoutPassword();
    void transferEndBeforeDataCloses();
    void multiLineReplies();
    void refusedSize();
    void refusedEpsvFallsBackToPasv();
    void dataGoesToControlPeer_data();
    void dataGoesToControlPeer();
    void deadDataPort();
    void serverClosesMidCommand_data();
    void serverClosesMidCommand();
    void hangUpAfterTransferEnd();
    void greetingRefused_data();
    void greetingRefused();
    void silentServerTimesOut_data();
    void silentServerTimesOut();
    void endlessReplyFails_data();
    void endlessReplyFails();
    void errorTexts();
    void deviceWriteFailureFailsGet();
    void lineBreaksRefused_data();
    void lineBreaksRefused();
    void abortDuringDownload();
    void listing();
    void upload_data();
    void upload();
};

// Must stay first: ids are counted per process.
void TestFtpClient::firstCommandGetsIdOne()
{
    ScriptedFtpServer server;
    QFtp first;
    QFtp second;
    // The ids come from one counter shared by both clients: first gets 1, second gets 2, and the
    // next command of first gets 3. The test never runs the event loop, so the connection is still
    // the current command of first when the login is already queued behind it.
    QCOMPARE(first.connectToHost(QStringLiteral("127.0.0.1"), server.port()), 1);
    QCOMPARE(second.connectToHost(QStringLiteral("127.0.0.1"), server.port()), 2);
    QCOMPARE(first.login(QStringLiteral("u"), QStringLiteral("p")), 3);
    QCOMPARE(first.currentCommand(), QFtp::ConnectToHost);
}

void TestFtpClient::downloadMainPath()
{
    ScriptedFtpServer server;
    // The odd 123 bytes make the size 3145851, which is no multiple of a usual buffer size, so the
    // end of the file arrives as a partial block.
    const QByteArray file = content(3 * 1024 * 1024 + 123, 'a');
    server.files.insert(QStringLiteral("/pub/setup64.exe"), file);

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    record.target = &target;

    const int c = ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    const int l = ftp.login(QStringLiteral("user"), QStringLiteral("secret"));
    const int g = ftp.get(QStringLiteral("/pub/setup64.exe"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(target.data(), file);
    // Comparing the whole list fixes the order and also rules out extra commands. SIZE comes
    // before PASV, so the total is known before data starts to flow.
    QCOMPARE(server.received(), QStringList({ "USER user", "PASS secret", "TYPE I",
                                              "SIZE /pub/setup64.exe", "PASV", "RETR /pub/setup64.exe" }));
    // The state changes fall between the start and the finish of the command that causes them: 1
    // to 3 during the connect, 4 during the login. A slot on commandFinished can thus rely on the
    // new state.
    const QStringList expected = {
        QStringLiteral("started %1").arg(c), "state 1", "state 2", "state 3", QStringLiteral("finished %1 ok").arg(c),
        QStringLiteral("started %1").arg(l), "state 4", QStringLiteral("finished %1 ok").arg(l),
        QStringLiteral("started %1").arg(g), "progress", QStringLiteral("finished %1 ok").arg(g),
        "done ok" };
    QCOMPARE(record.events, expected);

    // Progress rises to the size that SIZE announced.
    QVERIFY(record.progress.size() >= 2);
    // The total has to be the announced size in each step, and the first number has to grow
    // strictly, so a repeated report of the same count would fail as well.
    for (int i = 0; i < record.progress.size(); ++i) {
        QCOMPARE(record.progress.at(i).second, qlonglong(file.size()));
        if (i > 0)
            QVERIFY(record.progress.at(i).first > record.progress.at(i - 1).first);
    }
    QCOMPARE(record.progress.last().first, qlonglong(file.size()));

    // Inside commandFinished the finished command is current; afterwards none is.
    QCOMPARE(record.currentInFinished, QList<QFtp::Command>({ QFtp::ConnectToHost, QFtp::Login, QFtp::Get }));
    QCOMPARE(ftp.currentCommand(), QFtp::None);
    QCOMPARE(ftp.state(), QFtp::LoggedIn);
    QCOMPARE(ftp.error(), QFtp::NoError);
}

void TestFtpClient::userAcceptedWithoutPassword()
{
    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("f"), "data");
    // A script sees a command before the server's own handling does. Returning true means the
    // script has dealt with it, even if it sent nothing; returning false leaves the command to the
    // built-in answer, here for everything but USER.
    server.script = [&server](const QString& command, const QString&) {
        if (command != QLatin1String("USER"))
            return false;
        server.reply("230 Welcome, no password needed\r\n");
        return true;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("guest"), QStringLiteral("never sent"));
    ftp.get(QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    // A 230 reply to USER completes the login, so PASS must be missing here although login() was
    // given a password.
    QCOMPARE(server.received(), QStringList({ "USER guest", "TYPE I", "SIZE f", "PASV", "RETR f" }));
    QCOMPARE(target.data(), QByteArray("data"));
    QVERIFY(!record.events.contains(QStringLiteral("done error")));
}

// The end-of-transfer reply can overtake the data: the get ends only after
// the last byte arrived and the data connection closed.
void TestFtpClient::transferEndBeforeDataCloses()
{
    ScriptedFtpServer server;
    const QByteArray file = content(512 * 1024, 'x');
    // The file is not in server.files, so the script has to answer SIZE as well as RETR. It
    // captures the content by value, and the timer below copies it again.
    server.script = [&server, file](const QString& command, const QString&) {
        if (command == QLatin1String("SIZE")) {
            server.reply("213 " + QByteArray::number(file.size()) + "\r\n");
            return true;
        }
        if (command != QLatin1String("RETR"))
            return false;
        // Both replies go out in one write, so the client may read the 226 together with the 150,
        // before a single byte of the file was sent.
        server.reply("150 Here it comes\r\n226 Transfer complete\r\n");
        // Let the end reply arrive well before the data.
        QTimer::singleShot(50, &server, [&server, file] {
            server.sendData(file);
            server.closeData();
        });
        return true;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    record.target = &target;
    loginAndGet(ftp, server.port(), QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(target.data(), file);
    // All 524288 bytes must be in the device when commandFinished is sent, not merely by the time
    // the wait ends. The last three events are then progress, finished and done, which is why the
    // next check looks at size - 3.
    QCOMPARE(record.sizeAtFinish.last(), qint64(file.size()));
    QCOMPARE(record.events.at(record.events.size() - 3), QStringLiteral("progress"));
    QVERIFY(record.events.last() == QLatin1String("done ok"));
}

void TestFtpClient::multiLineReplies()
{
    ScriptedFtpServer server;
    // A dash after the code means more lines follow; the same code followed by a space ends the
    // reply. The client must take these three lines as one greeting, or its later replies would be
    // off by two.
    server.greeting = "220-Welcome\r\n220-to the\r\n220 scripted server\r\n";
    server.script = [&server](const QString& command, const QString&) {
        if (command == QLatin1String("USER")) {
            server.reply("331-Two lines\r\n331 then a password\r\n");
            return true;
        }
        if (command == QLatin1String("PASS")) {
            // The middle line starts with a space and has no code. It must neither end the reply
            // nor lose its leading space.
            server.reply("530-Login incorrect.\r\n Lines without the code are kept whole.\r\n530 Good bye.\r\n");
            return true;
        }
        if (command == QLatin1String("HELP")) {
            server.reply("214-Commands:\r\n USER PASS\r\n214 End\r\n");
            return true;
        }
        return false;
    };

    ExtendedFtp ftp;
    Recorder record(&ftp);
    QList<QPair<int, QString>> raw;
    connect(&ftp, &QFtp::rawCommandReply, this, [&raw](int code, const QString& text) { raw << qMakePair(code, text); });
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    // addCommand takes finished protocol lines, so the CR LF belongs to the argument. Queued
    // before the login, HELP reaches the server ahead of USER.
    ftp.addCommand(QFtp::RawCommand, { QStringLiteral("HELP\r\n") });
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    WAIT_DONE(record, 1);

    // Only the reply to the raw command may come out of this signal; the greeting and the login
    // replies must not. In its text the code and separator are cut from the first and last lines,
    // and the line break after the last line is gone.
    QCOMPARE(raw.size(), 1);
    QCOMPARE(raw.first().first, 214);
    QCOMPARE(raw.first().second, QStringLiteral("Commands:\r\n USER PASS\r\nEnd"));
    QCOMPARE(server.received(), QStringList({ "HELP", "USER u", "PASS p" }));
    QCOMPARE(record.errors.last(),
             QStringLiteral("Login failed:\nLogin incorrect.\r\n Lines without the code are kept whole.\r\nGood bye."));
}

void TestFtpClient::refusedSize()
{
    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("f"), content(100000, 'q'));
    // SIZE is optional for servers, so its refusal must not fail the get; the client goes on with
    // PASV and RETR.
    server.script = [&server](const QString& command, const QString&) {
        if (command != QLatin1String("SIZE"))
            return false;
        server.reply("500 SIZE not understood\r\n");
        return true;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    loginAndGet(ftp, server.port(), QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(target.data(), server.files.value(QStringLiteral("f")));
    // mid(2) skips USER and PASS, so the list starts with the first command of the get.
    QCOMPARE(server.received().mid(2), QStringList({ "TYPE I", "SIZE f", "PASV", "RETR f" }));
    QCOMPARE(record.events.last(), QStringLiteral("done ok"));
    QVERIFY(!record.progress.isEmpty());
    // A total of 0 stands for an unknown size. The received count still has to climb to the full
    // 100000.
    for (const auto& step : qAsConst(record.progress))
        QCOMPARE(step.second, qlonglong(0));
    QCOMPARE(record.progress.last().first, qlonglong(100000));
}

// Over IPv6 the client asks for EPSV; a server that refuses it gets PASV,
// now and for the rest of the connection.
void TestFtpClient::refusedEpsvFallsBackToPasv()
{
    ScriptedFtpServer server(QHostAddress::LocalHostIPv6);
    if (!server.isListening())
        QSKIP("no IPv6 loopback");
    server.files.insert(QStringLiteral("a"), "first");
    server.files.insert(QStringLiteral("b"), "second");
    // An IPv4 address the data listener on ::1 cannot be reached at.
    server.passiveHost = "127,0,0,2";
    // Refuses EPSV whenever it is asked for. A client that forgot the first refusal would still
    // download both files, so only the command list below can show that it asked just once.
    server.script = [&server](const QString& command, const QString&) {
        if (command != QLatin1String("EPSV"))
            return false;
        server.reply("500 EPSV not understood\r\n");
        return true;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer a, b;
    a.open(QIODevice::WriteOnly);
    b.open(QIODevice::WriteOnly);
    ftp.connectToHost(QStringLiteral("::1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.get(QStringLiteral("a"), &a);
    ftp.get(QStringLiteral("b"), &b);
    WAIT_DONE(record, 1);

    QCOMPARE(server.received().mid(2), QStringList({ "TYPE I", "SIZE a", "EPSV", "PASV", "RETR a",
                                                     "TYPE I", "SIZE b", "PASV", "RETR b" }));
    QCOMPARE(a.data(), QByteArray("first"));
    QCOMPARE(b.data(), QByteArray("second"));

    // A new connection tries EPSV again.
    QBuffer c;
    c.open(QIODevice::WriteOnly);
    // Without a script the server gives its own answer to EPSV, so the new connection can show
    // that the earlier refusal was forgotten.
    server.script = nullptr;
    ftp.connectToHost(QStringLiteral("::1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.get(QStringLiteral("a"), &c);
    WAIT_DONE(record, 2);
    // The server's list runs on across connections. The first one left 11 lines: 2 for the login,
    // 5 for the first get and 4 for the second.
    QCOMPARE(server.received().mid(11), QStringList({ "USER u", "PASS p", "TYPE I", "SIZE a", "EPSV", "RETR a" }));
    QCOMPARE(c.data(), QByteArray("first"));
}

void TestFtpClient::dataGoesToControlPeer_data()
{
    QTest::addColumn<QByteArray>("passiveHost");
    // Another loopback address, where nothing listens: the reply's host must
    // not be used, and the test never leaves the machine even if it were.
    QTest::newRow("another host") << QByteArray("127,0,0,2");
    // 999 cannot be part of an IPv4 address, yet the download must succeed: a host field that
    // makes no sense is no reason to reject a reply with a usable port.
    QTest::newRow("nonsense host") << QByteArray("999,1,1,1");
}

void TestFtpClient::dataGoesToControlPeer()
{
    QFETCH(QByteArray, passiveHost);
    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("f"), "payload");
    server.passiveHost = passiveHost;

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    loginAndGet(ftp, server.port(), QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(record.events.last(), QStringLiteral("done ok"));
    QCOMPARE(target.data(), QByteArray("payload"));
    // The right content alone would not show where the data connection went; the addresses on both
    // connections must also agree.
    QCOMPARE(server.dataPeer(), server.controlPeer());
}

void TestFtpClient::deadDataPort()
{
    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("f"), "payload");
    quint16 deadPort = 0;
    {
        // Binding to port 0 lets the system pick a free port. The probe closes at the end of the
        // block, which leaves a port number with no listener behind it.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        deadPort = probe.serverPort();
    }
    // Lets the script hand out the dead port only once; the PASV of the second get is answered by
    // the server itself with a working port.
    bool refuseData = true;
    server.script = [&](const QString& command, const QString&) {
        if (command != QLatin1String("PASV") || !refuseData)
            return false;
        refuseData = false;
        // PASV sends the port as two decimal bytes, the high one first. Port 50000 would become
        // 195,80, since 195 * 256 + 80 = 50000.
        server.reply("227 Entering Passive Mode (127,0,0,1," + QByteArray::number(deadPort >> 8) + ","
                     + QByteArray::number(deadPort & 0xff) + ")\r\n");
        return true;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    loginAndGet(ftp, server.port(), QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(record.events.last(), QStringLiteral("done error"));
    QCOMPARE(ftp.error(), QFtp::ConnectionRefused);
    QCOMPARE(ftp.errorString(), QStringLiteral("Downloading file failed:\nConnection refused for data connection"));
    // The client must have a data connection before it asks for the file, so a failed one means
    // RETR is never sent.
    QCOMPARE(server.count(QStringLiteral("RETR")), 0);

    // The next get does not wait for the dead connection.
    ftp.get(QStringLiteral("f"), &target);
    WAIT_DONE(record, 2);
    QCOMPARE(record.events.last(), QStringLiteral("done ok"));
    // Both gets write to the same buffer, so an exact match also proves that the failed one left
    // nothing in it.
    QCOMPARE(target.data(), QByteArray("payload"));
}

void TestFtpClient::serverClosesMidCommand_data()
{
    QTest::addColumn<QString>("closeAt");
    QTest::addColumn<QString>("expectedError");
    QTest::newRow("before the greeting") << "greeting" << "Connecting to host failed:\nConnection closed by the server";
    QTest::newRow("during login") << "USER" << "Login failed:\nConnection closed by the server";
    QTest::newRow("after SIZE") << "SIZE" << "Downloading file failed:\nConnection closed by the server";
    QTest::newRow("mid-transfer") << "RETR" << "Downloading file failed:\nConnection closed by the server";
}

// A server that goes away ends the running command and empties the queue
// instead of leaving it waiting for ever.
void TestFtpClient::serverClosesMidCommand()
{
    QFETCH(QString, closeAt);
    QFETCH(QString, expectedError);

    ScriptedFtpServer server;
    const QByteArray file = content(256 * 1024, 'z');
    server.files.insert(QStringLiteral("f"), file);
    // Without a greeting the client connects and then waits in its first command, which is the
    // moment this row closes the connection. "greeting" matches no command, so the script stays
    // idle in this row.
    if (closeAt == QLatin1String("greeting"))
        server.greeting.clear();
    server.script = [&](const QString& command, const QString&) {
        if (command != closeAt)
            return false;
        if (command == QLatin1String("RETR")) {
            server.reply("150 Opening\r\n");
            // Waits for the data connection, so that half of the file, 131072 bytes, goes out
            // before the hang-up and the get is truly in mid-transfer.
            server.whenDataConnected([&server, file] {
                server.sendData(file.left(file.size() / 2));
                server.closeControl();
            });
        } else {
            server.closeControl();
        }
        return true;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    const int c = ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    // With no command to trigger the close, the test does it by hand. It waits for both ends,
    // because either side may notice the new connection first.
    if (closeAt == QLatin1String("greeting")) {
        // Close as soon as the client is connected.
        QTRY_VERIFY_WITH_TIMEOUT(ftp.state() == QFtp::Connected && server.hasClient(), 10000);
        server.closeControl();
    }
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.get(QStringLiteral("f"), &target);
    ftp.get(QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(record.events.last(), QStringLiteral("done error"));
    QCOMPARE(record.errors.last(), expectedError);
    QCOMPARE(ftp.state(), QFtp::Unconnected);
    QCOMPARE(ftp.currentCommand(), QFtp::None);
    // Only one command failed; those queued behind it were dropped unstarted.
    QCOMPARE(record.events.filter(QStringLiteral("error")).size(), 2);
    QVERIFY(record.events.contains(QStringLiteral("started %1").arg(c)));
    // Counts the commands that got to start: only the connect when the greeting is missing, the
    // connect and the login when USER is cut off, and those plus the first get in the other rows.
    // The second get never starts.
    QCOMPARE(record.events.filter(QStringLiteral("started")).size(),
             closeAt == QLatin1String("greeting") ? 1 : closeAt == QLatin1String("USER") ? 2 : 3);
}

// The transfer was complete when the server hung up: the get still succeeds
// once the rest of the data is in.
void TestFtpClient::hangUpAfterTransferEnd()
{
    ScriptedFtpServer server;
    const QByteArray file = content(300000, 'h');
    server.script = [&server, file](const QString& command, const QString&) {
        if (command != QLatin1String("RETR"))
            return false;
        server.reply("150 Opening\r\n");
        // The order is the point of this test: 1000 bytes of data, the 226, then the end of the
        // control connection alone, and only 50 ms later the other 299000 bytes. A client that
        // dropped the transfer on losing the control connection would end up with a short file.
        server.whenDataConnected([&server, file] {
            server.sendData(file.left(1000));
            server.reply("226 Transfer complete\r\n");
            server.closeControlOnly();
            QTimer::singleShot(50, &server, [&server, file] {
                server.sendData(file.mid(1000));
                server.closeData();
            });
        });
        return true;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    const int g = ftp.get(QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(target.data(), file);
    QVERIFY(record.events.contains(QStringLiteral("finished %1 ok").arg(g)));
    // The client may notice the closed control connection only after done, so the state is waited
    // for. The check after it makes sure the hang-up was not reported as a failed command.
    QTRY_COMPARE_WITH_TIMEOUT(ftp.state(), QFtp::Unconnected, 10000);
    QVERIFY(record.errors.filter(QStringLiteral("failed")).isEmpty());
}

void TestFtpClient::greetingRefused_data()
{
    QTest::addColumn<bool>("closeAfter");
    QTest::newRow("and stays connected") << false;
    QTest::newRow("and closes") << true;
}

void TestFtpClient::greetingRefused()
{
    QFETCH(bool, closeAfter);
    ScriptedFtpServer server;
    // 120 is a preliminary reply: the client has to go on waiting for the real greeting. The 421
    // then refuses the session, and only its text may show up in the error.
    server.greeting = "120 Wait a moment\r\n421 Too many users\r\n";
    server.closeAfterGreeting = closeAfter;

    QFtp ftp;
    Recorder record(&ftp);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    WAIT_DONE(record, 1);

    QCOMPARE(record.events.last(), QStringLiteral("done error"));
    QCOMPARE(record.errors, QStringList({ "Connecting to host failed:\nToo many users" }));
    QCOMPARE(ftp.error(), QFtp::ConnectionRefused);
    // This must hold in both rows, so where the server stays connected the client has to end the
    // connection itself.
    QCOMPARE(ftp.state(), QFtp::Unconnected);
    QVERIFY(server.received().isEmpty());
}

void TestFtpClient::silentServerTimesOut_data()
{
    QTest::addColumn<QString>("silentAt");
    QTest::addColumn<QString>("expectedError");
    QTest::newRow("never greets") << "greeting" << "Connecting to host failed:\nThe server did not answer in time";
    QTest::newRow("never answers USER") << "USER" << "Login failed:\nThe server did not answer in time";
    QTest::newRow("no data after 150") << "RETR" << "Downloading file failed:\nThe server did not answer in time";
}

// Silence ends the command and the connection instead of a wait for ever.
void TestFtpClient::silentServerTimesOut()
{
    QFETCH(QString, silentAt);
    QFETCH(QString, expectedError);
    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("f"), content(1000, 'q'));
    if (silentAt == QLatin1String("greeting"))
        server.greeting.clear();
    // Returning true without a reply is what makes the server silent. For RETR it first sends the
    // 150, so the client is left waiting for data instead of a reply.
    server.script = [&](const QString& command, const QString&) {
        if (command != silentAt)
            return false;
        if (command == QLatin1String("RETR"))
            server.reply("150 Opening\r\n");
        return true;
    };

    QFtp ftp;
    // The limit is in force before the connection starts, so it also covers the wait for the
    // greeting. At 400 ms it runs out long before the 15 seconds of WAIT_DONE.
    ftp.setTimeout(400);
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    loginAndGet(ftp, server.port(), QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(record.events.last(), QStringLiteral("done error"));
    QCOMPARE(record.errors.last(), expectedError);
    QCOMPARE(ftp.state(), QFtp::Unconnected);
    // The client must really drop the connection, not just change its state; the server learns of
    // that a little later, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!server.clientConnected(), 10000);
}

void TestFtpClient::endlessReplyFails_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QString>("expectedError");
    // With a three-digit code in front, each chunk is a complete continuation line of 206 bytes,
    // and the closing line never comes. The last row is different: it opens with "220 " and never
    // sends a line break, so the single line has to hit its own limit and give a different text.
    const QByteArray line = "-" + QByteArray(200, 'x') + "\r\n";
    QTest::newRow("continuation lines in the greeting")
        << "greeting" << QByteArray() << QByteArray("220" + line) << "Connecting to host failed:\nReply too long";
    QTest::newRow("continuation lines after USER")
        << "USER" << QByteArray() << QByteArray("331" + line) << "Login failed:\nReply too long";
    QTest::newRow("a greeting line that never ends")
        << "greeting" << QByteArray("220 ") << QByteArray(4096, 'y') << "Connecting to host failed:\nReply line too long";
}

// A reply that never ends fails the command once it passes the budget; the
// client's memory does not follow the server's output.
void TestFtpClient::endlessReplyFails()
{
    QFETCH(QString, at);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, chunk);
    QFETCH(QString, expectedError);

    ScriptedFtpServer server;
    bool pumping = false;
    qint64 sent = 0;
    QTimer pump;
    // Adds a chunk only while less than 64 KiB is waiting to go out. Without this brake the
    // server's own buffer would grow without end, and sent would measure the test instead of what
    // the client and the system took.
    connect(&pump, &QTimer::timeout, &server, [&] {
        if (server.pendingToClient() < 64 * 1024) {
            server.reply(chunk);
            sent += chunk.size();
        }
    });
    // Sends the opening part first, then one chunk per timeout. An interval of 0 fires whenever
    // the event loop has handled its pending events, so the client still gets its turn between
    // chunks.
    auto startPump = [&] {
        pumping = true;
        server.reply(start);
        pump.start(0);
    };
    if (at == QLatin1String("greeting"))
        server.greeting.clear();
    server.script = [&](const QString& command, const QString&) {
        if (command != at)
            return false;
        startPump();
        return true;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    loginAndGet(ftp, server.port(), QStringLiteral("f"), &target);
    if (at == QLatin1String("greeting")) {
        // No command arrives to set off the endless greeting, so the pump starts once the server
        // has the connection.
        QTRY_VERIFY_WITH_TIMEOUT(server.clientConnected(), 10000);
        startPump();
    }
    WAIT_DONE(record, 1);
    pump.stop();

    // Guards against an empty success: if the script never matched, the failure below would have
    // some other cause.
    QVERIFY(pumping);
    QCOMPARE(record.events.last(), QStringLiteral("done error"));
    QCOMPARE(record.errors.last(), expectedError);
    QCOMPARE(ftp.state(), QFtp::Unconnected);
    // Cut off near the budget; what the server got out beyond that sat in
    // the system's socket buffers (a few megabytes on loopback).
    QVERIFY2(sent < 32 * 1024 * 1024, qPrintable(QString::number(sent)));
    QTRY_VERIFY_WITH_TIMEOUT(!server.clientConnected(), 10000);
}

void TestFtpClient::errorTexts()
{
    // Nothing listens on the port.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    {
        QFtp ftp;
        Recorder record(&ftp);
        ftp.connectToHost(QStringLiteral("127.0.0.1"), closedPort);
        ftp.login(QStringLiteral("u"), QStringLiteral("p"));
        WAIT_DONE(record, 1);
        // The list has one entry, so the login queued behind the failed connect was dropped
        // without a finish of its own.
        QCOMPARE(record.errors, QStringList({ "Connecting to host failed:\nConnection refused to host 127.0.0.1" }));
        QCOMPARE(ftp.error(), QFtp::ConnectionRefused);
        QCOMPARE(record.events.filter(QStringLiteral("started")).size(), 1);
    }
    {
        ScriptedFtpServer server;
        server.script = [&server](const QString& command, const QString&) {
            if (command != QLatin1String("PASS"))
                return false;
            server.reply("530 Login incorrect.\r\n");
            return true;
        };
        QFtp ftp;
        Recorder record(&ftp);
        ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        ftp.login(QStringLiteral("u"), QStringLiteral("wrong"));
        WAIT_DONE(record, 1);
        QCOMPARE(record.errors.last(), QStringLiteral("Login failed:\nLogin incorrect."));
        // A refused password is a reply from a working connection, so it must not be reported as
        // ConnectionRefused.
        QCOMPARE(ftp.error(), QFtp::UnknownError);
    }
    {
        ScriptedFtpServer server;
        QFtp ftp;
        Recorder record(&ftp);
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        loginAndGet(ftp, server.port(), QStringLiteral("missing"), &target);
        WAIT_DONE(record, 1);
        QCOMPARE(record.errors.last(), QStringLiteral("Downloading file failed:\nNo such file"));
        // The refused SIZE does not end the get; the client goes on to RETR, and the refusal of
        // that is what fails it.
        QCOMPARE(server.received().mid(2), QStringList({ "TYPE I", "SIZE missing", "PASV", "RETR missing" }));
    }
    {
        QFtp ftp;
        Recorder record(&ftp);
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        // Calling get without a connection is allowed: the command is queued, then fails through
        // the usual signals.
        ftp.get(QStringLiteral("f"), &target);
        WAIT_DONE(record, 1);
        QCOMPARE(record.errors, QStringList({ "Downloading file failed:\nNot connected" }));
        QCOMPARE(ftp.error(), QFtp::NotConnected);
    }
}

void TestFtpClient::deviceWriteFailureFailsGet()
{
    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("f"), content(200000, 'd'));
    FullDevice full;
    full.open(QIODevice::WriteOnly);

    QFtp ftp;
    Recorder record(&ftp);
    loginAndGet(ftp, server.port(), QStringLiteral("f"), &full);
    // The device rejects the very first write. The get must end with an error even though the
    // server sends the complete file.
    WAIT_DONE(record, 1);
    QCOMPARE(record.events.last(), QStringLiteral("done error"));
    QCOMPARE(record.errors.last(), QStringLiteral("Downloading file failed:\nError writing to the device: disk full"));
}

void TestFtpClient::lineBreaksRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expectedError");

    const QString refused = QStringLiteral("Line break or NUL character in a command argument");
    // Sent as it stands, this name would reach the server as two lines, RETR setup.exe and DELE
    // version.xml, and the second would run as a command of its own.
    QTest::newRow("CR LF in the path") << "u" << "p" << "setup.exe\r\nDELE version.xml"
                                       << "Downloading file failed:\n" + refused;
    QTest::newRow("LF in the path") << "u" << "p" << "a\nDELE b" << "Downloading file failed:\n" + refused;
    // The length has to be given: without it the conversion would stop at the NUL and leave a
    // harmless "a".
    QTest::newRow("NUL in the path") << "u" << "p" << QString::fromLatin1("a\0b", 3)
                                     << "Downloading file failed:\n" + refused;
    // In the two login rows the file name is valid, so the error must come from the login, and
    // both gets behind it must be dropped.
    QTest::newRow("CR in the user") << "u\rDELE x" << "p" << "f" << "Login failed:\n" + refused;
    QTest::newRow("LF in the password") << "u" << "p\nDELE x" << "f" << "Login failed:\n" + refused;
}

void TestFtpClient::lineBreaksRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, file);
    QFETCH(QString, expectedError);

    ScriptedFtpServer server;
    server.files.insert(QStringLiteral("f"), "data");
    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(user, password);
    ftp.get(file, &target);
    ftp.get(QStringLiteral("f"), &target);
    WAIT_DONE(record, 1);

    QCOMPARE(record.errors.last(), expectedError);
    // Two entries stand for the refused command and the done after it; the valid get queued behind
    // was dropped without an error of its own.
    QCOMPARE(record.events.filter(QStringLiteral("error")).size(), 2);

    // A get that succeeds afterwards shows the server has read everything
    // sent before it, and that the connection is still in step.
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    ftp.get(QStringLiteral("f"), &target);
    WAIT_DONE(record, 2);
    QCOMPARE(record.events.last(), QStringLiteral("done ok"));
    QCOMPARE(target.data(), QByteArray("data"));
    // One RETR in total, from the last get: neither the refused one nor the dropped one reached
    // the server.
    QCOMPARE(server.count(QStringLiteral("RETR")), 1);
    for (const QString& line : server.received())
        QVERIFY2(!line.contains(QLatin1String("DELE")), qPrintable(line));
}

void TestFtpClient::abortDuringDownload()
{
    ScriptedFtpServer server;
    const QByteArray second = content(70000, 's');
    server.files.insert(QStringLiteral("second"), second);
    server.script = [&server](const QString& command, const QString& argument) {
        if (command == QLatin1String("RETR") && argument == QLatin1String("big")) {
            server.reply("150 Opening\r\n");
            // Sends 64 KiB of the 10000000 bytes announced and leaves the data connection open, so
            // the transfer cannot end by itself before the abort.
            server.whenDataConnected([&server] { server.sendData(QByteArray(64 * 1024, 'a')); });
            return true;
        }
        if (command == QLatin1String("SIZE") && argument == QLatin1String("big")) {
            server.reply("213 10000000\r\n");
            return true;
        }
        if (command == QLatin1String("ABOR") && server.dataSocket()) {
            // Data still in flight when the client has asked to stop.
            server.sendData("POSTABOR");
            // Two replies in one write: the 426 ends the RETR and the 226 answers the ABOR. A
            // client that took only the first would read the 226 as the reply to its next command.
            server.reply("426 Transfer aborted.\r\n226 Abort successful\r\n");
            server.closeData();
            return true;
        }
        return false;
    };

    QFtp ftp;
    Recorder record(&ftp);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    bool aborted = false;
    // Aborts from inside the progress signal, where the client is in the middle of handling data.
    // The flag is set first and stays set: it covers progress sent during abort() and keeps the
    // second get below from being aborted too. The double call must still lead to a single ABOR.
    connect(&ftp, &QFtp::dataTransferProgress, this, [&] {
        if (aborted)
            return;
        aborted = true;
        ftp.abort();
        ftp.abort();
    });
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    const int big = ftp.get(QStringLiteral("big"), &target);
    WAIT_DONE(record, 1);

    QVERIFY(aborted);
    QVERIFY(record.events.contains(QStringLiteral("finished %1 error").arg(big)));
    QCOMPARE(record.errors.last(), QStringLiteral("Downloading file failed:\nTransfer aborted."));
    QCOMPARE(server.count(QStringLiteral("ABOR")), 1);
    // Bytes that arrive after the abort must be thrown away, not written to the device.
    QVERIFY(!target.data().contains("POSTABOR"));

    // The reply to ABOR was taken as such: the next get runs in step.
    QBuffer next;
    next.open(QIODevice::WriteOnly);
    const int again = ftp.get(QStringLiteral("second"), &next);
    WAIT_DONE(record, 2);
    QVERIFY(record.events.contains(QStringLiteral("finished %1 ok").arg(again)));
    QCOMPARE(next.data(), second);
    // The counters must start afresh: the last step is 70000 of 70000, with nothing left over from
    // the 10000000 of the aborted get.
    QCOMPARE(record.progress.last(), qMakePair(qlonglong(second.size()), qlonglong(second.size())));
}

// The listing kind is not used by the program, but its machinery is there.
void TestFtpClient::listing()
{
    ScriptedFtpServer server;
    server.script = [&server](const QString& command, const QString&) {
        if (command != QLatin1String("LIST"))
            return false;
        server.reply("150 Here comes the listing\r\n");
        server.whenDataConnected([&server] {
            // Three lines yield two entries: "total 1" describes no file and must be skipped
            // without ending the listing.
            server.sendData("-rw-r--r-- 1 o g 42 Jan 15  2020 setup64.exe\r\n"
                            "total 1\r\n"
                            "drwxr-xr-x 2 o g 4096 Mar  5  2019 old\r\n");
            // The 226 is sent from the callback of closeData, the reverse of
            // transferEndBeforeDataCloses, where the reply comes before the data.
            server.closeData([&server] { server.reply("226 Done\r\n"); });
        });
        return true;
    };

    ExtendedFtp ftp;
    Recorder record(&ftp);
    QList<QUrlInfo> entries;
    connect(&ftp, &QFtp::listInfo, this, [&entries](const QUrlInfo& info) { entries << info; });
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    // The whole sequence is passed in by hand. TYPE A asks for text mode, and PASV must stand
    // before LIST, which needs the data connection.
    ftp.addCommand(QFtp::List, { QStringLiteral("TYPE A\r\n"), QStringLiteral("PASV\r\n"), QStringLiteral("LIST\r\n") });
    WAIT_DONE(record, 1);

    QCOMPARE(record.events.last(), QStringLiteral("done ok"));
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).name(), QStringLiteral("setup64.exe"));
    QCOMPARE(entries.at(0).size(), qint64(42));
    QVERIFY(entries.at(1).isDir());
}

void TestFtpClient::upload_data()
{
    QTest::addColumn<bool>("fromDevice");
    QTest::newRow("bytes") << false;
    QTest::newRow("device in pieces") << true;
}

// Uploads are not used by the program either; the machinery must still work.
void TestFtpClient::upload()
{
    QFETCH(bool, fromDevice);
    ScriptedFtpServer server;
    const QByteArray data = content(100000, 'u');
    QBuffer source;
    source.setData(data);

    ExtendedFtp ftp;
    Recorder record(&ftp);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QStringLiteral("u"), QStringLiteral("p"));
    const QStringList lines = { QStringLiteral("TYPE I\r\n"), QStringLiteral("PASV\r\n"), QStringLiteral("STOR up.bin\r\n") };
    // The same bytes take two roads: pulled from a device, or passed as one array with a null
    // device. The server must end up with the same 100000 bytes, and progress must reach the full
    // size in both rows.
    if (fromDevice)
        ftp.addCommand(QFtp::Put, lines, &source);
    else
        ftp.addCommand(QFtp::Put, lines, nullptr, &data);
    WAIT_DONE(record, 1);

    QCOMPARE(record.events.last(), QStringLiteral("done ok"));
    QCOMPARE(server.uploaded.value(QStringLiteral("up.bin")), data);
    QCOMPARE(record.progress.last(), qMakePair(qlonglong(data.size()), qlonglong(data.size())));
}

// Supplies a main() with a QCoreApplication, enough for sockets and timers and usable without a
// display. The .moc include below is needed because a class with Q_OBJECT is defined in this
// source file.
QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
