// The Linux installer launcher: osslsigncode checks the Authenticode
// signature against the configured certificate, and nothing but a signature
// of that signer passes; pkexec starts the installer with its parameters,
// and only from a folder that no one else may enter or change.
// The fixtures (a minimal PE program, two self-signed signers and the signed
// copies) are made by the test with openssl and osslsigncode.
#include "platform/fakes.h"
#include "platform/installerlauncher.h"
#include "platform/programlocator.h"

#include <QtTest>

namespace {

// The smallest PE32+ program that osslsigncode signs: headers, one section
// holding a single ret.
QByteArray minimalPe()
{
    // The 0x400 bytes are two halves of 0x200: the headers, then the raw data of the one section.
    // Fields not set below stay zero, so anything added to the headers has to end before 0x200.
    QByteArray pe(0x400, '\0');
    // The helpers write little-endian, as PE wants, whatever the machine. They take a byte offset
    // from the start of the file and don't check it against the buffer's size.
    auto put16 = [&pe](int at, quint16 v) { qToLittleEndian(v, pe.data() + at); };
    auto put32 = [&pe](int at, quint32 v) { qToLittleEndian(v, pe.data() + at); };
    auto put64 = [&pe](int at, quint64 v) { qToLittleEndian(v, pe.data() + at); };
    pe[0] = 'M';
    pe[1] = 'Z';
    put32(0x3c, 0x40);
    // The length is given because a plain C string would end at the first NUL and lose the two
    // zero bytes of the signature.
    pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const int coff = 0x44;
    put16(coff, 0x8664);     // machine
    put16(coff + 2, 1);      // sections
    put16(coff + 16, 240);   // optional header size
    put16(coff + 18, 0x22);  // executable, large address aware
    // Offsets build on each other: 0x44 + 20 gives 0x58 here, and 240 more puts the section header
    // at 0x148. The 240 must match the optional header size written above.
    const int opt = coff + 20;
    put16(opt, 0x20b);       // PE32+
    put32(opt + 16, 0x1000); // entry point
    put64(opt + 24, 0x140000000ULL);
    put32(opt + 32, 0x1000); // section alignment
    put32(opt + 36, 0x200);  // file alignment
    put16(opt + 48, 6);      // major OS version
    put32(opt + 56, 0x2000); // image size
    put32(opt + 60, 0x200);  // headers size
    put16(opt + 68, 3);      // console subsystem
    put32(opt + 108, 16);    // data directories
    const int section = opt + 240;
    pe.replace(section, 5, ".text");
    put32(section + 8, 0x1000);  // virtual size
    put32(section + 12, 0x1000); // virtual address
    put32(section + 16, 0x200);  // raw size
    put32(section + 20, 0x200);  // raw offset
    put32(section + 36, 0x60000020);
    // The entry point 0x1000 is the section's virtual address, which maps to raw offset 0x200, so
    // this byte is the first instruction run.
    pe[0x200] = char(0xc3);
    return pe;
}

// True only for a program that started, ended within 60 seconds and returned 0. The output, with
// stderr merged in, is filled on failure too, so a caller can show why.
bool run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

// Puts a program locator in place for its lifetime.
class LocatorGuard
{
public:
    // Declare the guard after the locator it installs: it is then destroyed first, and the locator
    // is taken out before it dies. Guards don't nest, as the end of an inner one resets to nullptr
    // and not to the outer locator.
    explicit LocatorGuard(platform::ProgramLocator* locator) { platform::setProgramLocator(locator); }
    ~LocatorGuard() { platform::setProgramLocator(nullptr); }
};

} // namespace

// initTestCase() makes the keys, certificates and programs once in m_dir, and the tests find them
// there by name through path(). Each test puts in a locator of its own, so it alone decides which
// tools the launcher can find.
class TestInstallerLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void verify_data();
    void verify();
    void startElevated();
    void startWithoutPkexec();
    void startOnlyFromAPrivateFolder_data();
    void startOnlyFromAPrivateFolder();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    bool makeSigner(const QString& name);

    // QTemporaryDir creates its folder for the owner alone, which startElevated() relies on when
    // it starts trusted.exe straight from here.
    QTemporaryDir m_dir;
    QString m_osslsigncode;
};

// Leaves name.key and name.pem in the folder. The key is written without a passphrase (-nodes), as
// openssl would otherwise stop to ask for one.
bool TestInstallerLauncher::makeSigner(const QString& name)
{
    return run(QStringLiteral("openssl"),
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-subj", "/CN=" + name,
                "-addext", "extendedKeyUsage=codeSigning", "-keyout", path(name + ".key"), "-out", path(name + ".pem")});
}

void TestInstallerLauncher::initTestCase()
{
    // QSettings() without arguments needs an organisation name, and this one keeps the clear() in
    // init() to the test's own settings.
    QCoreApplication::setOrganizationName(QStringLiteral("TavriLauncherTest"));
    QVERIFY(m_dir.isValid());
    m_osslsigncode = QStandardPaths::findExecutable(QStringLiteral("osslsigncode"));
    // A skip here skips every test of the class, since all of them depend on the fixtures.
    if (m_osslsigncode.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("needs osslsigncode and openssl");

    QFile unsigned_(path("unsigned.exe"));
    QVERIFY(unsigned_.open(QIODevice::WriteOnly));
    unsigned_.write(minimalPe());
    // Closed now so that the bytes are on disk before osslsigncode reads them.
    unsigned_.close();
    QVERIFY(makeSigner("trusted"));
    QVERIFY(makeSigner("other"));
    QString output;
    for (const QString& signer : {QStringLiteral("trusted"), QStringLiteral("other")}) {
        QVERIFY2(run(m_osslsigncode, {"sign", "-certs", path(signer + ".pem"), "-key", path(signer + ".key"),
                                      "-in", path("unsigned.exe"), "-out", path(signer + ".exe")}, &output),
                 qPrintable(output));
    }
    // One byte of the program changed after signing.
    QVERIFY(QFile::copy(path("trusted.exe"), path("changed.exe")));
    // ReadWrite keeps the content; WriteOnly alone would truncate the copy.
    QFile changed(path("changed.exe"));
    QVERIFY(changed.open(QIODevice::ReadWrite));
    // Offset 0x200 is the ret made by minimalPe(): 0xc3 becomes 0x90, while the length and the
    // attached signature stay as they were.
    changed.seek(0x200);
    changed.write("\x90", 1);
}

void TestInstallerLauncher::init()
{
    // Runs before each data row too, so a certificate set by one row isn't still there for "no
    // certificate configured".
    QSettings().clear();
}

void TestInstallerLauncher::verify_data()
{
    QTest::addColumn<QString>("installer");
    QTest::addColumn<QString>("certificate"); // empty: not configured
    QTest::addColumn<bool>("toolThere");
    QTest::addColumn<bool>("valid");
    // The only row that passes. Each row below differs from it in one column besides the result,
    // so a failure points to one condition.
    QTest::newRow("signed by the trusted signer") << "trusted.exe" << "trusted.pem" << true << true;
    QTest::newRow("signed by another signer") << "other.exe" << "trusted.pem" << true << false;
    QTest::newRow("unsigned") << "unsigned.exe" << "trusted.pem" << true << false;
    QTest::newRow("changed after signing") << "changed.exe" << "trusted.pem" << true << false;
    QTest::newRow("no certificate configured") << "trusted.exe" << "" << true << false;
    QTest::newRow("certificate file missing") << "trusted.exe" << "missing.pem" << true << false;
    QTest::newRow("checker not installed") << "trusted.exe" << "trusted.pem" << false << false;
    QTest::newRow("no installer") << "missing.exe" << "trusted.pem" << true << false;
}

void TestInstallerLauncher::verify()
{
    QFETCH(QString, installer);
    QFETCH(QString, certificate);
    QFETCH(bool, toolThere);
    QFETCH(bool, valid);
    // An empty name must leave the key unset; path() would turn it into a path that isn't empty.
    if (!certificate.isEmpty())
        QSettings().setValue(platform::InstallerLauncher::trustedCertificateKey(), path(certificate));
    platform::FakeProgramLocator locator;
    if (toolThere)
        locator.programs.insert(QStringLiteral("osslsigncode"), m_osslsigncode);
    LocatorGuard guard(&locator);
    QCOMPARE(platform::installerLauncher().verifySignature(path(installer)), valid);
}

void TestInstallerLauncher::startElevated()
{
    // A pkexec that writes down what it was asked to run.
    const QString record = path("pkexec.args");
    const QString script = path("pkexec");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The arguments go to a .part file, one per line, and mv then gives it the final name, so once
    // the record exists it is complete.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.toUtf8() + ".part\"\n"
               "mv \"" + record.toUtf8() + ".part\" \"" + record.toUtf8() + "\"\n");
    // The script can't be executed while it is still open for writing.
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    platform::FakeProgramLocator locator;
    locator.programs.insert(QStringLiteral("pkexec"), script);
    LocatorGuard guard(&locator);

    QVERIFY(platform::installerLauncher().startElevated(path("trusted.exe"), QStringLiteral(" /Skip /pid=42")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QFile args(record);
    QVERIFY(args.open(QIODevice::ReadOnly));
    // The installer comes first, then the parameters split at spaces: " /Skip /pid=42" gives two
    // arguments. SkipEmptyParts drops the empty piece after the last newline.
    QCOMPARE(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
             QStringList({path("trusted.exe"), "/Skip", "/pid=42"}));
}

void TestInstallerLauncher::startWithoutPkexec()
{
    platform::FakeProgramLocator locator;
    LocatorGuard guard(&locator);
    // The same call succeeds in startElevated(), so the refusal comes from the missing pkexec and
    // not from the installer.
    QVERIFY(!platform::installerLauncher().startElevated(path("trusted.exe"), QStringLiteral(" /Skip /pid=42")));
}

void TestInstallerLauncher::startOnlyFromAPrivateFolder_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("folder others may enter") << "open";
    QTest::newRow("folder others may write") << "writable";
    QTest::newRow("link to the installer") << "link";
    QTest::newRow("link to a private folder") << "folderlink";
    QTest::newRow("a folder, not a file") << "folder";
}

// An installer that could be swapped between its check and its start is
// never started; pkexec is never asked.
void TestInstallerLauncher::startOnlyFromAPrivateFolder()
{
    QFETCH(QString, place);
    const QString script = path("pkexec-never");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch \"" + path("pkexec-asked").toUtf8() + "\"\n");
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    platform::FakeProgramLocator locator;
    locator.programs.insert(QStringLiteral("pkexec"), script);
    LocatorGuard guard(&locator);

    // A new folder for each row, private until the row changes it.
    QTemporaryDir dir(path("place-XXXXXX"));
    QVERIFY(dir.isValid());
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QString installer = dir.filePath(QStringLiteral("setup.exe"));
    QVERIFY(QFile::copy(path("trusted.exe"), installer));
    if (place == QLatin1String("open")) {
        // Mode 0705: others may list and enter the folder but not write to it.
        QVERIFY(QFile::setPermissions(dir.path(), owner | QFileDevice::ReadOther | QFileDevice::ExeOther));
    } else if (place == QLatin1String("writable")) {
        // Mode 0730: the group may enter and write, while others have no access.
        QVERIFY(QFile::setPermissions(dir.path(), owner | QFileDevice::WriteGroup | QFileDevice::ExeGroup));
    } else if (place == QLatin1String("link")) {
        const QString link = dir.filePath(QStringLiteral("link.exe"));
        // The link and its target both lie in the private folder, so only the link itself can be
        // the reason to refuse.
        QVERIFY(QFile::link(installer, link));
        installer = link;
    } else if (place == QLatin1String("folderlink")) {
        // The link stands outside the folder it points to, and setup.exe behind it is a regular
        // file; only the path leads through a link.
        const QString link = path("private-link-") + QFileInfo(dir.path()).fileName();
        QVERIFY(QFile::link(dir.path(), link));
        installer = link + QStringLiteral("/setup.exe");
    } else if (place == QLatin1String("folder")) {
        installer = dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkdir(installer));
    }
    QVERIFY(!platform::installerLauncher().startElevated(installer, QStringLiteral(" /Skip /pid=42")));
    QVERIFY(!QFile::exists(path("pkexec-asked")));
    // The same installer in a private folder does start.
    QVERIFY(QFile::setPermissions(dir.path(), owner));
    // Called with the direct path, not the row's: this shows that the place was refused, and not
    // the file or the script.
    QVERIFY(platform::installerLauncher().startElevated(dir.filePath(QStringLiteral("setup.exe")),
                                                        QStringLiteral(" /Skip /pid=42")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("pkexec-asked")), 10000);
    // The marker lies in m_dir, which all rows share; left there, it would fail the next row's
    // check that pkexec was not asked.
    QVERIFY(QFile::remove(path("pkexec-asked")));
}

QTEST_GUILESS_MAIN(TestInstallerLauncher)
#include "tst_installerlauncher.moc"
