#pragma once
// One of our programs (tavri, lirratest) run by a test as a user starts it.
// Its output is kept, never forwarded. Every wait ends the moment the program
// is no longer running, and a wait that fails says what the program left
// behind: its exit status, its output and the log files of both programs in
// the test's data folder. All waits of one run share one time budget, so a
// test function's waits stay well inside its CTest limit.
//
//     testing::WatchedProgram tavri(TAVRI_PROGRAM);
//     QVERIFY2(tavri.start(), qPrintable(tavri.report("start")));
//     WAIT_FOR_PROGRAM(tavri, readLog().contains("main screen shown"), 20000);
//     PROGRAM_VERIFY(tavri, tavri.stop());
//     PROGRAM_VERIFY(tavri, tavri.exitCode() == 0);

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

#include <csignal>
#include <sys/types.h>

namespace testing {

class WatchedProgram
{
public:
    // budgetMs bounds all waits of this run together, from its start.
    explicit WatchedProgram(const QString &program, int budgetMs = 30000) : m_budgetMs(budgetMs)
    {
        m_process.setProgram(program);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    // A program still running when the test is done (a check failed) is ended.
    ~WatchedProgram()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    WatchedProgram(const WatchedProgram &) = delete;
    WatchedProgram &operator=(const WatchedProgram &) = delete;

    QProcess &process() { return m_process; }
    void setEnvironment(const QProcessEnvironment &environment) { m_process.setProcessEnvironment(environment); }

    bool start(const QStringList &arguments = {})
    {
        m_process.setArguments(arguments);
        m_deadline.setRemainingTime(m_budgetMs);
        m_clock.start();
        m_process.start();
        return m_process.waitForStarted(qMin(10000, remaining()));
    }

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    bool endedNormally() const { return !isRunning() && exitStatus() == QProcess::NormalExit; }

    // Waits until done() holds, asking it at most every pollMs. False when
    // the program is no longer running and done() does not hold then, or
    // when timeoutMs or the rest of the run's budget is over; report() says why.
    bool waitFor(const std::function<bool()> &done, int timeoutMs, int pollMs = 50)
    {
        m_failure.clear();
        bool met = false;
        QElapsedTimer sincePoll;
        (void)QTest::qWaitFor(
            [&] {
                takeOutput();
                if (!isRunning()) {
                    met = done(); // what it did just before it ended counts
                    return true;
                }
                if (sincePoll.isValid() && sincePoll.elapsed() < pollMs)
                    return false;
                sincePoll.start();
                met = done();
                return met;
            },
            qMin(timeoutMs, remaining()));
        takeOutput();
        if (!met)
            m_failure = !isRunning() ? QStringLiteral("the program ended first") : QStringLiteral("time was up");
        return met;
    }

    // Waits for the program to end by itself.
    bool waitForExit(int timeoutMs)
    {
        return waitFor([this] { return !isRunning(); }, timeoutMs);
    }

    // Ends a program that still runs with SIGTERM (a finished one has no
    // process to signal) and waits for its end; false if it did not end.
    bool stop(int timeoutMs = 10000)
    {
        m_failure.clear();
        if (isRunning() && m_process.processId() > 0)
            m_process.terminate();
        const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
        takeOutput();
        if (!ended)
            m_failure = QStringLiteral("it did not end on SIGTERM");
        return ended;
    }

    // Sends a signal to a program that still runs; false when it has ended
    // (its process id is gone, and 0 would reach the whole process group).
    bool sendSignal(int number)
    {
        const qint64 pid = m_process.processId();
        if (!isRunning() || pid <= 0)
            return false;
        return ::kill(pid_t(pid), number) == 0;
    }

    // All the program said so far on stdout and stderr.
    QByteArray output()
    {
        takeOutput();
        return m_output;
    }

    // What was awaited and what the program left behind.
    QString report(const QString &awaited)
    {
        takeOutput();
        QString text = QStringLiteral("\nawaited: %1").arg(awaited);
        if (!m_failure.isEmpty())
            text += QStringLiteral(" (%1)").arg(m_failure);
        text += QStringLiteral("\nprogram: %1 %2\nafter %3 ms: ")
                    .arg(m_process.program(), m_process.arguments().join(QLatin1Char(' ')))
                    .arg(m_clock.isValid() ? m_clock.elapsed() : 0);
        if (m_process.state() != QProcess::NotRunning)
            text += QStringLiteral("still running");
        else if (m_process.exitStatus() == QProcess::CrashExit)
            text += QStringLiteral("killed by signal %1").arg(m_process.exitCode());
        else if (m_process.error() == QProcess::FailedToStart)
            text += QStringLiteral("did not start: %1").arg(m_process.errorString());
        else
            text += QStringLiteral("ended with exit code %1").arg(m_process.exitCode());
        text += QStringLiteral("\n--- output ---\n") + tail(m_output);
        for (const QString &log : logFiles())
            text += QStringLiteral("\n--- %1 ---\n").arg(log) + tail(readAll(log));
        return text;
    }

    // The log files of Tavri ("tavri.log") and of lirratest ("log-*.txt")
    // under the test's data folder.
    static QStringList logFiles()
    {
        QStringList found;
        QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                        {QStringLiteral("tavri.log"), QStringLiteral("log-*.txt")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        found.sort();
        return found;
    }

private:
    int remaining() const { return int(qMax<qint64>(0, m_deadline.remainingTime())); }
    void takeOutput() { m_output += m_process.readAll(); }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString tail(const QByteArray &bytes)
    {
        const int keep = 6000;
        const QByteArray shown = bytes.size() > keep ? "[...]\n" + bytes.right(keep) : bytes;
        return QString::fromLocal8Bit(shown);
    }

    QProcess m_process;
    QByteArray m_output;
    QString m_failure;
    const int m_budgetMs;
    QDeadlineTimer m_deadline;
    QElapsedTimer m_clock;
};

} // namespace testing

// Fails the test function, with the program's report, unless condition
// comes true while the program runs, within timeoutMs.
#define WAIT_FOR_PROGRAM(program, condition, timeoutMs)                                                       \
    do {                                                                                                        \
        if (!(program).waitFor([&]() -> bool { return (condition); }, (timeoutMs)))                             \
            QFAIL(qPrintable((program).report(QStringLiteral(#condition))));                                    \
    } while (false)

// A check about the program whose failure shows its report.
#define PROGRAM_VERIFY(program, condition)                                                                      \
    do {                                                                                                        \
        if (!(condition))                                                                                       \
            QFAIL(qPrintable((program).report(QStringLiteral(#condition))));                                    \
    } while (false)
