// The page base class: defaults, its part of the "layer" element, media
// files in the page's own folder, sound conversion, cloning.

#include "testmaker/media/lirravideoloader.h"
#include "testmaker/media/soundconverter.h"
#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/lirrasingletest.h"
#include "platform/fakes.h"
#include "tests/testmaker/testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {
// The braces and the lowercase 8-4-4-4-12 digits match the pattern that newPageDefaults checks.
// Tests that must name files in a page's folder before the page exists build the path from this
// value.
const QString kUuid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

// Both markers are filled by one arg call, so a "%1" inside the children would stay as it is.
// Children and uuid go in unescaped, so the caller must pass well-formed XML and an attribute
// value without quotes.
QString layerWith(const QString &children, const QString &uuid = kUuid)
{
    return QStringLiteral("<layer uuid=\"%1\">%2</layer>").arg(uuid, children);
}
}

// Works on real pages in a temporary project folder that exists for one test row. A null
// QDomElement gives a new page with a fresh identity, while a parsed "layer" element gives a
// stored page that takes over its identity and values. Results are read through the getters,
// through the element that writeXml returns and from the files on disk. Sound tests run either the
// installed ffmpeg or a shell script that a FakeProgramLocator gives out in its place.
class TestLirraPages : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so files left by one row cannot affect the next.
    QTemporaryDir *m_dir = nullptr;
    NoVideoToolLocator *m_noVideoTool = nullptr;
    // Dereferences m_dir, so it may be called only between init and cleanup. The _data functions
    // run before init and cannot use it.
    QString project() const { return m_dir->path(); }

private slots:
    // Qt Test calls this before every test function, and before every row of a data-driven one.
    void init()
    {
        m_dir = new QTemporaryDir;
        QDir(project()).mkpath("content");
        m_noVideoTool = new NoVideoToolLocator;
    }
    // Qt Test also calls this after a failed check, which leaves the test function early. Settings
    // that must not leak into the next test are therefore restored here and not at the end of a
    // test.
    void cleanup()
    {
        delete m_noVideoTool;
        // The timeout is not tied to a page and would outlast the test. failingFfmpegSetsNoSound
        // lowers it to 500 ms; this puts back two minutes.
        soundconverter::setTimeoutMs(120000);
        delete m_dir;
    }

    void newPageDefaults()
    {
        // Allocated on the heap so that the test can delete the page itself and then look at what
        // happened to its folder.
        auto *page = new LirraSingleTest(project(), QDomElement());
        QCOMPARE(page->background(), QString("-1"));
        QCOMPARE(page->backgroundColor(), QColor("#ffffff"));
        QCOMPARE(page->weight(), 1);
        QVERIFY(page->picture().isEmpty());
        QVERIFY(!page->hasAnswer());
        // The pattern counts 36 characters between the braces: 32 hexadecimal digits and 4
        // hyphens.
        QVERIFY(QRegularExpression("^\\{[0-9a-f-]{36}\\}$").match(page->uuid()).hasMatch());
        // Kept as a copy, because the page cannot be asked for its folder once it is deleted.
        const QString folder = page->contentFolder();
        QCOMPARE(folder, project() + "/content/" + page->uuid());
        QVERIFY(QFileInfo(folder).isDir());
        delete page;
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A stored page must move into the folder that already belongs to its identity and leave the
    // files there alone.
    void storedUuidIsAdopted()
    {
        writeFile(project() + "/content/" + kUuid + "/keep.png", "x");
        LirraSingleTest fresh(project(), QDomElement());
        const QString freshFolder = fresh.contentFolder();
        LirraSingleTest page(project(), parseElement(layerWith("")));
        QCOMPARE(page.uuid(), kUuid);
        QVERIFY(QFileInfo::exists(project() + "/content/" + kUuid + "/keep.png"));
        // The two folders are the one of "fresh" and the one of kUuid. A third would mean that the
        // stored page had also left behind a folder for an identity it made up itself.
        QCOMPARE(QDir(project() + "/content").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        QVERIFY(QFileInfo::exists(freshFolder));
    }

    // An identity needs both the braces and the digit form. "{../../x}" has the braces but not the
    // digits, and the row without braces has the right digits but still does not count.
    void unsafeUuidIsRefused_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::newRow("parent steps") << "../..";
        QTest::newRow("absolute") << "/tmp";
        QTest::newRow("braced path") << "{../../x}";
        QTest::newRow("not braced") << "11111111-2222-3333-4444-555555555555";
        QTest::newRow("empty") << "";
    }
    // A refused identity is replaced by one the page makes itself, so the page stays usable and
    // its folder lies directly under content.
    void unsafeUuidIsRefused()
    {
        QFETCH(QString, uuid);
        const QString sentinel = project() + "/sentinel.txt";
        writeFile(sentinel, "keep");
        {
            // The inner block ends the page's life before the last checks, because destroying a
            // page removes its folder. Had "../.." been adopted, that folder would be
            // content/../.., the parent of the project, and the sentinel would go with it.
            LirraSingleTest page(project(), parseElement(layerWith("", uuid)));
            QVERIFY(page.uuid() != uuid);
            QVERIFY(page.uuid().startsWith('{'));
            // dir() of the folder's path is its parent, so this shows that the folder is a direct
            // child of content and not somewhere deeper or higher.
            QCOMPARE(QFileInfo(page.contentFolder()).dir().path(), project() + "/content");
        }
        QVERIFY(QFileInfo::exists(sentinel));
        QVERIFY(QFileInfo::exists(project() + "/content"));
    }

    // The project folder does not exist yet when the rows are built. An expected path therefore
    // starts with "@", which the test replaces with the project path; "invalid" in the colour
    // column stands for a QColor that is not valid.
    void backgroundIsRead_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("color");
        QTest::newRow("cell1") << "<background type=\"cell1\" color=\"#102030\"/>" << "1" << "#102030";
        QTest::newRow("line1") << "<background type=\"line1\"/>" << "2" << "#ffffff";
        QTest::newRow("cell2") << "<background type=\"cell2\"/>" << "3" << "#ffffff";
        QTest::newRow("line2") << "<background type=\"line2\"/>" << "4" << "#ffffff";
        QTest::newRow("none") << "<background type=\"none\"/>" << "-1" << "#ffffff";
        QTest::newRow("unknown type keeps") << "<background type=\"dots\"/>" << "-1" << "#ffffff";
        // The type alone would give "3", but an accepted path takes precedence over it. The
        // picture file is not created here, so reading the path does not depend on the file being
        // there.
        QTest::newRow("picture wins") << "<background type=\"cell2\" path=\"/content/" + kUuid + "/b.png\"/>"
                                      << "@/content/" + kUuid + "/b.png" << "#ffffff";
        // "/../b.png" does not lie under content, so the path is dropped and the type still
        // counts: line2 gives "4".
        QTest::newRow("picture outside refused") << "<background type=\"line2\" path=\"/../b.png\"/>" << "4" << "#ffffff";
        // A colour that cannot be parsed does not fall back to white. The page ends up with an
        // invalid QColor.
        QTest::newRow("bad colour") << "<background type=\"none\" color=\"nonsense\"/>" << "-1" << "invalid";
    }
    void backgroundIsRead()
    {
        QFETCH(QString, element);
        QFETCH(QString, background);
        QFETCH(QString, color);
        LirraSingleTest page(project(), parseElement(layerWith(element)));
        // For "@/content/x.png", mid(1) drops the marker and leaves "/content/x.png" to be
        // appended to the project path. Other values are compared as they stand.
        QCOMPARE(page.background(), background.startsWith('@') ? project() + background.mid(1) : background);
        if (color == "invalid")
            QVERIFY(!page.backgroundColor().isValid());
        else
            QCOMPARE(page.backgroundColor().name(), color);
    }

    // The reverse of the mapping in backgroundIsRead_data. Both "-1" and an empty string are
    // written as "none".
    void backgroundIsWritten_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("type");
        QTest::newRow("none") << "-1" << "none";
        QTest::newRow("empty") << "" << "none";
        QTest::newRow("cell1") << "1" << "cell1";
        QTest::newRow("line1") << "2" << "line1";
        QTest::newRow("cell2") << "3" << "cell2";
        QTest::newRow("line2") << "4" << "line2";
    }
    void backgroundIsWritten()
    {
        QFETCH(QString, background);
        QFETCH(QString, type);
        LirraSingleTest page(project(), QDomElement());
        page.setBackground(background);
        QDomDocument document;
        const QDomElement element = page.writeXml(document).firstChildElement("background");
        QCOMPARE(element.attribute("type"), type);
        // A pattern is written as a type without a path; pictureBackgroundIsCopiedAndWritten
        // checks the opposite case, a path without a type.
        QVERIFY(!element.hasAttribute("path"));
        // The colour is written even when it is still the default, so a reader does not have to
        // know that default.
        QCOMPARE(element.attribute("color"), QString("#ffffff"));
    }

    // A picture file is copied into the page's folder under a new name of 32 hexadecimal digits,
    // and background() then names the copy, not the source.
    void pictureBackgroundIsCopiedAndWritten()
    {
        const QString source = project() + "/source.jpg";
        writeFile(source, "picture");
        LirraSingleTest page(project(), QDomElement());
        page.setBackground(source);
        // The folder path has to be escaped because the braces of the identity have a meaning in a
        // regular expression. The copy's name ends in .png although the source is a .jpg, while
        // the bytes stay the same.
        QVERIFY(QRegularExpression("^" + QRegularExpression::escape(page.contentFolder()) + "/[0-9a-f]{32}\\.png$")
                    .match(page.background()).hasMatch());
        QCOMPARE(readFile(page.background()), QByteArray("picture"));
        QDomDocument document;
        const QDomElement element = page.writeXml(document).firstChildElement("background");
        QVERIFY(!element.hasAttribute("type"));
        // Cutting off the project path leaves "/content/...", with its leading slash. The written
        // path is thus independent of the working folder and can be read back in another one.
        QCOMPARE(element.attribute("path"), page.background().mid(project().size()));

        // A pattern leaves the old picture; a new picture replaces only the current one.
        const QString first = page.background();
        // Setting a pattern makes "2" the current background, so the file in "first" is no longer
        // the current one. The next picture becomes "second", and the one after that replaces
        // "second" alone.
        page.setBackground("2");
        QVERIFY(QFileInfo::exists(first));
        page.setBackground(source);
        const QString second = page.background();
        page.setBackground(source);
        QVERIFY(QFileInfo::exists(first));
        QVERIFY(!QFileInfo::exists(second));
    }

    // A source that cannot be copied leaves the value and the old file as they were, so the copy
    // must succeed before the old picture may be deleted.
    void failedBackgroundCopyKeepsTheOld()
    {
        const QString source = project() + "/source.jpg";
        writeFile(source, "picture");
        LirraSingleTest page(project(), QDomElement());
        page.setBackground(source);
        const QString old = page.background();
        // Attached after the first setBackground, so it counts just the failing call.
        QSignalSpy changed(&page, &LirraCustomTest::backgroundChanged);
        page.setBackground(project() + "/missing.jpg");
        // The signal comes even though the value has not changed, so a listener must not take it
        // as proof of a new background.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page.background(), old);
        QVERIFY(QFileInfo::exists(old));
    }

    // The number of pictures chooses the element: none writes nothing, one writes a plain "image",
    // two or more write an "img_gallery" with one "image" for each.
    void picturesAreWrittenAndRead_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("tag");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << "image";
        QTest::newRow("two") << 2 << "img_gallery";
        QTest::newRow("three") << 3 << "img_gallery";
    }
    void picturesAreWrittenAndRead()
    {
        QFETCH(int, count);
        QFETCH(QString, tag);
        QStringList sources;
        for (int i = 0; i < count; ++i) {
            // Both the folders and the file names differ, as in /in0/pic0.png and /in1/pic1.png,
            // so no two pictures compete for the same name in the page's folder.
            sources << project() + QString("/in%1/pic%1.png").arg(i);
            writeFile(sources.last(), QByteArray::number(i));
        }
        LirraSingleTest page(project(), QDomElement());
        page.setPicture(sources);
        QCOMPARE(page.picture().size(), count);
        QDomDocument document;
        const QDomElement layer = page.writeXml(document);
        // In the "none" row the tag is an empty QString, which differs from both names, so this
        // check and the next one expect both elements to be missing.
        QCOMPARE(layer.firstChildElement("image").isNull(), tag != "image");
        QCOMPARE(layer.firstChildElement("img_gallery").isNull(), tag != "img_gallery");
        if (tag == "img_gallery")
            QCOMPARE(layer.firstChildElement("img_gallery").elementsByTagName("image").size(), count);

        // Read back in another working folder.
        QTemporaryDir other;
        // The picture files are not brought along, so what is tested here is how paths are
        // rebuilt: the stored part stays the same and the project folder in front of it changes.
        // The page's identity stays in the path because it belongs to the stored part.
        QDir(other.path()).mkpath("content");
        LirraSingleTest copy(other.path(), layer);
        QCOMPARE(copy.picture().size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(copy.picture().at(i), other.path() + "/content/" + page.uuid() + QString("/pic%1.png").arg(i));
    }

    // Single images are appended in document order. A gallery throws away what was read before it,
    // so a.png disappears and c.png remains. The child is called "x" here, so the children of a
    // gallery are read whatever their tag is.
    void severalImageElementsAccumulateAndGalleryReplaces()
    {
        const QString base = "/content/" + kUuid + "/";
        LirraSingleTest page(project(), parseElement(layerWith(
            "<image path=\"" + base + "a.png\"/><image path=\"" + base + "b.png\"/>")));
        QCOMPARE(page.picture(), QStringList({project() + base + "a.png", project() + base + "b.png"}));
        LirraSingleTest replaced(project(), parseElement(layerWith(
            "<image path=\"" + base + "a.png\"/><img_gallery><x path=\"" + base + "c.png\"/></img_gallery>")));
        QCOMPARE(replaced.picture(), QStringList({project() + base + "c.png"}));
    }

    // A media path must start with /content/ and must still lie there once "..", and links on the
    // disk, are resolved. The last row looks right as text and leads out of the project only
    // through the link.
    void unsafeMediaPathsAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("parent from content") << "/content/../../outside.png";
        QTest::newRow("parent inside") << "/content/" + kUuid + "/../../../outside.png";
        QTest::newRow("not under content") << "/config.xml";
        QTest::newRow("relative") << "content/a.png";
        QTest::newRow("empty") << "";
        QTest::newRow("through a link") << "/content/link/outside.png";
    }
    // The same path is tried as picture, sound and background, since the page reads all three from
    // its element.
    void unsafeMediaPathsAreRefused()
    {
        QFETCH(QString, path);
        QTemporaryDir outside;
        writeFile(outside.path() + "/outside.png", "secret");
        // Made for every row, though only the "through a link" row uses it.
        QFile::link(outside.path(), project() + "/content/link");
        const QString xml = layerWith("<image path=\"" + path + "\"/><sound path=\"" + path
                                      + "\"/><background path=\"" + path + "\"/>");
        {
            LirraSingleTest page(project(), parseElement(xml));
            QVERIFY(page.picture().isEmpty());
            QVERIFY(page.sound().isEmpty());
            QCOMPARE(page.background(), QString("-1"));
            // Replacing values is a moment when a page deletes files, and so is its destruction at
            // the end of the block. The outside file is checked after both.
            page.setPicture({});
            page.setSound(QString());
        }
        QVERIFY(QFileInfo::exists(outside.path() + "/outside.png"));
    }

    void mediaOfAnotherFolderIsNeverDeleted()
    {
        // A crafted description may point a page at another page's files:
        // they show, but replacing them deletes nothing outside the own folder.
        const QString other = "/content/{99999999-2222-3333-4444-555555555555}/";
        writeFile(project() + other + "p.png", "p");
        writeFile(project() + other + "sound.ogg", "s");
        writeFile(project() + other + "b.png", "b");
        LirraSingleTest page(project(), parseElement(layerWith(
            "<image path=\"" + other + "p.png\"/><sound path=\"" + other + "sound.ogg\"/><background path=\""
            + other + "b.png\"/>")));
        QCOMPARE(page.picture(), QStringList{project() + other + "p.png"});
        writeFile(project() + "/new.png", "n");
        // From here on current values that lie in another page's folder are replaced one after the
        // other. The files survive because a page deletes a replaced file only if it lies in its
        // own content folder.
        page.setPicture({project() + "/new.png"});
        page.setBackground(project() + "/new.png");
        page.setSound(QString());
        page.clear();
        QVERIFY(QFileInfo::exists(project() + other + "p.png"));
        QVERIFY(QFileInfo::exists(project() + other + "sound.ogg"));
        QVERIFY(QFileInfo::exists(project() + other + "b.png"));
    }

    void ownPicturesCanBeSetAgain()
    {
        writeFile(project() + "/a.png", "a");
        writeFile(project() + "/b.png", "b");
        LirraSingleTest page(project(), QDomElement());
        page.setPicture({project() + "/a.png", project() + "/b.png"});
        // Held as a separate list, so it still has the old paths after the page has changed its
        // own.
        const QStringList own = page.picture();
        // The page's own list handed back: copied before anything is deleted.
        page.setPicture(own);
        QCOMPARE(page.picture(), own);
        QCOMPARE(readFile(own.at(0)), QByteArray("a"));
        QCOMPARE(readFile(own.at(1)), QByteArray("b"));
        // Exactly two files: the copying through which the pictures pass must leave neither
        // temporary files nor renamed duplicates.
        QCOMPARE(QDir(page.contentFolder()).entryList(QDir::Files).size(), 2);
    }

    // Pictures keep their file names, so one/pic.png and two/pic.png both map to pic.png in the
    // page's folder. The second is skipped, as is the missing file, and the list of three shrinks
    // to one entry. The previous list is replaced, so old.png is deleted.
    void picturesOfTheSameNameKeepTheFirst()
    {
        writeFile(project() + "/one/pic.png", "first");
        writeFile(project() + "/two/pic.png", "second");
        writeFile(project() + "/old.png", "old");
        LirraSingleTest page(project(), QDomElement());
        page.setPicture({project() + "/old.png"});
        page.setPicture({project() + "/one/pic.png", project() + "/two/pic.png", project() + "/missing.png"});
        QCOMPARE(page.picture(), QStringList{page.contentFolder() + "/pic.png"});
        QCOMPARE(readFile(page.picture().first()), QByteArray("first"));
        QVERIFY(!QFileInfo::exists(page.contentFolder() + "/old.png"));
    }

    void soundIsWrittenAndRead()
    {
        const QString stored = "/content/" + kUuid + "/sound.ogg";
        // The later "sound" element wins, unlike "image" elements, which accumulate.
        LirraSingleTest page(project(), parseElement(layerWith("<sound path=\"/content/x/a.ogg\"/><sound path=\"" + stored + "\"/>")));
        QCOMPARE(page.sound(), project() + stored);
        QDomDocument document;
        QCOMPARE(page.writeXml(document).firstChildElement("sound").attribute("path"), stored);
        LirraSingleTest silent(project(), QDomElement());
        QVERIFY(silent.writeXml(document).firstChildElement("sound").isNull());
    }

    // The page keeps two links: the one the user entered and the stream link that the loader finds
    // for it. The stream link decides whether a "video" element is written, but the entered link
    // is what goes into it.
    void videoIsWrittenOnlyWhenResolved()
    {
        LirraSingleTest page(project(), QDomElement());
        page.setSourceVideo("https://video.example/watch?v=1");
        QDomDocument document;
        QVERIFY(page.writeXml(document).firstChildElement("video").isNull());
        // The loader reports a stream link: now the link as entered is written.
        auto *loader = page.findChild<LirraVideoLoader *>();
        // findChild finds the loader because it is a QObject child of the page.
        QVERIFY(loader);
        // Signals are public members in Qt, so the test can emit this one itself and play the
        // loader's answer without any network.
        emit loader->loadedVideo("https://stream.example/1.mp4");
        QCOMPARE(page.video(), QString("https://stream.example/1.mp4"));
        QCOMPARE(page.writeXml(document).firstChildElement("video").attribute("path"),
                 QString("https://video.example/watch?v=1"));
        // Clearing the link clears the resolved links at once.
        page.setSourceVideo(QString());
        QVERIFY(page.video().isEmpty());
        QVERIFY(page.tumbnail().isEmpty());
    }

    // Runs the installed ffmpeg on a real WAV file, so it shows that the arguments, which
    // ffmpegGetsTheExactArguments merely compares, produce a file that works.
    void realFfmpegConvertsToVorbis()
    {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
            QSKIP("ffmpeg is not installed");
        const QString wav = project() + "/tone.wav";
        QVERIFY(makeWav(wav));
        LirraSingleTest page(project(), QDomElement());
        QSignalSpy changed(&page, &LirraCustomTest::soundChanged);
        page.setSound(wav);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page.sound(), page.contentFolder() + "/sound.ogg");
        // "OggS" opens every Ogg page, and the name "vorbis" is part of the stream's header
        // packets. Together they show both the container and the codec.
        QVERIFY(readFile(page.sound()).startsWith("OggS"));
        QVERIFY(readFile(page.sound()).contains("vorbis"));
        // ffmpeg writes under a temporary name, so a single sound.ogg shows that the temporary
        // file was renamed and not left beside it.
        QCOMPARE(QDir(page.contentFolder()).entryList(QDir::Files), QStringList{"sound.ogg"});

        // The page's own sound handed back converts again in place.
        page.setSound(page.sound());
        QVERIFY(readFile(page.sound()).startsWith("OggS"));

        // An empty path removes the sound together with its file.
        page.setSound(QString());
        QVERIFY(page.sound().isEmpty());
        QVERIFY(QDir(page.contentFolder()).entryList(QDir::Files).isEmpty());
    }

    // Each script stands for one way in which a conversion can go wrong; in all of them an earlier
    // sound must survive.
    void failingFfmpegSetsNoSound_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("exits 1") << QByteArray("exit 1");
        // "for a" without a list walks over the script's arguments, so "out" ends up holding the
        // last one, the output path. This leaves a partial file that has to be removed.
        QTest::newRow("writes, then fails") << QByteArray("for a; do out=\"$a\"; done; echo junk > \"$out\"; exit 1");
        // An exit code of 0 is not enough; the output file must exist as well.
        QTest::newRow("exits 0, writes nothing") << QByteArray("exit 0");
        // exec puts sleep in the place of the shell, so stopping the process stops sleep itself
        // and leaves no child running.
        QTest::newRow("hangs") << QByteArray("exec sleep 30");
    }
    // Two page objects share one folder. "page" creates it, and "withSound" is read from a
    // description that carries the same identity and names the sound file already in it.
    void failingFfmpegSetsNoSound()
    {
        QFETCH(QByteArray, script);
        // Declared before the pages, so it is destroyed after them and is still there when they
        // run ffmpeg.
        platform::FakeProgramLocator locator;
        locator.programs.insert("ffmpeg", writeScript(project(), "fake-ffmpeg", script));
        platform::setProgramLocator(&locator);
        soundconverter::setTimeoutMs(500);
        writeFile(project() + "/in.wav", "not really");
        LirraSingleTest page(project(), QDomElement());
        writeFile(page.contentFolder() + "/sound.ogg", "OggS old");
        // Give the page a sound first, the way a file does.
        LirraSingleTest withSound(project(), parseElement(layerWith(
            "<sound path=\"/content/" + page.uuid() + "/sound.ogg\"/>", page.uuid())));
        QCOMPARE(withSound.sound(), page.contentFolder() + "/sound.ogg");
        QElapsedTimer timer;
        timer.start();
        withSound.setSound(project() + "/in.wav");
        // The script would sleep for 30 s, so staying under 20 s shows that the 500 ms timeout
        // ended it. The wide margin allows for slow machines.
        QVERIFY(timer.elapsed() < 20000);
        QCOMPARE(withSound.sound(), page.contentFolder() + "/sound.ogg");
        QCOMPARE(readFile(withSound.sound()), QByteArray("OggS old"));
        QCOMPARE(QDir(page.contentFolder()).entryList(QDir::Files), QStringList{"sound.ogg"});
        // Both objects have the same content folder, and a page removes its folder when it is
        // destroyed. This call comes while both still exist.
        withSound.detachFromProject();

        // Without an earlier sound there is nothing to fall back on, so the page stays silent.
        LirraSingleTest silent(project(), QDomElement());
        silent.setSound(project() + "/in.wav");
        QVERIFY(silent.sound().isEmpty());
    }

    void missingFfmpegSetsNoSound()
    {
        // Has no entry for ffmpeg, so the lookup finds no program even on a machine where ffmpeg
        // is installed.
        platform::FakeProgramLocator locator;
        platform::setProgramLocator(&locator);
        writeFile(project() + "/in.wav", "x");
        LirraSingleTest page(project(), QDomElement());
        page.setSound(project() + "/in.wav");
        QVERIFY(page.sound().isEmpty());
    }

    void ffmpegGetsTheExactArguments()
    {
        platform::FakeProgramLocator locator;
        const QString log = project() + "/args.txt";
        // Writes each argument on a line of its own and then creates the file named by the last
        // one, so that the page sees a successful conversion. The path of the log is quoted for
        // the shell.
        locator.programs.insert("ffmpeg", writeScript(project(), "fake-ffmpeg",
            "for a; do echo \"$a\" >> '" + log.toUtf8() + "'; out=\"$a\"; done; echo OggS > \"$out\""));
        platform::setProgramLocator(&locator);
        writeFile(project() + "/in.mp3", "x");
        LirraSingleTest page(project(), QDomElement());
        page.setSound(project() + "/in.mp3");
        QStringList args = QString::fromUtf8(readFile(log)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(args.size(), 8);
        // The output name has 32 random digits, so it is matched by a pattern and removed. The
        // other seven arguments are then compared exactly and in order.
        QVERIFY(QRegularExpression("/sound-[0-9a-f]{32}\\.ogg$").match(args.last()).hasMatch());
        args.removeLast();
        QCOMPARE(args, QStringList({"-y", "-i", project() + "/in.mp3", "-c:a", "libvorbis", "-q:a", "4"}));
        // ffmpeg was given a name of the form sound-<digits>.ogg, yet the page reports sound.ogg:
        // the file gets its final name after the conversion has succeeded.
        QCOMPARE(page.sound(), page.contentFolder() + "/sound.ogg");
    }

    // clear() resets the background, its colour and the weight, but the pictures stay.
    void clearKeepsPictures()
    {
        writeFile(project() + "/a.png", "a");
        LirraSingleTest page(project(), QDomElement());
        page.setPicture({project() + "/a.png"});
        page.setBackground("3");
        page.setBackgroundColor(Qt::red);
        page.setWeight(4);
        QSignalSpy cleared(&page, &LirraCustomTest::cleared);
        page.clear();
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(page.background(), QString("-1"));
        QCOMPARE(page.backgroundColor(), QColor("#ffffff"));
        QCOMPARE(page.weight(), 1);
        QCOMPARE(page.picture().size(), 1);
    }

    // The source is deleted before anything is checked, and its folder goes with it. A clone that
    // still pointed at the source's files would therefore fail the checks for existence and
    // content.
    void cloneGivesOwnCopies()
    {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
            QSKIP("ffmpeg is not installed");
        writeFile(project() + "/a.png", "a");
        writeFile(project() + "/b.png", "b");
        writeFile(project() + "/bg.png", "bg");
        QVERIFY(makeWav(project() + "/tone.wav"));
        auto *source = new LirraSingleTest(project(), QDomElement());
        source->setPicture({project() + "/a.png", project() + "/b.png"});
        source->setBackground(project() + "/bg.png");
        source->setBackgroundColor(QColor("#abcdef"));
        source->setSound(project() + "/tone.wav");
        source->setWeight(3);
        LirraSingleTest copy(project(), QDomElement());
        source->clone(&copy);
        delete source;
        QCOMPARE(copy.picture().size(), 2);
        for (const QString &picture : copy.picture()) {
            QVERIFY(picture.startsWith(copy.contentFolder() + "/"));
            QVERIFY(QFileInfo::exists(picture));
        }
        QVERIFY(copy.background().startsWith(copy.contentFolder() + "/"));
        QCOMPARE(readFile(copy.background()), QByteArray("bg"));
        QCOMPARE(copy.backgroundColor(), QColor("#abcdef"));
        QVERIFY(readFile(copy.sound()).startsWith("OggS"));
        // The weight is not cloned: the source has 3, and the copy keeps the default of 1.
        QCOMPARE(copy.weight(), 1);
    }

    // On a page of the free content type, cloned media must also appear in its list of blocks,
    // with the picture ahead of the video.
    void cloneToAFreeContentPageAddsBlocks()
    {
        writeFile(project() + "/a.png", "a");
        LirraSingleTest source(project(), QDomElement());
        source.setPicture({project() + "/a.png"});
        source.setSourceVideo("https://video.example/1");
        LirraEmptyTest free(project(), QDomElement());
        source.clone(&free);
        // The parentheses around the list are needed, because the macro would otherwise take the
        // comma inside the braces as the start of another argument.
        QCOMPARE(free.blocks(), (QList<int>{LirraResourceType::Picture, LirraResourceType::Video}));
        QCOMPARE(free.sourceVideo(), QString("https://video.example/1"));
    }
};

QTEST_MAIN(TestLirraPages)
#include "tst_lirrapages.moc"
