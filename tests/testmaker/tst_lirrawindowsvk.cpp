// The test maker's on-screen keyboard object: QML's show() and close() reach
// the platform's keyboard, by name as QML calls them.

#include "testmaker/app/lirrawindowsvk.h"
#include "platform/fakes.h"
#include "tests/common/guards.h"

#include <QtTest>

namespace {

// The fake comes first so that it outlives the guard, which holds its address.
struct KeyboardGuard
{
    platform::FakeOnScreenKeyboard fake;
    testing::FakeGuard<platform::OnScreenKeyboard> installed{platform::setOnScreenKeyboard, &fake};
};

} // namespace

class TestLirraWindowsVK : public QObject
{
    Q_OBJECT

private slots:
    void slotsInOrder()
    {
        // methodOffset() skips what QObject brings along, so the count covers this class's own
        // methods, signals included. Their declaration order is checked too: show() has to come
        // before close().
        const QMetaObject &meta = LirraWindowsVK::staticMetaObject;
        QCOMPARE(meta.superClass(), &QObject::staticMetaObject);
        QCOMPARE(meta.methodCount() - meta.methodOffset(), 2);
        QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("show()"));
        QCOMPARE(meta.method(meta.methodOffset() + 1).methodSignature(), QByteArray("close()"));
    }

    void showAndCloseReachThePlatform()
    {
        KeyboardGuard guard;
        LirraWindowsVK keyboard;
        // The save dialog opened twice with the switch on starts two.
        QVERIFY(QMetaObject::invokeMethod(&keyboard, "show"));
        // invokeMethod() returns false when no method has that name. Within one thread the call is
        // direct, so the counters can be read at once.
        QVERIFY(QMetaObject::invokeMethod(&keyboard, "show"));
        QCOMPARE(guard.fake.shown, 2);
        QCOMPARE(guard.fake.running, 2);
        // One close() ends both running keyboards.
        QVERIFY(QMetaObject::invokeMethod(&keyboard, "close"));
        QCOMPARE(guard.fake.closed, 1);
        QCOMPARE(guard.fake.running, 0);
    }

    void missingKeyboardIsNoFailure()
    {
        KeyboardGuard guard;
        // show() still reaches the fake and is counted, but nothing runs, and close() must cope
        // with that.
        guard.fake.available = false;
        LirraWindowsVK keyboard;
        keyboard.show();
        keyboard.close();
        QCOMPARE(guard.fake.shown, 1);
        QCOMPARE(guard.fake.running, 0);
    }
};

QTEST_GUILESS_MAIN(TestLirraWindowsVK)
#include "tst_lirrawindowsvk.moc"
