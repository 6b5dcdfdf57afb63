// The free content page's ordered blocks and the title page's texts, on
// their own and through config.xml.

#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/lirramainpage.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Direct children only, in document order. Text and comments between them are passed over, and a
// null element gives an empty list.
QStringList childTags(const QDomElement &element)
{
    QStringList tags;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        tags << child.tagName();
    return tags;
}

// Turns a braced list of block kinds into the QList<int> that blocks() is compared with. The
// parentheses of the call also keep the commas in the list from splitting the arguments of
// QCOMPARE.
QList<int> kinds(std::initializer_list<int> list) { return QList<int>(list); }

} // namespace

// One group of tests works on a single page object, built from a null element for a fresh page or
// from a layer for a stored one, and watches its blocks, texts and signals. The other goes through
// roundTrip, which saves a whole model and reads it in a second folder. The working folder is new
// for each test function, since pages put their files below it.
class TestLirraFreeAndTitlePages : public QObject
{
    Q_OBJECT

private:
    // init assigns a new folder, which removes the one of the previous test. There is no cleanup
    // function, so objects local to a test are gone before their folder is.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString project() const { return m_dir->path(); }

    // A page written into a model's config.xml and read back in another folder.
    template <typename Setup>
    LirraPageModel *roundTrip(Setup setup, QTemporaryDir &other)
    {
        {
            // This model lives in a scope of its own, so its pages are gone before the second
            // model reads. The second one can then rely on nothing but the copied files.
            LirraPageModel model;
            model.changeProject(project());
            setup(model);
            // A failed save gives nullptr, which the caller has to check before it uses the
            // result.
            if (!model.saveXml())
                return nullptr;
            // Before the pages go: a page that goes takes its folder along.
            copyTree(project(), other.path());
        }
        // The test object is the parent merely as a safety net for a check that fails early. The
        // caller deletes the model itself, while "other" still exists.
        auto *reread = new LirraPageModel(this);
        reread->changeProject(other.path());
        return reread;
    }

    // Only files are listed, so the folder of each target is created on the way and empty folders
    // are not carried over. The paths keep their leading slash after the cut, so neither argument
    // may end in one.
    static void copyTree(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + file.mid(from.size());
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(project()).mkpath("content");
    }

    void appendAddsEachKindOnce()
    {
        // A null element stands for a page that has not been stored yet; it starts without blocks.
        LirraEmptyTest page(project(), QDomElement());
        QSignalSpy counts(&page, &LirraEmptyTest::countChanged);
        page.appendContent(LirraResourceType::Text);
        page.appendContent(LirraResourceType::Text);
        page.appendContent(LirraResourceType::Video);
        QCOMPARE(page.blocks(), kinds({LirraResourceType::Text, LirraResourceType::Video}));
        // The repeated text block is ignored and gives no signal, so three calls make two signals,
        // the last of them carrying the new count of 2.
        QCOMPARE(counts.count(), 2);
        QCOMPARE(counts.last().at(0).toInt(), 2);
        QCOMPARE(page.order(LirraResourceType::Video), 1);
        // order gives the position of a kind among the blocks, and -1 for a kind the page does not
        // have.
        QCOMPARE(page.order(LirraResourceType::Picture), -1);
        // An index beyond the last block is answered with Picture, so the result alone does not
        // prove that such a block exists.
        QCOMPARE(page.contentType(5), int(LirraResourceType::Picture));
        QVERIFY(page.hasAnswer());
        // A free page has nothing to answer and counts as answered from the start; the setter
        // cannot take that back.
        page.setHasAnswer(false);
        QVERIFY(page.hasAnswer());
        QVERIFY(page.passedTest());
    }

    void newTextBlockHasTheDefaultFormat()
    {
        LirraEmptyTest page(project(), QDomElement());
        page.appendContent(LirraResourceType::Text);
        // Text, font, colour and alignment are all moved off their defaults first. Otherwise a
        // block that inherited the old format could not be told from a fresh one.
        page.setText("old");
        page.setFont(QFont("Arial", 40));
        page.setColor(QColor("#ff0000"));
        page.setAligment(Qt::AlignRight);
        page.remove(0);
        QCOMPARE(page.text(), QString());
        page.appendContent(LirraResourceType::Text);
        QCOMPARE(page.text(), QString());
        QCOMPARE(page.font().family(), QString("Calibri"));
        QCOMPARE(page.font().pointSize(), 18);
        QCOMPARE(page.aligment(), int(Qt::AlignLeft));
        QCOMPARE(page.color(), QColor("#353637"));
    }

    // An empty page and an empty picture block count as filled. A text block needs text, and a
    // video block needs a link, which need not have been resolved to a playable address.
    void filled_data()
    {
        QTest::addColumn<QList<int>>("blocks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("filled");
        QTest::newRow("no blocks") << QList<int>() << "" << "" << true;
        QTest::newRow("empty text") << kinds({LirraResourceType::Text}) << "" << "" << false;
        QTest::newRow("text") << kinds({LirraResourceType::Text}) << "a" << "" << true;
        QTest::newRow("video without link") << kinds({LirraResourceType::Video}) << "" << "" << false;
        QTest::newRow("video link not resolved") << kinds({LirraResourceType::Video}) << "" << "https://v.example/1" << true;
        QTest::newRow("picture block without pictures") << kinds({LirraResourceType::Picture}) << "" << "" << true;
    }
    void filled()
    {
        QFETCH(QList<int>, blocks);
        QFETCH(QString, text);
        QFETCH(QString, link);
        QFETCH(bool, filled);
        LirraEmptyTest page(project(), QDomElement());
        for (int kind : blocks)
            page.appendContent(kind);
        // The text is set whether or not the page has a text block, while the link is set only
        // when the row gives one, so the row without a link never calls that setter.
        page.setText(text);
        if (!link.isEmpty())
            page.setSourceVideo(link);
        QCOMPARE(page.filled(), filled);
    }

    // A block is taken out and put back at the target index. From P, V, T a move from 0 to 2 gives
    // V, T, P, and one from 2 to 0 gives T, P, V; neither is a mere swap of the two ends.
    void move_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("moves");
        const int P = LirraResourceType::Picture, V = LirraResourceType::Video, T = LirraResourceType::Text;
        QTest::newRow("first to last") << 0 << 2 << kinds({V, T, P}) << 1;
        QTest::newRow("last to first") << 2 << 0 << kinds({T, P, V}) << 1;
        QTest::newRow("onto itself") << 1 << 1 << kinds({P, V, T}) << 0;
        // With three blocks the last index is 2. A target of 3 is refused rather than taken as the
        // end, and no signal is sent.
        QTest::newRow("outside") << 0 << 3 << kinds({P, V, T}) << 0;
    }
    void move()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, order);
        QFETCH(int, moves);
        LirraEmptyTest page(project(), QDomElement());
        page.appendContent(LirraResourceType::Picture);
        page.appendContent(LirraResourceType::Video);
        page.appendContent(LirraResourceType::Text);
        QSignalSpy orderChanged(&page, &LirraEmptyTest::orderChanged);
        page.move(from, to);
        QCOMPARE(page.blocks(), order);
        QCOMPARE(orderChanged.count(), moves);
    }

    void removingBlocksClearsTheirContent()
    {
        writeFile(project() + "/in/a.png", "a");
        writeFile(project() + "/in/b.png", "b");
        LirraEmptyTest page(project(), QDomElement());
        page.appendContent(LirraResourceType::Text);
        page.setText("keep me not");
        page.appendContent(LirraResourceType::Picture);
        page.setPicture({project() + "/in/a.png", project() + "/in/b.png"});
        // The paths are kept here because picture() is empty after the removal, and the check on
        // the disk still needs them.
        const QStringList files = page.picture();
        QCOMPARE(files.size(), 2);
        QVERIFY(QFileInfo::exists(files.first()));
        // Index 1 is the picture block. Removing it empties the page's picture list and deletes
        // the files behind it, while the text block keeps its content.
        page.remove(1);
        QCOMPARE(page.blocks(), kinds({LirraResourceType::Text}));
        QVERIFY(page.picture().isEmpty());
        QVERIFY(!QFileInfo::exists(files.first()));
        QCOMPARE(page.text(), QString("keep me not"));

        QSignalSpy counts(&page, &LirraEmptyTest::countChanged);
        // The page has no video block, yet countChanged is sent with the unchanged count of 1.
        // Receivers therefore cannot take the signal as proof that something was removed.
        page.removeType(LirraResourceType::Video);
        QCOMPARE(page.blocks(), kinds({LirraResourceType::Text}));
        QCOMPARE(counts.count(), 1);
        QCOMPARE(counts.first().at(0).toInt(), 1);
        page.removeType(LirraResourceType::Text);
        QVERIFY(page.blocks().isEmpty());
        QCOMPARE(page.text(), QString());
    }

    // Unlike remove, clear drops the blocks and the text but keeps the page's pictures. It resets
    // the model as a whole, with one modelReset and one countChanged carrying 0.
    void clearLeavesThePictures()
    {
        writeFile(project() + "/in/a.png", "a");
        LirraEmptyTest page(project(), QDomElement());
        page.appendContent(LirraResourceType::Picture);
        page.setPicture({project() + "/in/a.png"});
        page.appendContent(LirraResourceType::Text);
        page.setText("x");
        QSignalSpy counts(&page, &LirraEmptyTest::countChanged);
        QSignalSpy resets(&page, &QAbstractItemModel::modelReset);
        page.clear();
        QVERIFY(page.blocks().isEmpty());
        QCOMPARE(page.rowCount(), 0);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(counts.count(), 1);
        QCOMPARE(counts.first().at(0).toInt(), 0);
        QCOMPARE(page.picture().size(), 1);
        QCOMPARE(page.text(), QString());
    }

    void freePageElementKeepsTheBlockOrder()
    {
        writeFile(project() + "/in/a.png", "a");
        writeFile(project() + "/in/b.png", "b");
        writeFile(project() + "/in/s.ogg", "s");
        LirraEmptyTest page(project(), QDomElement());
        page.appendContent(LirraResourceType::Text);
        page.setText("Прочитайте");
        page.appendContent(LirraResourceType::Picture);
        page.setPicture({project() + "/in/a.png", project() + "/in/b.png"});
        page.appendContent(LirraResourceType::Video);
        QDomDocument document;
        const QDomElement layer = page.writeXml(document);
        // The background comes first, then the blocks in their order on the page. Two pictures are
        // written as one "img_gallery" in the place of the picture block.
        QCOMPARE(childTags(layer), (QStringList{"background", "text", "img_gallery", "video"}));
        // The video block has no link but is still written, because reading rebuilds the list of
        // blocks from the elements.
        QCOMPARE(layer.firstChildElement("video").attribute("path"), QString());

        LirraEmptyTest reread(project(), layer);
        QCOMPARE(reread.blocks(), page.blocks());
        QCOMPARE(reread.text(), QString("Прочитайте"));
        QCOMPARE(reread.color(), QColor("#353637"));
    }

    // Attributes missing from a stored text fall back one by one: the size of 20 is taken from the
    // element, while colour and alignment get the defaults of a new block.
    void textWithoutColourReadsTheDefault()
    {
        const QDomElement layer = parseElement(
            "<layer uuid=\"{11111111-2222-3333-4444-555555555555}\"><text text=\"t\" font_size=\"20\"/></layer>");
        LirraEmptyTest page(project(), layer);
        QCOMPARE(page.color(), QColor("#353637"));
        QCOMPARE(page.font().pointSize(), 20);
        QCOMPARE(page.aligment(), int(Qt::AlignLeft));
    }

    void freeAndTitlePagesRoundTripThroughConfigXml()
    {
        writeFile(project() + "/in/a.png", "a");
        writeFile(project() + "/in/b.png", "b");
        QTemporaryDir other;
        // The setup runs inside roundTrip once the project is open. It captures this because
        // project() is needed to name the pictures.
        LirraPageModel *reread = roundTrip([this](LirraPageModel &model) {
            LirraMainPage *title = model.mainPage();
            title->setTitle("Контрольная");
            title->setTitleFont(QFont("Calibri", 48, QFont::Bold));
            // Given in capitals and expected in small letters below, since the colour comes back
            // in the normal form of QColor.
            title->setTitleColor("#AB12CD");
            title->setTitleAligment(Qt::AlignHCenter);
            title->setDescription("Седьмой класс");
            title->setDescriptionColor(QColor("#123456"));
            title->setDescriptionAligment(Qt::AlignJustify);

            model.append();
            model.changeTestType(0, LirraTestType::Empty);
            auto *free = model.castToEmptyTest(model.itemByIndex(0));
            // The blocks are appended as video, text, picture. The order read back must be this
            // one and not an order fixed by kind.
            free->appendContent(LirraResourceType::Video);
            free->setSourceVideo("https://video.example/1");
            free->appendContent(LirraResourceType::Text);
            free->setText("Текст");
            free->setColor(QColor("#aa0000"));
            free->setAligment(Qt::AlignRight);
            free->appendContent(LirraResourceType::Picture);
            free->setPicture({project() + "/in/a.png", project() + "/in/b.png"});
            free->setBackground("1");

            model.append(); // a free page without blocks, with no background
        }, other);
        // Null here means that saving failed, and the test stops before the pointer is used.
        QVERIFY(reread);

        LirraMainPage *title = reread->mainPage();
        QCOMPARE(title->title(), QString("Контрольная"));
        QCOMPARE(title->titleFont().pointSize(), 48);
        QVERIFY(title->titleFont().bold());
        QCOMPARE(title->titleColor(), QString("#ab12cd"));
        QCOMPARE(int(title->titleAligment()), int(Qt::AlignHCenter));
        QCOMPARE(title->description(), QString("Седьмой класс"));
        QCOMPARE(title->descriptionColor(), QString("#123456"));
        QCOMPARE(int(title->descriptionAligment()), int(Qt::AlignJustify));
        QVERIFY(title->filled());

        QCOMPARE(reread->countPages(), 2);
        auto *free = reread->castToEmptyTest(reread->itemByIndex(0));
        QCOMPARE(free->type(), int(LirraTestType::Empty));
        QCOMPARE(free->blocks(), kinds({LirraResourceType::Video, LirraResourceType::Text, LirraResourceType::Picture}));
        QCOMPARE(free->sourceVideo(), QString("https://video.example/1"));
        QCOMPARE(free->text(), QString("Текст"));
        QCOMPARE(free->color(), QColor("#aa0000"));
        QCOMPARE(free->aligment(), int(Qt::AlignRight));
        QCOMPARE(free->picture().size(), 2);
        QVERIFY(QFileInfo::exists(free->picture().first()));
        QCOMPARE(free->background(), QString("1"));

        auto *bare = reread->castToEmptyTest(reread->itemByIndex(1));
        QCOMPARE(bare->type(), int(LirraTestType::Empty));
        QVERIFY(bare->blocks().isEmpty());
        // A page that was never given a background reads back as "-1", the same value a page
        // without one has in memory.
        QCOMPARE(bare->background(), QString("-1"));
        // Deleted by hand so that the model goes before "other", which holds its files. Left to
        // its parent, it would outlive that folder.
        delete reread;
    }

    void titlePageClearGivesItsFormats()
    {
        LirraMainPage page;
        QSignalSpy updates(&page, &LirraMainPage::updateContent);
        page.setTitle("x");
        page.clear();
        // The spy saw both calls, so the single signal is from clear; setTitle sends none.
        QCOMPARE(updates.count(), 1);
        QCOMPARE(page.title(), QString());
        QCOMPARE(page.titleFont().family(), QString("Calibri"));
        QCOMPARE(page.titleFont().pointSize(), 48);
        QCOMPARE(page.titleFont().weight(), 75);
        QCOMPARE(int(page.titleAligment()), int(Qt::AlignHCenter));
        QCOMPARE(page.titleColor(), QString("#1f75de"));
        QCOMPARE(page.descriptionFont().pointSize(), 24);
        QCOMPARE(page.descriptionFont().weight(), int(QFont::Normal));
        QCOMPARE(int(page.descriptionAligment()), int(Qt::AlignHCenter));
        QCOMPARE(page.descriptionColor(), QString("#949494"));
        // The title page is filled only when both texts are there, and clear leaves both empty.
        // The steps below add them one at a time.
        QVERIFY(!page.filled());
        page.setTitle("Title");
        QVERIFY(!page.filled());
        page.setDescription("Description");
        QVERIFY(page.filled());
    }

    void titlePageElement()
    {
        LirraMainPage page;
        page.clear();
        page.setTitle("T");
        page.setDescription("D");
        QSignalSpy updates(&page, &LirraMainPage::updateContent);
        page.setTitleColor("#ABCDEF");
        QCOMPARE(page.titleColor(), QString("#abcdef"));
        // Setters do not send updateContent, which is kept for changes of the whole content by
        // clear or readXml.
        QCOMPARE(updates.count(), 0);
        QDomDocument document;
        const QDomElement layer = page.writeXml(document);
        QCOMPARE(layer.attribute("is_main_page"), QString("1"));
        const QStringList tags = childTags(layer);
        QCOMPARE(tags.first(), QString("background"));
        // The two texts close the layer whatever comes between them and the background.
        QCOMPARE(tags.mid(tags.size() - 2), (QStringList{"test_name", "test_description"}));
        const QDomElement name = layer.firstChildElement("test_name");
        QCOMPARE(name.attribute("font_size"), QString("48"));
        QCOMPARE(name.attribute("font_style"), QString("bold"));
        QCOMPARE(layer.firstChildElement("test_description").attribute("text_align"), QString("center"));

        // An alignment word that names none keeps the title's alignment.
        QDomElement odd = layer.cloneNode(true).toElement();
        // The clone is a deep copy, so the layer written above stays as it was.
        odd.firstChildElement("test_name").setAttribute("text_align", "middle");
        // Moved away from the centre, which clear had set. Right surviving the read shows that the
        // present value is kept, not replaced by a default.
        page.setTitleAligment(Qt::AlignRight);
        page.readXml(odd);
        QCOMPARE(updates.count(), 1);
        QCOMPARE(int(page.titleAligment()), int(Qt::AlignRight));
        QCOMPARE(page.title(), QString("T"));
    }

    void titlePageWithoutTextsIsNotReady()
    {
        const QDomElement layer = parseElement(
            "<layer uuid=\"{11111111-2222-3333-4444-555555555555}\" is_main_page=\"1\">"
            "<test_name text=\"T\" font_color=\"nonsense\"/></layer>");
        LirraMainPage page;
        // clear sets the size to 24, the alignment to the centre and the colour to a grey. With no
        // "test_description" in the layer, reading replaces these by 18, left and black, so a
        // missing element does not leave the cleared format in place.
        page.clear();
        page.readXml(layer);
        QCOMPARE(page.title(), QString("T"));
        // A colour name that cannot be understood gives black and does not hinder the reading of
        // the title's text.
        QCOMPARE(page.titleColor(), QString("#000000"));
        QCOMPARE(page.description(), QString());
        QCOMPARE(page.descriptionFont().pointSize(), 18);
        QCOMPARE(int(page.descriptionAligment()), int(Qt::AlignLeft));
        QCOMPARE(page.descriptionColor(), QString("#000000"));
        QVERIFY(!page.filled());
    }
};

// No GUI application is started: the tests use fonts and colours only as values and open no
// window.
QTEST_GUILESS_MAIN(TestLirraFreeAndTitlePages)
#include "tst_lirrafreeandtitlepages.moc"
