/*
 * Runs Gallery against real files in a temporary folder and judges each call by the path it
 * returns and by what is then on disk. init() gives every test function and every data row a new,
 * empty root, so no test depends on names left by another. Helpers outside the class create files,
 * turn local paths into the URLs Gallery takes, and list a folder so that the state before and
 * after a call can be compared. Functions ending in _data fill the table of rows for the test of
 * the same name, which fetches its columns by name.
 */
#include "workspace/library/gallery.h"

#include <QtTest>

namespace {

void touch(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QUrl url(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// Gives all files and folders below root as sorted relative paths, so two lists are equal when no
// name appeared or vanished between them. File contents are not compared, and hidden entries are
// left out because QDir::Hidden is not among the filters.
QStringList tree(const QString &root)
{
    QStringList all;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(root).relativeFilePath(it.next());
    all.sort();
    return all;
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_root;
    Gallery m_gallery;

    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

private slots:
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, and with it that folder on
        // disk.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // Resolves symbolic links in the temporary path, so that returned paths can be compared as
        // plain strings even where the system's temporary folder is reached through a link.
        m_root = QDir(m_dir->path()).canonicalPath();
    }

    // Free names for copied files: taken names get the first free number
    // before the complete suffix.
    void addFileFreeNames_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList() << "a.png" << "a.png";
        // Number 1 is taken as well, so the search goes on to 2.
        QTest::newRow("taken twice") << QStringList{"a.png", "a (1).png"} << "a.png" << "a (2).png";
        // The name splits at its first point into photo and old.png, which puts the number in the
        // middle.
        QTest::newRow("complete suffix") << QStringList{"photo.old.png"} << "photo.old.png"
                                         << "photo (1).old.png";
        // The point that joins name and suffix is written even when the suffix is empty.
        QTest::newRow("no suffix ends in a point") << QStringList{"readme"} << "readme" << "readme (1).";
        // A trailing slash tells the test to create the entry as a folder; it takes the name just
        // as a file would.
        QTest::newRow("taken by a folder") << QStringList{"b.png/"} << "b.png" << "b (1).png";
        // The taken name carries the trailing point because that is the exact name a first
        // numbered copy of x gets.
        QTest::newRow("x (1). taken") << QStringList{"x", "x (1)."} << "x" << "x (2).";
    }
    void addFileFreeNames()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        for (const QString &name : qAsConst(present)) {
            if (name.endsWith('/'))
                QVERIFY(QDir().mkpath(path("dest/" + name)));
            else
                touch(path("dest/" + name));
        }
        // A row with no names present has not created dest yet; mkpath also succeeds when the
        // folder exists.
        QDir().mkpath(path("dest"));
        // These bytes differ from the "x" in the files already present, so the content check below
        // proves the result is the copy and not one of those files.
        touch(path("src/" + source), "picture");
        const QString result = m_gallery.addFile(url(path("src/" + source)), url(path("dest")));
        QCOMPARE(result, path("dest/" + expected));
        QFile copied(result);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("picture"));
    }

    void addFileFailureReturnsEmpty()
    {
        QCOMPARE(m_gallery.addFile(url(path("missing.png")), url(m_root)), QString());
        QCOMPARE(m_gallery.addFile(url(path("a.png")), url(path("no such folder"))), QString());
    }

    void newFoldersAreNumbered()
    {
        const QString first = m_gallery.addFolder(url(m_root));
        const QString second = m_gallery.addFolder(url(m_root));
        QCOMPARE(first, path("Новая папка"));
        // Folders are numbered without the trailing point that a file with no suffix gets.
        QCOMPARE(second, path("Новая папка (1)"));
        QVERIFY(QFileInfo(second).isDir());
        QCOMPARE(m_gallery.addFolder(url(path("missing/deeper"))), QString());
    }

    void rename_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("expected"); // empty: refused, entry untouched
        QTest::newRow("keeps suffix") << "a.png" << "b" << "b.png";
        // The typed name is used as a base and the old suffix is added to it, so b.png and png
        // make b.png.png.
        QTest::newRow("suffix cannot change") << "a.png" << "b.png" << "b.png.png";
        QTest::newRow("complete suffix") << "a.old.png" << "c" << "c.old.png";
        QTest::newRow("no suffix gets a point") << "a" << "b" << "b.";
        QTest::newRow("taken file") << "a.png" << "taken" << "";
        QTest::newRow("taken by folder") << "a.png" << "folder" << "";
        // As in the present names above, the slash marks a folder. Its new name is used whole,
        // with no suffix or point added.
        QTest::newRow("folder") << "dir/" << "renamed" << "renamed";
        QTest::newRow("folder onto taken") << "dir/" << "folder.png" << "";
        QTest::newRow("slash") << "a.png" << "sub/b" << "";
        // A backslash is refused too, even on systems where it is an ordinary character in a file
        // name.
        QTest::newRow("backslash") << "a.png" << "..\\b" << "";
        QTest::newRow("parent") << "dir/" << ".." << "";
        QTest::newRow("climbing") << "a.png" << "../../b" << "";
        QTest::newRow("empty") << "a.png" << "" << "";
    }
    void rename()
    {
        QFETCH(QString, entry);
        QFETCH(QString, newName);
        QFETCH(QString, expected);
        // This file and the folder below exist in every row: "taken" and "folder" collide with
        // them only once the kept suffix .png has been added.
        touch(path("taken.png"), "other");
        QVERIFY(QDir().mkpath(path("folder.png")));
        QString source;
        if (entry.endsWith('/')) {
            source = path(entry.chopped(1));
            QVERIFY(QDir().mkpath(source));
        } else {
            source = path(entry);
            touch(source, "mine");
        }
        // Taken after all entries are created, so it is exactly the state a refused rename has to
        // leave.
        const QStringList before = tree(m_root);
        const QString result = m_gallery.renameFile(url(source), newName);
        if (expected.isEmpty()) {
            QCOMPARE(result, QString());
            QCOMPARE(tree(m_root), before);
        } else {
            QCOMPARE(result, path(expected));
            QVERIFY(QFileInfo::exists(result));
            QVERIFY(!QFileInfo::exists(source));
        }
        // Checked in every row, since a rename that overwrote the taken file would keep the list
        // of names looking right.
        QFile other(path("taken.png"));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("other"));
    }

    void pasteFiles()
    {
        touch(path("a.png"), "a");
        QDir().mkpath(path("target"));
        // Cut into the own folder: nothing moves.
        m_gallery.pasteFile(url(path("a.png")), url(m_root), true);
        QCOMPARE(tree(m_root), (QStringList{"a.png", "target"}));
        // Copy into the own folder: a numbered duplicate.
        m_gallery.pasteFile(url(path("a.png")), url(m_root), false);
        QVERIFY(QFileInfo::exists(path("a (1).png")));
        // Cut elsewhere onto a taken name: moved under a free one.
        touch(path("target/a.png"), "old");
        m_gallery.pasteFile(url(path("a.png")), url(path("target")), true);
        QVERIFY(!QFileInfo::exists(path("a.png")));
        // The content "a" rather than "old" shows that the moved picture got the new name and the
        // file already there kept its own.
        QFile moved(path("target/a (1).png"));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("a"));
    }

    void pasteFolders()
    {
        touch(path("X/one.png"));
        touch(path("X/inner/two.png"));
        // An empty folder X in the target forces a number. The pasted content must go to X (1),
        // and the existing X must stay empty instead of being merged with it.
        QDir().mkpath(path("target/X"));
        m_gallery.pasteFile(url(path("X")), url(path("target")), false);
        QCOMPARE(tree(path("target")), (QStringList{"X", "X (1)", "X (1)/inner", "X (1)/inner/two.png",
                                                    "X (1)/one.png"}));
        QVERIFY(QFileInfo::exists(path("X/one.png")));
        m_gallery.pasteFile(url(path("X")), url(path("target")), true);
        QVERIFY(!QFileInfo::exists(path("X")));
        // X and X (1) are both taken by now, so the move ends at X (2).
        QVERIFY(QFileInfo::exists(path("target/X (2)/inner/two.png")));
    }

    // A folder pasted into itself or below itself would copy its own copies.
    void pasteFolderIntoItselfRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("cut");
        QTest::newRow("copy into itself") << "X" << false;
        QTest::newRow("copy into subfolder") << "X/inner/deep" << false;
        QTest::newRow("cut into subfolder") << "X/inner" << true;
    }
    void pasteFolderIntoItselfRefused()
    {
        QFETCH(QString, target);
        QFETCH(bool, cut);
        touch(path("X/one.png"));
        QDir().mkpath(path("X/inner/deep"));
        const QStringList before = tree(m_root);
        m_gallery.pasteFile(url(path("X")), url(path(target)), cut);
        QCOMPARE(tree(m_root), before);
        // copyFolder has to refuse by itself as well, here with a destination that does not exist
        // yet but would lie below the source.
        QVERIFY(!Gallery::copyFolder(path("X"), path(target + "/X")));
        QCOMPARE(tree(m_root), before);
    }

    // A sibling whose name starts like the source is not inside it.
    void pasteFolderIntoLookalikeSibling()
    {
        touch(path("X/one.png"));
        QDir().mkpath(path("X2"));
        // The path of X2 begins with the path of X, so a bare prefix comparison would wrongly
        // refuse this paste.
        m_gallery.pasteFile(url(path("X")), url(path("X2")), false);
        QVERIFY(QFileInfo::exists(path("X2/X/one.png")));
    }

    void removeFileAndFolder()
    {
        touch(path("a.png"));
        touch(path("X/inner/b.png"));
        m_gallery.removeFile(url(path("a.png")));
        m_gallery.removeFile(url(path("X")));
        QCOMPARE(tree(m_root), QStringList());
    }

    void navigationText_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << "" << ".";
        QTest::newRow("one down") << "Звери" << "Звери";
        QTest::newRow("two down") << "Звери/Кошки" << "Звери / Кошки";
    }
    void navigationText()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        // path("") would end in a slash, so the root is passed as it is.
        const QString local = folder.isEmpty() ? m_root : path(folder);
        QCOMPARE(m_gallery.getNavigationText(url(local), url(m_root)), expected);
    }

    void countsFilesOnly()
    {
        touch(path("F/a.png"));
        touch(path("F/b.jpg"));
        touch(path("F/c.gif"));
        touch(path("F/notes.txt"));
        touch(path("F/.hidden.png"));
        QDir().mkpath(path("F/sub"));
        touch(path("F/sub/deeper.png"));
        // Four of the seven entries count: a.png, b.jpg, c.gif and notes.txt. The hidden file, the
        // folder and the file inside it do not.
        QCOMPARE(m_gallery.getNumFilesInFolder(url(path("F"))), 4);
        QCOMPARE(m_gallery.getNumFilesInFolder(url(path("none"))), 0);
    }

    void urlConversions()
    {
        // In a URL an unescaped # starts the fragment, so this name survives the trip only if it
        // is encoded on the way out and decoded on the way back.
        const QString local = path("Звери/кот #1.png");
        QCOMPARE(m_gallery.localPath(m_gallery.fileUrl(local)), local);
        QCOMPARE(m_gallery.fileUrl(local), QUrl::fromLocalFile(local));
    }
};

// Creates only a core application object, so these tests need no display.
QTEST_GUILESS_MAIN(TestGallery)
#include "tst_gallery.moc"
