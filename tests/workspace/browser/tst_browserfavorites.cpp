// BrowserFavorites: bookmark file names and contents, the order they load
// in, unreadable files, renames, and the preview pictures' numbers.

#include "workspace/browser/browserfavorites.h"
#include "tests/common/hostilepictures.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// boundedPictures expects this 32 x 18 size back for its small PNG.
QImage picture(QColor color)
{
    QImage image(32, 18, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png;
}

} // namespace

// The slots share the bookmarks folder and m_run, so each one relies on init() for an empty start.
// Most write bookmark files first and then let a fresh BrowserFavorites read, change or list them.
class TestBrowserFavorites : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_run;
    QString folder() const { return BrowserFavorites::bookmarksFolder(); }

private slots:
    // Runs before each test and each data row. The previews under m_run go too, since some tests
    // check that a numbered picture does or does not exist. The bookmarks folder is made again
    // because tests write straight into it.
    void init()
    {
        QDir(folder()).removeRecursively();
        QDir(m_run.filePath("bookmarks")).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    // The names are a time stamp padded with zeros, an underscore and the host: 8:05:07 becomes
    // 08_05_07. Path and query are left out, a punycode host appears in its readable form, and an
    // address without a host leaves nothing after the underscore.
    void fileNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        const QDateTime time(QDate(2026, 3, 9), QTime(8, 5, 7));
        QTest::newRow("host") << "https://www.example.org/a?b=c" << "2026_03_09_08_05_07_www.example.org.bookmark";
        QTest::newRow("decoded host") << "http://xn--e1afmkfd.xn--p1ai/" << "2026_03_09_08_05_07_пример.рф.bookmark";
        QTest::newRow("no host") << "about:blank" << "2026_03_09_08_05_07_.bookmark";
    }
    void fileNames()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        // Has to match the stamp spelled out in the expected names above.
        const QDateTime time(QDate(2026, 3, 9), QTime(8, 5, 7));
        QCOMPARE(QFileInfo(BrowserFavorites::bookmarkFile(folder(), time, QUrl(url))).fileName(), name);
    }

    // Two bookmarks of one host in one second both survive, in their order.
    void sameHostSameSecondBothSurvive()
    {
        const QDateTime time(QDate(2026, 3, 9), QTime(8, 5, 7));
        const QUrl url("https://example.org/");
        const QString first = BrowserFavorites::bookmarkFile(folder(), time, url);
        QVERIFY(BrowserFavorites::writeBookmark(first, url, "one", picture(Qt::red)));
        // Asked for after the first file has been written, because its presence is what must lead
        // to a different name.
        const QString second = BrowserFavorites::bookmarkFile(folder(), time, url);
        QVERIFY(second != first);
        QVERIFY(BrowserFavorites::writeBookmark(second, url, "two", picture(Qt::blue)));

        BrowserFavorites favorites;
        favorites.setTempDirectory(m_run.path());
        const QStringList list = favorites.unpackBookmarks();
        // Each bookmark takes four entries in the list, with the name at offset 1 and the preview
        // at offset 2. Two bookmarks make 8 entries, with names at 1 and 5.
        QCOMPARE(list.size(), 8);
        QCOMPARE(list.at(1), QString("one"));
        QCOMPARE(list.at(5), QString("two"));
    }

    void fileHoldsAddressNameAndPicture()
    {
        BrowserFavorites favorites;
        favorites.setTempDirectory(m_run.path());
        QSignalSpy added(&favorites, &BrowserFavorites::bookmarkAdded);
        // Starting at 3 shows that the number in use names the preview and is then raised:
        // bookmark_3.png is written and the next id is 4.
        favorites.setBookmarkId(3);
        QVERIFY(favorites.addBookmarkPicture(QUrl("https://example.org/page"), "Пример", picture(Qt::green)));
        QCOMPARE(added.size(), 1);
        // The signal carries the preview's address as argument 2 and the bookmark file as argument
        // 3.
        const QString file = added.at(0).at(3).toString();
        QUrl url;
        QString name;
        QImage image;
        QVERIFY(BrowserFavorites::readBookmark(file, &url, &name, &image));
        QCOMPARE(url, QUrl("https://example.org/page"));
        QCOMPARE(name, QString("Пример"));
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::green));
        // The preview is the next number, given as a file URL.
        const QString preview = m_run.filePath("bookmarks/bookmark_3.png");
        QCOMPARE(added.at(0).at(2).toString(), QUrl::fromLocalFile(preview).toString());
        QVERIFY(QFileInfo::exists(preview));
        QCOMPARE(favorites.bookmarkId(), 4);
    }

    // Loaded in the order of their time stamps; an unreadable file is
    // skipped and takes no preview number.
    void loadOrderAndUnreadableFiles()
    {
        // Deliberately out of order: sorted by time, host1 comes first, then host2, then host0.
        // Each bookmark is named after its stamp, so the list shows the order directly.
        const QStringList stamps{"2026_01_02_10_00_00", "2025_12_31_23_59_59", "2026_01_02_09_00_00"};
        for (int i = 0; i < stamps.size(); ++i) {
            const QString path = folder() + "/" + stamps[i] + "_host" + QString::number(i) + ".bookmark";
            QVERIFY(BrowserFavorites::writeBookmark(path, QUrl("https://host" + QString::number(i) + "/"),
                                                    stamps[i], picture(Qt::gray)));
        }
        // Has the earliest stamp, so it is met first and would take preview number 0 if it were
        // counted.
        QFile broken(folder() + "/2025_06_01_00_00_00_broken.bookmark");
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The length is given because the text consists of NULs and would otherwise count as
        // empty. Two bytes are too few even for the length field of the address.
        broken.write("\x00\x00", 2);
        broken.close();

        BrowserFavorites favorites;
        favorites.setTempDirectory(m_run.path());
        // Must come before the call that logs. It also makes the test fail if the warning does not
        // appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed to open file.*broken"));
        const QStringList list = favorites.unpackBookmarks();
        // Three readable files of four entries each; the names are at 1, 5 and 9, the previews at
        // 2, 6 and 10.
        QCOMPARE(list.size(), 12);
        QCOMPARE(list.at(1), QString("2025_12_31_23_59_59"));
        QCOMPARE(list.at(5), QString("2026_01_02_09_00_00"));
        QCOMPARE(list.at(9), QString("2026_01_02_10_00_00"));
        QVERIFY(list.at(2).endsWith("/bookmark_0.png"));
        QVERIFY(list.at(10).endsWith("/bookmark_2.png"));
        // This file would exist if the broken bookmark had used up a number.
        QVERIFY(!QFileInfo::exists(m_run.filePath("bookmarks/bookmark_3.png")));
    }

    // The read column is the size expected back, and an invalid size means the picture is refused.
    // The large PNG comes down to the list's size while the small one is not enlarged. The small
    // GIF shows that the format alone is enough for a refusal.
    void boundedPictures_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QSize>("read");
        QImage wide(1920, 1080, QImage::Format_RGB32);
        wide.fill(Qt::darkCyan);
        QTest::newRow("PNG grab, read at the list's size") << pngOf(wide) << BrowserFavorites::listPreviewSize;
        QTest::newRow("small PNG") << pngOf(picture(Qt::red)) << QSize(32, 18);
        QTest::newRow("GIF of 16000 x 16000") << testing::gifDeclaring(16000, 16000) << QSize();
        QTest::newRow("small GIF") << testing::gifDeclaring(20, 20) << QSize();
    }
    // A bookmark's picture goes through the bounded reader: PNG only, its
    // size checked first; one that is refused leaves the bookmark listed.
    void boundedPictures()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QSize, read);
        const QString path = folder() + "/2026_01_01_00_00_00_host.bookmark";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written by hand because writeBookmark takes a QImage and could not store GIF bytes. The
        // order is address, name, a 32-bit number and then the picture, which writeRawData adds
        // without a length in front.
        QDataStream stream(&file);
        stream << QUrl("https://host/") << QString("Хост") << qint32(1);
        stream.writeRawData(picture.constData(), picture.size());
        file.close();

        BrowserFavorites favorites;
        favorites.setTempDirectory(m_run.path());
        if (!read.isValid())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bookmark picture left out"));
        const QStringList list = favorites.unpackBookmarks();
        // A refused picture still leaves the full four entries.
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(1), QString("Хост"));
        QUrl url;
        QString name;
        QImage image;
        // An expected message is used up by one warning, and this second read logs its own.
        if (!read.isValid())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bookmark picture left out"));
        QVERIFY(BrowserFavorites::readBookmark(path, &url, &name, &image, BrowserFavorites::listPreviewSize));
        QCOMPARE(url, QUrl("https://host/"));
        // A null QImage has the size 0 x 0, while QSize() is -1 x -1, so a refused picture is
        // mapped to QSize() before comparing.
        QCOMPARE(image.isNull() ? QSize() : image.size(), read);
        // Checks the preview on disk as well. QImageReader gives an invalid size for a file it
        // cannot read, which matches the refused rows.
        QCOMPARE(QImageReader(QUrl(list.at(2)).toLocalFile()).size(), read);
    }

    // The address and picture are read back along with the name, since a rename must carry them
    // over unchanged.
    void renameRewritesTheName()
    {
        const QString path = folder() + "/2026_01_01_00_00_00_a.bookmark";
        QVERIFY(BrowserFavorites::writeBookmark(path, QUrl("https://a/"), "old", picture(Qt::red)));
        BrowserFavorites favorites;
        favorites.renameBookmark(path, "new");
        QUrl url;
        QString name;
        QImage image;
        QVERIFY(BrowserFavorites::readBookmark(path, &url, &name, &image));
        QCOMPARE(name, QString("new"));
        QCOMPARE(url, QUrl("https://a/"));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::red));

        // A file that cannot be read is left as it is.
        const QString broken = folder() + "/2026_01_01_00_00_01_b.bookmark";
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("xy");
        f.close();
        // Two bytes do not make a readable bookmark, so the rename has to give up before it writes
        // anything.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("error open file for reading renameBookmark"));
        favorites.renameBookmark(broken, "new");
        QFile g(broken);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(g.readAll(), QByteArray("xy"));
    }

    void deleteRemovesTheFile()
    {
        const QString path = folder() + "/2026_01_01_00_00_00_a.bookmark";
        QVERIFY(BrowserFavorites::writeBookmark(path, QUrl("https://a/"), "a", picture(Qt::red)));
        BrowserFavorites favorites;
        favorites.deleteBookmark(path);
        QVERIFY(!QFileInfo::exists(path));
        // Deleting a file that is already gone must end in a warning and nothing worse.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("error deleteBookmark"));
        favorites.deleteBookmark(path);
    }

    void previewFolderIsKeptOnASecondCall()
    {
        BrowserFavorites favorites;
        favorites.setTempDirectory(m_run.path());
        // The repeated call must not add another "bookmarks" level to the path it already has.
        favorites.setTempDirectory(m_run.path());
        QSignalSpy added(&favorites, &BrowserFavorites::bookmarkAdded);
        QVERIFY(favorites.addBookmarkPicture(QUrl("https://a/"), "a", picture(Qt::red)));
        // Numbering starts at 0 in a new object, and the second call does not change that.
        QVERIFY(added.at(0).at(2).toString().endsWith("/bookmarks/bookmark_0.png"));
        QVERIFY(!added.at(0).at(2).toString().contains("bookmarks/bookmarks"));
    }
};

// Runs without a GUI application, which is enough because QImage and its readers do not need one.
QTEST_GUILESS_MAIN(TestBrowserFavorites)
#include "tst_browserfavorites.moc"
