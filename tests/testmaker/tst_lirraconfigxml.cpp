// The test description "config.xml": every page kind written and read back,
// the settings, and what a damaged or crafted file gives.

#include "testmaker/model/configxml.h"
#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirramultitest.h"
#include "testmaker/pages/lirrasingletest.h"
#include "testmaker/pages/lirratexttest.h"
#include "tests/testmaker/testsupport.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Checks how LirraPageModel reads and writes config.xml, in a temporary project folder made anew
// for each test. Most tests put XML on disk, call changeProject and look at the resulting model;
// others fill pages through their setters, call saveXml and compare documents parsed apart from
// the model. Where a warning counts, collect is installed as the message handler just around
// changeProject and g_messages is cleared before it. Deferred deletes are sent by hand where a
// page's removal has to be complete before files are looked at or folders go.
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Keeps the part of each path below the source: from "/a" to "/b", "/a/in/x.png" becomes
// "/b/in/x.png". Folders are made explicitly because QFile::copy makes none.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// Parses with QDomDocument alone, so what the model wrote is not judged by the model's own reader.
// A file that does not parse gives a null element, whose tag and attributes are empty.
QDomElement rootOf(const QString &file)
{
    QDomDocument document;
    document.setContent(readFile(file));
    return document.documentElement();
}

// Fixed identities let a test say in advance which folder under "content" belongs to which page.
const char *kUuidA = "{aaaaaaaa-2222-3333-4444-555555555555}";
const char *kUuidB = "{bbbbbbbb-2222-3333-4444-555555555555}";

} // namespace

class TestLirraConfigXml : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init can make a new folder for each test function and each data row,
    // and cleanup can choose when it goes.
    QTemporaryDir *m_dir = nullptr;
    // Its constructor installs it as the program locator and its destructor takes it out again, so
    // it has to live as long as any page may be given a video link.
    NoVideoToolLocator *m_noVideoTool = nullptr;
    QString project() const { return m_dir->path(); }

    // The body has to bring its own root element. It is written as UTF-8 to agree with the
    // declaration put before it, since some bodies hold Cyrillic text.
    void writeConfig(const QString &body)
    {
        writeFile(project() + "/config.xml", "<?xml version='1.0' encoding='UTF-8'?>\n" + body.toUtf8());
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QDir(project()).mkpath("content");
        m_noVideoTool = new NoVideoToolLocator;
    }
    void cleanup()
    {
        delete m_noVideoTool;
        // Objects handed to deleteLater are destroyed here, while the project folder still exists.
        // No event loop runs between tests to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_dir;
    }

    // Builds one page of each kind plus a second text page, saves, reads the copy with a second
    // model, and saves again from that one. The getters show that values were read; the final tree
    // comparison catches what no getter here looks at.
    void everyPageKindRoundTrips()
    {
        writeFile(project() + "/in/a.png", "a");
        writeFile(project() + "/in/b.png", "b");
        writeFile(project() + "/in/bg.png", "bg");
        LirraPageModel model;
        model.changeProject(project());
        LirraMainPage *title = model.mainPage();
        title->setTitle("Контрольная");
        title->setDescription("Седьмой класс");
        // On the Qt 5 weight scale 75 is bold, so the font carries a family, a size and a weight
        // to be stored.
        title->setTitleFont(QFont("Calibri", 48, 75));
        title->setBackground(project() + "/in/bg.png");
        title->setPicture({project() + "/in/a.png"});

        model.append();                                             // single
        auto *single = model.castToSingleTest(model.itemByIndex(0));
        single->setQuestion("2+2?");
        single->appendAnswer();
        single->setAnswerText(0, "4");
        single->setAnswerCorrect(0, true);
        single->setAnswerPicture(0, project() + "/in/a.png");
        single->setBackground("3");
        single->setWeight(2);

        model.append();
        model.changeTestType(1, LirraTestType::Multi);
        // The page is asked for after the change of kind, because an object cannot change its
        // class; a pointer taken before the change should not be relied on.
        auto *multi = model.castToMultiTest(model.itemByIndex(1));
        multi->setQuestion("Чётные?");
        for (int i = 0; i < 3; ++i) {
            multi->appendAnswer();
            multi->setAnswerText(i, QString::number(i + 1));
            // Only the second answer, with the text "2", is marked correct, so an answer mark that
            // slips by one place shows up in the comparison.
            multi->setAnswerCorrect(i, i == 1);
        }
        multi->setPicture({project() + "/in/a.png", project() + "/in/b.png"});

        model.append();
        model.changeTestType(2, LirraTestType::Text);
        auto *text = model.castToTextTest(model.itemByIndex(2));
        text->setQuestion("Столица?");
        text->appendAnswer();
        text->setAnswerText(0, "Москва");

        model.append();
        model.changeTestType(3, LirraTestType::Text);
        // A text page with a question and no answer. It must read back as a questionnaire, while
        // the page before it, which has an answer, must not.
        model.castToTextTest(model.itemByIndex(3))->setQuestion("Мнение?");

        model.append();
        model.changeTestType(4, LirraTestType::Empty);
        auto *free = model.castToEmptyTest(model.itemByIndex(4));
        free->appendContent(LirraResourceType::Text);
        free->setText("Прочитайте");
        free->setColor(QColor("#aa0000"));
        free->appendContent(LirraResourceType::Picture);
        free->setPicture({project() + "/in/a.png", project() + "/in/b.png"});
        free->appendContent(LirraResourceType::Video);
        free->setSourceVideo("https://video.example/1");
        free->setBackground("1");

        model.setShuffle(false);
        model.setSaveResult(true);
        model.setShowResult(false);
        model.setGrades({90, 75, 50, 25, 0});
        QVERIFY(model.saveXml());
        // Pages dropped by the changes of kind are destroyed before the folder is copied, so the
        // copy is not taken in the middle of their removal.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QByteArray bytes = readFile(project() + "/config.xml");
        // The exact bytes fix the declaration, the root's version and the indent of one space,
        // none of which the tree comparison below would notice except the version.
        QVERIFY(bytes.startsWith("<?xml version='1.0' encoding='UTF-8'?>\n<test version=\"1\">\n <layer"));

        // Another working folder, as an opened archive gives.
        QTemporaryDir other;
        copyTree(project(), other.path());
        LirraPageModel reread;
        reread.changeProject(other.path());
        // The title page is not counted: these are the five appended pages.
        QCOMPARE(reread.countPages(), 5);
        // Reading a test selects no page.
        QCOMPARE(reread.currentTestIndex(), -1);
        QCOMPARE(reread.mainPage()->title(), QString("Контрольная"));
        QVERIFY(QFileInfo::exists(reread.mainPage()->background()));
        QCOMPARE(reread.itemByIndex(0)->type(), int(LirraTestType::Single));
        QCOMPARE(reread.itemByIndex(1)->type(), int(LirraTestType::Multi));
        QCOMPARE(reread.itemByIndex(4)->type(), int(LirraTestType::Empty));
        QVERIFY(!reread.castToTextTest(reread.itemByIndex(2))->isQuestionnaire());
        QVERIFY(reread.castToTextTest(reread.itemByIndex(3))->isQuestionnaire());
        QCOMPARE(reread.castToEmptyTest(reread.itemByIndex(4))->blocks(),
                 (QList<int>{LirraResourceType::Text, LirraResourceType::Picture, LirraResourceType::Video}));
        QCOMPARE(reread.castToEmptyTest(reread.itemByIndex(4))->color(), QColor("#aa0000"));
        QVERIFY(QFileInfo::exists(reread.castToSingleTest(reread.itemByIndex(0))->answerPicture(0)));
        QVERIFY(!reread.shuffle());
        QVERIFY(reread.saveResult());
        QVERIFY(!reread.showResult());
        QCOMPARE(reread.grades(), (QList<int>{90, 75, 50, 25, 0}));
        // The questionnaire without an answer does not keep the test from being ready.
        QVERIFY(reread.readyStart());

        QVERIFY(reread.saveXml());
        QString where;
        // A stored path that carried the name of its own working folder would differ between the
        // two files and fail here. Order of attributes and white space do not matter to sameTree.
        QVERIFY2(sameTree(rootOf(project() + "/config.xml"), rootOf(other.path() + "/config.xml"), &where),
                 qPrintable(where));
    }

    void malformedXmlGivesTheDefaults()
    {
        writeConfig("<test version=\"1\"><layer is_main_page=\"1\"><settings>");
        LirraPageModel model;
        // Shuffle is on by default, so it is turned off first; otherwise the check below could not
        // tell a reset from a value left alone.
        model.setShuffle(false);
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        model.changeProject(project());
        // The handler is put back before the first check, because a failing QCOMPARE returns from
        // the function at once and would leave collect installed for the tests that follow.
        qInstallMessageHandler(previous);
        QCOMPARE(model.countPages(), 0);
        QVERIFY(model.shuffle());
        QVERIFY(model.showResult());
        QVERIFY(!model.saveResult());
        QCOMPARE(model.grades(), (QList<int>{87, 66, 42, 2, 0}));
        const QStringList failures = g_messages.filter("Failed to load xml document.");
        // One failure gives one message, and that single message has to hold the line, the column
        // and the reason together.
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().contains("line:"));
        QVERIFY(failures.first().contains("column:"));
        QVERIFY(failures.first().contains("error:"));
    }

    // Nesting is checked before a tree is built: 30,000 levels would exhaust
    // the parser's stack. A page just within the limit is still read.
    void nestingHasALimit_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("pages");
        QTest::newRow("30000 levels") << 30000 << 0;
        // This row and the next differ by a single level, so a limit that is off by one fails one
        // of them.
        QTest::newRow("one level too deep") << configxml::kMaxDepth + 1 << 0;
        QTest::newRow("at the limit") << configxml::kMaxDepth << 1;
    }
    void nestingHasALimit()
    {
        QFETCH(int, depth);
        QFETCH(int, pages);
        // "test" is the first level and the page's "layer" the deepest.
        const int wrappers = depth - 2;
        // With a depth of 30000 there are 29998 wrappers, which with "test" and "layer" make up
        // the full depth. The page in the accepted row is found beneath all its wrappers, so pages
        // need not be children of the root.
        writeConfig("<test>" + QString("<g>").repeated(wrappers) + "<layer/>" + QString("</g>").repeated(wrappers)
                    + "</test>");
        LirraPageModel model;
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        model.changeProject(project());
        qInstallMessageHandler(previous);
        QCOMPARE(model.countPages(), pages);
        QCOMPARE(g_messages.filter("Failed to load xml document.").size(), pages == 0 ? 1 : 0);
        // The two outcomes differ in grades as well: a refused file leaves the defaults, while an
        // accepted file without settings leaves an empty list.
        QCOMPARE(model.grades(), pages == 0 ? LirraPageModel::defaultGrades() : QList<int>{});
    }

    // Weights of every page kind are numbers of 0 to kMaxWeight points; a
    // stored value beyond that range reads as the default, and text that is
    // no number as 0.
    void weightsAreBounded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<int>("weight");
        // Each kind gets the same ten rows, so a bound kept for one kind of page and missed for
        // another shows under that kind's name.
        for (const char *kind : {"single", "multi", "text"}) {
            const QString k = QString::fromLatin1(kind);
            // Without the attribute a page weighs 1, which is the default the out-of-range rows
            // fall back to.
            QTest::addRow("%s none", kind) << k << QString() << 1;
            QTest::addRow("%s 0", kind) << k << "weight=\"0\"" << 0;
            QTest::addRow("%s at the top", kind) << k << QString("weight=\"%1\"").arg(configxml::kMaxWeight)
                                                 << configxml::kMaxWeight;
            QTest::addRow("%s one above", kind) << k << QString("weight=\"%1\"").arg(configxml::kMaxWeight + 1) << 1;
            QTest::addRow("%s -1", kind) << k << "weight=\"-1\"" << 1;
            QTest::addRow("%s int max", kind) << k << "weight=\"2147483647\"" << 1;
            QTest::addRow("%s int min", kind) << k << "weight=\"-2147483648\"" << 1;
            // Too many digits for an int must count as out of range and give 1. The row with "x"
            // gives 0, so the reader has to tell a number that does not fit from text that is no
            // number.
            QTest::addRow("%s twenty digits", kind) << k << "weight=\"99999999999999999999\"" << 1;
            QTest::addRow("%s blanks", kind) << k << "weight=\" 7 \"" << 7;
            QTest::addRow("%s no number", kind) << k << "weight=\"x\"" << 0;
        }
    }
    void weightsAreBounded()
    {
        QFETCH(QString, kind);
        QFETCH(QString, attribute);
        QFETCH(int, weight);
        // All three values go into one call of arg, which fills the places in a single pass. An
        // empty attribute leaves a blank in the tag and the XML stays well formed.
        writeConfig(QString("<test><layer uuid=\"%1\"><question type=\"%2\" text=\"Q\" %3><answer text=\"a\" correct=\"1\"/>"
                            "</question></layer></test>").arg(kUuidA, kind, attribute));
        LirraPageModel model;
        model.changeProject(project());
        QCOMPARE(model.countPages(), 1);
        QCOMPARE(model.itemByIndex(0)->weight(), weight);
    }

    // Two pages of the largest weight a file could hold, one answered right:
    // each weighs the default, and the score is half, not an overflow.
    void hugeStoredWeightsScoreAsTheDefault()
    {
        writeConfig(QString("<test><layer uuid=\"%1\"><question type=\"single\" text=\"Q\" weight=\"2147483647\">"
                            "<answer text=\"a\" correct=\"1\"/><answer text=\"b\" correct=\"0\"/></question></layer>"
                            "<layer uuid=\"%2\"><question type=\"single\" text=\"Q\" weight=\"-2147483646\">"
                            "<answer text=\"a\" correct=\"1\"/><answer text=\"b\" correct=\"0\"/></question></layer></test>")
                        .arg(kUuidA, kUuidB));
        LirraPageModel model;
        model.changeProject(project());
        QCOMPARE(model.countPages(), 2);
        // Answer 0 is the one marked correct, so this page earns its weight; the next line picks
        // answer 1, marked wrong, and earns nothing.
        model.castToSingleTest(model.itemByIndex(0))->setAnswer(0, true);
        model.castToSingleTest(model.itemByIndex(1))->setAnswer(1, true);
        model.setGrades(LirraPageModel::defaultGrades()); // a file without settings has none
        // With both weights read as 1 the score is 1 of 2, or 50 percent. Kept as stored, the two
        // weights would add up to 1 while the right answer alone earned 2147483647.
        QCOMPARE(model.score().percent, 50);
        // The default limits are 87, 66, 42, 2 and 0. A score of 50 misses the first two and
        // reaches 42, the third, which stands for grade 3 when counting down from 5.
        QCOMPARE(model.score().grade, 3);
    }

    // Texts are bounded in nesting as they are read, whichever page holds them.
    void nestedTablesInTextsAreFlattenedOnRead()
    {
        // The tags are written as entities because a bare "<" is not allowed in an attribute; the
        // parser turns them back into twenty opened tables. None of them is closed, so the reader
        // cannot count on balanced markup.
        const QString tables = QString("&lt;table&gt;&lt;tr&gt;&lt;td&gt;").repeated(20) + "x";
        writeConfig(QString("<test><layer is_main_page=\"1\"><test_name text=\"%2\"/><test_description text=\"D\"/></layer>"
                            "<layer uuid=\"%1\"><question type=\"single\" text=\"%2\">"
                            "<answer text=\"%2\" correct=\"1\"/></question></layer></test>").arg(kUuidA, tables));
        LirraPageModel model;
        model.changeProject(project());
        QCOMPARE(model.countPages(), 1);
        auto *page = model.castToSingleTest(model.itemByIndex(0));
        // The same text was stored as a question, an answer and the title, so each of the three
        // ways in is checked.
        for (const QString &text : {page->question(), page->answerText(0), model.mainPage()->title()}) {
            // Twenty levels come down to three, and the text inside the innermost cell is kept
            // rather than dropped with the tables.
            QCOMPARE(text.count("<table>"), 3);
            QVERIFY(text.endsWith("x"));
        }
    }

    // Twenty pages share one folder: separating them would copy it nineteen
    // times, more than the whole test holds, so the file is refused and
    // nothing is copied.
    void sharedIdentitiesBeyondTheBoundAreRefused()
    {
        const QString shared = QString("/content/") + kUuidA + "/big.bin";
        writeFile(project() + shared, QByteArray(200000, 'x'));
        QString layers;
        for (int i = 0; i < 20; ++i)
            layers += QString("<layer uuid=\"%1\"><image path=\"%2\"/></layer>").arg(kUuidA, shared);
        writeConfig("<test><layer is_main_page=\"1\"/>" + layers + "</test>");
        // A non-empty result is the reason for refusing. Nineteen copies of 200,000 bytes would be
        // 3,800,000 bytes, against the 200,000 the folder holds. The question can be asked before
        // any model reads the project.
        QVERIFY(!configxml::refusal(project()).isEmpty());
        LirraPageModel model;
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        model.changeProject(project());
        qInstallMessageHandler(previous);
        QCOMPARE(model.countPages(), 0);
        // The refusal is reported once for the whole file, not once for each page that shares the
        // folder.
        QCOMPARE(g_messages.filter("refused").size(), 1);
        QDirIterator it(project() + "/content", {"*.bin"}, QDir::Files, QDirIterator::Subdirectories);
        int copies = 0;
        for (; it.hasNext(); it.next())
            ++copies;
        // The one file left is the original; a copy made before the refusal would be counted here
        // as well.
        QCOMPARE(copies, 1);

        // Two pages sharing it cost one copy, which the test can afford.
        writeConfig(QString("<test><layer uuid=\"%1\"><image path=\"%2\"/></layer><layer uuid=\"%1\"><image path=\"%2\"/></layer></test>")
                        .arg(kUuidA, shared));
        // The same folder with a changed file is judged afresh, and the model that met the refusal
        // can go on to read it.
        QVERIFY(configxml::refusal(project()).isEmpty());
        model.changeProject(project());
        QCOMPARE(model.countPages(), 2);
        // A missing picture gives an empty path and so zero bytes, which fails the comparison
        // instead of reading past the end of the list.
        QCOMPARE(readFile(model.itemByIndex(1)->picture().value(0)).size(), 200000);
    }

    // The title page is cleared, not replaced, between tests: nothing of the
    // test before, its identity included, may stay on it.
    void theTitlePageStartsCleanForEveryTest()
    {
        writeFile(project() + "/content/" + kUuidA + "/x.png", "x");
        writeConfig(QString("<test><layer is_main_page=\"1\" uuid=\"%1\"><image path=\"/content/%1/x.png\"/>"
                            "<sound path=\"/content/%1/sound.ogg\"/><background path=\"/content/%1/x.png\"/>"
                            "<test_name text=\"X\"/></layer></test>").arg(kUuidA));
        LirraPageModel model;
        model.changeProject(project());
        // These two checks show that the first test really filled the title page; without them the
        // empty values further down would prove nothing.
        QCOMPARE(model.mainPage()->uuid(), QString(kUuidA));
        QCOMPARE(model.mainPage()->picture().size(), 1);

        QTemporaryDir other;
        QDir(other.path()).mkpath("content/" + QString(kUuidA));
        // In the second test the old title's identity belongs to an ordinary page, and the title
        // has none. Had the title kept the old one, both would claim the same folder.
        writeFile(other.path() + "/config.xml",
                  QString("<test><layer is_main_page=\"1\"><test_name text=\"Y\"/></layer>"
                          "<layer uuid=\"%1\"><question type=\"single\" text=\"Q\"/></layer></test>").arg(kUuidA).toUtf8());
        model.changeProject(other.path());
        LirraMainPage *title = model.mainPage();
        QCOMPARE(title->title(), QString("Y"));
        // The file names no identity for the title, so it gets a new one, and the folder for it
        // must exist as well.
        QVERIFY(title->uuid() != QString(kUuidA));
        QVERIFY(title->picture().isEmpty());
        QVERIFY(title->sound().isEmpty());
        // "-1" is what a title page without a background element holds; the path from the test
        // before must be gone.
        QCOMPARE(title->background(), QString("-1"));
        QCOMPARE(model.itemByIndex(0)->uuid(), QString(kUuidA));
        QVERIFY(QFileInfo(title->contentFolder()).isDir());
        // The folder the old identity had in the new test stays the page's.
        QVERIFY(QFileInfo(other.path() + "/content/" + kUuidA).isDir());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Whatever the reader accepts, what it writes reads back to the same
    // document; a page writes its picture list once.
    void readingAndWritingIsAFixedPoint_data()
    {
        QTest::addColumn<QString>("body");
        const QString a = kUuidA, b = kUuidB;
        // Five pictures stand in four places: two loose, two in one gallery and one after it. The
        // page may write them back in one element only, in an order that then stays the same.
        QTest::newRow("free page with several picture elements")
            << QString("<layer uuid=\"%1\"><image path=\"/content/%1/1.png\"/><text text=\"t\"/>"
                       "<image path=\"/content/%1/2.png\"/><img_gallery><image path=\"/content/%1/3.png\"/>"
                       "<image path=\"/content/%1/4.png\"/></img_gallery><image path=\"/content/%1/5.png\"/></layer>").arg(a);
        // Text, video and background each occur twice here, so the reader has to settle on a
        // result that a second reading does not change again.
        QTest::newRow("free page with repeated blocks")
            << QString("<layer uuid=\"%1\"><text text=\"one\"/><video path=\"https://example.invalid/v\"/>"
                       "<text text=\"two\"/><video path=\"https://example.invalid/w\"/><background type=\"cell1\"/>"
                       "<background type=\"line2\"/></layer>").arg(a);
        QTest::newRow("choice page with pictures in two elements")
            << QString("<layer uuid=\"%1\"><img_gallery><image path=\"/content/%1/1.png\"/><image path=\"/content/%1/2.png\"/></img_gallery>"
                       "<image path=\"/content/%1/3.png\"/><question type=\"multi\" text=\"Q\"><answer text=\"a\" correct=\"1\"/></question></layer>").arg(a);
        // The two title pages hold different elements, and the second has no identity though its
        // picture lies in the folder of the first.
        QTest::newRow("two title pages, the last one first")
            << QString("<layer uuid=\"%1\"><question type=\"text\" text=\"T\"/></layer>"
                       "<layer is_main_page=\"1\" uuid=\"%2\"><image path=\"/content/%2/1.png\"/><test_name text=\"A\"/></layer>"
                       "<layer is_main_page=\"1\"><image path=\"/content/%2/2.png\"/><test_description text=\"D\"/></layer>").arg(a, b);
        // Three layers claim one identity, and one of them lies inside another, so both the
        // separation of folders and the nesting have to settle in the first save.
        QTest::newRow("shared identities and a nested page")
            << QString("<layer uuid=\"%1\"><question type=\"single\" text=\"Q\"/><layer uuid=\"%1\"/></layer>"
                       "<layer uuid=\"%1\"><image path=\"/content/%1/1.png\"/></layer>").arg(a);
        // The list is longer than the five grades of the default, and its last entry has no limit
        // written.
        QTest::newRow("seven grades") << QString("<settings><grades><g min_percent=\"90\"/><g min_percent=\"80\"/><g min_percent=\"70\"/>"
                                                 "<g min_percent=\"60\"/><g min_percent=\"50\"/><g min_percent=\"40\"/><g/></grades></settings>");
        QTest::newRow("nothing but the root") << QString();
    }
    void readingAndWritingIsAFixedPoint()
    {
        QFETCH(QString, body);
        writeConfig("<test version=\"1\">" + body + "</test>");
        LirraPageModel model;
        model.changeProject(project());
        QVERIFY(model.saveXml());
        // Kept before the second save overwrites the file. The first save may differ from the body
        // written by hand; only the second is held to the first.
        const QByteArray first = readFile(project() + "/config.xml");
        model.changeProject(project());
        QVERIFY(model.saveXml());
        QString where;
        QVERIFY2(sameTree(rootOf(project() + "/config.xml"), testsupport::parseElement(QString::fromUtf8(first)), &where),
                 qPrintable(where));
        const QDomElement root = rootOf(project() + "/config.xml");
        for (QDomElement layer = root.firstChildElement("layer"); !layer.isNull(); layer = layer.nextSiblingElement("layer")) {
            int pictureElements = 0;
            // The comparison adds 0 or 1 for each child, so a loose image and a gallery count
            // alike.
            for (QDomElement child = layer.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
                pictureElements += child.tagName() == "image" || child.tagName() == "img_gallery";
            // A page without pictures has no such element, so the bound is at most one and not
            // exactly one.
            QVERIFY(pictureElements <= 1);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void missingFileGivesTheDefaults()
    {
        LirraPageModel model;
        // The folder holds no config.xml at all, since init makes only "content". The outcome is
        // the same set of grades as for a file that does not parse.
        model.changeProject(project());
        QCOMPARE(model.countPages(), 0);
        QCOMPARE(model.grades(), (QList<int>{87, 66, 42, 2, 0}));
    }

    void settingsAreRead_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("saveResult");
        QTest::addColumn<bool>("showResult");
        QTest::addColumn<QList<int>>("grades");
        // Shuffle is read from "enable", the other two switches from "enabled". Files are written
        // with the same two spellings, so they must not be made alike on one side alone.
        QTest::newRow("all on") << "<settings><grades><grade min_percent=\"80\"/><grade min_percent=\"60\"/><grade min_percent=\"40\"/>"
                                   "<grade min_percent=\"20\"/><grade min_percent=\"0\"/></grades><shuffle enable=\"1\"/>"
                                   "<save_result enabled=\"1\"/><show_result enabled=\"1\"/></settings>"
                                << true << true << true << QList<int>{80, 60, 40, 20, 0};
        // The spelling "enabled" is not taken for shuffle, so it stays off although the value is
        // 1.
        QTest::newRow("shuffle written as enabled") << "<settings><shuffle enabled=\"1\"/><save_result enabled=\"0\"/></settings>"
                                                    << false << false << false << QList<int>{};
        // Grades are taken by their place in the list and not by element name, and one without a
        // limit counts as 0. Three entries stay three.
        QTest::newRow("three grades of any name") << "<settings><grades><a min_percent=\"70\"/><b min_percent=\"40\"/><c/></grades></settings>"
                                                  << false << false << false << QList<int>{70, 40, 0};
        // A readable file without settings turns all three switches off and has no grades, unlike
        // a missing or damaged file, which gives the defaults.
        QTest::newRow("no settings") << "" << false << false << false << QList<int>{};
        // The value is read as a number: 7 is not zero and means on, while "x" is no number, reads
        // as 0 and means off.
        QTest::newRow("non-zero is on") << "<settings><shuffle enable=\"7\"/><show_result enabled=\"x\"/></settings>"
                                        << true << false << false << QList<int>{};
    }
    void settingsAreRead()
    {
        QFETCH(QString, settings);
        QFETCH(bool, shuffle);
        QFETCH(bool, saveResult);
        QFETCH(bool, showResult);
        QFETCH(QList<int>, grades);
        writeConfig("<test version=\"1\"><layer is_main_page=\"1\"/>" + settings + "</test>");
        LirraPageModel model;
        model.changeProject(project());
        QCOMPARE(model.shuffle(), shuffle);
        QCOMPARE(model.saveResult(), saveResult);
        QCOMPARE(model.showResult(), showResult);
        QCOMPARE(model.grades(), grades);
    }

    void pagesAreFoundByTheirElements()
    {
        writeConfig(QString("<test><layer uuid=\"%1\"><question type=\"single\" text=\"Q\"/></layer>"
                            "<layer><question type=\"essay\"/></layer>"
                            "<group><layer><question type=\"text\" text=\"T\"/></layer></group>"
                            "<layer/>"
                            "<layer><question type=\"multi\"/></layer>"
                            "<layer is_main_page=\"1\" uuid=\"%2\"><test_name text=\"Имя\"/><test_description text=\"Д\"/></layer>"
                            "</test>").arg(kUuidA, kUuidB));
        LirraPageModel model;
        QSignalSpy count(&model, &LirraPageModel::countPagesChanged);
        model.changeProject(project());
        // Of the six layers the one with the unknown question type "essay" gives no page and the
        // title page is kept apart, which leaves four. They are numbered in document order, and
        // the one inside "group" takes its place among the others.
        QCOMPARE(model.countPages(), 4);
        QCOMPARE(model.itemByIndex(0)->type(), int(LirraTestType::Single));
        QCOMPARE(model.itemByIndex(1)->type(), int(LirraTestType::Text));
        // A layer with nothing in it is a free page, not an error. It differs from the "essay"
        // layer, which has a question the reader does not know.
        QCOMPARE(model.itemByIndex(2)->type(), int(LirraTestType::Empty));
        QCOMPARE(model.itemByIndex(3)->type(), int(LirraTestType::Multi));
        QCOMPARE(model.mainPage()->title(), QString("Имя"));
        QCOMPARE(model.mainPage()->uuid(), QString(kUuidB));
        QCOMPARE(model.currentTestIndex(), -1);
    }

    void sharedIdentitiesGetFoldersOfTheirOwn()
    {
        const QString shared = QString("/content/") + kUuidA + "/p.png";
        writeFile(project() + shared, "picture");
        writeConfig(QString("<test><layer is_main_page=\"1\"/>"
                            "<layer uuid=\"%1\"><image path=\"%2\"/><question type=\"single\" text=\"Q\"/></layer>"
                            "<layer uuid=\"%1\"><image path=\"%2\"/><question type=\"single\" text=\"Q\"/></layer>"
                            "</test>").arg(kUuidA, shared));
        LirraPageModel model;
        model.changeProject(project());
        QCOMPARE(model.countPages(), 2);
        LirraCustomTest *first = model.itemByIndex(0);
        LirraCustomTest *second = model.itemByIndex(1);
        QVERIFY(first->uuid() != second->uuid());
        // The slash at the end matters: without it a folder whose name merely begins with the same
        // characters would pass too.
        QVERIFY(second->picture().first().startsWith(second->contentFolder() + "/"));
        QCOMPARE(readFile(second->picture().first()), QByteArray("picture"));
        model.remove(0);
        // Whatever the removed page does as it is destroyed has to happen before the next line, or
        // the check would pass simply because the files had not been touched yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The former second page now has index 0. Its picture must outlive the first page, which
        // holds only if the picture was copied and not shared.
        QCOMPARE(readFile(model.itemByIndex(0)->picture().first()), QByteArray("picture"));
    }

    void shortGradeListsAreWrittenWithFive()
    {
        writeConfig("<test><layer is_main_page=\"1\"/><settings><grades><grade min_percent=\"70\"/><grade min_percent=\"1\"/></grades></settings></test>");
        LirraPageModel model;
        model.changeProject(project());
        // The model keeps the two grades as read; the list is filled up only on the way to the
        // file.
        QCOMPARE(model.grades(), (QList<int>{70, 1}));
        QVERIFY(model.saveXml());
        const QDomElement grades = rootOf(project() + "/config.xml").firstChildElement("settings").firstChildElement("grades");
        QStringList values;
        for (QDomElement g = grades.firstChildElement(); !g.isNull(); g = g.nextSiblingElement())
            values << g.attribute("min_percent");
        // The third and fourth places repeat the last limit given, 1, and the fifth is 0, so each
        // percentage from 0 up has a grade and the limits do not rise along the list.
        QCOMPARE(values, QStringList({"70", "1", "1", "1", "0"}));
    }

    void emptyTestWritesTitleAndSettingsOnly()
    {
        LirraPageModel model;
        model.changeProject(project());
        QVERIFY(model.saveXml());
        const QDomElement root = rootOf(project() + "/config.xml");
        QCOMPARE(root.tagName(), QString("test"));
        QCOMPARE(root.attribute("version"), QString("1"));
        // The two children are the title page's layer and the settings, so an empty test must not
        // bring a page along.
        QCOMPARE(root.childNodes().size(), 2);
        QCOMPARE(root.firstChildElement().attribute("is_main_page"), QString("1"));
        const QDomElement settings = root.firstChildElement("settings");
        // With no file to read, the model's defaults are what gets written: shuffle and showing
        // the result are on, saving the result is off.
        QCOMPARE(settings.firstChildElement("shuffle").attribute("enable"), QString("1"));
        QCOMPARE(settings.firstChildElement("show_result").attribute("enabled"), QString("1"));
        QCOMPARE(settings.firstChildElement("save_result").attribute("enabled"), QString("0"));
    }

    void aFailedWriteIsReported()
    {
        LirraPageModel model;
        // A working folder that cannot exist: a file stands in its way.
        writeFile(project() + "/blocker", "x");
        // No folder can be made beneath a plain file, whatever rights the user running the test
        // has, so the write fails on each machine alike.
        model.changeProject(project() + "/blocker/folder");
        // The spy is attached after changeProject, so the count below belongs to the save alone. A
        // failed save is told twice over, by its result and by one signal.
        QSignalSpy failed(&model, &LirraPageModel::saveFailed);
        QVERIFY(!model.saveXml());
        QCOMPARE(failed.count(), 1);
    }
};

// Fonts are used on the title page, so the test needs a GUI application object; the guiless
// variant would give only a core one.
QTEST_MAIN(TestLirraConfigXml)
#include "tst_lirraconfigxml.moc"
