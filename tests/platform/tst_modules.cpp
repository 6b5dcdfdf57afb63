// The program's own modules: found, loaded the first time one of their
// functions is asked for and not before, and a missing one is no crash.

#include "platform/modules.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

namespace {

bool mapped(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

class TestModules : public QObject
{
    Q_OBJECT

private slots:
    void loadsWithFirstUse_data()
    {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QByteArray>("library");
        QTest::newRow("media") << QByteArray("tavri_media") << QByteArray("tavriListCameras")
                               << QByteArray("libQt5Multimedia.so");
        QTest::newRow("shape fit") << QByteArray("tavri_shapefit") << QByteArray("tavriFitShape")
                                   << QByteArray("libopencv_imgproc.so");
    }

    void loadsWithFirstUse()
    {
        QFETCH(QByteArray, module);
        QFETCH(QByteArray, function);
        QFETCH(QByteArray, library);
        QVERIFY2(!mapped(library), library.constData());
        QVERIFY(platform::moduleFunction(module.constData(), function.constData()));
        QVERIFY2(mapped(library), library.constData());
        // Asked again, the same function of the module already loaded.
        QVERIFY(platform::moduleFunction(module.constData(), function.constData())
                == platform::moduleFunction(module.constData(), function.constData()));
    }

    void missingIsNull()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("tavri_nothing")));
        QVERIFY(!platform::moduleFunction("tavri_nothing", "anything"));
        QVERIFY(!platform::moduleFunction("tavri_nothing", "anything")); // warned once
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchFunction")));
        QVERIFY(!platform::moduleFunction("tavri_media", "noSuchFunction"));
    }
};

QTEST_GUILESS_MAIN(TestModules)

#include "tst_modules.moc"
