// The typed-answer page: accepted answers, questionnaires, its "question" element.

#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/lirratexttest.h"
#include "tests/testmaker/testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace testsupport;

// Each case builds its own page or pages, so nothing carries over between slots. A page turns into
// a scored one through accept(), and the checks then look at the model rows, the questionnaire
// flag and the answered flag.
class TestLirraTextPage : public QObject
{
    Q_OBJECT

    static void accept(LirraTextTest &page, const QStringList &answers)
    {
        // appendAnswer() adds its row at the end, so the text goes to row rowCount() - 1. An empty
        // string in the list leaves a row with an empty text.
        for (const QString &answer : answers) {
            page.appendAnswer();
            page.setAnswerText(page.rowCount() - 1, answer);
        }
    }

private slots:
    void newPage()
    {
        // A new page has no answers and is therefore a questionnaire, which counts as answered
        // from the start. The question text alone makes it filled; answers are not needed for
        // that.
        LirraTextTest page;
        QCOMPARE(page.type(), int(LirraTestType::Text));
        QCOMPARE(page.questionFont().pointSize(), 24);
        // 75 is QFont::Bold on the 0 to 99 weight scale of Qt 5.
        QCOMPARE(page.questionFont().weight(), 75);
        QCOMPARE(page.questionColor(), QString("#1f75de"));
        QVERIFY(page.isQuestionnaire());
        QVERIFY(page.hasAnswer());
        QVERIFY(!page.filled());
        page.setQuestion("Столица?");
        QVERIFY(page.filled());
    }

    void typedAnswers_data()
    {
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passed");
        const QStringList cities{"Москва", "Moscow"};
        // Case is ignored for Cyrillic as well as Latin letters, and a match with one of the
        // accepted texts is enough.
        QTest::newRow("cyrillic lower case") << cities << "москва" << true;
        QTest::newRow("cyrillic upper case") << cities << "МОСКВА" << true;
        QTest::newRow("latin upper case") << cities << "MOSCOW" << true;
        // Blanks are not trimmed before the comparison, so one extra blank on either side fails.
        QTest::newRow("leading blank") << cities << " Moscow" << false;
        QTest::newRow("trailing blank") << cities << "Moscow " << false;
        QTest::newRow("empty") << cities << "" << false;
        QTest::newRow("other") << cities << "Париж" << false;
        // An accepted answer with an empty text makes a questionnaire, and a questionnaire does
        // not pass as a scored page whatever is typed. Nor does an empty text pass when there are
        // no answers.
        QTest::newRow("questionnaire") << QStringList{""} << "что угодно" << false;
        QTest::newRow("no answers") << QStringList{} << "" << false;
    }
    void typedAnswers()
    {
        QFETCH(QStringList, accepted);
        QFETCH(QString, typed);
        QFETCH(bool, passed);
        LirraTextTest page;
        accept(page, accepted);
        page.setCurrentAnswer(typed);
        QCOMPARE(page.passedTest(), passed);
    }

    void questionnaireFollowsTheAnswerTexts()
    {
        LirraTextTest page;
        // The tester follows the model's signals during the appends and removals below and fails
        // the test when they do not fit the row counts.
        QAbstractItemModelTester tester(&page);
        QSignalSpy questionnaire(&page, &LirraTextTest::isQuestionnaireChanged);
        page.appendAnswer();
        // The first append signals although the flag was true before it and still is.
        QCOMPARE(questionnaire.count(), 1);
        QVERIFY(page.isQuestionnaire());
        page.setAnswerText(0, "Москва");
        QVERIFY(!page.isQuestionnaire());
        page.appendAnswer();
        // The count stays at 1 through the text change and the second append.
        QCOMPARE(questionnaire.count(), 1);
        page.removeAnswer(0);
        // Row 0 held the only text; the row that is left is empty, so the page is a questionnaire
        // again.
        QVERIFY(page.isQuestionnaire());
        // Row 5 does not exist, and the call leaves the single row in place.
        page.removeAnswer(5);
        QCOMPARE(page.rowCount(), 1);
        // Roles start at Qt::UserRole, which is 256, so 258 is the third one.
        QCOMPARE(page.data(page.index(0), 258).value<QColor>(), QColor("#353637"));
    }

    void playerResetKeepsQuestionnairesAnswered()
    {
        LirraTextTest questionnaire;
        questionnaire.setCurrentAnswer("мнение");
        QSignalSpy typed(&questionnaire, &LirraTextTest::currentAnswerChanged);
        // On a questionnaire the reset wipes the typed text, with one signal, but the page stays
        // answered; otherwise an optional opinion would hold up the player.
        questionnaire.setHasAnswer(false);
        QVERIFY(questionnaire.hasAnswer());
        QVERIFY(questionnaire.currentAnswer().isEmpty());
        QCOMPARE(typed.count(), 1);

        LirraTextTest scored;
        accept(scored, {"4"});
        scored.setHasAnswer(false);
        QVERIFY(!scored.hasAnswer());
        // A wrong text counts as an answer too, and emptying the field afterwards does not take
        // that back.
        scored.setCurrentAnswer("5");
        QVERIFY(scored.hasAnswer());
        scored.setCurrentAnswer("");
        QVERIFY(scored.hasAnswer());
    }

    void emptyAnswersGoWhenThePlayerStarts()
    {
        LirraTextTest page;
        // Empty texts stand at the start, in the middle and at the end, so a removal that skips a
        // row after deleting one would show here.
        accept(page, {"", "a", "", "b", ""});
        page.clearEmptyAnsweres();
        QCOMPARE(page.answerTexts(), QStringList({"a", "b"}));
        page.clearAnsweres();
        QCOMPARE(page.rowCount(), 0);
        QVERIFY(!page.isQuestionnaire()); // left as it was
    }

    void writtenAndRead()
    {
        LirraTextTest page;
        page.setQuestion("Столица?");
        page.setWeight(2);
        accept(page, {"Москва", "Moscow"});
        page.setAnswerAligment(1, 4);
        QDomDocument document;
        // writeXml() returns the layer element with the question inside it, the same shape that
        // the reading constructor takes.
        const QDomElement layer = page.writeXml(document);
        const QDomElement question = layer.firstChildElement("question");
        QCOMPARE(question.attribute("type"), QString("text"));
        QCOMPARE(question.attribute("weight"), QString("2"));
        QCOMPARE(question.elementsByTagName("answer").size(), 2);
        QCOMPARE(question.firstChildElement().attribute("value"), QString("Москва"));
        QVERIFY(!question.firstChildElement().hasAttribute("text"));

        LirraTextTest copy(QString(), layer);
        QCOMPARE(copy.question(), QString("Столица?"));
        QCOMPARE(copy.weight(), 2);
        QCOMPARE(copy.answerTexts(), QStringList({"Москва", "Moscow"}));
        // Role 259 gives back the alignment set on row 1 before writing.
        QCOMPARE(copy.data(copy.index(1), 259).toInt(), 4);
        QVERIFY(!copy.isQuestionnaire());
        copy.setCurrentAnswer("moscow");
        QVERIFY(copy.passedTest());
    }

    void questionnaireIsWrittenWithOnePlaceholder()
    {
        LirraTextTest page;
        page.setQuestion("Ваше мнение?");
        QDomDocument document;
        const QDomElement layer = page.writeXml(document);
        // Without answers one answer element is still written, carrying just the value attribute.
        // Reading drops it again, so repeated saving and loading does not pile up empty rows.
        const QDomElement answer = layer.firstChildElement("question").firstChildElement("answer");
        QCOMPARE(answer.attributes().size(), 1);
        QVERIFY(answer.hasAttribute("value"));
        QVERIFY(answer.nextSiblingElement().isNull());
        LirraTextTest copy(QString(), layer);
        QCOMPARE(copy.rowCount(), 0);
        QVERIFY(copy.isQuestionnaire());
    }

    void readingRules()
    {
        // The children of the question are read whatever their tag, so x gives the answer "b",
        // while the empty value gives no row. With no font in the element the weight is 50,
        // QFont::Normal, and not the 75 of a new page.
        LirraTextTest page(QString(), parseElement(
            "<layer><question type=\"text\" text=\"Q\"><answer value=\"a\"/><x value=\"b\"/><answer value=\"\"/></question></layer>"));
        QCOMPARE(page.questionFont().weight(), 50);
        QCOMPARE(page.answerTexts(), QStringList({"a", "b"}));
        // A question of another type is passed over, and the page keeps an empty question and no
        // scoring.
        LirraTextTest other(QString(), parseElement("<layer><question type=\"single\" text=\"Q\"/></layer>"));
        QVERIFY(other.question().isEmpty());
        QVERIFY(other.isQuestionnaire());
    }

    void cloneKeepsScoring()
    {
        LirraTextTest page;
        page.setQuestion("Q");
        accept(page, {"a"});
        LirraTextTest copy;
        page.clone(&copy);
        QCOMPARE(copy.question(), QString("Q"));
        QCOMPARE(copy.answerTexts(), QStringList{"a"});
        QVERIFY(!copy.isQuestionnaire());
        // A page of another kind as the target gets no blocks from the clone.
        LirraEmptyTest free;
        page.clone(&free);
        QVERIFY(free.blocks().isEmpty());
    }
};

// The page holds fonts, which need a GUI application object, so the guiless main would not do.
QTEST_MAIN(TestLirraTextPage)
#include "tst_lirratextpage.moc"
