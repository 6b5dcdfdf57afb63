// Formatted text in attributes, and the single- and multiple-choice pages:
// editing, answer checking, shuffling, their "question" element.

#include "testmaker/pages/formattedtext.h"
#include "testmaker/pages/lirramultitest.h"
#include "testmaker/pages/lirrasingletest.h"
#include "tests/testmaker/testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

// Follows a question, its answers and their formatting from edits through the checks to an XML
// element and back. Pages are built either empty or from a project folder and a parsed layer
// element; the project folder is where their pictures are kept, so it has to exist before such a
// page is made. Data tables vary one rule at a time, and fill gives a page lettered answers with
// chosen right ones. Single and multiple choice share a base class, through which common steps run
// on both.
class TestLirraChoicePages : public QObject
{
    Q_OBJECT

private:
    // Qt Test calls init and cleanup around each test function and each data row, so project()
    // points to a new folder every time and is valid only between the two.
    QTemporaryDir *m_dir = nullptr;
    QString project() const { return m_dir->path(); }

    // Gives answer i the letter at that position, so index 0 is "A" and index 7 is "H". It
    // appends, so it expects a page without answers, and it overwrites the question with "Q".
    static void fill(LirraCheckAnswerTest &page, const QList<bool> &correct)
    {
        page.setQuestion("Q");
        for (int i = 0; i < correct.size(); ++i) {
            page.appendAnswer();
            page.setAnswerText(i, QString(QChar('A' + i)));
            page.setAnswerCorrect(i, correct.at(i));
        }
    }

private slots:
    void init() { m_dir = new QTemporaryDir; }
    void cleanup() { delete m_dir; }

    void fontStyleIsWritten_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QString>("style");
        // Weights are on the scale where 50 is normal, 57 medium, 63 demi-bold and 75 bold. The
        // word "bold" starts above medium, so 63 is written as bold and 57 is not.
        QTest::newRow("plain") << 50 << false << false << "";
        QTest::newRow("all") << 75 << true << true << "bold,italic,underline";
        QTest::newRow("demi-bold") << 63 << false << false << "bold";
        QTest::newRow("medium is not bold") << 57 << false << false << "";
        QTest::newRow("italic underline") << 50 << true << true << "italic,underline";
    }
    void fontStyleIsWritten()
    {
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(QString, style);
        QFont font("Calibri", 18, weight, italic);
        font.setUnderline(underline);
        QCOMPARE(formattedtext::fontStyleToString(font), style);
    }

    void fontStyleIsRead_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::newRow("empty") << "" << false << false << false;
        // Items are matched whole after splitting at the commas: the empty one between them is
        // skipped and the order does not matter.
        QTest::newRow("with an empty item") << "italic,,bold" << true << true << false;
        QTest::newRow("case matters") << "Bold,underline" << false << false << true;
        // The second item is " italic" with its leading blank, which matches no style word, so
        // only bold is set.
        QTest::newRow("blanks matter") << "bold, italic" << true << false << false;
    }
    void fontStyleIsRead()
    {
        QFETCH(QString, style);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        // Starts with all three styles on, so that a style absent from the string must be switched
        // off and not merely left alone. The "empty" row has to bring 75 back to 50.
        QFont font("Calibri", 18, 75, true);
        font.setUnderline(true);
        formattedtext::fontStyleFromString(font, style);
        QCOMPARE(font.weight(), bold ? 75 : 50);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(font.underline(), underline);
    }

    void alignmentRoundTrip_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("readBack");
        QTest::newRow("left") << 1 << "left" << 1;
        QTest::newRow("right") << 2 << "right" << 2;
        QTest::newRow("center") << 4 << "center" << 4;
        QTest::newRow("justify") << 8 << "justify" << 8;
        // 0x84 is Qt::AlignCenter, the horizontal 4 joined with a vertical flag. Although it
        // contains 4, the combined value is not written as "center" but as an empty word.
        QTest::newRow("other") << 0x84 << "" << 1;
    }
    void alignmentRoundTrip()
    {
        QFETCH(int, alignment);
        QFETCH(QString, word);
        QFETCH(int, readBack);
        FormattedText text;
        text.alignment = alignment;
        QDomDocument document;
        QDomElement element = document.createElement("e");
        formattedtext::write(element, text);
        QCOMPARE(element.attribute("text_align"), word);
        FormattedText read;
        // Differs from the default of a new record, so a field left untouched can be told from one
        // reset to left. In the "other" row this stays 2.
        read.alignment = Qt::AlignRight;
        formattedtext::read(element, read);
        // An empty word names no alignment: the record keeps what it had.
        QCOMPARE(read.alignment, word.isEmpty() ? int(Qt::AlignRight) : readBack);
        // A new record begins at 1, left, and the empty word leaves it there, which is why the
        // last row reads back 1 and not 0x84.
        FormattedText fresh;
        formattedtext::read(element, fresh);
        QCOMPARE(fresh.alignment, readBack);
    }

    void newPageDefaults()
    {
        LirraSingleTest page;
        QCOMPARE(page.type(), int(LirraTestType::Single));
        QCOMPARE(LirraMultiTest().type(), int(LirraTestType::Multi));
        QVERIFY(page.question().isEmpty());
        QCOMPARE(page.questionFont().family(), QString("Calibri"));
        QCOMPARE(page.questionFont().pointSize(), 24);
        QCOMPARE(page.questionFont().weight(), 75);
        QCOMPARE(page.questionColor(), QString("#1f75de"));
        QCOMPARE(int(page.questionAligment()), 1);
        QCOMPARE(page.rowCount(), 0);
        QVERIFY(!page.filled());
        // A page with no answers counts as passed although it is not filled, so neither result can
        // be used in place of the other.
        QVERIFY(page.passedTest());
    }

    void appendedAnswersTakeTheLastColour()
    {
        LirraSingleTest page;
        // Watches the model's signals while rows are added and fails the test if the announced
        // changes do not agree with the row count.
        QAbstractItemModelTester tester(&page);
        page.appendAnswer();
        page.appendAnswer();
        QCOMPARE(page.answerColor(0), QColor("#353637"));
        page.setAnswerColor(1, "#ff0000");
        page.setAnswerFont(1, QFont("Arial", 30));
        page.appendAnswer();
        // The new answer takes red from row 1, the last one before it, but not that row's Arial
        // 30: the font goes back to Calibri 18.
        QCOMPARE(page.answerColor(2), QColor("#ff0000"));
        QCOMPARE(page.answerFont(2).family(), QString("Calibri"));
        QCOMPARE(page.answerFont(2).pointSize(), 18);
        // The order value grows with each appended answer; the shuffle test uses it to recognise
        // an answer after its row has changed.
        QVERIFY(page.answers().at(0).order < page.answers().at(1).order);
        QCOMPARE(page.roleNames().value(262), QByteArray("AligmentDisplayRole"));
        QCOMPARE(page.data(page.index(2), 261).value<QColor>(), QColor("#ff0000"));
        // 261 gives the colour and 262 is the alignment role; 263 lies past the roles the model
        // answers, so the result is an invalid QVariant.
        QVERIFY(!page.data(page.index(2), 263).isValid());
        // Bad indexes: setters do nothing, getters answer the fallbacks.
        page.setAnswerText(7, "x");
        // The page has three rows here, so 7 and 9 lie past the end and -1 before the start. The
        // fallbacks are an empty text, an invalid colour and left alignment.
        QVERIFY(page.answerText(7).isEmpty());
        QVERIFY(!page.answerColor(-1).isValid());
        QCOMPARE(int(page.answerAligment(9)), 1);
    }

    void filled_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("correct");
        QTest::addColumn<bool>("filled");
        QTest::newRow("complete") << "Q" << QStringList{"a", "b"} << QList<bool>{false, true} << true;
        QTest::newRow("no question") << "" << QStringList{"a"} << QList<bool>{true} << false;
        QTest::newRow("no answers") << "Q" << QStringList{} << QList<bool>{} << false;
        // One empty text among the answers is enough to leave the page unfilled, even with a right
        // answer marked.
        QTest::newRow("an empty answer") << "Q" << QStringList{"a", ""} << QList<bool>{true, false} << false;
        QTest::newRow("none right") << "Q" << QStringList{"a", "b"} << QList<bool>{false, false} << false;
    }
    void filled()
    {
        QFETCH(QString, question);
        QFETCH(QStringList, texts);
        QFETCH(QList<bool>, correct);
        QFETCH(bool, filled);
        QDir(project()).mkpath("content");
        writeFile(project() + "/p.png", "p");
        LirraSingleTest page(project(), QDomElement());
        page.setQuestion(question);
        for (int i = 0; i < texts.size(); ++i) {
            page.appendAnswer();
            page.setAnswerText(i, texts.at(i));
            page.setAnswerCorrect(i, correct.at(i));
            page.setAnswerPicture(i, project() + "/p.png"); // a picture never stands in for text
        }
        QCOMPARE(page.filled(), filled);
    }

    void passedTest_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QList<bool>>("correct");
        QTest::addColumn<QList<bool>>("chosen");
        QTest::addColumn<bool>("passed");
        QTest::newRow("single right") << false << QList<bool>{false, true, false} << QList<bool>{false, true, false} << true;
        QTest::newRow("single wrong") << false << QList<bool>{false, true, false} << QList<bool>{true, false, false} << false;
        // Choosing nothing is a failure, since the right answer at index 1 stays unchosen.
        QTest::newRow("single nothing") << false << QList<bool>{false, true, false} << QList<bool>{false, false, false} << false;
        QTest::newRow("multi all right") << true << QList<bool>{true, false, true} << QList<bool>{true, false, true} << true;
        QTest::newRow("multi one missing") << true << QList<bool>{true, false, true} << QList<bool>{true, false, false} << false;
        // The chosen set must equal the right one: B is chosen in addition to A and C, and the
        // extra choice fails the page as surely as a missing one.
        QTest::newRow("multi one too many") << true << QList<bool>{true, false, true} << QList<bool>{true, true, true} << false;
    }
    void passedTest()
    {
        QFETCH(bool, multi);
        QFETCH(QList<bool>, correct);
        QFETCH(QList<bool>, chosen);
        QFETCH(bool, passed);
        LirraSingleTest single;
        LirraMultiTest multiple;
        // The cast gives both branches of the conditional the base type, so one reference can
        // stand for either page and the steps below need no second version.
        LirraCheckAnswerTest &page = multi ? static_cast<LirraCheckAnswerTest &>(multiple) : single;
        fill(page, correct);
        for (int i = 0; i < chosen.size(); ++i)
            page.setAnswer(i, chosen.at(i));
        QCOMPARE(page.passedTest(), passed);
    }

    void choosingMarksAnsweredAndResetClearsChoices()
    {
        LirraSingleTest page;
        fill(page, {true, false});
        QSignalSpy answered(&page, &LirraCustomTest::hasAnswerChanged);
        // Setting a choice to false still counts as answering, so the page is marked and the
        // signal sent although nothing is chosen.
        page.setAnswer(1, false);
        QVERIFY(page.hasAnswer());
        QCOMPARE(answered.count(), 1);
        page.setAnswer(0, true);
        // Clearing the mark also clears the choice made at index 0, but not the author's right
        // answer there, so the page can be taken again.
        page.setHasAnswer(false);
        QVERIFY(!page.hasAnswer());
        QVERIFY(!page.currentAnswer(0));
        QVERIFY(page.isCorrect(0));
    }

    void shuffleIsAPermutationAndRestores()
    {
        LirraMultiTest page;
        QAbstractItemModelTester tester(&page);
        fill(page, {true, false, true, false, false, true, false, true});
        // One choice is made before shuffling, so the loop can check that it travels with its
        // answer and does not stay at row 2.
        page.setAnswer(2, true);
        const QList<AnswerItem> original = page.answers();
        QSet<QString> orders;
        for (int round = 0; round < 20; ++round) {
            page.shuffle(true);
            QStringList texts;
            for (const AnswerItem &answer : page.answers()) {
                texts << answer.text;
                // Rows move, so the answer is looked up by its order value; text, right mark and
                // choice must still belong together.
                const auto same = std::find_if(original.begin(), original.end(),
                                               [&](const AnswerItem &o) { return o.order == answer.order; });
                QVERIFY(same != original.end());
                QCOMPARE(answer.text, same->text);
                QCOMPARE(answer.correct, same->correct);
                QCOMPARE(answer.currentAnswer, same->currentAnswer);
            }
            // Sorting removes the effect of the shuffle: a lost or doubled letter would show up as
            // a difference from A to H.
            QStringList sorted = texts;
            sorted.sort();
            QCOMPARE(sorted, QStringList({"A", "B", "C", "D", "E", "F", "G", "H"}));
            orders.insert(texts.join(""));
        }
        // Eight answers have 40320 possible orders, so with evenly spread shuffles twenty
        // identical rounds are practically impossible. A single order in the set means nothing was
        // shuffled.
        QVERIFY(orders.size() > 1);
        page.shuffle(false);
        for (int i = 0; i < original.size(); ++i)
            QCOMPARE(page.answerText(i), original.at(i).text);
    }

    void correctValuesAreRead_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("correct");
        // The attribute behaves as a number, not as a word: 1 and 2 are nonzero and mean right,
        // while "true" is no number and means wrong, like 0.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("2") << "2" << true;
        QTest::newRow("missing") << QString() << false;
    }
    void correctValuesAreRead()
    {
        QFETCH(QString, value);
        QFETCH(bool, correct);
        // A null value leaves the attribute out altogether, which is how the "missing" row differs
        // from an empty one. For "2" the answer element becomes text="a" correct="2".
        const QString attribute = value.isNull() ? QString() : " correct=\"" + value + "\"";
        LirraSingleTest page(project(), parseElement(
            "<layer><question type=\"single\"><answer text=\"a\"" + attribute + "/></question></layer>"));
        QCOMPARE(page.rowCount(), 1);
        QCOMPARE(page.isCorrect(0), correct);
    }

    void questionElementRoundTrip()
    {
        QDir(project()).mkpath("content");
        writeFile(project() + "/pic.png", "picture");
        LirraMultiTest page(project(), QDomElement());
        page.setQuestion("Какие города?");
        QFont font("Carlito", 30, 75, true);
        font.setUnderline(true);
        page.setQuestionFont(font);
        page.setQuestionColor("#123456");
        page.setQuestionAligment(4);
        page.setWeight(3);
        fill(page, {true, false});
        // Set again because fill has just replaced the question with "Q".
        page.setQuestion("Какие города?");
        page.setAnswerPicture(1, project() + "/pic.png");
        page.setAnswerAligment(0, 8);
        QDomDocument document;
        const QDomElement layer = page.writeXml(document);
        const QDomElement question = layer.firstChildElement("question");
        QCOMPARE(question.attribute("type"), QString("multi"));
        QCOMPARE(question.attribute("weight"), QString("3"));
        QCOMPARE(question.attribute("font_style"), QString("bold,italic,underline"));
        QCOMPARE(question.attribute("font_color"), QString("#123456"));
        QCOMPARE(question.attribute("text_align"), QString("center"));
        const QDomElement second = question.firstChildElement().nextSiblingElement();
        QCOMPARE(second.attribute("correct"), QString("0"));
        // The page answers with a full path, while the element holds it without the project
        // folder. Cutting off that prefix leaves a path that begins with "/content/", so a project
        // can be moved.
        QCOMPARE(second.attribute("picture"), page.answerPicture(1).mid(project().size()));
        // The stored name is a new identifier with the ending .jpg, although the source was
        // pic.png; neither the old name nor its ending survives.
        QVERIFY(QRegularExpression("^/content/\\{[^}]+\\}/\\{[0-9a-f-]{36}\\}\\.jpg$").match(second.attribute("picture")).hasMatch());

        // Reading into a second, empty project folder shows that nothing depends on the place the
        // element was written from.
        QTemporaryDir other;
        LirraMultiTest copy(other.path(), layer);
        QCOMPARE(copy.question(), QString("Какие города?"));
        QCOMPARE(copy.questionFont().family(), QString("Carlito"));
        QCOMPARE(copy.questionFont().pointSize(), 30);
        QVERIFY(copy.questionFont().bold() && copy.questionFont().italic() && copy.questionFont().underline());
        QCOMPARE(copy.questionColor(), QString("#123456"));
        QCOMPARE(int(copy.questionAligment()), 4);
        QCOMPARE(copy.weight(), 3);
        QCOMPARE(copy.rowCount(), 2);
        QCOMPARE(int(copy.answerAligment(0)), 8);
        QVERIFY(copy.isCorrect(0) && !copy.isCorrect(1));
        // The stored path is joined to the new project folder. No such file exists there, and the
        // path is still kept, so a reader of it must not take the file for granted.
        QCOMPARE(copy.answerPicture(1), other.path() + second.attribute("picture"));
    }

    void answerPicturesAreWrittenAsStored()
    {
        // A picture in another folder keeps its own path, not one rebuilt
        // from this page's identity.
        const QString stored = "/content/{99999999-2222-3333-4444-555555555555}/shared.v2.jpg";
        LirraSingleTest page(project(), parseElement(
            "<layer><question type=\"single\" text=\"Q\"><answer text=\"a\" picture=\"" + stored
            + "\" correct=\"1\"/></question></layer>"));
        QDomDocument document;
        QCOMPARE(page.writeXml(document).firstChildElement("question").firstChildElement().attribute("picture"), stored);
    }

    void readingRules()
    {
        // Missing style replaces the bold default, missing size gives 18,
        // any child counts as an answer, an unknown kind reads nothing.
        LirraSingleTest page(project(), parseElement(
            "<layer><question type=\"multi\" text=\"Q\" weight=\"x\"><answer text=\"a\"/><other text=\"b\"/></question></layer>"));
        QCOMPARE(page.questionFont().weight(), 50);
        QCOMPARE(page.questionFont().pointSize(), 18);
        QCOMPARE(page.rowCount(), 2);
        // "x" is not a number and reads as weight 0; the rest of the question is still read.
        QCOMPARE(page.weight(), 0);
        QCOMPARE(page.answerColor(0), QColor("#000000")); // a missing colour reads as black
        LirraSingleTest unknown(project(), parseElement("<layer><question type=\"text\" text=\"Q\"><answer text=\"a\"/></question></layer>"));
        QVERIFY(unknown.question().isEmpty());
        QCOMPARE(unknown.rowCount(), 0);
        // 24 is the size of a new page, not the 18 given for a missing size: the unknown kind is
        // passed over before any of the formatting is applied.
        QCOMPARE(unknown.questionFont().pointSize(), 24);
    }

    void unsafeAnswerPictureIsRefused()
    {
        // The two steps up from /content lead out of the project folder. The answer itself is kept
        // and only its picture is dropped.
        LirraSingleTest page(project(), parseElement(
            "<layer><question type=\"single\" text=\"Q\"><answer text=\"a\" picture=\"/content/../../x.jpg\"/></question></layer>"));
        QCOMPARE(page.rowCount(), 1);
        QVERIFY(page.answerPicture(0).isEmpty());
    }

    void answerPicturesAreCopiedFirstAndOwnedByEachPage()
    {
        QDir(project()).mkpath("content");
        writeFile(project() + "/one.png", "one");
        writeFile(project() + "/two.png", "two");
        // Created on the heap so that it can be deleted while the copy is still in use.
        auto *source = new LirraSingleTest(project(), QDomElement());
        fill(*source, {true, false});
        source->setAnswerPicture(0, project() + "/one.png");
        const QString first = source->answerPicture(0);
        // A failed copy keeps the picture the answer has.
        source->setAnswerPicture(0, project() + "/missing.png");
        QCOMPARE(source->answerPicture(0), first);
        QVERIFY(QFileInfo::exists(first));

        LirraMultiTest copy(project(), QDomElement());
        source->clone(&copy);
        QCOMPARE(copy.question(), QString("Q"));
        QCOMPARE(copy.rowCount(), 2);
        QVERIFY(copy.answerPicture(0).startsWith(copy.contentFolder() + "/"));
        QCOMPARE(copy.answers().at(0).order, source->answers().at(0).order);
        // The copy has a file of its own in its own content folder, so removing its picture must
        // leave the source's file on disk.
        copy.removeAnswerPicture(0);
        QVERIFY(QFileInfo::exists(first));
        copy.setAnswerPicture(0, project() + "/two.png");
        // Deleting the source page must not touch the copy's picture. The bytes "two" read back
        // unchanged also show that the file is copied as it is, whatever its ending.
        delete source;
        QCOMPARE(readFile(copy.answerPicture(0)), QByteArray("two"));
        // Read before the answer goes, because its path cannot be asked for afterwards. Removing
        // an answer also deletes its picture from disk.
        const QString kept = copy.answerPicture(0);
        copy.removeAnswer(0);
        QVERIFY(!QFileInfo::exists(kept));
    }
};

QTEST_MAIN(TestLirraChoicePages)
#include "tst_lirrachoicepages.moc"
