// The brush files and previews in the program's resources.
#include "canvas/brush/mpbrushholder.h"
#include "tests/canvas/brush/offeredbrushes.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlFile>
#include <QScopedPointer>
#include <QtTest>

// Checks the brush resources from two sides: the rows of the offered list one by one, and a walk
// through the whole resource folder. Brushes are parsed by a new MPBrushHolder each time, so that
// no load can lean on an earlier one. Previews are looked up as files and also shown by a real QML
// Image, which covers the URL form the list stores.
class TestBrushResources : public QObject
{
    Q_OBJECT

private slots:
    void offeredBrushLoads_data();
    void offeredBrushLoads();
    void everyBrushInTheResourcesLoads();
    void hashNamesResolve();
    void previewShowsInQml_data();
    void previewShowsInQml();
};

void TestBrushResources::offeredBrushLoads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("preview");
    for (const OfferedBrush &b : offeredBrushes())
        QTest::newRow(b.type) << QString::fromLatin1(b.file) << QString::fromLatin1(b.preview);
}

void TestBrushResources::offeredBrushLoads()
{
    QFETCH(QString, file);
    QFETCH(QString, preview);
    QFile f(file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
    const QByteArray json = f.readAll();
    // Tells a resource with the wrong content apart from a brush that the holder refuses.
    QVERIFY(json.startsWith('{'));
    MPBrushHolder holder;
    QVERIFY(holder.load(json));

    // The preview as QML finds it from its URL.
    const QString local = QQmlFile::urlToLocalFileOrQrc(QUrl(preview));
    QVERIFY2(local.startsWith(QLatin1String(":/brushes/")), qPrintable(local));
    const QImage picture(local);
    QVERIFY2(!picture.isNull(), qPrintable(local));
    QCOMPARE(picture.size(), QSize(128, 128));
}

void TestBrushResources::everyBrushInTheResourcesLoads()
{
    int brushes = 0;
    QSet<QString> packs;
    // The files lie in pack folders below :/brushes, so without Subdirectories the walk would find
    // none of the offered ones.
    QDirIterator it(QStringLiteral(":/brushes"), {QStringLiteral("*.myb")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        MPBrushHolder holder;
        QVERIFY2(holder.load(f.readAll()), qPrintable(path));
        QString preview = path;
        // The name filter guarantees the four characters ".myb" at the end: charcoal.myb becomes
        // charcoal_prev.png.
        preview.replace(preview.size() - 4, 4, QStringLiteral("_prev.png"));
        QVERIFY2(QFile::exists(preview), qPrintable(preview));
        packs.insert(it.fileInfo().dir().dirName());
        ++brushes;
    }
    // The offered brushes come from six packs, which carry others too.
    QCOMPARE(packs, (QSet<QString>{"classic", "orvel", "Wessar", "experimental", "pelko", "bexa"}));
    // Strictly more than the 17 listed, so the walk has to find brushes outside the list.
    QVERIFY(brushes > offeredBrushes().size());
}

void TestBrushResources::hashNamesResolve()
{
    QVERIFY(QFile::exists(QStringLiteral(":/brushes/Wessar/Flat2#1.myb")));
    QVERIFY(QFile::exists(QStringLiteral(":/brushes/Wessar/Fountain_SF#1.myb")));
    const QUrl url(QStringLiteral("qrc:/brushes/Wessar/Flat2%231_prev.png"));
    // %23 is decoded to "#" inside the path. A bare "#" would have ended the path at "Flat2".
    QCOMPARE(url.path(), QStringLiteral("/brushes/Wessar/Flat2#1_prev.png"));
    QVERIFY(QFile::exists(QQmlFile::urlToLocalFileOrQrc(url)));
    // A file name with "%" is kept as it is.
    QVERIFY(QFile::exists(QStringLiteral(":/brushes/pelko/100%_Opaque.myb")));
}

void TestBrushResources::previewShowsInQml_data()
{
    QTest::addColumn<QString>("preview");
    for (const OfferedBrush &b : offeredBrushes())
        QTest::newRow(b.type) << QString::fromLatin1(b.preview);
}

void TestBrushResources::previewShowsInQml()
{
    QFETCH(QString, preview);
    // Declared before the component and the image, so it is destroyed after both.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nImage { }", QUrl());
    QScopedPointer<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    // Set after creation, so a bad picture shows up in the status below and not as a failure to
    // create the object.
    image->setProperty("source", QUrl(preview));
    // Local and resource pictures load synchronously unless asked otherwise.
    QTRY_COMPARE(image->property("status").toInt(), 1 /* Image.Ready */);
    QCOMPARE(image->property("sourceSize").toSize(), QSize(128, 128));
}

QTEST_MAIN(TestBrushResources)
#include "tst_brushresources.moc"
