// The page model: pages and navigation, player mode, scoring and grades,
// previews and printing, changing project.

#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirramultitest.h"
#include "testmaker/pages/lirrasingletest.h"
#include "testmaker/pages/lirratexttest.h"
#include "tests/testmaker/testsupport.h"

#include <QAbstractItemModelTester>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

// Drives LirraPageModel through its public calls, with no QML and with real files in a temporary
// folder. init() makes the folder, its content and preview subfolders and a new model pointed at
// them; cleanup() takes them down after each test and each data row. Tests fill the model through
// build(), readyPage() or append(), then judge it by return values, signals and files on disk.
// Pages leave by deferred deletion, so a test that checks their end calls deleteLaterNow() first.
class TestLirraPageModel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;
    LirraPageModel *m_model = nullptr;

    // A test body does not return to the event loop, so objects given to deleteLater() would
    // outlive the checks on them. Sending the posted DeferredDelete events carries the deletions
    // out here; the null receiver means the events of every object.
    void deleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // "P2": a choice page of weight 2 answered right, "F1" one answered
    // wrong, "T1"/"t1" a typed page right/wrong, "Q" a questionnaire, "E" a free page.
    void build(const QStringList &pages)
    {
        for (const QString &code : pages) {
            // Read before append(), so it is the row the new page is about to get.
            const int index = m_model->rowCount();
            m_model->append();
            if (code.startsWith('E')) {
                m_model->changeTestType(index, LirraTestType::Empty);
            } else if (code.startsWith('Q') || code.startsWith('T') || code.startsWith('t')) {
                m_model->changeTestType(index, LirraTestType::Text);
                auto *text = m_model->castToTextTest(m_model->itemByIndex(index));
                // A questionnaire is a typed page left without a stored answer, so there is
                // nothing to compare and no weight to set.
                if (code.startsWith('Q'))
                    continue;
                text->appendAnswer();
                text->setAnswerText(0, "yes");
                // The stored answer is "yes" and the right one is typed as "YES", so a "T" page
                // scores only while the comparison ignores case.
                text->setCurrentAnswer(code.startsWith('T') ? "YES" : "no");
                text->setWeight(code.mid(1).toInt());
            } else {
                // append() repeats the kind of the page before it, so a choice page that follows
                // "E", "Q" or "T" has to be changed first.
                if (m_model->itemByIndex(index)->type() != LirraTestType::Single)
                    m_model->changeTestType(index, LirraTestType::Single);
                auto *page = m_model->castToSingleTest(m_model->itemByIndex(index));
                page->appendAnswer();
                page->setAnswerText(0, "a");
                page->setAnswerCorrect(0, true);
                // setAnswerCorrect() marks the key and setAnswer() the choice made. With "P" both
                // are true; with "F" the correct answer stays unticked, which makes the page
                // wrong.
                page->setAnswer(0, code.startsWith('P'));
                // Everything after the letter is the weight, sign included: "P2" gives 2 and
                // "F-2147483646" gives -2147483646.
                page->setWeight(code.mid(1).toInt());
            }
        }
    }

    static QStringList repeat(const QString &code, int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << code;
        return list;
    }

    // Gives a choice page the question and the correct answer that readyStart() asks for. A page
    // of another kind returns false, so the caller's QVERIFY stops the test instead of a null
    // pointer being used.
    bool readyPage(int index)
    {
        auto *page = m_model->castToSingleTest(m_model->itemByIndex(index));
        if (!page)
            return false;
        page->setQuestion("Q");
        page->appendAnswer();
        page->setAnswerText(0, "a");
        page->setAnswerCorrect(0, true);
        return true;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        // No project manager takes part here, so the test makes the subfolders itself before the
        // model is pointed at them.
        QDir(m_dir->path()).mkpath("content");
        QDir(m_dir->path()).mkpath("preview/editor");
        QDir(m_dir->path()).mkpath("preview/player");
        m_model = new LirraPageModel;
        m_model->changeProject(m_dir->path());
    }
    void cleanup()
    {
        // The order matters: deleting the model may leave pages waiting for deletion, and pages
        // remove their own content folders as they go, so the temporary folder is deleted last.
        delete m_model;
        deleteLaterNow();
        delete m_dir;
    }

    // The expected grade is 5 minus the index of the first threshold the percentage reaches, and
    // at least 1. With the defaults 66 misses 87 and meets 66 at index 1, so 5 - 1 = 4; 1 misses
    // the first four and meets 0 at index 4, so the grade is 1.
    void scoring_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QList<int>>("grades");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("grade");
        const QList<int> defaults{87, 66, 42, 2, 0};
        // 2 of 3 points is 66.67 percent and 66 is expected: the fraction is cut off, not rounded.
        QTest::newRow("weights 1 and 2, second right") << QStringList{"F1", "P2"} << defaults << 66 << 4;
        // 29 and 57 are picked for their arithmetic: in floating point 0.29 * 100 and 0.57 * 100
        // fall just below the whole number and would be cut to 28 and 56.
        QTest::newRow("29 of 100") << repeat("P1", 29) + repeat("F1", 71) << defaults << 29 << 2;
        QTest::newRow("57 of 100") << repeat("P1", 57) + repeat("F1", 43) << defaults << 57 << 3;
        QTest::newRow("all right") << QStringList{"P1", "T1"} << defaults << 100 << 5;
        // Thresholds are inclusive: 87 reaches the first one, while 86 drops to the next.
        QTest::newRow("87 is a 5") << repeat("P1", 87) + repeat("F1", 13) << defaults << 87 << 5;
        QTest::newRow("86 is a 4") << repeat("P1", 86) + repeat("F1", 14) << defaults << 86 << 4;
        QTest::newRow("42 is a 3") << repeat("P1", 42) + repeat("F1", 58) << defaults << 42 << 3;
        QTest::newRow("2 is a 2") << repeat("P1", 2) + repeat("F1", 98) << defaults << 2 << 2;
        QTest::newRow("1 is a 1") << repeat("P1", 1) + repeat("F1", 99) << defaults << 1 << 1;
        QTest::newRow("none right") << QStringList{"F1", "t1"} << defaults << 0 << 1;
        QTest::newRow("free and questionnaire pages skipped") << QStringList{"E", "Q", "P1", "F1"} << defaults << 50 << 3;
        // The total weight is 0 here and in the "weight 0 only" row, so the percentage must come
        // out as 0 without a division by that total.
        QTest::newRow("nothing scored") << QStringList{"E", "Q"} << defaults << 0 << 1;
        QTest::newRow("weight 0 only") << QStringList{"P0"} << defaults << 0 << 1;
        QTest::newRow("four grades, 95") << repeat("P1", 19) + repeat("F1", 1) << QList<int>{90, 80, 70, 60} << 95 << 5;
        // 13 of 20 is 65, which first reaches 60 at index 3, so the grade is 5 - 3 = 2. In the
        // next row 50 reaches no threshold and gets 1.
        QTest::newRow("four grades, 65") << repeat("P1", 13) + repeat("F1", 7) << QList<int>{90, 80, 70, 60} << 65 << 2;
        QTest::newRow("four grades, 50") << QStringList{"P1", "F1"} << QList<int>{90, 80, 70, 60} << 50 << 1;
        // 50 reaches only 45, at index 6; 5 - 6 = -1 is raised to 1.
        QTest::newRow("long list never below 1") << QStringList{"P1", "F1"} << QList<int>{95, 90, 80, 70, 60, 55, 45} << 50 << 1;
        QTest::newRow("long list, sixth step") << repeat("P1", 56) + repeat("F1", 44) << QList<int>{95, 90, 80, 70, 60, 55, 45} << 56 << 1;
        QTest::newRow("empty list") << QStringList{"P1"} << QList<int>{} << 100 << 1;
        // Weights set on the pages themselves are not bounded: the sums are.
        QTest::newRow("sum beyond int, half right") << QStringList{"P2147483647", "F2147483647"} << defaults << 50 << 3;
        // The total is 4294967294, more than a 32-bit int holds, so the weights must be added up
        // in a wider type.
        QTest::newRow("sum beyond int, all right") << QStringList{"P2147483647", "P2147483647"} << defaults << 100 << 5;
        // The total is 2147483647 - 2147483646 = 1 while the points won are 2147483647, so the
        // percentage has to be held at 100.
        QTest::newRow("right beyond the total") << QStringList{"P2147483647", "F-2147483646"} << defaults << 100 << 5;
    }
    void scoring()
    {
        QFETCH(QStringList, pages);
        QFETCH(QList<int>, grades);
        QFETCH(int, percent);
        QFETCH(int, grade);
        build(pages);
        m_model->setGrades(grades);
        QSignalSpy result(m_model, &LirraPageModel::calculatedResult);
        m_model->calcResult();
        // One call must give one signal; its two arguments are the percentage and the grade.
        QCOMPARE(result.count(), 1);
        QCOMPARE(result.first().at(0).toInt(), percent);
        QCOMPARE(result.first().at(1).toInt(), grade);
    }

    void appendTakesTheLastKind()
    {
        // Follows the model's signals during the test and reports a row change that is announced
        // wrongly or does not match the row count.
        QAbstractItemModelTester tester(m_model);
        QSignalSpy count(m_model, &LirraPageModel::countPagesChanged);
        m_model->append();
        QCOMPARE(m_model->itemByIndex(0)->type(), int(LirraTestType::Single));
        m_model->changeTestType(0, LirraTestType::Text);
        m_model->append();
        QCOMPARE(m_model->itemByIndex(1)->type(), int(LirraTestType::Text));
        // 256 is Qt::UserRole. The number and the role name are pinned together, since QML finds
        // the role by its name.
        QCOMPARE(m_model->data(m_model->index(1), 256).toInt(), int(LirraTestType::Text));
        QCOMPARE(m_model->roleNames().value(256), QByteArray("TestDisplayRole"));
        QCOMPARE(m_model->countPages(), 2);
        QCOMPARE(count.count(), 2);
        // Appending does not select the new page: -1 stands for the title page, as the
        // itemByIndex(-1) check below shows. An index past the end gives null instead.
        QCOMPARE(m_model->currentTestIndex(), -1);
        QVERIFY(!m_model->itemByIndex(2));
        QCOMPARE(m_model->itemByIndex(-1), static_cast<LirraCustomTest *>(m_model->mainPage()));
    }

    void cloneRemoveMoveAndChangeType()
    {
        QAbstractItemModelTester tester(m_model);
        build({"P1", "F1", "P1"});
        auto *second = m_model->itemByIndex(1);
        // The copy goes right behind its source and becomes the current page, so copying row 1 of
        // three selects row 2 of four.
        m_model->clone(1);
        QCOMPARE(m_model->countPages(), 4);
        QCOMPARE(m_model->currentTestIndex(), 2);
        QVERIFY(m_model->currentTest() != second);
        QCOMPARE(m_model->castToSingleTest(m_model->currentTest())->answerText(0), QString("a"));
        // The title page cannot be copied; the count stays at 4.
        m_model->clone(-1);
        QCOMPARE(m_model->countPages(), 4);

        // The rows are the first page, the second, its copy and the third. Taking row 0 to row 3
        // leaves the second page in front.
        m_model->move(0, 3);
        QCOMPARE(m_model->itemByIndex(0), second);
        // Neither a move onto the same row nor one past the end may disturb the rows. The model
        // tester is still watching both calls.
        m_model->move(1, 1);
        m_model->move(0, 9);

        // QPointer turns null when the object is destroyed, which lets the test tell "out of the
        // model" from "deleted".
        QPointer<LirraCustomTest> removed = m_model->itemByIndex(0);
        m_model->setCurrentTestIndex(2);
        m_model->remove(0);
        // Row 2 was current and row 0 was removed, yet the selection still returns to the title
        // page.
        QCOMPARE(m_model->currentTestIndex(), -1);
        QCOMPARE(m_model->countPages(), 3);
        QVERIFY(removed);
        deleteLaterNow();
        QVERIFY(!removed);

        QPointer<LirraCustomTest> old = m_model->itemByIndex(1);
        // Asking for the kind the page already has, or for the title page's kind, keeps the same
        // object.
        m_model->changeTestType(1, LirraTestType::Single);
        m_model->changeTestType(1, LirraTestType::Main);
        QCOMPARE(m_model->itemByIndex(1), old.data());
        m_model->changeTestType(1, LirraTestType::Multi);
        QCOMPARE(m_model->itemByIndex(1)->type(), int(LirraTestType::Multi));
        // The index was -1 after the removal, so changing the kind also selects the page.
        QCOMPARE(m_model->currentTest(), m_model->itemByIndex(1));
        deleteLaterNow();
        QVERIFY(!old);

        // With an index, clear() turns that one page into a free page; without one, as in
        // gradesAndSettings(), it resets the settings.
        m_model->clear(1);
        QCOMPARE(m_model->itemByIndex(1)->type(), int(LirraTestType::Empty));
        QCOMPARE(m_model->currentTest(), m_model->itemByIndex(1));
    }

    void readyStartAndAnswers()
    {
        QVERIFY(!m_model->readyStart());
        m_model->mainPage()->setTitle("T");
        m_model->mainPage()->setDescription("D");
        QVERIFY(!m_model->readyStart()); // no pages
        m_model->append();
        QVERIFY(!m_model->readyStart());
        QVERIFY(readyPage(0));
        QVERIFY(m_model->readyStart());
        // Only the agreement between the model and its single page is checked here, not whether an
        // untouched page counts as answered.
        QVERIFY(m_model->hasAllAnsweres() == m_model->itemByIndex(0)->hasAnswer());
        m_model->castToSingleTest(m_model->itemByIndex(0))->setAnswer(0, true);
        QVERIFY(m_model->hasAllAnsweres());
    }

    void playerModeResetsAndShuffles()
    {
        build({"P1"});
        m_model->append();
        m_model->changeTestType(1, LirraTestType::Text);
        auto *text = m_model->castToTextTest(m_model->itemByIndex(1));
        text->appendAnswer();
        // Of the two answers only the second gets a text. Entering player mode drops the empty
        // one, which leaves just "x".
        text->appendAnswer();
        text->setAnswerText(1, "x");
        auto *choice = m_model->castToSingleTest(m_model->itemByIndex(0));
        // Page 0 already has answer "a" at index 0, so this makes eight answers. They have 40320
        // orders, so a shuffle will hardly leave them as they were, and the order found after
        // leaving player mode tells something.
        for (int i = 1; i < 8; ++i) {
            choice->appendAnswer();
            choice->setAnswerText(i, QString::number(i));
        }
        m_model->setCurrentTestIndex(1);
        QSignalSpy player(m_model, &LirraPageModel::playerChanged);
        m_model->setPlayer(true);
        QCOMPARE(player.count(), 1);
        QCOMPARE(m_model->currentTestIndex(), -1);
        QVERIFY(!choice->hasAnswer());
        QVERIFY(!choice->currentAnswer(0) && !choice->currentAnswer(1));
        QCOMPARE(text->answerTexts(), QStringList{"x"});
        // Setting the mode it already has sends no second signal.
        m_model->setPlayer(true);
        QCOMPARE(player.count(), 1);
        m_model->setPlayer(false);
        QCOMPARE(choice->answerText(0), QString("a"));
        QCOMPARE(choice->answerText(7), QString("7"));
    }

    void previewsGoToThePageAndModeOfTheirMoment()
    {
        build({"P1", "P1"});
        QImage grab(1280, 720, QImage::Format_RGB32);
        grab.fill(Qt::blue);
        const QString first = m_model->itemByIndex(0)->previewUuid();
        QSignalSpy shown(m_model, &LirraPageModel::showPreviewImage);
        // Asked for on page 0 in the editor; the grab lands after the walk moved on.
        m_model->setPlayer(true);
        m_model->setCurrentTestIndex(1);
        // The model is now in player mode on page 1, but the identity and the flag given here
        // decide: the image goes to page 0 among the editor previews, and the signal reports index
        // 0.
        const QString file = m_model->savePreview(grab, first, false);
        QCOMPARE(file, m_dir->path() + "/preview/editor/" + first + ".jpg");
        // Page previews are scaled down from 1280 to 300 pixels wide.
        QCOMPARE(QImage(file).width(), 300);
        QCOMPARE(shown.last().at(0).toInt(), 0);

        // Without an identity the current page and mode are used, here page 1 in the player.
        const QString title = m_model->savePreview(grab);
        QCOMPARE(title, m_dir->path() + "/preview/player/" + m_model->itemByIndex(1)->previewUuid() + ".jpg");
        m_model->setCurrentTestIndex(-1);
        QCOMPARE(QImage(m_model->savePreview(grab)).width(), 1280); // title page in the player keeps its size

        // Player mode looks only among player previews.
        QVERIFY(m_model->getPreview(0).isEmpty());
        QCOMPARE(m_model->getPreview(1), QUrl::fromLocalFile(title).toString());
        QVERIFY(m_model->getPreview(5).isEmpty());
        m_model->setPlayer(false);
        QCOMPARE(m_model->getPreview(0), QUrl::fromLocalFile(file).toString());

        // A page that went meanwhile gets no preview.
        const QString gone = m_model->itemByIndex(1)->previewUuid();
        m_model->remove(1);
        QVERIFY(m_model->savePreview(grab, gone, false).isEmpty());

        m_model->clearPreviewDir("editor");
        QVERIFY(!QFileInfo::exists(file));
    }

    void previewsArePrintedOnePerPage()
    {
        build({"P1", "P1"});
        QImage grab(640, 360, QImage::Format_RGB32);
        grab.fill(Qt::red);
        // Starts at -1 so that the title page gets a preview too; together with the two pages that
        // makes the 3 printed pages expected below.
        for (int i = -1; i < 2; ++i) {
            m_model->setCurrentTestIndex(i);
            QVERIFY(!m_model->savePreview(grab).isEmpty());
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir->path() + "/out.pdf";
        printer.setOutputFileName(pdf);
        m_model->paintPreviews(&printer, QSize(1920, 1080));
        // Counts the page objects in the raw PDF. The line end in the pattern keeps "/Type
        // /Pages", the page tree node, out of the count.
        QCOMPARE(readFile(pdf).count("/Type /Page\n") + readFile(pdf).count("/Type /Page\r"), 3);
    }

    void soundSizeLimit()
    {
        const QString path = m_dir->path() + "/s.wav";
        // One byte under the limit passes and the limit itself does not. Both a plain path and a
        // file URL are accepted, and a missing file is refused.
        writeFile(path, QByteArray(9999999, 'x'));
        QVERIFY(m_model->checkFileSize(path));
        QVERIFY(m_model->checkFileSize(QUrl::fromLocalFile(path).toString()));
        writeFile(path + "2", QByteArray(10000000, 'x'));
        QVERIFY(!m_model->checkFileSize(path + "2"));
        QVERIFY(!m_model->checkFileSize(m_dir->path() + "/missing.wav"));
        QCOMPARE(m_model->limitSoundSize(), 10000000);
    }

    void gradesAndSettings()
    {
        QCOMPARE(m_model->grades(), (QList<int>{87, 66, 42, 2, 0}));
        QSignalSpy grades(m_model, &LirraPageModel::gradesChanged);
        m_model->setGrade(1, 70);
        // There are five thresholds, at indexes 0 to 4, so index 5 is ignored. setGrade() changes
        // a threshold without sending gradesChanged.
        m_model->setGrade(5, 1);
        QCOMPARE(m_model->grades(), (QList<int>{87, 70, 42, 2, 0}));
        QCOMPARE(grades.count(), 0);
        // A list equal to the current one, changed threshold included, sends no signal.
        m_model->setGrades({87, 70, 42, 2, 0});
        QCOMPARE(grades.count(), 0);
        m_model->setShuffle(false);
        m_model->setSaveResult(true);
        m_model->clear();
        QVERIFY(m_model->shuffle());
        QVERIFY(!m_model->saveResult());
        QCOMPARE(m_model->grades(), (QList<int>{87, 66, 42, 2, 0}));
    }

    void changingProjectLeavesThePageOnScreenAlive()
    {
        build({"P1"});
        m_model->setCurrentTestIndex(0);
        QPointer<LirraCustomTest> shown = m_model->currentTest();
        QSignalSpy current(m_model, &LirraPageModel::currentTestChanged);
        QTemporaryDir other;
        m_model->changeProject(other.path());
        // The change must be announced, as it is what tells QML to let go of the old page before
        // its deletion.
        QVERIFY(current.count() >= 1);
        QCOMPARE(m_model->currentTest(), static_cast<LirraCustomTest *>(m_model->mainPage()));
        QVERIFY(shown); // still there while QML lets go of it
        deleteLaterNow();
        QVERIFY(!shown);
    }

    void rereadingTheSameFolderKeepsTheMedia()
    {
        writeFile(m_dir->path() + "/a.png", "a");
        build({"P1"});
        m_model->itemByIndex(0)->setPicture({m_dir->path() + "/a.png"});
        const QString picture = m_model->itemByIndex(0)->picture().first();
        // Writes config.xml, from which changeProject() rebuilds the page with the same identity
        // and so the same content folder.
        QVERIFY(m_model->saveXml());
        m_model->changeProject(m_dir->path());
        // The old page is destroyed only now, when the new one already uses the same folder.
        // Removed pages normally take their folders along, so this is the point where the picture
        // could be lost.
        deleteLaterNow();
        QVERIFY(QFileInfo::exists(picture));
        QCOMPARE(m_model->itemByIndex(0)->picture(), QStringList{picture});
        // parseXml() replaces the pages of the open project in the same way, so the same check is
        // made for a direct call.
        m_model->parseXml(m_dir->path() + "/config.xml");
        deleteLaterNow();
        QVERIFY(QFileInfo::exists(picture));
    }

    void removedPagesTakeTheirFolders()
    {
        build({"P1"});
        const QString folder = m_model->itemByIndex(0)->contentFolder();
        QVERIFY(QFileInfo(folder).isDir());
        m_model->remove(0);
        deleteLaterNow();
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_MAIN(TestLirraPageModel)
#include "tst_lirrapagemodel.moc"
