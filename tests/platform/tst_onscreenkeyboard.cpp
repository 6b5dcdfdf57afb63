// The on-screen keyboard on Linux, with a stand-in keyboard program: every
// show() starts one, close() ends those and never one started by anyone else.

#include "platform/fakes.h"
#include "platform/onscreenkeyboard.h"
#include "platform/programlocator.h"
#include "tests/common/guards.h"

#include <QtTest>

namespace {

// Makes the given file the keyboard program for as long as the guard lives. The path is not
// checked here, so a file that cannot run may be given as well.
class LocatorGuard
{
public:
    explicit LocatorGuard(const QString &keyboard) { m_locator.programs.insert(QStringLiteral("osk"), keyboard); }

private:
    platform::FakeProgramLocator m_locator;
    // Declared after m_locator, whose address it takes, so it is destroyed first and the locator
    // is never left installed after its end.
    testing::FakeGuard<platform::ProgramLocator> m_installed{platform::setProgramLocator, &m_locator};
};

// Reads the state letter from /proc. In "42 (sleep) S 1" the last ')' is at index 9 and the state
// at 11. The search runs from the end because the program's name may itself contain a ')'.
bool alive(qint64 pid)
{
    // A zombie is no longer a keyboard.
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    // No stat file means that the process is gone.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = status.readAll();
    const int close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) != "Z";
}

} // namespace

// Each test starts with one foreign keyboard running and no pids noted. The foreign one must
// survive whatever the test does with the program's own.
class TestOnScreenKeyboard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_keyboard;
    QProcess m_foreign; // a keyboard the user started himself

    // The pids come in the order they were written. Before the first keyboard has noted its pid
    // there is no file, and the list is empty.
    QList<qint64> ourPids() const
    {
        QFile file(m_dir.filePath(QStringLiteral("pids")));
        QList<qint64> pids;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    pids << line.toLongLong();
            }
        }
        return pids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_keyboard = m_dir.filePath(QStringLiteral("keyboard"));
        // exec replaces the shell with sleep under the same pid, so the number noted from $$ is
        // that of the running keyboard. Started with "foreign", the script notes nothing.
        QFile script(m_keyboard);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Instances started by the program note their pid; all of them run until ended.
        script.write(QStringLiteral("#!/bin/sh\n[ \"$1\" = foreign ] || echo $$ >> '%1'\nexec sleep 60\n")
                         .arg(m_dir.filePath(QStringLiteral("pids")))
                         .toLocal8Bit());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void init()
    {
        m_foreign.start(m_keyboard, {QStringLiteral("foreign")});
        QVERIFY(m_foreign.waitForStarted());
    }
    // Also runs after a failed test, so close() ends keyboards that the test left open. Removing
    // the pid file lets the next test count from zero.
    void cleanup()
    {
        platform::onScreenKeyboard().close();
        m_foreign.kill();
        m_foreign.waitForFinished();
        QFile::remove(m_dir.filePath(QStringLiteral("pids")));
    }

    void closeEndsOnlyOurs()
    {
        LocatorGuard guard(m_keyboard);
        platform::OnScreenKeyboard &keyboard = platform::onScreenKeyboard();
        // Twice shown, twice started: nobody looks whether one is open.
        QVERIFY(keyboard.show());
        QVERIFY(keyboard.show());
        // The scripts write their pids themselves, some time after show() has returned, so the
        // count is waited for.
        QTRY_COMPARE(ourPids().size(), 2);
        const QList<qint64> ours = ourPids();
        QVERIFY(alive(ours.at(0)) && alive(ours.at(1)));

        keyboard.close();
        // There is no waiting here: close() has to have ended the processes by the time it
        // returns.
        QVERIFY(!alive(ours.at(0)));
        QVERIFY(!alive(ours.at(1)));
        QVERIFY(alive(m_foreign.processId()));
    }

    void closeWithoutShowLeavesOthers()
    {
        LocatorGuard guard(m_keyboard);
        platform::onScreenKeyboard().close();
        QVERIFY(alive(m_foreign.processId()));
    }

    // One the user closed himself is forgotten; the next one is ours again.
    void keyboardClosedByTheUser()
    {
        LocatorGuard guard(m_keyboard);
        platform::OnScreenKeyboard &keyboard = platform::onScreenKeyboard();
        QVERIFY(keyboard.show());
        QTRY_COMPARE(ourPids().size(), 1);
        const qint64 first = ourPids().at(0);
        // The signal comes from a separate program, so the keyboard ends without close() being
        // called. Its end is waited for, as kill only sends the signal.
        QProcess::execute(QStringLiteral("kill"), {QString::number(first)});
        QTRY_VERIFY(!alive(first));
        QVERIFY(keyboard.show());
        // The first pid stays in the file, so the new keyboard makes the count 2 and stands at
        // index 1.
        QTRY_COMPARE(ourPids().size(), 2);
        const qint64 second = ourPids().at(1);
        keyboard.close();
        QVERIFY(!alive(second));
        QVERIFY(alive(m_foreign.processId()));
    }

    void missingOrBrokenProgram()
    {
        {
            // The braces take the empty locator out before the guard below installs the next one.
            platform::FakeProgramLocator none;
            testing::FakeGuard<platform::ProgramLocator> installed(platform::setProgramLocator, &none);
            QTest::ignoreMessage(QtInfoMsg, "no on-screen keyboard program installed");
            QVERIFY(!platform::onScreenKeyboard().show());
        }
        const QString broken = m_dir.filePath(QStringLiteral("broken"));
        // An empty file without execute permission: the locator finds it, but it cannot be
        // started. That gives a different message from having no program at all.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        LocatorGuard guard(broken);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^on-screen keyboard could not be started:"));
        QVERIFY(!platform::onScreenKeyboard().show());
        // After a failed start there is nothing to end, and close() must still leave the foreign
        // keyboard alone.
        platform::onScreenKeyboard().close();
        QVERIFY(alive(m_foreign.processId()));
    }

    void fakeStandsIn()
    {
        platform::FakeOnScreenKeyboard fake;
        {
            testing::FakeGuard<platform::OnScreenKeyboard> installed(platform::setOnScreenKeyboard, &fake);
            platform::onScreenKeyboard().show();
            platform::onScreenKeyboard().close();
        }
        // Both calls reached the fake, and the empty pid list shows that no real program was
        // started beside it.
        QCOMPARE(fake.shown, 1);
        QCOMPARE(fake.closed, 1);
        QVERIFY(ourPids().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOnScreenKeyboard)
#include "tst_onscreenkeyboard.moc"
