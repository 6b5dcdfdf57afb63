// The result report: its HTML fragments, the file naming, the PDF file on the
// desktop and what the page model feeds into it.

#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirramultitest.h"
#include "testmaker/pages/lirratexttest.h"
#include "testmaker/report/lirrahtmlbuilder.h"
#include "tests/testmaker/testsupport.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QHash>
#include <QtTest>
#include <functional>

using namespace testsupport;

using Steps = std::function<void(LirraHtmlBuilder &)>;
// QtTest carries column values as QVariant, so the std::function type must be known to the
// meta-type system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Steps)

namespace {

// Points the desktop of the XDG user folders somewhere for one test.
class DesktopGuard
{
public:
    // Qt looks up the desktop in user-dirs.dirs under the config folder, so writing one entry
    // there redirects it without touching the environment. The format wants an absolute path in
    // double quotes.
    explicit DesktopGuard(const QString &folder)
        : m_file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/user-dirs.dirs")
    {
        writeFile(m_file, "XDG_DESKTOP_DIR=\"" + folder.toUtf8() + "\"\n");
    }
    // With the file gone, the lookup falls back to its default. Guards share this one file, so
    // only one may be alive at a time.
    ~DesktopGuard() { QFile::remove(m_file); }

private:
    QString m_file;
};

// Returns the text of the whole PDF with every run of white space turned into one space, so the
// pieces searched for must use single spaces too. Without the tool, the hint is returned as the
// text and shows up in the caller's failure message.
QString pdfText(const QString &path)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        return QStringLiteral("(pdftotext is missing: install poppler-utils)");
    QProcess process;
    // The "--" ends the options, so a path is never read as one, and the last "-" sends the text
    // to standard output instead of a file beside the PDF.
    process.start(pdftotext, {"-enc", "UTF-8", "--", path, "-"});
    // The result is not checked: if the tool fails to start or runs out of time, the text is empty
    // or cut short and the caller's search for its words fails.
    process.waitForFinished(30000);
    // Line breaks of the layout are not what the tests look at.
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// The height in points of each word's box on the first page, by word.
QHash<QString, double> wordHeights(const QString &path)
{
    QHash<QString, double> heights;
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // An empty hash makes value() give 0 for each word. The caller skips beforehand when the tool
    // is missing, so that this is not taken for a wrong size.
    if (pdftotext.isEmpty())
        return heights;
    QProcess process;
    process.start(pdftotext, {"-bbox", "-f", "1", "-l", "1", "--", path, "-"});
    process.waitForFinished(30000);
    // Matches the tail of a word element in the -bbox output: yMin, then xMax, which is passed
    // over, then yMax and the word itself. Attribute order matters here.
    static const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]+)<"));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    for (auto match = word.globalMatch(output); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // The vertical axis runs down the page, so the height is yMax minus yMin: 100 and 112 give
        // 12 points. A word that occurs twice keeps the height of its last box, so measured words
        // should be unique on the page.
        heights.insert(m.captured(3), m.captured(2).toDouble() - m.captured(1).toDouble());
    }
    return heights;
}

} // namespace

// The tests work at three levels: exact strings from the builder, PDF files read back through
// pdftotext, and the page model driving the builder. The exact strings pin the markup, so a change
// of style in the report has to be repeated in the rows here.
class TestLirraHtmlBuilder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir *m_dir = nullptr;

private slots:
    // QtTest calls this before each test function and each data row, so file numbering starts
    // afresh every time. cleanup() also runs after a failed check, and deleting the object removes
    // the folder with its files.
    void init() { m_dir = new QTemporaryDir; }
    void cleanup() { delete m_dir; }

    // Each row stores the builder calls as a function and the whole body they must produce. The
    // calls run later, in fragments(), on a new builder, so rows cannot influence each other.
    void fragments_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("body");

        QTest::newRow("header") << Steps([](LirraHtmlBuilder &b) {
            b.appendMeta("Тест", "Описание", "19 декабря 2026 в 06:40", 75, 4);
        }) << QString("<h1 style=\"text-align: center; font-size: 76px; padding: 0; margin: 0;\">Тест</h1>"
                      "<h2 style=\"text-align: center; font-size: 56px; padding: 0; margin: 0;\">Описание</h2>"
                      "<h3>Результат: 75%</h3><h3>Оценка: 4</h3><h3>Завершен: 19 декабря 2026 в 06:40</h3>");
        // Texts that look like QString::arg() placeholders must come out untouched. Filling a
        // template with chained arg() calls would replace the %1 inside the title with a later
        // value.
        QTest::newRow("markers in the texts stay") << Steps([](LirraHtmlBuilder &b) {
            b.appendMeta("50%2 и %1", "%3", "%4", 1, 2);
        }) << QString("<h1 style=\"text-align: center; font-size: 76px; padding: 0; margin: 0;\">50%2 и %1</h1>"
                      "<h2 style=\"text-align: center; font-size: 56px; padding: 0; margin: 0;\">%3</h2>"
                      "<h3>Результат: 1%</h3><h3>Оценка: 2</h3><h3>Завершен: %4</h3>");
        // The first flag says the answer is right, the second that the pupil chose it. Chosen and
        // right is green, chosen and wrong is red. C is right but was not chosen, so it stays
        // black and only the closing line reveals it.
        QTest::newRow("choice: marks, colours and right answers") << Steps([](LirraHtmlBuilder &b) {
            b.beginList();
            b.appendAnswer("A", true, true);
            b.appendAnswer("B", false, true);
            b.appendAnswer("C", true, false);
            b.endList({"A", "C"});
        }) << QString("<ol>"
                      "<li style=\"color: #6DB648; font-family: Calibri; font-size: 12pt;\">A</li>"
                      "<li style=\"color: #FF0707; font-family: Calibri; font-size: 12pt;\">B</li>"
                      "<li style=\"color: black; font-family: Calibri; font-size: 12pt;\">C</li>"
                      "</ol><i>Ответ: A, C</i>");
        // Leaving the argument out and passing an empty list mean the same: the list is closed and
        // no line of right answers follows.
        QTest::newRow("choice without right answers") << Steps([](LirraHtmlBuilder &b) {
            b.beginList();
            b.appendAnswer("A", false, false);
            b.endList();
            b.beginList();
            b.endList(QStringList());
        }) << QString("<ol><li style=\"color: black; font-family: Calibri; font-size: 12pt;\">A</li></ol><ol></ol>");
        // A list as second argument selects the overload for typed answers. Matching any one entry
        // is enough for green, while the pupil's own spelling is printed and all accepted answers
        // are joined with commas.
        QTest::newRow("typed, letter case ignored") << Steps([](LirraHtmlBuilder &b) {
            b.appendAnswer("МОСКВА", QStringList{"Питер", "москва"});
        }) << QString("<p style=\"color: #6DB648; font-family: Calibri; font-size: 10.5pt;\">Ваш ответ: МОСКВА</p>"
                      "<i style=\"font-family: Calibri; font-size: 10.5pt;\"> Ответ: Питер, москва</i>");
        // What the pupil types is shown literally, so markup in it is escaped. The comparison uses
        // the text as typed: with its tags it differs from "x" and is red.
        QTest::newRow("typed, wrong and escaped") << Steps([](LirraHtmlBuilder &b) {
            b.appendAnswer("<b>x</b> & y", QStringList{"x"});
        }) << QString("<p style=\"color: #FF0707; font-family: Calibri; font-size: 10.5pt;\">Ваш ответ: "
                      "&lt;b&gt;x&lt;/b&gt; &amp; y</p>"
                      "<i style=\"font-family: Calibri; font-size: 10.5pt;\"> Ответ: x</i>");
        // With no accepted answers given there is nothing to judge, so the text is black and no
        // answer line follows. It is still escaped.
        QTest::newRow("questionnaire") << Steps([](LirraHtmlBuilder &b) {
            b.appendAnswer("мой <ответ>");
        }) << QString("<p style=\"color: #000000; font-family: Calibri; font-size: 10.5pt;\">Ваш ответ: мой &lt;ответ&gt;</p>");
        // A question is the author's rich text, so its tags go into the report as they are, unlike
        // a typed answer.
        QTest::newRow("question with markup, picture and video") << Steps([](LirraHtmlBuilder &b) {
            b.appendQuestion("<b>2 + 2?</b>", "/p/a.png", "https://video.example/1");
        }) << QString("<hr><h2 style=\"text-align: center; font-size: 36\"> <b>2 + 2?</b></h2>"
                      "<img src=\"/p/a.png\" height=\"260\" style=\"margin: 0 auto;\">"
                      "<p style=\"text-align: center; font-style: italic;\">Ссылка на видео: https://video.example/1</p>");
        // An omitted picture and a null one both leave out the image element, and the same holds
        // for the omitted video link.
        QTest::newRow("question alone") << Steps([](LirraHtmlBuilder &b) {
            b.appendQuestion("Q1");
            b.appendQuestion("Q2", QString());
        }) << QString("<hr><h2 style=\"text-align: center; font-size: 36\"> Q1</h2>"
                      "<hr><h2 style=\"text-align: center; font-size: 36\"> Q2</h2>");
    }

    void fragments()
    {
        QFETCH(Steps, steps);
        QFETCH(QString, body);
        LirraHtmlBuilder builder;
        steps(builder);
        QCOMPARE(builder.body(), body);
        QCOMPARE(builder.html(), "<html><head></head><body>" + body + "</body></html>");
    }

    // QML and the model reach the overloads through the meta-object.
    void slotsAreInvokable()
    {
        LirraHtmlBuilder builder;
        // invokeMethod() returns false when no invokable method matches the name and argument
        // types, so this catches an overload that lost its slot or Q_INVOKABLE mark although
        // direct C++ calls still compile.
        QVERIFY(QMetaObject::invokeMethod(&builder, "beginList"));
        QVERIFY(QMetaObject::invokeMethod(&builder, "appendAnswer", Q_ARG(QString, "x")));
        QVERIFY(QMetaObject::invokeMethod(&builder, "endList", Q_ARG(QStringList, QStringList{"y"})));
        // The one-argument call must reach the questionnaire overload, which writes a paragraph
        // and not a list item, even between beginList and endList.
        QCOMPARE(builder.body(), QString("<ol><p style=\"color: #000000; font-family: Calibri; font-size: 10.5pt;\">"
                                         "Ваш ответ: x</p></ol><i>Ответ: y</i>"));
    }

    // The month stands in the genitive, as Russian dates need, and day, hour and minute are padded
    // to two digits: 3 becomes 03 and 6:40 becomes 06:40.
    void finishedTextIsRussian_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        QTest::newRow("December") << QDateTime(QDate(2026, 12, 19), QTime(6, 40)) << "19 декабря 2026 в 06:40";
        QTest::newRow("May, one digit") << QDateTime(QDate(2025, 5, 3), QTime(15, 5)) << "03 мая 2025 в 15:05";
    }
    void finishedTextIsRussian()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(LirraHtmlBuilder::finishedText(when), text);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // Colon, slash and full stop each turn into an underscore, while the spaces stay.
        QTest::newRow("colon, slash, full stop") << "Тест: 5/6. Итог" << "Тест_ 5_6_ Итог";
        // A run of forbidden characters gives a single underscore, so three full stops count as
        // one.
        QTest::newRow("runs become one") << "a...b//c\\\\d" << "a_b_c_d";
        QTest::newRow("every forbidden character") << "1/2:3*4?5\"6<7>8|9.0\\x" << "1_2_3_4_5_6_7_8_9_0_x";
        // A line break separates words, so it becomes a space and not an underscore.
        QTest::newRow("line break") << "Первый\nвторой" << "Первый второй";
        QTest::newRow("empty title") << "" << "Результат";
        // Line breaks alone leave nothing to name the file by, so the fallback name is used as for
        // an empty title. Forbidden characters alone do leave an underscore, and no fallback is
        // needed.
        QTest::newRow("only line breaks") << "\n\n" << "Результат";
        QTest::newRow("only forbidden") << "..." << "_";
        // This Cyrillic letter takes two bytes in UTF-8, so 120 of them fill the 240 bytes. The
        // limit counts bytes, not characters.
        QTest::newRow("long title") << QString(300, QChar(0x0436)) << QString(120, QChar(0x0436));
        // 240 bytes for the name, with room left for "_" + number + ".pdf".
        QTest::newRow("three-byte characters") << QString(100, QChar(0x6F22)) << QString(80, QChar(0x6F22));
        QTest::newRow("ascii") << QString(300, 'a') << QString(240, 'a');
        QTest::newRow("ascii at the bound") << QString(240, 'a') << QString(240, 'a');
        const QString clef = QString::fromUcs4(U"\U0001D11E"); // four bytes, two UTF-16 units
        // One byte plus 59 times four makes 237. A sixtieth pair would reach 241, so it is dropped
        // whole rather than cut in half.
        QTest::newRow("pairs not split") << "a" + clef.repeated(100) << "a" + clef.repeated(59);
        const QString accented = QString::fromUtf8("e\xCC\x81"); // e + combining acute: three bytes
        QTest::newRow("accents stay with their letter") << accented.repeated(100) << accented.repeated(80);
    }
    void fileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(LirraHtmlBuilder::fileBaseName(title), name);
    }

    // A title of many characters of three bytes each is still written, under
    // a name the file system takes, numbered too.
    void longTitlesAreWritten()
    {
        const QString title(100, QChar(0x6F22));
        QStringList names;
        // The second pass finds the first file in place and must add a number, which tests the
        // room kept behind the shortened name.
        for (int i = 0; i < 2; ++i) {
            LirraHtmlBuilder builder;
            builder.appendMeta(title, "", "now", 10, 2);
            const QString path = builder.printPdf(m_dir->path());
            QVERIFY(!path.isEmpty());
            names << QFileInfo(path).fileName();
            // Common Linux file systems limit a name to 255 bytes, so the encoded form is
            // measured. Here it is 80 times 3 plus "_1.pdf", which makes 246 bytes.
            QVERIFY(QFile::encodeName(names.last()).size() <= 255);
        }
        QCOMPARE(names, QStringList({QString(80, QChar(0x6F22)) + ".pdf", QString(80, QChar(0x6F22)) + "_1.pdf"}));
    }

    // Each report of the same title takes the next free number.
    void repeatedTitlesAreNumbered()
    {
        QStringList written;
        for (int i = 0; i < 3; ++i) {
            LirraHtmlBuilder builder;
            builder.appendMeta("Тест: 5/6. Итог", "", "now", 10, 2);
            written << QFileInfo(builder.printPdf(m_dir->path())).fileName();
            // title() gives the name in its file form, without the number, so it is the same on
            // all three passes.
            QCOMPARE(builder.title(), QString("Тест_ 5_6_ Итог"));
        }
        QCOMPARE(written, QStringList({"Тест_ 5_6_ Итог.pdf", "Тест_ 5_6_ Итог_1.pdf", "Тест_ 5_6_ Итог_2.pdf"}));
        // A gap is filled first.
        QFile::remove(m_dir->filePath("Тест_ 5_6_ Итог_1.pdf"));
        // The plain name and number 2 are still taken, so the lowest free number is 1. Counting
        // the files or going on from the highest number would give another answer.
        QCOMPARE(LirraHtmlBuilder::freePath(m_dir->path(), "Тест_ 5_6_ Итог"), m_dir->filePath("Тест_ 5_6_ Итог_1.pdf"));
    }

    void pdfReadsBack()
    {
        LirraHtmlBuilder builder;
        builder.appendMeta("Контрольная", "Вариант 1", "19 декабря 2026 в 06:40", 67, 4);
        builder.appendQuestion("Столица?", QString(), "https://video.example/watch");
        // The tags here must be readable in the PDF as typed, while those around the next question
        // must vanish into formatting. The list of pieces below checks both.
        builder.appendAnswer("<b>Москва</b>", QStringList{"Москва"});
        builder.appendQuestion("<i>Цвета</i>");
        builder.beginList();
        builder.appendAnswer("Красный", true, true);
        builder.appendAnswer("Синий", false, false);
        builder.endList({"Красный"});
        const QString path = builder.printPdf(m_dir->path());
        QCOMPARE(path, m_dir->filePath("Контрольная.pdf"));
        // The signature shows that a real PDF was written and not, for example, the HTML under a
        // .pdf name.
        QVERIFY(readFile(path).startsWith("%PDF"));
        const QString text = pdfText(path);
        for (const QString piece : {"Контрольная", "Вариант 1", "Результат: 67%", "Оценка: 4",
                                     "Завершен: 19 декабря 2026 в 06:40", "Столица?",
                                     "Ссылка на видео: https://video.example/watch", "Ваш ответ: <b>Москва</b>",
                                     "Ответ: Москва", "Цвета", "Красный", "Синий", "Ответ: Красный"})
            QVERIFY2(text.contains(piece), qPrintable(piece + " not in: " + text));
        // Nothing of a temporary file is left beside it.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Контрольная.pdf"});
    }

    // On paper the answers keep their place between the question and the
    // page's small print, whatever the program's default font.
    void answersPrintAtTheirSize_data()
    {
        // Both rows go through the same checks against fixed point sizes, so a report that took
        // its size from the application font would fail at least one of them.
        QTest::addColumn<int>("defaultPoints");
        QTest::newRow("desktop default") << 9;
        QTest::newRow("larger default") << 12;
    }
    void answersPrintAtTheirSize()
    {
        QFETCH(int, defaultPoints);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is missing: install poppler-utils");
        const QFont old = QGuiApplication::font();
        QFont font = old;
        font.setPointSize(defaultPoints);
        QGuiApplication::setFont(font);
        LirraHtmlBuilder builder;
        builder.appendMeta("Заголовок", "Описание", "19 декабря 2026 в 06:40", 50, 3);
        builder.appendQuestion("Вопрос");
        builder.beginList();
        builder.appendAnswer("Выбранный", true, true);
        builder.endList();
        builder.appendQuestion("Второй");
        builder.appendAnswer("Набранный", {"Набранный"});
        const QString path = builder.printPdf(m_dir->path());
        // The font is put back before the first check, because a failing QVERIFY returns at once
        // and would leave the changed font to the tests that follow. It must stay after
        // printPdf(), which does the layout.
        QGuiApplication::setFont(old);
        QVERIFY(!path.isEmpty());
        const QHash<QString, double> heights = wordHeights(path);
        for (const char *word : {"Заголовок", "Вопрос", "Выбранный", "Набранный", "Завершен:"})
            QVERIFY2(heights.value(word) > 0, word);
        const double title = heights.value("Заголовок");
        const double question = heights.value("Вопрос");
        const double choice = heights.value("Выбранный");
        const double typed = heights.value("Набранный");
        // All four sizes go into each failure message, since a single wrong number says little
        // about which style slipped.
        const QString seen = QString("title %1, question %2, choice %3, typed %4").arg(title).arg(question).arg(choice).arg(typed);
        // Calibri's box is one em: 12 and 10.5 points.
        QVERIFY2(qAbs(choice - 12) < 0.5, qPrintable(seen));
        QVERIFY2(qAbs(typed - 10.5) < 0.5, qPrintable(seen));
        QVERIFY2(choice < question && question < title, qPrintable(seen));
        // Bounds the title from the other side: with answers near 12 points it must stay below
        // about 36, so that the answers do not look tiny beside it.
        QVERIFY2(choice > title / 3, qPrintable(seen));
    }

    // Unclosed tables in the author's texts nest everything after them;
    // the report is laid out with the nesting bounded, and nothing is lost.
    void nestedTablesInTextsAreWritten()
    {
        // Four texts carry these 20 unclosed tables, so taken literally the last answer would sit
        // 80 levels deep.
        const QString tables = QString("<table><tr><td>").repeated(20);
        LirraHtmlBuilder builder;
        builder.appendMeta(tables + "Заголовок", tables, "now", 50, 3);
        builder.appendQuestion(tables + "Вопрос");
        builder.beginList();
        builder.appendAnswer(tables + "Ответ один", true, true);
        builder.endList({"Ответ один"});
        const QString path = builder.printPdf(m_dir->path());
        QVERIFY(!path.isEmpty());
        const QString text = pdfText(path);
        for (const QString piece : {"Заголовок", "Вопрос", "Ответ один", "Результат: 50%"})
            QVERIFY2(text.contains(piece), qPrintable(piece + " not in: " + text));
    }

    void failedWriteIsReported()
    {
        // An ordinary file stands where the folder should be, so creating a report inside it fails
        // for every user, root included.
        writeFile(m_dir->filePath("file"), "x");
        LirraHtmlBuilder builder;
        builder.appendMeta("T", "", "", 0, 1);
        // Has to come before the call that warns. It also makes the test fail if the warning never
        // appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^the result report could not be written:"));
        QVERIFY(builder.printPdf(m_dir->filePath("file")).isEmpty());
        // The failed attempt must leave the file that was in its way unchanged.
        QCOMPARE(readFile(m_dir->filePath("file")), QByteArray("x"));
    }

    void desktopFolder()
    {
        // rmdir() removes only an empty folder. Its result is ignored because the folder may not
        // exist, which is the state wanted here.
        QDir(QDir::homePath()).rmdir("Desktop");
        // Without a Desktop folder the report goes to the home folder, so there is always a place
        // to write to.
        QCOMPARE(LirraHtmlBuilder::desktopFolder(), QDir::homePath());
        QVERIFY(QDir(QDir::homePath()).mkdir("Desktop"));
        QCOMPARE(LirraHtmlBuilder::desktopFolder(), QDir::homePath() + "/Desktop");
        {
            // The space and the Cyrillic letters check that a configured path survives quoting and
            // UTF-8 decoding.
            const QString own = m_dir->filePath("Рабочий стол");
            QDir().mkpath(own);
            DesktopGuard desktop(own);
            QCOMPARE(LirraHtmlBuilder::desktopFolder(), own);
        }
        // The guard's scope has ended, so this removes the folder made above. That it succeeds
        // also shows that nothing was written into it.
        QVERIFY(QDir(QDir::homePath()).rmdir("Desktop"));
    }

    // What the page model writes: every choice and typed page in page order,
    // free pages left out, the pupil's marks, onto the desktop.
    void pageModelPrintsTheResult()
    {
        const QString desktopPath = m_dir->filePath("desktop");
        QDir().mkpath(desktopPath);
        // Must be in place before printResult(), which picks the folder itself and takes no path.
        DesktopGuard desktop(desktopPath);
        NoVideoToolLocator noVideoTool;
        QTemporaryDir project;
        LirraPageModel model;
        model.changeProject(project.path());
        model.mainPage()->setTitle("Итог: 7.1");
        model.mainPage()->setDescription("Вводный");

        model.append();
        auto *multi = qobject_cast<LirraMultiTest *>(model.itemByIndex(0));
        // The test does not rely on the type a new page starts with. After a change of type the
        // page is fetched again, as the earlier cast gave null.
        if (!multi) {
            model.changeTestType(0, LirraTestType::Multi);
            multi = qobject_cast<LirraMultiTest *>(model.itemByIndex(0));
        }
        QVERIFY(multi);
        multi->setQuestion("Выберите чётные");
        for (const char *text : {"2", "3", "4"})
            multi->appendAnswer(), multi->setAnswerText(multi->rowCount() - 1, QString::fromUtf8(text));
        // Rows 0 and 2, "2" and "4", are right, while the pupil ticks rows 0 and 1. The two sets
        // differ, so the expected line "Ответ: 2, 4" can only come from the right answers.
        multi->setAnswerCorrect(0, true);
        multi->setAnswerCorrect(2, true);
        multi->setAnswer(0, true);
        multi->setAnswer(1, true);

        model.append();
        model.changeTestType(1, LirraTestType::Empty);
        auto *free = model.castToEmptyTest(model.itemByIndex(1));
        free->appendContent(LirraResourceType::Text);
        free->setText("Прочитайте внимательно");

        model.append();
        model.changeTestType(2, LirraTestType::Text);
        // Fetched after the change of type, so that the pointer is to the text page and not to
        // what stood there before.
        auto *typed = model.castToTextTest(model.itemByIndex(2));
        typed->setQuestion("Столица");
        typed->appendAnswer();
        typed->setAnswerText(0, "Москва");
        // Typed in lower case on purpose: the report must show this spelling as the pupil's answer
        // and "Москва" as the accepted one.
        typed->setCurrentAnswer("москва");
        typed->setSourceVideo("https://video.example/capital");

        model.append();
        model.changeTestType(3, LirraTestType::Text);
        auto *questionnaire = model.castToTextTest(model.itemByIndex(3));
        // No accepted answer is added to this page, so it is reported as a questionnaire, with the
        // typed text alone.
        questionnaire->setQuestion("Ваше имя");
        questionnaire->setCurrentAnswer("Маша");

        QSignalSpy failed(&model, &LirraPageModel::printFailed);
        QVERIFY(model.printResult(80, 5));
        // The second print must make a numbered file of its own and not replace the first.
        QVERIFY(model.printResult(80, 5));
        QCOMPARE(QDir(desktopPath).entryList(QDir::Files, QDir::Name),
                 QStringList({"Итог_ 7_1.pdf", "Итог_ 7_1_1.pdf"}));
        QCOMPARE(failed.count(), 0);
        // No builder may stay behind as a child of the model, or one would pile up with each
        // print. The check comes straight after, so one merely waiting for the event loop to
        // delete it would be found as well.
        QVERIFY(model.findChildren<LirraHtmlBuilder *>().isEmpty());

        const QString text = pdfText(desktopPath + "/Итог_ 7_1.pdf");
        // The heading keeps the title as written, although the file name has it cleaned. The
        // finishing time is checked by date only, since the minute may change while the test runs.
        const QStringList inOrder{"Итог: 7.1", "Вводный", "Результат: 80%", "Оценка: 5",
                                  "Завершен: " + QLocale(QLocale::Russian).toString(QDate::currentDate(), "dd MMMM yyyy"),
                                  "Выберите чётные", "Ответ: 2, 4", "Столица", "Ссылка на видео: https://video.example/capital",
                                  "Ваш ответ: москва", "Ответ: Москва",
                                  "Ваше имя", "Ваш ответ: Маша"};
        int at = 0;
        for (const QString &piece : inOrder) {
            const int found = text.indexOf(piece, at);
            QVERIFY2(found >= 0, qPrintable(piece + " not in order in: " + text));
            // The next search starts behind this piece, so the pieces must follow one another, and
            // a text that appears earlier on the page cannot stand in for a later one.
            at = found + piece.size();
        }
        QVERIFY(!text.contains("Прочитайте"));
    }

    void pageModelReportsAFailedWrite()
    {
        // Not even root may create files in /proc.
        DesktopGuard desktop("/proc");
        LirraPageModel model;
        QTemporaryDir project;
        model.changeProject(project.path());
        model.mainPage()->setTitle("T");
        QSignalSpy failed(&model, &LirraPageModel::printFailed);
        // The path in the message shows that the write was really tried in the configured folder,
        // under the name made from the title.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^the result report could not be written: /proc/T.pdf"));
        QVERIFY(!model.printResult(0, 1));
        // The caller learns of the failure twice, by the false result and by exactly one signal.
        QCOMPARE(failed.count(), 1);
    }
};

// Fonts and PDF layout need a GUI application object, which this macro creates before it runs the
// tests.
QTEST_MAIN(TestLirraHtmlBuilder)
#include "tst_lirrahtmlbuilder.moc"
