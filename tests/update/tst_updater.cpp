// The updater against the loopback update endpoint and the real FTP server
// on a free port of 127.0.0.1, named in the reply: version comparison, the
// choice of server paths, the installer download and its checks and bounds,
// failures and what the user is told of them, and the start of a private,
// checked copy of the installer through a recording launcher.
#include "update/updater.h"
#include "tests/update/updateservers.h"

#include "platform/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace updatetest;

// Lets QList<ServerEntry> be a test data column. It must stand outside any namespace and before
// the first use of the type in a QVariant.
Q_DECLARE_METATYPE(updatetest::ServerEntry)

namespace {

// Milliseconds. The limits set in failures() are well below it, so the updater gives up before the
// test does.
const int Wait = 20000;

// The installer is stored as setup.exe whatever its name on the server, so tests for both the
// 64-bit and the 32-bit file look here.
QString installerPath()
{
    return Updater::updateFolder() + QStringLiteral("/setup.exe");
}

QByteArray versionXml(const QString& version)
{
    return "<?xml version=\"1.0\"?>\n<versions>\n  <version>" + version.toUtf8() + "</version>\n</versions>\n";
}

// Puts an application version in place and restores the one before.
class AppVersionGuard
{
public:
    // The old version is saved in the initializer list, before the body replaces it. The tests
    // build the guard ahead of their Updater.
    explicit AppVersionGuard(const QString& version)
        : m_before(QCoreApplication::applicationVersion())
    {
        QCoreApplication::setApplicationVersion(version);
    }
    // Restores the version also when a failing check returns early from the test.
    ~AppVersionGuard() { QCoreApplication::setApplicationVersion(m_before); }

private:
    QString m_before;
};

} // namespace

class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void appVersion_data();
    void appVersion();
    void progressFraction_data();
    void progressFraction();
    void versionTable_data();
    void versionTable();
    void pathChoice_data();
    void pathChoice();
    void goodDownload();
    void alreadyPresent();
    void badDownloadsGiveUp_data();
    void badDownloadsGiveUp();
    void failures_data();
    void failures();
    void cancelMidTransfer();
    void signatureDecidesTheStart();
    void passwordNeverLogged();
    void defaultCredentials();
    void replyEndingInsideTheFileList();
    void testMakerVariant();
    void serverPort_data();
    void serverPort();
    void downloadFailuresAreTold_data();
    void downloadFailuresAreTold();
    void downloadBound_data();
    void downloadBound();
    void changedInstallerNeverStarts_data();
    void changedInstallerNeverStarts();

private:
    void serveDefaults();
    // A null host names the test's FTP server.
    void setReply(const QList<ServerEntry>& files, const QString& host = QString());
    bool reachOffer(Updater& updater);

    // Declared first and so destroyed last: the folder outlives the server that serves it.
    QTemporaryDir m_root;
    QScopedPointer<FtpServer> m_ftp;
    QScopedPointer<UpdateEndpoint> m_endpoint;
    QScopedPointer<UpdateSettings> m_settings;
    QScopedPointer<LogCapture> m_log;
    QByteArray m_setup64;
    QByteArray m_setup32;
};

void TestUpdater::initTestCase()
{
    if (!havePyftpdlib())
        QSKIP("needs /usr/bin/python3 with pyftpdlib (python3-pyftpdlib)");
    QCoreApplication::setOrganizationName(QStringLiteral("TavriUpdaterTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_updater"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.3.0"));
    QVERIFY(m_root.isValid());
    m_setup64 = installerBytes(300 * 1024 + 17, 64);
    m_setup32 = installerBytes(200 * 1024 + 5, 32);
    serveDefaults();
    m_ftp.reset(new FtpServer);
    QString error;
    QVERIFY2(m_ftp->start(m_root.path(), &error), qPrintable(error));
    QVERIFY(m_ftp->port() != 0);
    m_endpoint.reset(new UpdateEndpoint);
    QVERIFY(m_endpoint->port() != 0);
}

// Empties the folder before writing, so that files of an earlier test, such as old/setup64.exe,
// cannot be found by the next. The path stays the same, which lets the running FTP server go on
// serving it.
void TestUpdater::serveDefaults()
{
    QDir(m_root.path()).removeRecursively(); // it may not exist yet
    QVERIFY(QDir().mkpath(m_root.path()));
    QVERIFY(writeFile(m_root.path(), QStringLiteral("version.xml"), versionXml(QStringLiteral("2.1.4"))));
    QVERIFY(writeFile(m_root.path(), QStringLiteral("pub/setup64.exe"), m_setup64));
    QVERIFY(writeFile(m_root.path(), QStringLiteral("pub/setup32.exe"), m_setup32));
}

void TestUpdater::setReply(const QList<ServerEntry>& files, const QString& host)
{
    m_endpoint->reply = replyXml(host.isNull() ? m_ftp->url() : host, files);
}

// Undoes whatever a test may have changed in the shared servers, settings and folders. The log
// capture comes last, so it holds no messages from this preparation.
void TestUpdater::init()
{
    serveDefaults();
    m_endpoint->mode = UpdateEndpoint::Answer;
    m_endpoint->status = 200;
    // testMakerVariant() changes this, so it is set back for each test.
    m_endpoint->expectedProduct = QStringLiteral("tavri");
    m_endpoint->requests.clear();
    m_endpoint->problems.clear();
    setReply({{QStringLiteral("/version.xml"), crcText(versionXml(QStringLiteral("2.1.4")))},
              {QStringLiteral("/pub/setup64.exe"), crcText(m_setup64)},
              {QStringLiteral("/pub/setup32.exe"), crcText(m_setup32)}});
    m_ftp->clearCommands();
    m_settings.reset(new UpdateSettings(m_endpoint->port()));
    QDir(Updater::updateFolder()).removeRecursively();
    m_log.reset(new LogCapture);
}

// Empties both pointers here and not just through the reset() calls in init(). Those build the new
// object before the old one is deleted, so two captures would overlap and be undone in the wrong
// order.
void TestUpdater::cleanup()
{
    m_log.reset();
    m_settings.reset();
    QDir(Updater::updateFolder()).removeRecursively();
}

// Runs a check as far as the offer, which downloadInstaller() needs. The spy is connected before
// the check starts. wait() only notices signals that come after it is called, so the count covers
// one that came earlier.
bool TestUpdater::reachOffer(Updater& updater)
{
    QSignalSpy offered(&updater, &Updater::notifyNewVersion);
    updater.checkForUpdates();
    return offered.wait(Wait) || offered.count() > 0;
}

// The application version has four parts and the shown one three: the fourth is dropped and
// missing ones are filled with 0.
void TestUpdater::appVersion_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("shown");
    QTest::newRow("four parts") << "2.1.3.0" << "2.1.3";
    QTest::newRow("test maker") << "2.1.2.0" << "2.1.2";
    QTest::newRow("missing parts are 0") << "2" << "2.0.0";
    QTest::newRow("no version") << "" << "0.0.0";
}

void TestUpdater::appVersion()
{
    QFETCH(QString, application);
    QFETCH(QString, shown);
    AppVersionGuard version(application);
    QCOMPARE(Updater().appVersion(), shown);
}

void TestUpdater::progressFraction_data()
{
    QTest::addColumn<qlonglong>("read");
    QTest::addColumn<qlonglong>("total");
    QTest::addColumn<double>("shown"); // -1: the last value stays
    QTest::newRow("half") << 50LL << 100LL << 0.5;
    QTest::newRow("all") << 100LL << 100LL << 1.0;
    // A server that gives no size reports a total of 0: no fraction to show.
    QTest::newRow("unknown total") << 100LL << 0LL << -1.0;
    QTest::newRow("nothing of nothing") << 0LL << 0LL << -1.0;
    // 150 of 100 would be 1.5 and is held at 1.
    QTest::newRow("more than the total") << 150LL << 100LL << 1.0;
}

// The bar is given a number from 0 to 1, never NaN or infinity.
void TestUpdater::progressFraction()
{
    QFETCH(qlonglong, read);
    QFETCH(qlonglong, total);
    QFETCH(double, shown);
    Updater updater;
    // Gives the updater a known last value, 1 / 4 = 0.25, before the spy is connected, so the spy
    // counts only the second call. The slot is called by name, and invokeMethod() returns false if
    // name or argument types do not match.
    QVERIFY(QMetaObject::invokeMethod(&updater, "updateDataTransferProgress", Q_ARG(qlonglong, 1), Q_ARG(qlonglong, 4)));
    QSignalSpy changed(&updater, &Updater::progressChanged);
    QVERIFY(QMetaObject::invokeMethod(&updater, "updateDataTransferProgress", Q_ARG(qlonglong, read), Q_ARG(qlonglong, total)));
    if (shown < 0) {
        // With no usable total the call changes nothing: no signal, and the 0.25 from before
        // remains.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(updater.progress(), 0.25);
    } else {
        QCOMPARE(changed.count(), 1);
        QCOMPARE(updater.progress(), shown);
        QCOMPARE(changed.first().first().toDouble(), shown);
    }
}

// Versions are compared part by part as numbers. As text, "10.0.0" would come before "2.1.3".
// "2.2" wins at the second part, so its missing third part does not matter.
void TestUpdater::versionTable_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("application");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer micro") << "2.1.4" << "2.1.3.0" << true;
    QTest::newRow("newer minor, shorter") << "2.2" << "2.1.3.0" << true;
    QTest::newRow("numbers, not text") << "10.0.0" << "2.1.3.0" << true;
    QTest::newRow("same") << "2.1.3" << "2.1.3.0" << false;
    QTest::newRow("older") << "2.1.2" << "2.1.3.0" << false;
    QTest::newRow("shorter prefix is older") << "2.1" << "2.1.3.0" << false;
    // The application shows three parts: 2.1.3.0 on the server is longer.
    QTest::newRow("longer with equal prefix") << "2.1.3.0" << "2.1.3.0" << true;
    // Text without a number gives an empty version, which is older than any real one.
    QTest::newRow("not a number") << "new" << "2.1.3.0" << false;
}

void TestUpdater::versionTable()
{
    QFETCH(QString, server);
    QFETCH(QString, application);
    QFETCH(bool, newer);
    AppVersionGuard version(application);
    QVERIFY(writeFile(m_root.path(), QStringLiteral("version.xml"), versionXml(server)));
    // Puts an old installer in the update folder to show which way the check went: an offer leaves
    // the folder in place, and no offer removes it with its contents.
    QVERIFY(writeFile(Updater::updateFolder(), QStringLiteral("setup.exe"), "old"));

    Updater updater;
    QSignalSpy offered(&updater, &Updater::notifyNewVersion);
    updater.checkForUpdates();
    if (newer) {
        QVERIFY(offered.wait(Wait));
        QVERIFY(LogCapture::contains(QStringLiteral("has new version")));
        QVERIFY(QFileInfo::exists(Updater::updateFolder()));
    } else {
        // No signal tells that there is nothing new, so the test waits for the log line written
        // when the folder is removed. Checking the offer count earlier would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(LogCapture::contains(QStringLiteral("remove update dir: true")), Wait);
        QVERIFY(!QFileInfo::exists(Updater::updateFolder()));
        QCOMPARE(offered.count(), 0);
    }
    QVERIFY2(m_endpoint->problems.isEmpty(), qPrintable(m_endpoint->problems.join('\n')));
    // A check costs one request and one file. The installer is not fetched until
    // downloadInstaller() is called.
    QCOMPARE(m_endpoint->requests.size(), 1);
    QCOMPARE(m_ftp->retrieved(), QStringList{QStringLiteral("/version.xml")});
    // Fetching the version file must not leave the progress bar partly filled.
    QCOMPARE(updater.progress(), 0.0);
}

void TestUpdater::pathChoice_data()
{
    QTest::addColumn<QList<ServerEntry>>("installers");
    QTest::addColumn<QString>("fetched"); // empty: no download starts
    QTest::addColumn<bool>("complete");

    const QString good = crcText(m_setup64);
    const QString other = crcText(m_setup32);
    const QString pub = QStringLiteral("/pub/setup64.exe");
    const QString old = QStringLiteral("/old/setup64.exe"); // holds the 32-bit bytes
    // "/old" sorts before "/pub", so the second entry of the list is taken. Its CRC is that of the
    // 32-bit bytes stored under that path, and the download completes.
    QTest::newRow("first sorted match") << QList<ServerEntry>{{pub, good}, {old, other}} << old << true;
    // A CRC of 1 from the first entry would make the download fail its check, so completion shows
    // that the second replaced it.
    QTest::newRow("repeated path: the later crc wins")
        << QList<ServerEntry>{{pub, QStringLiteral("1")}, {pub, good}} << pub << true;
    // Adds 5 * 2^32, which leaves the low 32 bits alone. A CRC of 7 would be sent as 21474836487
    // and must still count as 7.
    QTest::newRow("low 32 bits of a large crc")
        << QList<ServerEntry>{{pub, QString::number(good.toULongLong() + (quint64(5) << 32))}} << pub << true;
    QTest::newRow("empty path is no entry") << QList<ServerEntry>{{QString(), good}} << QString() << false;
    // An FTP command ends at a line break, so this path would put a DELE of its own on the control
    // connection. The entry is dropped, and the end of the test looks for DELE among the commands.
    QTest::newRow("line break in the path")
        << QList<ServerEntry>{{pub + QStringLiteral("\r\nDELE /version.xml"), good}} << QString() << false;
    QTest::newRow("missing crc") << QList<ServerEntry>{{pub, QString()}} << QString() << false;
    // Only decimal digits count as a CRC. The entry is dropped, not read as hexadecimal or as 0.
    QTest::newRow("unreadable crc") << QList<ServerEntry>{{pub, QStringLiteral("0x1f")}} << QString() << false;
    QTest::newRow("case matters") << QList<ServerEntry>{{QStringLiteral("/pub/SETUP64.exe"), good}} << QString() << false;
}

void TestUpdater::pathChoice()
{
    QFETCH(QList<ServerEntry>, installers);
    QFETCH(QString, fetched);
    QFETCH(bool, complete);
    QVERIFY(writeFile(m_root.path(), QStringLiteral("old/setup64.exe"), m_setup32));
    QList<ServerEntry> files = installers;
    // The check needs a version file in the list. Its CRC of 12 is not computed from the file, and
    // the offer is still expected.
    files.prepend({QStringLiteral("/version.xml"), QStringLiteral("12")});
    setReply(files);

    Updater updater;
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QVERIFY(reachOffer(updater));
    updater.downloadInstaller();
    if (complete) {
        QVERIFY(completed.wait(Wait));
    } else {
        // Nothing to wait for: a download would have started at once.
        QVERIFY(!LogCapture::messages().filter(QStringLiteral("download installer")).size());
    }
    // The version file is fetched in every row, by reachOffer(). An installer follows only where
    // the row names one.
    QStringList expected{QStringLiteral("/version.xml")};
    if (!fetched.isEmpty())
        expected << fetched;
    QTRY_COMPARE_WITH_TIMEOUT(m_ftp->retrieved(), expected, Wait);
    QCOMPARE(completed.count(), complete ? 1 : 0);
    QVERIFY(m_ftp->commands().filter(QStringLiteral("DELE")).isEmpty());
}

void TestUpdater::goodDownload()
{
    Updater updater;
    QList<double> steps;
    // Collects each value and not just a count, since the checks below look at the range and the
    // last step.
    connect(&updater, &Updater::progressChanged, this, [&steps](double p) { steps << p; });
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QVERIFY(reachOffer(updater));
    // Drops what the version check may have reported, so the steps are those of the installer
    // alone.
    steps.clear();
    updater.downloadInstaller();
    QVERIFY(completed.wait(Wait));

    // Read as soon as downloadComplete has arrived, so the file must be fully written before the
    // signal is sent.
    QFile file(installerPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == m_setup64);
    QVERIFY(!steps.isEmpty());
    for (double p : qAsConst(steps))
        QVERIFY2(p >= 0 && p <= 1, qPrintable(QString::number(p)));
    // The last step must be exactly 1, or the bar would stop short of its end.
    QCOMPARE(steps.last(), 1.0);
    QCOMPARE(updater.progress(), 1.0);
    QVERIFY(LogCapture::contains(QStringLiteral("download installer \"/pub/setup64.exe\"")));
    QVERIFY(LogCapture::contains(QStringLiteral("installer downloaded")));
}

void TestUpdater::alreadyPresent()
{
    // init() has emptied the update folder, so the installer is put there now. Its CRC matches the
    // one in the reply, and that makes a transfer unnecessary.
    QVERIFY(writeFile(Updater::updateFolder(), QStringLiteral("setup.exe"), m_setup64));
    QVERIFY(writeFile(m_root.path(), QStringLiteral("version.xml"), versionXml(QStringLiteral("2.1.4"))));
    Updater updater;
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QVERIFY(reachOffer(updater));
    updater.downloadInstaller();
    QCOMPARE(completed.count(), 1); // at once, without a transfer
    QVERIFY(LogCapture::contains(QStringLiteral("installer is here")));
    QCOMPARE(m_ftp->retrieved(), QStringList{QStringLiteral("/version.xml")});
}

void TestUpdater::badDownloadsGiveUp_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("crc");
    // Flipping the lowest bit gives a CRC that differs from the right one whatever its value: 6
    // becomes 7 and 7 becomes 6.
    QTest::newRow("bad crc") << m_setup64 << QString::number(crcText(m_setup64).toULongLong() ^ 1);
    // An empty file's CRC-32 is 0: still no installer.
    QTest::newRow("empty download, crc 0") << QByteArray() << QStringLiteral("0");
}

void TestUpdater::badDownloadsGiveUp()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, crc);
    QVERIFY(writeFile(m_root.path(), QStringLiteral("pub/setup64.exe"), served));
    setReply({{QStringLiteral("/version.xml"), QStringLiteral("1")}, {QStringLiteral("/pub/setup64.exe"), crc}});

    Updater updater;
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QSignalSpy failed(&updater, &Updater::updateFailed);
    QVERIFY(reachOffer(updater));
    updater.downloadInstaller();
    QTRY_VERIFY_WITH_TIMEOUT(!LogCapture::messages().filter(QStringLiteral("installer download given up")).isEmpty(), Wait);
    // The user is told, once, and the bar is back at the start.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("Загруженное обновление повреждено: контрольная сумма не совпадает."));
    QCOMPARE(updater.progress(), 0.0);
    QCOMPARE(LogCapture::messages().count(QStringLiteral("installer bad crc")), Updater::maxDownloads);
    QCOMPARE(m_ftp->retrieved().count(QStringLiteral("/pub/setup64.exe")), Updater::maxDownloads);
    QCOMPARE(completed.count(), 0);
    QVERIFY(!QFileInfo::exists(installerPath()));

    // What failed its checks is never started.
    platform::FakeInstallerLauncher launcher;
    platform::InstallerLauncherGuard guard(&launcher);
    QVERIFY(!updater.runInstaller());
    QVERIFY(launcher.started.isEmpty());
}

// Each row names one thing to break, the log line that must follow, and whether the FTP server may
// be reached at all. Where ftpUsed is false, the check has to stop before any FTP command is sent.
void TestUpdater::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("ftpUsed");
    QTest::newRow("refused connection") << "refused" << "error QNetworkReply::ConnectionRefusedError" << false;
    QTest::newRow("HTTP 500") << "500" << "error QNetworkReply::InternalServerError" << false;
    // This row and the next end only because the updater's own limits cancel the request. One
    // server sends nothing, the other never stops sending.
    QTest::newRow("endpoint never answers") << "silent" << "error QNetworkReply::OperationCanceledError" << false;
    QTest::newRow("endless reply") << "endless" << "error QNetworkReply::OperationCanceledError" << false;
    QTest::newRow("endpoint not http") << "file" << "update endpoint is not an http URL" << false;
    QTest::newRow("host without scheme") << "noscheme" << "error connect to ftp" << false;
    QTest::newRow("530 login") << "login" << "bad ftp login/pass" << true;
    QTest::newRow("version file too large") << "bigversion" << "get file failed" << true;
}

void TestUpdater::failures()
{
    QFETCH(QString, failure);
    QFETCH(QString, logged);
    QFETCH(bool, ftpUsed);

    if (failure == QLatin1String("refused")) {
        // Listening on port 0 picks a free port. Once the probe is closed nobody listens there, so
        // a connection is refused at once.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        m_settings->set(QStringLiteral("updateEndpointUrl"), QStringLiteral("http://127.0.0.1:%1/client/index").arg(port));
    } else if (failure == QLatin1String("500")) {
        m_endpoint->status = 500;
    } else if (failure == QLatin1String("silent")) {
        m_endpoint->mode = UpdateEndpoint::Silent;
    } else if (failure == QLatin1String("endless")) {
        m_endpoint->mode = UpdateEndpoint::Endless;
    } else if (failure == QLatin1String("file")) {
        // The URL names a file that exists, so the refusal must come from the scheme and not from
        // a missing file.
        m_settings->set(QStringLiteral("updateEndpointUrl"), QUrl::fromLocalFile(m_root.filePath("version.xml")).toString());
    } else if (failure == QLatin1String("noscheme")) {
        setReply({{QStringLiteral("/version.xml"), QStringLiteral("1")}}, QStringLiteral("127.0.0.1"));
    } else if (failure == QLatin1String("login")) {
        m_settings->set(QStringLiteral("updateFtpPassword"), QStringLiteral("not the password"));
    } else if (failure == QLatin1String("bigversion")) {
        // The spaces alone reach the limit, so with the XML in front of them the file is too
        // large. The version in it is a newer one, and without the limit there would be an offer.
        QVERIFY(writeFile(m_root.path(), QStringLiteral("version.xml"),
                          versionXml(QStringLiteral("2.1.4")) + QByteArray(Updater::maxVersionFileBytes, ' ')));
    }

    Updater updater;
    // Short limits keep the silent and endless rows quick. Both are below Wait, so the log line
    // comes before the test's own timeout.
    updater.setTimeLimits(1500, 5000);
    QSignalSpy offered(&updater, &Updater::notifyNewVersion);
    updater.checkForUpdates();
    QTRY_VERIFY_WITH_TIMEOUT(LogCapture::contains(logged), Wait);
    QCOMPARE(offered.count(), 0);
    if (!ftpUsed)
        QVERIFY(m_ftp->commands().isEmpty());
    // After a failed check there is no installer to start. No launcher guard is set here, so this
    // must return false before it reaches the launcher.
    QVERIFY(!updater.runInstaller());
}

void TestUpdater::cancelMidTransfer()
{
    const QByteArray big = installerBytes(16 * 1024 * 1024, 5);
    QVERIFY(writeFile(m_root.path(), QStringLiteral("pub/setup64.exe"), big));
    setReply({{QStringLiteral("/version.xml"), QStringLiteral("1")}, {QStringLiteral("/pub/setup64.exe"), crcText(big)}});

    Updater updater;
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QSignalSpy failed(&updater, &Updater::updateFailed);
    QVERIFY(reachOffer(updater));
    bool cancelled = false;
    connect(&updater, &Updater::progressChanged, this, [&](double p) {
        if (!cancelled && p > 0 && p < 1) {
            cancelled = true;
            updater.cancelDownload();
        }
    });
    updater.downloadInstaller();
    QTRY_VERIFY_WITH_TIMEOUT(LogCapture::contains(QStringLiteral("get file failed")), Wait);
    QVERIFY(cancelled);
    QCOMPARE(updater.progress(), 0.0);
    QVERIFY(!QFileInfo::exists(installerPath()));
    QCOMPARE(completed.count(), 0);
    // A cancel is the user's own doing: nothing to tell.
    QCOMPARE(failed.count(), 0);

    // The offer can be taken up again on the same connection.
    disconnect(&updater, &Updater::progressChanged, this, nullptr);
    updater.downloadInstaller();
    QVERIFY(completed.wait(Wait));
    QFile file(installerPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == big);
    QCOMPARE(failed.count(), 0);
}

void TestUpdater::signatureDecidesTheStart()
{
    platform::FakeInstallerLauncher launcher;
    platform::InstallerLauncherGuard guard(&launcher);
    Updater updater;
    QSignalSpy failed(&updater, &Updater::updateFailed);

    // Nothing downloaded yet: nothing to check or start.
    QVERIFY(!updater.runInstaller());
    QVERIFY(launcher.verified.isEmpty());
    QCOMPARE(failed.count(), 1);

    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QVERIFY(reachOffer(updater));
    updater.downloadInstaller();
    QVERIFY(completed.wait(Wait));

    launcher.signatureValid = false;
    QVERIFY(!updater.runInstaller());
    QCOMPARE(launcher.verified.size(), 1);
    QVERIFY(launcher.started.isEmpty());
    QVERIFY(LogCapture::contains(QStringLiteral("run updater setup failed")));
    QCOMPARE(failed.count(), 2);
    QCOMPARE(failed.last().first().toString(), QStringLiteral("Установщик не прошёл проверку подписи и не был запущен."));
    // A refused copy does not stay behind.
    QVERIFY(!QFileInfo::exists(launcher.verified.last()));

    launcher.signatureValid = true;
    launcher.startSucceeds = false;
    QVERIFY(!updater.runInstaller());
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(failed.count(), 3);
    QCOMPARE(failed.last().first().toString(), QStringLiteral("Не удалось запустить установщик."));

    launcher.startSucceeds = true;
    QVERIFY(updater.runInstaller());
    QCOMPARE(failed.count(), 3);
    QCOMPARE(launcher.started.size(), 2);
    // What starts is the copy that was checked, in a folder of its own.
    const QString started = launcher.started.last().first;
    QCOMPARE(started, launcher.verified.last());
    QVERIFY(started != installerPath());
    QVERIFY2(privateLaunchFolder(started), qPrintable(started));
    QVERIFY(readFile(started) == m_setup64);
    QVERIFY(QFileInfo(started).permissions() & QFileDevice::ExeOwner);
    QCOMPARE(launcher.started.last().second,
             QStringLiteral(" /Skip /pid=%1").arg(QCoreApplication::applicationPid()));
}

void TestUpdater::passwordNeverLogged()
{
    // Debug output is on for all categories, so messages that are normally hidden are searched
    // too.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    {
        Updater updater;
        QSignalSpy completed(&updater, &Updater::downloadComplete);
        QVERIFY(reachOffer(updater));
        updater.downloadInstaller();
        QVERIFY(completed.wait(Wait));
    }
    {
        // Set before the second updater is built. The wrong password contains the right one, so
        // the search below also finds a leak from the failed login.
        m_settings->set(QStringLiteral("updateFtpPassword"), ftpPassword + QStringLiteral("x"));
        Updater updater;
        updater.checkForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(LogCapture::contains(QStringLiteral("bad ftp login/pass")), Wait);
    }
    QLoggingCategory::setFilterRules(QString());
    // Without this an empty capture would let the loop pass with nothing checked.
    QVERIFY(!LogCapture::messages().isEmpty());
    for (const QString& message : LogCapture::messages()) {
        QVERIFY2(!message.contains(ftpPassword), qPrintable(message));
        // Looks for the command word as well, so a log of raw FTP commands would fail even with
        // the password masked.
        QVERIFY2(!message.contains(QLatin1String("PASS")), qPrintable(message));
    }
}

// Without the settings the login uses the deployment's defaults.
void TestUpdater::defaultCredentials()
{
    // The test server does not know the default user, so the login fails. That does not matter
    // here: the proof is in the USER and PASS commands it received.
    m_settings->remove(QStringLiteral("updateFtpUser"));
    m_settings->remove(QStringLiteral("updateFtpPassword"));
    Updater updater;
    updater.checkForUpdates();
    QTRY_VERIFY_WITH_TIMEOUT(LogCapture::contains(QStringLiteral("bad ftp login/pass")), Wait);
    // Polled because the server's command lines can arrive after the log message. USER is sent
    // before PASS, so the next line needs no wait.
    QTRY_VERIFY_WITH_TIMEOUT(m_ftp->commands().contains(QStringLiteral("PASS pwbnsdqe4h")), Wait);
    QVERIFY(m_ftp->commands().contains(QStringLiteral("USER vesmalork")));
}

// Entries read before the reply broke off still count, and the server that
// was named is still asked.
void TestUpdater::replyEndingInsideTheFileList()
{
    QByteArray reply = replyXml(m_ftp->url(),
                                {{QStringLiteral("/version.xml"), QStringLiteral("1")},
                                 {QStringLiteral("/pub/setup64.exe"), crcText(m_setup64)}});
    reply.truncate(reply.indexOf("</CURRENT_FILES>"));
    m_endpoint->reply = reply;
    Updater updater;
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QVERIFY(reachOffer(updater));
    updater.downloadInstaller();
    QVERIFY(completed.wait(Wait));
}

void TestUpdater::testMakerVariant()
{
    // Set before the updater is built: 2.1.2 is the version expected in the log below.
    AppVersionGuard version(QStringLiteral("2.1.2.0"));
    m_endpoint->expectedProduct = QStringLiteral("tavri_test");
    setReply({{QStringLiteral("/version.xml"), QStringLiteral("1")},
              {QStringLiteral("/pub/setup64.exe"), crcText(m_setup64)}});

    // The product decides the name sent to the endpoint and which installer path is accepted. The
    // endpoint records a problem if the name is not the expected one.
    Updater updater(nullptr, UpdaterProduct::testMaker());
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QVERIFY(reachOffer(updater));
    QVERIFY2(m_endpoint->problems.isEmpty(), qPrintable(m_endpoint->problems.join('\n')));
    const QStringList log = LogCapture::messages();
    QVERIFY(!log.filter(QRegularExpression(QStringLiteral("^update server response \\d+$"))).isEmpty());
    const int login = log.indexOf(QStringLiteral("ftp login ok"));
    const int got = log.indexOf(QStringLiteral("got version file"));
    const int server = log.indexOf(QStringLiteral("version QVersionNumber(2.1.4)"));
    const int app = log.indexOf(QStringLiteral("versionApp QVersionNumber(2.1.2)"));
    const int news = log.indexOf(QStringLiteral("has new version"));
    // indexOf() gives -1 for a missing line. Testing the first index is enough, since the others
    // must be larger. The two version lines and the verdict must follow each other directly, the
    // server's version first.
    QVERIFY2(login >= 0 && login < got && got < server && server + 1 == app && app + 1 == news,
             qPrintable(log.join('\n')));

    // Only setup32 is the test maker's installer.
    updater.downloadInstaller();
    // The reply offers setup64 alone, so nothing but the version file may have been fetched.
    QCOMPARE(m_ftp->retrieved(), QStringList{QStringLiteral("/version.xml")});

    // With the data folder gone altogether, the update folder is made whole.
    QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).removeRecursively());
    setReply({{QStringLiteral("/version.xml"), QStringLiteral("1")},
              {QStringLiteral("/pub/setup32.exe"), crcText(m_setup32)}});
    // A new updater makes a check of its own and so reads the changed reply. The first one still
    // holds the old list.
    Updater second(nullptr, UpdaterProduct::testMaker());
    QSignalSpy secondCompleted(&second, &Updater::downloadComplete);
    QVERIFY(reachOffer(second));
    second.downloadInstaller();
    QVERIFY(secondCompleted.wait(Wait));
    QFile file(installerPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are those of the 32-bit installer, although the file has the same local name as
    // the 64-bit one.
    QVERIFY(file.readAll() == m_setup32);
}


void TestUpdater::serverPort_data()
{
    QTest::addColumn<QString>("host"); // %1: the test server's port
    QTest::addColumn<bool>("reached");
    QTest::newRow("port named") << "ftp://127.0.0.1:%1" << true;
    QTest::newRow("scheme in capitals, user and path") << "FTP://someone@127.0.0.1:%1/pub" << true;
    QTest::newRow("no port: 21") << "ftp://127.0.0.1" << false;
    QTest::newRow("port 0") << "ftp://127.0.0.1:0" << false;
    QTest::newRow("port out of range") << "ftp://127.0.0.1:70000" << false;
    // Without a scheme the address has no host part at all.
    QTest::newRow("host and port without scheme") << "127.0.0.1:%1" << false;
}

// The SERVER address decides the FTP port; without one it is 21.
void TestUpdater::serverPort()
{
    QFETCH(QString, host);
    QFETCH(bool, reached);
    if (!host.contains(QLatin1Char(':')) || host.endsWith(QLatin1String("127.0.0.1"))) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, Updater::defaultFtpPort);
        if (probe.waitForConnected(5000))
            QSKIP("something listens on 127.0.0.1:21 here");
    }
    if (host.contains(QLatin1String("%1")))
        host = host.arg(m_ftp->port());
    setReply({{QStringLiteral("/version.xml"), QStringLiteral("1")}}, host);
    Updater updater;
    if (reached) {
        QVERIFY(reachOffer(updater));
        QVERIFY(m_ftp->commands().contains(QStringLiteral("USER ") + ftpUser));
    } else {
        QSignalSpy offered(&updater, &Updater::notifyNewVersion);
        updater.checkForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(LogCapture::contains(QStringLiteral("error connect to ftp")), Wait);
        QCOMPARE(offered.count(), 0);
        QVERIFY2(m_ftp->commands().isEmpty(), qPrintable(m_ftp->commands().join('\n')));
        QVERIFY(!LogCapture::contains(QStringLiteral("bad ftp login/pass")));
    }
}

void TestUpdater::downloadFailuresAreTold_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("installer gone from the server") << "gone" << "Не удалось загрузить обновление.";
    QTest::newRow("no installer listed") << "unlisted" << "На сервере обновлений нет установщика для этого компьютера.";
    QTest::newRow("installer cannot be written") << "unwritable" << "Не удалось сохранить обновление на диск.";
}

// Once the user asked for the download, its failure is told, and the bar
// is back at the start.
void TestUpdater::downloadFailuresAreTold()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    if (failure == QLatin1String("unlisted"))
        setReply({{QStringLiteral("/version.xml"), QStringLiteral("1")}});
    Updater updater;
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QSignalSpy failed(&updater, &Updater::updateFailed);
    QVERIFY(reachOffer(updater));
    if (failure == QLatin1String("gone"))
        QVERIFY(QFile::remove(m_root.filePath(QStringLiteral("pub/setup64.exe"))));
    else if (failure == QLatin1String("unwritable"))
        QVERIFY(QDir().mkpath(installerPath())); // a folder where the file goes
    updater.downloadInstaller();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, Wait);
    QCOMPARE(failed.first().first().toString(), message);
    QCOMPARE(completed.count(), 0);
    QCOMPARE(updater.progress(), 0.0);
    if (failure != QLatin1String("unwritable"))
        QVERIFY(!QFileInfo::exists(installerPath()));
    QVERIFY(!updater.runInstaller());
}

void TestUpdater::downloadBound_data()
{
    QTest::addColumn<QString>("sizeReply"); // what the server answers to SIZE
    QTest::addColumn<qlonglong>("bound");   // the setting; 0 leaves it unset
    QTest::addColumn<bool>("completes");
    QTest::newRow("larger than announced") << "half" << 0LL << false;
    QTest::newRow("unannounced, beyond the setting") << "none" << 100LL * 1024 << false;
    QTest::newRow("unannounced, within the setting") << "none" << 400LL * 1024 << true;
    QTest::newRow("unannounced, within the default") << "none" << 0LL << true;
}

// A download may not grow past the size the server announced, nor past the
// setting's bound when it announced none.
void TestUpdater::downloadBound()
{
    QFETCH(QString, sizeReply);
    QFETCH(qlonglong, bound);
    QFETCH(bool, completes);
    if (bound > 0)
        m_settings->set(Updater::maxInstallerBytesKey(), bound);
    FtpServer server; // a second server beside the first, on its own port
    QString error;
    QVERIFY2(server.start(m_root.path(), &error, {QStringLiteral("--size-reply"), sizeReply}), qPrintable(error));
    QVERIFY(server.port() != m_ftp->port());
    setReply({{QStringLiteral("/version.xml"), QStringLiteral("1")}, {QStringLiteral("/pub/setup64.exe"), crcText(m_setup64)}},
             server.url());

    Updater updater;
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QSignalSpy failed(&updater, &Updater::updateFailed);
    QVERIFY(reachOffer(updater));
    updater.downloadInstaller();
    if (completes) {
        QVERIFY(completed.wait(Wait));
        QVERIFY(readFile(installerPath()) == m_setup64);
        QCOMPARE(failed.count(), 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, Wait);
        QCOMPARE(failed.first().first().toString(),
                 QStringLiteral("Загрузка обновления прервана: файл больше, чем ожидалось."));
        QVERIFY(LogCapture::contains(QStringLiteral("installer larger than allowed")));
        QCOMPARE(completed.count(), 0);
        QVERIFY(!QFileInfo::exists(installerPath()));
        QCOMPARE(updater.progress(), 0.0);
        // One download only: an oversized one is not tried again.
        QCOMPARE(server.retrieved().count(QStringLiteral("/pub/setup64.exe")), 1);
    }
}

void TestUpdater::changedInstallerNeverStarts_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("update folder's file changed after the download")
        << "download" << "Не удалось подготовить установщик к запуску.";
    QTest::newRow("checked copy changed during the check")
        << "copy" << "Установщик не прошёл проверку подписи и не был запущен.";
    QTest::newRow("checked copy replaced during the check")
        << "replace" << "Установщик не прошёл проверку подписи и не был запущен.";
}

// Whatever differs from what was downloaded and checked is never started.
void TestUpdater::changedInstallerNeverStarts()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    platform::FakeInstallerLauncher launcher;
    platform::InstallerLauncherGuard guard(&launcher);
    const QByteArray other = installerBytes(m_setup64.size(), 99);
    if (change == QLatin1String("copy")) {
        launcher.duringCheck = [&other](const QString& path) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile file(path);
            if (file.open(QIODevice::ReadWrite))
                file.write(other.left(16));
        };
    } else if (change == QLatin1String("replace")) {
        launcher.duringCheck = [&other](const QString& path) {
            QFile::remove(path);
            writeFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(), other);
        };
    }
    Updater updater;
    QSignalSpy completed(&updater, &Updater::downloadComplete);
    QSignalSpy failed(&updater, &Updater::updateFailed);
    QVERIFY(reachOffer(updater));
    updater.downloadInstaller();
    QVERIFY(completed.wait(Wait));
    if (change == QLatin1String("download"))
        QVERIFY(writeFile(Updater::updateFolder(), QStringLiteral("setup.exe"), other));

    QVERIFY(!updater.runInstaller());
    QVERIFY(launcher.started.isEmpty());
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), message);
    QVERIFY(LogCapture::contains(QStringLiteral("run updater setup failed")));
    // Nothing of the refused copy stays behind.
    QCOMPARE(QDir(Updater::updateFolder()).entryList({QStringLiteral("run-*")}, QDir::Dirs), QStringList());
}

QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
