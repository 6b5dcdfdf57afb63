// The format handler of the text window: neutral values without a document,
// formats on the selection or the word under the cursor, the size rules,
// the signals of a cursor move, the default font, loading and saving, and the
// strip of the text that a text layer is placed as.

#include "workspace/text/documenthandler.h"

#include "canvas/layers/textlayer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QQuickItem>
#include <QtTest>

#include <memory>

// Exercises DocumentHandler on the QTextDocument of a real TextEdit built from inline QML. QtTest
// calls init() before and cleanup() after each test and each data row, so every case starts with
// an empty document and a new handler. The helpers drive the handler and read the document past
// it, so a setter is not judged by its own getter alone. withoutDocument() and load() build
// further handlers of their own, and textBoundsKeepTheLines() needs just the static textBounds()
// and plain documents.
class TestDocumentHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutDocument();
    // QtTest pairs a _data slot with its test by name: the _data slot fills a table and the test
    // then runs once per row. Renaming one without the other breaks the pair.
    void formatsOnSelection_data();
    void formatsOnSelection();
    void wordUnderCursor();
    void fontSizeRules();
    void alignmentAtCursor();
    void cursorMoveSignals();
    void defaultFontAndContents();
    void saveAs_data();
    void saveAs();
    void saveFailure();
    void load();
    void textBoundsKeepTheLines_data();
    void textBoundsKeepTheLines();

private:
    // A document holding text, the handler on it with the given selection.
    void setText(const QString &text) { m_doc->textDocument()->setPlainText(text); }
    // The range goes in before the cursor, so the handler already holds the whole selection when
    // the cursor move is announced. select(6, 10) leaves the range 6 to 10 with the cursor at its
    // end, 10.
    void select(int start, int end)
    {
        m_handler->setSelectionStart(start);
        m_handler->setSelectionEnd(end);
        m_handler->setCursorPosition(end);
    }
    // Reads the document directly. charFormat() gives the format of the character before the
    // position, so in "alpha beta" formatAt(5) describes the last letter of alpha and formatAt(8)
    // the e of beta.
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(m_doc->textDocument());
        cursor.setPosition(position);
        return cursor.charFormat();
    }

    // Declared in order of dependence: members are destroyed in reverse, so the handler goes
    // before the edit and the edit before its engine.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_edit;
    // Belongs to the TextEdit in m_edit, so it must not be deleted here and is usable only between
    // init() and cleanup().
    QQuickTextDocument *m_doc = nullptr;
    std::unique_ptr<DocumentHandler> m_handler;
};

void TestDocumentHandler::init()
{
    // A rich-text area as the text window has one.
    m_engine.reset(new QQmlEngine);
    QQmlComponent component(m_engine.get());
    // Inline QML that imports nothing remote is compiled at once, so create() can follow without
    // waiting for the component to become ready.
    component.setData("import QtQuick 2.15\nTextEdit { textFormat: TextEdit.RichText }", QUrl());
    m_edit.reset(component.create());
    // A failed check leaves init(), and QtTest then skips the test function, which is why the
    // tests use m_doc and m_handler without checking them.
    QVERIFY2(m_edit, qPrintable(component.errorString()));
    m_doc = m_edit->property("textDocument").value<QQuickTextDocument *>();
    QVERIFY(m_doc);
    m_handler.reset(new DocumentHandler);
    m_handler->setDocument(m_doc);
}

void TestDocumentHandler::cleanup()
{
    // The handler refers to a document that the edit owns, and the edit was created by the engine,
    // so they are let go in that order.
    m_handler.reset();
    m_edit.reset();
    m_engine.reset();
}

void TestDocumentHandler::withoutDocument()
{
    DocumentHandler handler;
    QSignalSpy documentChanged(&handler, &DocumentHandler::documentChanged);
    // There was no document before either, so setting null is no change and must not be announced.
    handler.setDocument(nullptr);
    QCOMPARE(documentChanged.count(), 0);
    QCOMPARE(handler.cursorPosition(), -1);
    QCOMPARE(handler.fontFamily(), QString());
    QCOMPARE(handler.fontSize(), 0);
    QCOMPARE(handler.alignment(), Qt::AlignLeft);
    QCOMPARE(handler.textColor(), QColor(Qt::black));
    QVERIFY(!handler.bold() && !handler.italic() && !handler.underline());
    // Setters without a document must neither crash nor be remembered: the getters below still
    // give the neutral values.
    handler.setBold(true);
    handler.setFontSize(40);
    handler.setAlignment(Qt::AlignRight);
    QVERIFY(!handler.bold());
    QCOMPARE(handler.fontSize(), 0);
    QCOMPARE(handler.getTextAsHtml(), QString());
    QVERIFY(!handler.getDocumentSize().isValid());
    QCOMPARE(handler.fileName(), QStringLiteral("untitled.txt"));
    QCOMPARE(handler.fileType(), QStringLiteral("txt"));
    QSignalSpy error(&handler, &DocumentHandler::error);
    // The path could not be written anyway, yet no error comes: without a document saveAs() gives
    // up before it reports anything. With a document, saveFailure() expects exactly one error for
    // such a path.
    handler.saveAs(QUrl::fromLocalFile(QStringLiteral("/nonexistent/x.txt")));
    QCOMPARE(error.count(), 0);
}

void TestDocumentHandler::formatsOnSelection_data()
{
    QTest::addColumn<QString>("property");
    // QVariant lets one test body carry a bool, a colour, a string and a number through the
    // property system.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("bold") << "bold" << QVariant(true);
    QTest::newRow("italic") << "italic" << QVariant(true);
    QTest::newRow("underline") << "underline" << QVariant(true);
    QTest::newRow("colour") << "textColor" << QVariant(QColor(Qt::red));
    QTest::newRow("family") << "fontFamily" << QVariant(QStringLiteral("Carlito"));
    QTest::newRow("size") << "fontSize" << QVariant(36);
}

void TestDocumentHandler::formatsOnSelection()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    setText(QStringLiteral("alpha beta gamma"));
    // Positions 6 to 10 cover exactly "beta": alpha takes 0 to 4, the blank is 5, and the blank
    // after beta is 10.
    select(6, 10);
    // setProperty() returns false for a name that is not a declared property, so a misspelt row
    // fails here rather than testing a dynamic property.
    QVERIFY(m_handler->setProperty(property.toLatin1(), value));
    QCOMPARE(m_handler->property(property.toLatin1()), value);
    // Only the selection took it.
    m_handler->setSelectionStart(0);
    // With an empty selection the getters report the format at the cursor: position 2 lies in
    // alpha and 14 in gamma, the words on either side of the formatted one.
    m_handler->setSelectionEnd(0);
    m_handler->setCursorPosition(2);
    QVERIFY(m_handler->property(property.toLatin1()) != value);
    m_handler->setCursorPosition(14);
    QVERIFY(m_handler->property(property.toLatin1()) != value);
}

void TestDocumentHandler::wordUnderCursor()
{
    setText(QStringLiteral("alpha beta"));
    // No selection is set, so bold has to spread over the word around position 2. The reads at 1
    // and 5 see the first and last letters of alpha, and the one at 8 sees that beta was left
    // alone.
    m_handler->setCursorPosition(2);
    m_handler->setBold(true);
    QCOMPARE(formatAt(1).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(5).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(8).fontWeight(), int(QFont::Normal));
    m_handler->setBold(false);
    QCOMPARE(formatAt(3).fontWeight(), int(QFont::Normal));
}

void TestDocumentHandler::fontSizeRules()
{
    setText(QStringLiteral("alpha beta"));
    select(0, 5);
    QSignalSpy sizeChanged(m_handler.get(), &DocumentHandler::fontSizeChanged);
    QSignalSpy contents(m_handler.get(), &DocumentHandler::contentsChanged);
    // Zero and negative sizes are ignored without a signal. They are not clamped to some smallest
    // size.
    m_handler->setFontSize(0);
    m_handler->setFontSize(-3);
    QCOMPARE(sizeChanged.count(), 0);
    m_handler->setFontSize(48);
    QCOMPARE(sizeChanged.count(), 1);
    QCOMPARE(formatAt(3).fontPointSize(), 48.0);
    // A point size of 0 means that the character format holds no size of its own, so beta still
    // follows the document's default font.
    QCOMPARE(formatAt(8).fontPointSize(), 0.0);
    // How many contentsChanged signals one edit sends is not fixed here. The count is noted so
    // that the repeated call can be shown to leave the document untouched.
    const int edits = contents.count();
    // The size it already has: nothing happens.
    m_handler->setFontSize(48);
    QCOMPARE(sizeChanged.count(), 1);
    QCOMPARE(contents.count(), edits);
    QCOMPARE(m_handler->fontSize(), 48);
}

void TestDocumentHandler::alignmentAtCursor()
{
    setText(QStringLiteral("first\nsecond"));
    // The line break makes two blocks, and the second starts at position 6, so 8 lies inside
    // "second". Alignment belongs to the block, so the first one must keep its own.
    m_handler->setCursorPosition(8);
    QCOMPARE(m_handler->alignment(), Qt::AlignLeft);
    m_handler->setAlignment(Qt::AlignHCenter);
    QCOMPARE(m_handler->alignment(), Qt::AlignHCenter);
    QCOMPARE(m_doc->textDocument()->findBlockByNumber(0).blockFormat().alignment(), Qt::AlignLeft);
    QCOMPARE(m_doc->textDocument()->findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
}

void TestDocumentHandler::cursorMoveSignals()
{
    setText(QStringLiteral("alpha"));
    QStringList order;
    const QList<QPair<const char *, void (DocumentHandler::*)()>> signalList = {
        {"fontFamily", &DocumentHandler::fontFamilyChanged}, {"alignment", &DocumentHandler::alignmentChanged},
        {"bold", &DocumentHandler::boldChanged},             {"italic", &DocumentHandler::italicChanged},
        {"underline", &DocumentHandler::underlineChanged},   {"fontSize", &DocumentHandler::fontSizeChanged},
        {"textColor", &DocumentHandler::textColorChanged},   {"cursorPosition", &DocumentHandler::cursorPositionChanged},
    };
    // Connected after setText(), so the list records only what the cursor moves send. The name is
    // captured by value because it ends with each pass of the loop.
    for (const auto &entry : signalList) {
        const QString name = QString::fromLatin1(entry.first);
        connect(m_handler.get(), entry.second, this, [&order, name] { order << name; });
    }
    m_handler->setCursorPosition(3);
    // All seven format signals go out although the whole word has one format: the handler does not
    // compare formats on a move. The position comes last, after the formats have been announced.
    QCOMPARE(order, (QStringList{"fontFamily", "alignment", "bold", "italic", "underline", "fontSize", "textColor",
                                 "cursorPosition"}));
    order.clear();
    m_handler->setCursorPosition(3);
    // Setting the position it already has sends nothing, which keeps a two-way binding from going
    // round.
    QCOMPARE(order, QStringList());
}

void TestDocumentHandler::defaultFontAndContents()
{
    QSignalSpy contents(m_handler.get(), &DocumentHandler::contentsChanged);
    QSignalSpy family(m_handler.get(), &DocumentHandler::fontFamilyChanged);
    m_handler->setDefaultFont(QStringLiteral("Calibri"), 72);
    QCOMPARE(family.count(), 1);
    QCOMPARE(m_doc->textDocument()->defaultFont().pointSize(), 72);
    QCOMPARE(m_doc->textDocument()->defaultFont().family(), QStringLiteral("Calibri"));
    setText(QStringLiteral("x"));
    QVERIFY(contents.count() >= 1);
    const QSizeF size = m_handler->getDocumentSize();
    // A 72-point line is far taller than a default one.
    QVERIFY2(size.height() > 60, qPrintable(QString::number(size.height())));
    // The text carries no size of its own here. The size reaches the HTML through the default
    // font, which toHtml() writes into the body style.
    QVERIFY(m_handler->getTextAsHtml().contains(QLatin1String("72pt")));
}

void TestDocumentHandler::saveAs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("html");
    // The suffix picks the format and is compared with case: html and htm give HTML, while HTM is
    // written as plain text like txt.
    QTest::newRow("html") << "note.html" << true;
    QTest::newRow("htm") << "note.htm" << true;
    QTest::newRow("text") << "note.txt" << false;
    QTest::newRow("capital HTM is text") << "note.HTM" << false;
}

void TestDocumentHandler::saveAs()
{
    QFETCH(QString, name);
    QFETCH(bool, html);
    QTemporaryDir dir;
    // Letters outside ASCII show that both formats are written as UTF-8, since the file is read
    // back as such.
    setText(QStringLiteral("привет"));
    const QUrl url = QUrl::fromLocalFile(dir.filePath(name));
    QSignalSpy urlChanged(m_handler.get(), &DocumentHandler::fileUrlChanged);
    m_handler->saveAs(url);
    QFile file(url.toLocalFile());
    // The file is opened while the handler still lives, so saveAs() must have written everything
    // out by the time it returns.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    QVERIFY(written.contains(QStringLiteral("привет")));
    QCOMPARE(written.contains(QLatin1String("<html")), html);
    QCOMPARE(urlChanged.count(), 1);
    QCOMPARE(m_handler->fileUrl(), url);
    QCOMPARE(m_handler->fileName(), name);
    // Saving to the same place again must not announce a new URL.
    m_handler->saveAs(url);
    QCOMPARE(urlChanged.count(), 1);
}

void TestDocumentHandler::saveFailure()
{
    QSignalSpy error(m_handler.get(), &DocumentHandler::error);
    QSignalSpy urlChanged(m_handler.get(), &DocumentHandler::fileUrlChanged);
    m_handler->saveAs(QUrl::fromLocalFile(QStringLiteral("/nonexistent/folder/x.txt")));
    QCOMPARE(error.count(), 1);
    QVERIFY(error.first().first().toString().startsWith(QLatin1String("Cannot save: ")));
    // The prefix "Cannot save: " is 13 characters long, so a longer message means that a reason
    // follows it.
    QVERIFY(error.first().first().toString().size() > 13);
    // A failed save keeps the old URL, so the handler does not take the name of a file that was
    // never written.
    QCOMPARE(urlChanged.count(), 0);
}

void TestDocumentHandler::load()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.html"));
    {
        // The inner scope closes the file, so its contents are on disk before load() reads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><meta charset=\"utf-8\"></head><body>\xd1\x82\xd0\xb5\xd0\xba\xd1\x81\xd1\x82</body></html>");
    }
    // Without an engine: only the warning.
    QTest::ignoreMessage(QtWarningMsg, "load() called before DocumentHandler has QQmlEngine");
    // m_handler was made with new and not by QML, so it has no engine. ignoreMessage() also fails
    // the test if the expected warning does not come.
    m_handler->load(QUrl::fromLocalFile(path));
    QCOMPARE(m_handler->fileUrl(), QUrl());

    // A handler created by a QML component does have an engine. The module, version and type name
    // must match the import in the text below.
    qmlRegisterType<DocumentHandler>("io.qt.examples.texteditor", 1, 0, "DocumentHandler");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import io.qt.examples.texteditor 1.0\nDocumentHandler {}", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *handler = qobject_cast<DocumentHandler *>(object.get());
    QSignalSpy loaded(handler, &DocumentHandler::loaded);
    QSignalSpy urlChanged(handler, &DocumentHandler::fileUrlChanged);
    handler->load(QUrl::fromLocalFile(path));
    QCOMPARE(loaded.count(), 1);
    // This handler was given no document, yet the text arrives: load() hands it over as the
    // signal's argument.
    QVERIFY(loaded.first().first().toString().contains(QStringLiteral("текст")));
    QCOMPARE(urlChanged.count(), 1);
    QCOMPARE(handler->fileName(), QStringLiteral("a.html"));
    QCOMPARE(handler->fileType(), QStringLiteral("html"));
    // The same file again: nothing; a missing one only changes the name.
    handler->load(QUrl::fromLocalFile(path));
    QCOMPARE(urlChanged.count(), 1);
    handler->load(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.txt"))));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(urlChanged.count(), 2);
}


namespace {

// A document laid out as the text window's area lays it out.
void windowLayout(QTextDocument &document, const QString &html, qreal width)
{
    // Both sides of the comparison go through this one function, so any difference between their
    // lines comes from the width alone.
    TextLayer::configureTextDocument(document);
    document.setDefaultFont(QFont(QStringLiteral("Calibri"), 72));
    document.setHtml(html);
    document.setTextWidth(width);
    // The result is dropped on purpose: asking for the size makes the document finish its layout,
    // which linesOf() then reads.
    document.size();
}

struct Line {
    // The start counts from the beginning of the document, not of the block.
    int start, length;
    qreal x;
};

// The shift brings lines of the narrower strip back to the area's coordinates: a line at 5 in a
// strip whose left edge is at 250 compares as 255.
QVector<Line> linesOf(const QTextDocument &document, qreal shift)
{
    QVector<Line> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            // textStart() counts within the block, hence the block position is added. cursorToX()
            // includes the offset that centring or right alignment gives the line.
            lines.append({block.position() + line.textStart(), line.textLength(),
                          shift + line.cursorToX(line.textStart())});
        }
    return lines;
}

} // namespace

void TestDocumentHandler::textBoundsKeepTheLines_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected"); // "strip": narrower than the area; "whole"; "minimum"
    const QString para = QStringLiteral("<p align=\"%1\">%2</p>");
    const QString lines = QStringLiteral("Мама мыла раму, а папа читал газету");
    QTest::newRow("left") << para.arg("left", lines) << "strip";
    QTest::newRow("centred") << para.arg("center", lines) << "strip";
    QTest::newRow("right") << para.arg("right", lines) << "strip";
    // Justified lines are stretched to the full width, so a narrower strip would change the gaps
    // between words.
    QTest::newRow("justified") << para.arg("justify", lines + " и пил чай") << "whole";
    // Left text needs the strip to start at 0, and the centred line needs its middle at 300. Only
    // the full 600 gives both.
    QTest::newRow("left and centred") << para.arg("left", "Слева") + para.arg("center", "Центр") << "whole";
    QTest::newRow("indented") << QStringLiteral("<p style=\"margin-left:40px\">%1</p>").arg(lines) << "strip";
    QTest::newRow("mixed sizes") << QStringLiteral("<p>Малый <span style=\"font-size:96pt\">Большой</span> "
                                                   "<span style=\"font-size:17pt\">и мелкий текст</span></p>")
                                 << "strip";
    const QString small = QStringLiteral("<span style=\"font-size:24pt\">Да</span>");
    QTest::newRow("short left") << para.arg("left", small) << "minimum";
    QTest::newRow("short centred") << para.arg("center", small) << "minimum";
    QTest::newRow("short right") << para.arg("right", small) << "minimum";
}

// Laid out again at the strip's width from its left edge, the text breaks
// into the same lines at the same places as in the whole area.
void TestDocumentHandler::textBoundsKeepTheLines()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    const qreal area = 600;
    QTextDocument window;
    windowLayout(window, html, area);
    const QRectF bounds = DocumentHandler::textBounds(window, 100);
    // The strip is never narrower than the minimum asked for and never cuts off the text's height.
    QVERIFY2(bounds.width() >= 100 && bounds.height() >= window.size().height(), qPrintable(QString::number(bounds.width())));
    if (expected == "whole")
        QCOMPARE(bounds, QRectF(0, 0, area, std::ceil(window.size().height())));
    else if (expected == "minimum")
        QCOMPARE(bounds.width(), 100.0);
    else
        QVERIFY2(bounds.width() < area, qPrintable(QString::number(bounds.width())));
    QVERIFY(bounds.left() >= -100 && bounds.right() <= area + 100);
    QTextDocument layer;
    // The second document is filled from toHtml() and not from the row's own HTML, so the lines
    // must also survive that export.
    windowLayout(layer, window.toHtml(), bounds.width());
    const QVector<Line> before = linesOf(window, 0);
    const QVector<Line> after = linesOf(layer, bounds.x());
    // Comes before the loop because a mismatch ends the test here, which keeps after.at(i) within
    // range.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(after.at(i).start, before.at(i).start);
        QCOMPARE(after.at(i).length, before.at(i).length);
        // The tolerance allows for rounding only: a line moved by a hundredth of a pixel already
        // fails.
        QVERIFY2(qAbs(after.at(i).x - before.at(i).x) < 0.01,
                 qPrintable(QStringLiteral("line %1 at %2, was at %3").arg(i).arg(after.at(i).x).arg(before.at(i).x)));
    }
}

QTEST_MAIN(TestDocumentHandler)
#include "tst_documenthandler.moc"
