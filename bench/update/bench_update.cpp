// The update client side by side with its references, in one run:
//   BigInt against raw GMP on the same work (time ratio, goal at most 1.3),
//   fileCrc32 against zlib's crc32 on the same 16000-byte reads of a 256 MiB
//   file (throughput ratio, goal at least 1.0),
//   an FTP download of a 256 MiB file from a loopback pyftpdlib server against
//   curl (throughput ratio, goal at least 0.7).
// Usage: bench_update [--skip-ftp]
#include "update/bigint.h"
#include "update/filecrc32.h"
#include "update/ftp/qftp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gmp.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

// A whole number of the 1 MiB blocks that writeBigFile writes, so the file comes out at exactly
// this size; the download checks compare against it.
const qint64 FileSize = 256LL * 1024 * 1024;
const int Rounds = 7;

// Takes the shortest run rather than the mean, since other load on the machine can only make a run
// longer. The steady clock is not moved by changes of the system time.
double bestSeconds(const std::function<void()>& work, int rounds = Rounds)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Reference and ours in turns, so that both see the same machine state;
// the best of each.
std::pair<double, double> alternate(const std::function<void()>& reference, const std::function<void()>& ours,
                                    int rounds = 9)
{
    // Start values above any real time, so the first turn replaces them. The two minima are kept
    // apart and may come from different turns.
    double a = 1e30, b = 1e30;
    for (int i = 0; i < rounds; ++i) {
        a = std::min(a, bestSeconds(reference, 1));
        b = std::min(b, bestSeconds(ours, 1));
    }
    return { a, b };
}

// One line of the final table, already formatted. The meaning of ratio depends on who fills it:
// timeRow stores our time over the reference's, where lower is better, and rateRow stores our
// throughput over the reference's, where higher is better.
struct Row
{
    QString name;
    QString reference;
    QString ours;
    double ratio;
    QString goal;
    bool met;
};
// Filled by the bench functions in the order they run and printed by main at the end, so the table
// is not broken up by error messages.
QList<Row> rows;

// Both times must cover the same number of iterations, which then cancels out of the ratio. For
// example, 0.05 s over 1,000,000 iterations shows as 50.0 ns/op, while 0.02 s for a single one is
// 2e7 ns and shows as 20.00 ms/op.
void timeRow(const QString& name, double referenceSeconds, double ourSeconds, long iterations)
{
    const double ratio = ourSeconds / referenceSeconds;
    const auto perOp = [iterations](double s) {
        const double ns = s * 1e9 / iterations;
        return ns >= 1e6 ? QStringLiteral("%1 ms/op").arg(ns / 1e6, 0, 'f', 2)
                         : QStringLiteral("%1 ns/op").arg(ns, 0, 'f', 1);
    };
    rows << Row{ name, perOp(referenceSeconds), perOp(ourSeconds), ratio, QStringLiteral("<= 1.30"), ratio <= 1.3 };
}

// Both sides handle the same bytes, so the throughput ratio is the inverse of the time ratio. With
// 256 MiB, 0.10 s for the reference and 0.08 s for ours give 2560 and 3200 MiB/s, a ratio of 1.25.
void rateRow(const QString& name, double referenceSeconds, double ourSeconds, qint64 bytes, double goal)
{
    const double ratio = referenceSeconds / ourSeconds;
    const auto rate = [bytes](double s) { return QStringLiteral("%1 MiB/s").arg(bytes / s / 1048576, 0, 'f', 0); };
    rows << Row{ name, rate(referenceSeconds), rate(ourSeconds), ratio,
                 QStringLiteral(">= %1").arg(goal, 0, 'f', 2), ratio >= goal };
}

// Each timed body stores something from its result here. The store is volatile, so the compiler
// must keep it and cannot drop the work as unused.
volatile size_t sink;

void benchBigInt()
{
    // A fixed seed, so every run of the bench works on the same blocks.
    std::mt19937_64 random(1);
    // The request codec's work: 55-bit modulus, one-digit exponent, two-byte blocks.
    const long long modulus = 36028797018963913LL;
    const long long exponent = 7;
    const int n = 1000000;
    std::vector<long long> blocks(n);
    // The remainder is 0 to 65535, so the blocks cover the signed 16-bit range, -32768 to 32767,
    // and negative bases are measured too.
    for (auto& b : blocks)
        b = static_cast<long long>(random() % 65536) - 32768;

    {
        mpz_t value, e, m;
        mpz_inits(value, e, m, nullptr);
        mpz_set_si(e, exponent);
        mpz_set_si(m, modulus);
        // Exponent and modulus are converted once, outside the timing, as they are for GMP above.
        const BigInt be(exponent), bm(modulus);
        BigInt value2;
        const auto [raw, ours] = alternate([&] {
            for (long long b : blocks) {
                mpz_set_si(value, b);
                mpz_powm(value, value, e, m);
            }
            sink = mpz_size(value);
        }, [&] {
            // The assignment from the block belongs to the timed work, matching mpz_set_si on the
            // reference side; powm then replaces the value in place.
            for (long long b : blocks) {
                value2 = b;
                value2.powm(be, bm);
            }
            sink = static_cast<size_t>(value2.sizeBits());
        });
        mpz_clears(value, e, m, nullptr);
        timeRow(QStringLiteral("powm, codec-sized"), raw, ours, n);
    }
    {
        mpz_t value;
        mpz_init_set_si(value, 36028797018963911LL);
        // Ample for the 17 decimal digits of the value and the closing zero.
        char buffer[64];
        const BigInt big(36028797018963911LL);
        const auto [raw, ours] = alternate([&] {
            size_t total = 0;
            for (int i = 0; i < n; ++i) {
                mpz_get_str(buffer, 10, value);
                // Builds a string object as well, so that the reference also pays for one and not
                // just for the digits.
                const std::string text(buffer);
                total += text.size();
            }
            sink = total;
        }, [&] {
            size_t total = 0;
            for (int i = 0; i < n; ++i)
                total += big.getString(10).size();
            sink = total;
        });
        mpz_clear(value);
        timeRow(QStringLiteral("getString(10), codec-sized"), raw, ours, n);
    }
    {
        // Two numbers of 4 million bits.
        const int bits = 4 * 1000 * 1000;
        // The default state starts from a fixed seed, so both factors are the same in every run.
        gmp_randstate_t state;
        gmp_randinit_default(state);
        mpz_t a, b, r;
        mpz_inits(a, b, r, nullptr);
        mpz_urandomb(a, state, bits);
        mpz_urandomb(b, state, bits);
        // The hexadecimal text carries the very same factors over to BigInt, so both sides
        // multiply equal numbers. This happens before any timing.
        BigInt x(std::string(mpz_get_str(nullptr, 16, a)), 16);
        BigInt y(std::string(mpz_get_str(nullptr, 16, b)), 16);
        BigInt product;
        const auto [raw, ours] = alternate([&] { mpz_mul(r, a, b); sink = mpz_size(r); },
                                           [&] { product = x * y; sink = static_cast<size_t>(product.sizeBits()); });
        mpz_clears(a, b, r, nullptr);
        gmp_randclear(state);
        timeRow(QStringLiteral("multiply, 4 Mbit x 4 Mbit"), raw, ours, 1);
    }
    {
        // The sums are not reset between turns, but both sides make the same number of additions.
        // After 9 turns of 20 million steps x is near 1.8e68, about 227 bits, so it still fits the
        // four 64-bit limbs it started with.
        const int steps = 20000000;
        mpz_t x, y;
        mpz_init_set_str(x, "123456789012345678901234567890123456789012345678901234567890", 10);
        mpz_init_set_str(y, "987654321098765432109876543210987654321098765432109876543210", 10);
        BigInt bx = BigInt(std::string("123456789012345678901234567890123456789012345678901234567890"), 10);
        const BigInt by = BigInt(std::string("987654321098765432109876543210987654321098765432109876543210"), 10);
        const auto [raw, ours] = alternate([&] {
            for (int i = 0; i < steps; ++i)
                mpz_add(x, x, y);
            sink = mpz_size(x);
        }, [&] {
            for (int i = 0; i < steps; ++i)
                bx += by;
            sink = static_cast<size_t>(bx.sizeBits());
        });
        mpz_clears(x, y, nullptr);
        timeRow(QStringLiteral("add loop (+=), 200 bits"), raw, ours, steps);
        // The by-value operator form copies its operands (the exported
        // signatures take the left one by value and there is no move).
        const int fewer = steps / 10;
        BigInt cx = BigInt(std::string("123456789012345678901234567890123456789012345678901234567890"), 10);
        // Run for a tenth of the steps and without a reference beside it; the row below therefore
        // compares times per addition.
        const double copying = bestSeconds([&] {
            for (int i = 0; i < fewer; ++i)
                cx = cx + by;
            sink = static_cast<size_t>(cx.sizeBits());
        });
        // Added directly and not through timeRow, because this form has no goal: met is fixed at
        // true, so the row is never marked as missed. The ratio divides our time over 2,000,000
        // additions by GMP's over 20,000,000, each per addition.
        rows << Row{ QStringLiteral("  (x = x + y form, for reference)"), QString(), 
                     QStringLiteral("%1 ns/op").arg(copying * 1e9 / fewer, 0, 'f', 1),
                     copying / fewer / (raw / steps), QStringLiteral("-"), true };
    }
}

// False if the file cannot be opened or written. The last flush hands Qt's buffered bytes to the
// system, so a failure there is reported as well.
bool writeBigFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::mt19937_64 random(2);
    // 131,072 words of 8 bytes make 1 MiB, so the loop below writes 256 blocks.
    std::vector<quint64> block(1 << 17);
    for (qint64 done = 0; done < FileSize; done += qint64(block.size() * sizeof(quint64))) {
        for (auto& word : block)
            word = random();
        if (file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(quint64))) < 0)
            return false;
    }
    return file.flush();
}

// The reference reads with plain system calls, without Qt's file buffering. It returns 0 when the
// file cannot be opened.
quint32 zlibOnReads(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return 0;
    char buffer[16000];
    // With a null buffer zlib returns the start value of the checksum, which each read then
    // carries on.
    uLong crc = crc32(0L, Z_NULL, 0);
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(n));
    ::close(fd);
    return static_cast<quint32>(crc);
}

void benchCrc(const QString& path)
{
    quint32 a = 0, b = 0;
    zlibOnReads(path); // into the page cache
    // 21 turns. The checksums are kept outside the lambdas so that they can be compared
    // afterwards; that comparison also shows that both sides read the same content.
    const auto [reference, ours] = alternate([&] { a = zlibOnReads(path); }, [&] { b = fileCrc32(path); }, 3 * Rounds);
    if (a != b)
        std::fprintf(stderr, "CRC mismatch: %08x against %08x\n", a, b);
    rateRow(QStringLiteral("fileCrc32, 256 MiB"), reference, ours, FileSize, 1.0);
}

// One download with our client, from connect to the last byte on disk.
double ftpDownload(quint16 port, const QString& user, const QString& password, const QString& target)
{
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    tavri::QFtp ftp;
    bool failed = false;
    QEventLoop loop;
    // Connected before the first command is given, so no result is missed. An error in any one
    // command stays recorded, whatever the later ones report.
    QObject::connect(&ftp, &tavri::QFtp::commandFinished, [&](int, bool error) { failed |= error; });
    QObject::connect(&ftp, &tavri::QFtp::done, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    ftp.connectToHost(QStringLiteral("127.0.0.1"), port);
    ftp.login(user, password);
    ftp.get(QStringLiteral("/big.bin"), &file);
    // The transfer runs inside this event loop, which ends at the done signal.
    loop.exec();
    // Closed before the clock is read, so writing out the last buffered bytes counts as part of
    // the download.
    file.close();
    const double seconds = clock.nsecsElapsed() / 1e9;
    // The size is checked too, so a transfer that stops short without an error does not pass as a
    // fast one.
    if (failed || QFileInfo(target).size() != FileSize) {
        std::fprintf(stderr, "download failed: %s\n", qPrintable(ftp.errorString()));
        return -1;
    }
    return seconds;
}

// Returns seconds, or -1 on a failure, a wrong size or a run longer than five minutes. The time
// includes starting the curl process.
double curlDownload(const QString& curl, quint16 port, const QString& user, const QString& password,
                    const QString& target)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(curl, { QStringLiteral("-s"), QStringLiteral("-o"), target,
                          QStringLiteral("ftp://%1:%2@127.0.0.1:%3/big.bin").arg(user, password).arg(port) });
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return -1;
    const double seconds = clock.nsecsElapsed() / 1e9;
    return QFileInfo(target).size() == FileSize ? seconds : -1;
}

void benchFtp(const QString& folder)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty() || !QFile::exists(QStringLiteral("/usr/bin/python3"))) {
        std::fprintf(stderr, "FTP download skipped: needs curl and /usr/bin/python3 with pyftpdlib\n");
        return;
    }
    const QString user = QStringLiteral("bench");
    const QString password = QStringLiteral("bench-password");
    QProcess server;
    // FTP_SERVER_SCRIPT must be defined by the build as a string literal, since QStringLiteral
    // accepts nothing else. The server's root is the folder, so the file is fetched as /big.bin.
    server.start(QStringLiteral("/usr/bin/python3"),
                 { QStringLiteral(FTP_SERVER_SCRIPT), QStringLiteral("--quiet"), QStringLiteral("--root"), folder,
                   QStringLiteral("--user"), user, QStringLiteral("--password"), password });
    quint16 port = 0;
    bool ready = false;
    // The server announces itself on standard output: "PORT 2121" would give port 2121, and
    // "READY" ends the wait. Output may arrive in pieces, so only whole lines are taken. The wait
    // is given up after 20 seconds without output or when the server ends.
    while (!ready && server.waitForReadyRead(20000)) {
        while (server.canReadLine()) {
            const QString line = QString::fromUtf8(server.readLine()).trimmed();
            if (line.startsWith(QLatin1String("PORT ")))
                port = line.mid(5).toUShort();
            ready |= line == QLatin1String("READY");
        }
    }
    // A port that cannot be parsed is 0 and counts as a failed start.
    if (!ready || port == 0) {
        std::fprintf(stderr, "FTP download skipped: the server did not start\n");
        server.kill();
        server.waitForFinished();
        return;
    }
    // Lies beside the served folder and not in it, so the downloads do not add to what the server
    // offers.
    const QString target = folder + QStringLiteral("/../download.bin");
    double reference = 1e30, ours = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double c = curlDownload(curl, port, user, password, target);
        const double q = ftpDownload(port, user, password, target);
        // Leaves before the minima are touched, so a turn counts only if both downloads succeeded;
        // earlier complete turns keep their times.
        if (c < 0 || q < 0)
            break;
        reference = std::min(reference, c);
        ours = std::min(ours, q);
    }
    QFile::remove(target);
    // Closes the server's standard input and gives it ten seconds to end by itself before it is
    // killed.
    server.closeWriteChannel();
    if (!server.waitForFinished(10000))
        server.kill();
    // Both are still 1e30 if not even the first turn succeeded, and then no row is added.
    if (reference < 1e29 && ours < 1e29)
        rateRow(QStringLiteral("FTP download, 256 MiB (curl)"), reference, ours, FileSize, 0.7);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool skipFtp = app.arguments().contains(QStringLiteral("--skip-ftp"));

    benchBigInt();

    QTemporaryDir dir;
    // A subfolder, so that the download target next to it still lies inside the temporary folder
    // and goes away with it.
    const QString served = dir.filePath(QStringLiteral("served"));
    QDir().mkpath(served);
    const QString big = served + QStringLiteral("/big.bin");
    if (!writeBigFile(big)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(big));
        return 1;
    }
    benchCrc(big);
    // Must follow writeBigFile, because the server hands out the same file that the checksum rows
    // read.
    if (!skipFtp)
        benchFtp(served);

    // A missed goal is only marked in the table; the exit code stays 0.
    std::printf("%-36s %16s %16s %8s %8s\n", "case", "reference", "ours", "ratio", "goal");
    for (const Row& row : qAsConst(rows))
        std::printf("%-36s %16s %16s %8.2f %8s %s\n", qPrintable(row.name), qPrintable(row.reference),
                    qPrintable(row.ours), row.ratio, qPrintable(row.goal), row.met ? "" : "(missed)");
    return 0;
}
