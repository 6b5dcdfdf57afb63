// The FTP client against a real FTP server (pyftpdlib on loopback, started
// by the test): the updater's road, the commands the server sees, EPSV over
// IPv6, refusals, abort, and no password in any log line.
#include "update/ftp/qftp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using tavri::QFtp;

namespace {

// An absolute path, not a lookup through PATH. initTestCase() skips the whole class when this file
// is missing.
const QString Python = QStringLiteral("/usr/bin/python3");

// Runs one import in a fresh interpreter and reads the answer from how it ends. A failed import
// gives a non-zero exit code. The exit status is checked as well, because after a crash the exit
// code means nothing.
bool havePyftpdlib()
{
    QProcess probe;
    probe.start(Python, { QStringLiteral("-c"), QStringLiteral("import pyftpdlib") });
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// tests/update/ftpserver.py serving one folder to one user.
class FtpServer
{
public:
    // Launches the script and reads its output until the READY line. The port has to be known by
    // then, since it is tested as soon as the loop ends: READY without a usable PORT line counts
    // as a failed start. Twenty seconds without new output, or a process that ends early, also
    // gives false.
    bool start(const QString& root, const QString& host, const QString& user, const QString& password)
    {
        m_process.start(Python, { QStringLiteral(FTP_SERVER_SCRIPT), QStringLiteral("--host"), host,
                                  QStringLiteral("--root"), root, QStringLiteral("--user"), user,
                                  QStringLiteral("--password"), password });
        if (!m_process.waitForStarted(20000))
            return false;
        while (!m_ready) {
            // Lines already buffered are taken first. Waiting without that check would block for
            // new output although READY may have been delivered already.
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(20000))
                return false;
            readLines();
        }
        return port != 0;
    }

    // Closes the script's standard input and gives it 10 seconds to end, then kills it. The last
    // wait collects the process after a kill, so that no running QProcess is destroyed.
    ~FtpServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // The commands received so far.
    QStringList commands()
    {
        // Takes what has arrived and does not wait. The list can therefore lag behind the FTP
        // replies the client has seen, which is why the tests poll it with
        // QTRY_COMPARE_WITH_TIMEOUT.
        readLines();
        return m_commands;
    }

    // 0 until the PORT line has been read. toUShort() also gives 0 for text that is not a port
    // number, and start() reports that as a failure.
    quint16 port = 0;

private:
    // Sorts complete lines by their prefix and drops the others. A line still without its line
    // break stays in the process buffer for the next call. "CMD TYPE I" is stored as "TYPE I".
    void readLines()
    {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("PORT ")))
                port = line.mid(5).toUShort();
            else if (line == QLatin1String("READY"))
                m_ready = true;
            else if (line.startsWith(QLatin1String("CMD ")))
                m_commands << line.mid(4);
        }
    }

    QProcess m_process;
    QStringList m_commands;
    bool m_ready = false;
};

// The fixed seed gives the same bytes on every run. The buffer starts uninitialized and is filled
// in 4-byte words, so the size must be a multiple of 4.
QByteArray randomBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}

// Records a client's signals for later comparison. The connected lambdas hold the address of this
// object, so a Run must stay where it was built: a copy would receive nothing.
struct Run
{
    explicit Run(QFtp* ftp)
    {
        QObject::connect(ftp, &QFtp::commandStarted, [this](int id) { events << QStringLiteral("started %1").arg(id); });
        // The error text is taken at the moment the command fails, so errors holds one entry for
        // each failed command, in order.
        QObject::connect(ftp, &QFtp::commandFinished, [this, ftp](int id, bool error) {
            events << QStringLiteral("finished %1 %2").arg(id).arg(error ? "error" : "ok");
            if (error)
                errors << ftp->errorString();
        });
        // A count and not a flag: a test that queues a second batch of commands waits for the
        // second done signal.
        QObject::connect(ftp, &QFtp::done, [this](bool) { ++done; });
        QObject::connect(ftp, &QFtp::dataTransferProgress, [this](qlonglong d, qlonglong t) { progress << qMakePair(d, t); });
    }
    QStringList events;
    QStringList errors;
    QList<QPair<qlonglong, qlonglong>> progress;
    int done = 0;
};

// Runs the event loop until n batches have ended since the Run was built. It is a macro because
// the Qt check inside returns from the calling test on a timeout, which a helper function could
// not do for its caller.
#define WAIT_DONE(run, n) QTRY_VERIFY_WITH_TIMEOUT((run).done >= (n), 30000)

// Global because qInstallMessageHandler() takes a plain function pointer, which cannot carry an
// object along.
QStringList seenMessages;
QtMessageHandler previousHandler = nullptr;

// Keeps the text and passes the message on to the handler installed before, so that test output
// still appears.
void collectMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    seenMessages << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// The served files are written once, but each test gets a server process of its own. The command
// list thus starts empty, and tests can compare it from the first USER on. A test queues its
// commands, lets WAIT_DONE run the event loop, and then checks the recorded signals, the received
// bytes and the server's list.
class TestFtpDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void updaterRoad();
    void extendedPassiveOverIPv6();
    void refusals();
    void abortThenContinue();
    void passwordNeverLogged();

private:
    QTemporaryDir m_root;
    QByteArray m_installer;
    QByteArray m_version;
    QScopedPointer<FtpServer> m_server;
    const QString m_user = QStringLiteral("tavri");
    // The random number makes a chance match unlikely when passwordNeverLogged() searches the log
    // for this text.
    const QString m_password = QStringLiteral("pw-%1").arg(QRandomGenerator::global()->generate());
};

void TestFtpDownload::initTestCase()
{
    // A skip here skips every test of the class, so the tests need no check of their own.
    if (!QFile::exists(Python) || !havePyftpdlib())
        QSKIP("needs /usr/bin/python3 with pyftpdlib (python3-pyftpdlib)");
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("pub")));
    // 5244116 bytes, which is 4 times 1311029 as randomBytes() needs, and large enough for
    // updaterRoad() to expect more than one progress step.
    m_installer = randomBytes(5 * 1024 * 1024 + 1236);
    m_version = "<?xml version=\"1.0\"?><versions><version>2.1.4</version></versions>\n";
    QFile installer(m_root.filePath(QStringLiteral("pub/setup64.exe")));
    QVERIFY(installer.open(QIODevice::WriteOnly));
    QCOMPARE(installer.write(m_installer), qint64(m_installer.size()));
    installer.close();
    QFile version(m_root.filePath(QStringLiteral("version.xml")));
    QVERIFY(version.open(QIODevice::WriteOnly));
    version.write(m_version);
}

void TestFtpDownload::init()
{
    const QString host = QByteArray(QTest::currentTestFunction()) == "extendedPassiveOverIPv6"
        ? QStringLiteral("::1") : QStringLiteral("127.0.0.1");
    m_server.reset(new FtpServer);
    if (!m_server->start(m_root.path(), host, m_user, m_password)) {
        m_server.reset();
        if (host == QLatin1String("::1"))
            QSKIP("the server cannot listen on ::1");
        QFAIL("the FTP server did not start");
    }
}

void TestFtpDownload::cleanup()
{
    m_server.reset();
}

// What the updater does: connect, log in, fetch the version file into a
// buffer and the installer into a file.
void TestFtpDownload::updaterRoad()
{
    QFtp ftp;
    Run run(&ftp);
    QBuffer versionBuffer;
    versionBuffer.open(QIODevice::WriteOnly);
    QTemporaryDir target;
    QFile installer(target.filePath(QStringLiteral("setup.exe")));
    QVERIFY(installer.open(QIODevice::WriteOnly));

    const int c = ftp.connectToHost(QStringLiteral("127.0.0.1"), m_server->port);
    const int l = ftp.login(m_user, m_password);
    const int v = ftp.get(QStringLiteral("/version.xml"), &versionBuffer);
    // The three commands above were only queued. They run here, and the done signal comes once,
    // after the last of them.
    WAIT_DONE(run, 1);
    QCOMPARE(versionBuffer.data(), m_version);
    QCOMPARE(run.progress.last(), qMakePair(qlonglong(m_version.size()), qlonglong(m_version.size())));

    // Drops the version file's steps, because the checks below expect the installer's size in each
    // entry.
    run.progress.clear();
    // Uses the connection and login of the first batch, so the expected list further down has USER
    // and PASS only once.
    const int g = ftp.get(QStringLiteral("/pub/setup64.exe"), &installer, QFtp::Binary);
    WAIT_DONE(run, 2);
    installer.close();

    // The exact order shows that a command starts only after the one before it has finished.
    QCOMPARE(run.events, QStringList({
        QStringLiteral("started %1").arg(c), QStringLiteral("finished %1 ok").arg(c),
        QStringLiteral("started %1").arg(l), QStringLiteral("finished %1 ok").arg(l),
        QStringLiteral("started %1").arg(v), QStringLiteral("finished %1 ok").arg(v),
        QStringLiteral("started %1").arg(g), QStringLiteral("finished %1 ok").arg(g) }));
    QVERIFY(installer.open(QIODevice::ReadOnly));
    QVERIFY(installer.readAll() == m_installer);
    QVERIFY(run.progress.size() > 1);
    for (const auto& step : qAsConst(run.progress))
        QCOMPARE(step.second, qlonglong(m_installer.size()));
    QCOMPARE(run.progress.last().first, qlonglong(m_installer.size()));

    // The version file was requested without a transfer type and still gives TYPE I, so binary is
    // the default. SIZE comes before RETR and supplies the total for the progress steps.
    const QStringList expected = {
        "USER " + m_user, "PASS " + m_password,
        "TYPE I", "SIZE /version.xml", "PASV", "RETR /version.xml",
        "TYPE I", "SIZE /pub/setup64.exe", "PASV", "RETR /pub/setup64.exe" };
    QTRY_COMPARE_WITH_TIMEOUT(m_server->commands(), expected, 10000);
}

// A PASV reply can only carry an IPv4 address, so over IPv6 the client has to ask with EPSV.
// mid(2) leaves out USER and PASS.
void TestFtpDownload::extendedPassiveOverIPv6()
{
    QFtp ftp;
    Run run(&ftp);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ftp.connectToHost(QStringLiteral("::1"), m_server->port);
    ftp.login(m_user, m_password);
    ftp.get(QStringLiteral("version.xml"), &buffer);
    WAIT_DONE(run, 1);
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors.join(QLatin1Char('\n'))));
    QCOMPARE(buffer.data(), m_version);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->commands().mid(2),
                              QStringList({ "TYPE I", "SIZE version.xml", "EPSV", "RETR version.xml" }), 10000);
}

void TestFtpDownload::refusals()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QFtp ftp;
        Run run(&ftp);
        ftp.connectToHost(QStringLiteral("127.0.0.1"), m_server->port);
        ftp.login(m_user, QStringLiteral("not the password"));
        ftp.get(QStringLiteral("version.xml"), &buffer);
        WAIT_DONE(run, 1);
        QCOMPARE(run.errors.size(), 1);
        // The prefix is 14 characters long, so a longer text proves that the server's own words
        // follow it. The same holds for 25 in the second block.
        QVERIFY2(run.errors.first().startsWith(QLatin1String("Login failed:\n"))
                 && run.errors.first().size() > 14, qPrintable(run.errors.first()));
        QCOMPARE(ftp.error(), QFtp::UnknownError);
        // Connect and login were started. The queued get never was, because a failed command drops
        // those waiting behind it.
        QCOMPARE(run.events.filter(QStringLiteral("started")).size(), 2);
    }
    {
        QFtp ftp;
        Run run(&ftp);
        ftp.connectToHost(QStringLiteral("127.0.0.1"), m_server->port);
        ftp.login(m_user, m_password);
        // initTestCase() creates no such file, so login succeeds and the get fails.
        ftp.get(QStringLiteral("/pub/setup32.exe"), &buffer);
        WAIT_DONE(run, 1);
        QCOMPARE(run.errors.size(), 1);
        QVERIFY2(run.errors.first().startsWith(QLatin1String("Downloading file failed:\n"))
                 && run.errors.first().size() > 25, qPrintable(run.errors.first()));
        QVERIFY(buffer.data().isEmpty());
    }
}

// Wherever the transfer is when ABOR reaches the server, the get ends with an
// error and the connection stays usable.
void TestFtpDownload::abortThenContinue()
{
    QFtp ftp;
    Run run(&ftp);
    QTemporaryDir target;
    QFile installer(target.filePath(QStringLiteral("setup.exe")));
    QVERIFY(installer.open(QIODevice::WriteOnly));
    bool aborted = false;
    // Aborts from inside the progress signal, while the get is under way. The flag keeps later
    // signals from sending a second ABOR, which the last check counts.
    connect(&ftp, &QFtp::dataTransferProgress, this, [&] {
        if (!aborted) {
            aborted = true;
            ftp.abort();
        }
    });
    ftp.connectToHost(QStringLiteral("127.0.0.1"), m_server->port);
    ftp.login(m_user, m_password);
    const int g = ftp.get(QStringLiteral("/pub/setup64.exe"), &installer);
    WAIT_DONE(run, 1);
    QVERIFY(run.events.contains(QStringLiteral("finished %1 error").arg(g)));
    QVERIFY(run.errors.last().startsWith(QLatin1String("Downloading file failed:\n")));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // No new connect or login: this get succeeds only if the control connection survived the
    // abort.
    const int v = ftp.get(QStringLiteral("version.xml"), &buffer);
    WAIT_DONE(run, 2);
    QVERIFY(run.events.contains(QStringLiteral("finished %1 ok").arg(v)));
    QCOMPARE(buffer.data(), m_version);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->commands().count(QStringLiteral("ABOR")), 1, 10000);
}

void TestFtpDownload::passwordNeverLogged()
{
    seenMessages.clear();
    // Turns on debug output for all categories. Messages that are normally filtered out would
    // otherwise escape the search.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    previousHandler = qInstallMessageHandler(collectMessage);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the client while the handler is still installed, so messages
        // from its destructor are searched too.
        QFtp ftp;
        Run run(&ftp);
        ftp.connectToHost(QStringLiteral("127.0.0.1"), m_server->port);
        ftp.login(m_user, m_password);
        ftp.get(QStringLiteral("version.xml"), &buffer);
        ftp.get(QStringLiteral("missing"), &buffer);
        WAIT_DONE(run, 1);
        // The wrong password is the real one with an x added. It still contains m_password, so the
        // search below finds a leak from the failed login as well.
        ftp.login(m_user, m_password + QStringLiteral("x"));
        WAIT_DONE(run, 2);
        QCOMPARE(run.errors.size(), 2);
    }

    // Handler and filter go back before the checks, since a failing QVERIFY2 leaves the function
    // at once.
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
    for (const QString& message : qAsConst(seenMessages))
        QVERIFY2(!message.contains(m_password), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestFtpDownload)
#include "tst_ftpdownload.moc"
