// Rich text from files keeps within the nesting the layout can afford, as the
// text engine itself reads the result, and text within the bounds is left
// as it was written.

#include "workspace/text/richtextbound.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

namespace {

// Nesting is built from two calls, one for the opening tags and one for the closing ones. Leaving
// out the second gives unclosed input.
QString repeat(const QString &part, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// How deep tables sit inside tables once the engine has read the text.
int tableDepth(QTextFrame *frame, int depth = 0)
{
    // Starts from the depth handed in, so a frame without children returns just that: 0 for a
    // document with no tables.
    int deepest = depth;
    const QList<QTextFrame *> children = frame->childFrames();
    for (QTextFrame *child : children) {
        // Only tables add a level. Other frames pass the depth on unchanged but are still
        // searched, so a table inside a plain frame is found.
        const int inner = depth + (qobject_cast<QTextTable *>(child) ? 1 : 0);
        deepest = qMax(deepest, tableDepth(child, inner));
    }
    return deepest;
}

int tableDepthOf(const QString &html)
{
    // Measured on the parsed document rather than by counting tags, since the engine repairs
    // broken markup in its own way.
    QTextDocument document;
    document.setHtml(html);
    return tableDepth(document.rootFrame());
}

int listDepthOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    int deepest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each nested list is indented one step more than the one around it, so the largest indent
        // is the depth. Text with no list items gives 0.
        if (QTextList *list = block.textList())
            deepest = qMax(deepest, list->format().indent());
    }
    return deepest;
}

} // namespace

// Checks richtext::bounded() from two sides. Text within the limits must come back character for
// character. Text beyond them is bounded and then either parsed by QTextDocument, to measure the
// depth that results, or searched for the tags that were kept. Most sizes come from the richtext
// constants and follow them, but rows such as three tables and six list levels are fixed numbers
// that the limits have to admit.
class TestRichTextBound : public QObject
{
    Q_OBJECT

private slots:
    void textWithinTheBoundsStaysAsWritten_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << QStringLiteral("Сколько будет 2 < 3 и 5 > 4?");
        QTest::newRow("lone angle") << QStringLiteral("a <");
        // Tags inside a comment are not markup and must not count as nesting. The quoted attribute
        // further down makes the same demand.
        QTest::newRow("comment") << QStringLiteral("<p>a<!-- <table><table><table><table> --></p>");
        QTest::newRow("doctype") << QStringLiteral("<!DOCTYPE html><html><body><p>x</p></body></html>");
        QTest::newRow("three tables")
            << repeat(QStringLiteral("<table><tr><td>"), 3) + QStringLiteral("x")
                   + repeat(QStringLiteral("</td></tr></table>"), 3);
        // A closed table gives its level back, so fifty in a row are still only one deep.
        QTest::newRow("many tables side by side")
            << repeat(QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>"), 50);
        QTest::newRow("six list levels")
            << repeat(QStringLiteral("<ul><li>x"), 6) + repeat(QStringLiteral("</li></ul>"), 6);
        QTest::newRow("quoted angle")
            << QStringLiteral("<p title=\"<table><table><table><table>\">a</p>");
        // A new paragraph ends the one before it, so a hundred unclosed ones are neighbours and
        // not a hundred levels. The list items below work the same way.
        QTest::newRow("unclosed paragraphs") << repeat(QStringLiteral("<p>line"), 100);
        QTest::newRow("unclosed items") << QStringLiteral("<ul>") + repeat(QStringLiteral("<li>item"), 100)
                                                + QStringLiteral("</ul>");
        // Breaks and pictures have no closing tag, so counting them as open would use up the
        // depth.
        QTest::newRow("breaks and pictures") << repeat(QStringLiteral("a<br /><img src=\"x.png\"/>"), 100);
        QTest::newRow("a full row")
            << QStringLiteral("<table><tr>") + repeat(QStringLiteral("<td>x</td>"), richtext::kMaxCellsPerRow)
                   + QStringLiteral("</tr></table>");
        // Full rows up to the total, which tests both cell limits at their last allowed value.
        QTest::newRow("all the cells")
            << QStringLiteral("<table>")
                   + repeat(QStringLiteral("<tr>") + repeat(QStringLiteral("<td>x</td>"), richtext::kMaxCellsPerRow)
                                + QStringLiteral("</tr>"),
                            richtext::kMaxCells / richtext::kMaxCellsPerRow)
                   + QStringLiteral("</table>");
    }
    void textWithinTheBoundsStaysAsWritten()
    {
        QFETCH(QString, html);
        QCOMPARE(richtext::bounded(html), html);
    }

    void ownEditorsOutputStaysAsWritten()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("Вопрос"));
        QTextTable *outer = cursor.insertTable(2, 2);
        // A table inside a cell and a list after it give the engine's own HTML, with its styles
        // and header, some real nesting.
        outer->cellAt(0, 0).firstCursorPosition().insertTable(1, 2);
        QTextListFormat list;
        list.setIndent(1);
        // Leaves the tables first, so that the list stands after them and not in a cell.
        cursor.movePosition(QTextCursor::End);
        cursor.insertList(list);
        cursor.insertText(QStringLiteral("пункт"));
        const QString html = document.toHtml();
        QCOMPARE(richtext::bounded(html), html);
    }

    // Hostile nestings, each checked as the engine reads the bounded text.
    void tablesAreNoDeeperThanTheBound_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("four closed")
            << repeat(QStringLiteral("<table><tr><td>"), 4) + QStringLiteral("x")
                   + repeat(QStringLiteral("</td></tr></table>"), 4);
        QTest::newRow("twenty unclosed") << repeat(QStringLiteral("<table><tr><td>"), 20) + QStringLiteral("x");
        QTest::newRow("fifty bare tables") << repeat(QStringLiteral("<table>"), 50) + QStringLiteral("x");
        QTest::newRow("upper case") << repeat(QStringLiteral("<TABLE><TR><TD>"), 20);
        QTest::newRow("blanks in tags") << repeat(QStringLiteral("< table ><tr><td >"), 20);
        QTest::newRow("self closed") << repeat(QStringLiteral("<table/><tr><td>"), 20);
        QTest::newRow("stray quote") << repeat(QStringLiteral("<table x'y><tr><td>"), 20);
        QTest::newRow("cells alone") << repeat(QStringLiteral("<td><table><tr><td>"), 20);
        // Three levels are open before each round opens a table, closes it with a div still open
        // and opens the next. Thirty rounds show whether the count of open tables drifts.
        QTest::newRow("spans inside cut tables")
            << repeat(QStringLiteral("<table><tr><td>"), 3)
                   + repeat(QStringLiteral("<table><tr><td><div></table><table><tr><td>"), 30);
        // 15 characters 80000 times over make 1.2 million, so the work has to stay close to linear
        // in the length.
        QTest::newRow("over a megabyte") << repeat(QStringLiteral("<table><tr><td>"), 80000);
    }
    void tablesAreNoDeeperThanTheBound()
    {
        QFETCH(QString, html);
        const QString bounded = richtext::bounded(html);
        // Broken markup may end one level above the limit. The well-formed text in
        // cutTablesKeepTheirText() has to meet it exactly.
        QVERIFY2(tableDepthOf(bounded) <= richtext::kMaxTableDepth + 1,
                 qPrintable(QStringLiteral("depth %1").arg(tableDepthOf(bounded))));
    }

    void cutTablesKeepTheirText()
    {
        const QString html = repeat(QStringLiteral("<table><tr><td>"), 5) + QStringLiteral("a</td><td>b")
            + repeat(QStringLiteral("</td></tr></table>"), 5) + QStringLiteral("после");
        // Shows that the engine really nests the raw text five deep, so that the lower depth below
        // is the work of bounded().
        QCOMPARE(tableDepthOf(html), 5);
        QTextDocument document;
        document.setHtml(richtext::bounded(html));
        QCOMPARE(tableDepth(document.rootFrame()), richtext::kMaxTableDepth);
        const QString text = document.toPlainText().simplified();
        // The cells of a cut table must stay apart: simplified() turns line breaks into blanks, so
        // "a b" passes and "ab" does not.
        QVERIFY2(text.contains(QStringLiteral("a b")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("после")), qPrintable(text));
    }

    // Columns cost the square of their count in layout: a row keeps so many
    // cells, a text so many in all; the rest is text in the cell before.
    void cellsAreBounded()
    {
        // Two cells more than a row may keep. The last one carries a word of its own, so its text
        // can be looked for after its cell is gone.
        const QString row = QStringLiteral("<table><tr>") + repeat(QStringLiteral("<td>x</td>"), richtext::kMaxCellsPerRow + 1)
            + QStringLiteral("<td>последняя</td></tr></table>");
        QTextDocument document;
        document.setHtml(richtext::bounded(row));
        // value(0) gives null when there is no child frame, so a lost table fails the next check
        // instead of crashing.
        auto *table = qobject_cast<QTextTable *>(document.rootFrame()->childFrames().value(0));
        QVERIFY(table);
        QCOMPARE(table->columns(), richtext::kMaxCellsPerRow);
        QVERIFY(document.toPlainText().contains(QStringLiteral("последняя")));

        // No cell is closed here, so each new one has to end the one before for the row's count to
        // be right.
        const QString unclosed = QStringLiteral("<table><tr>") + repeat(QStringLiteral("<td>x"), 200000);
        QCOMPARE(richtext::bounded(unclosed).count(QStringLiteral("<td>")), richtext::kMaxCellsPerRow);

        const QString many = repeat(QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>"), 30000);
        // The total runs across tables: 30000 tables of two cells offer 60000, and exactly
        // kMaxCells remain. The last b is still there, as plain text.
        QCOMPARE(richtext::bounded(many).count(QStringLiteral("<td>")), richtext::kMaxCells);
        QVERIFY(richtext::bounded(many).endsWith(QStringLiteral("b")));
    }

    void listsAndBlocksAreBounded()
    {
        const QString lists = repeat(QStringLiteral("<ul><li>x"), 40);
        QVERIFY(listDepthOf(richtext::bounded(lists)) <= richtext::kMaxListDepth);
        // Exactly the allowed number of levels is kept, so the limit does not cut too early
        // either.
        QCOMPARE(richtext::bounded(lists).count(QStringLiteral("<ul>")), richtext::kMaxListDepth);

        const QString blocks = repeat(QStringLiteral("<div>"), 200) + QStringLiteral("x");
        QCOMPARE(richtext::bounded(blocks).count(QStringLiteral("<div>")), richtext::kMaxDepth);
        // Nesting of exactly kMaxDepth comes back unchanged: the limit itself is still allowed.
        QCOMPARE(richtext::bounded(repeat(QStringLiteral("<div>"), richtext::kMaxDepth)),
                 repeat(QStringLiteral("<div>"), richtext::kMaxDepth));
    }
};

QTEST_MAIN(TestRichTextBound)
#include "tst_richtextbound.moc"
