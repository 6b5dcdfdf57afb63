/*
 * Reads and writes the formats of a text document at the current cursor or selection, measures
 * where its text lies, and moves its content to and from files. The format getters and setters
 * obtain a fresh cursor built from the stored positions, so no format is cached here. Character
 * formats are written through one shared merge step, while alignment goes to the paragraphs.
 * Getters cope with having no document by returning plain defaults. Loading hands the decoded text
 * out by signal instead of placing it in the document, whereas saving reads the document directly.
 */
#include "workspace/text/documenthandler.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFileSelector>
#include <QQmlEngine>
#include <QQmlFile>
#include <QQmlFileSelector>
#include <QQuickTextDocument>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

DocumentHandler::DocumentHandler(QObject *parent)
    : QObject(parent)
{
}

void DocumentHandler::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    // The old document is disconnected before the pointer is replaced; otherwise its edits would
    // still be reported as changes to the new one.
    if (m_document && m_document->textDocument())
        disconnect(m_document->textDocument(), &QTextDocument::contentsChanged, this, &DocumentHandler::contentsChanged);
    m_document = document;
    if (m_document && m_document->textDocument())
        connect(m_document->textDocument(), &QTextDocument::contentsChanged, this, &DocumentHandler::contentsChanged);
    emit documentChanged();
}

void DocumentHandler::setCursorPosition(int position)
{
    if (position == m_cursorPosition)
        return;
    m_cursorPosition = position;
    // The format getters depend on the cursor, so a move can change each of their values without
    // any setter having run.
    reset();
    emit cursorPositionChanged();
}

void DocumentHandler::setSelectionStart(int position)
{
    if (position == m_selectionStart)
        return;
    m_selectionStart = position;
    emit selectionStartChanged();
}

void DocumentHandler::setSelectionEnd(int position)
{
    if (position == m_selectionEnd)
        return;
    m_selectionEnd = position;
    emit selectionEndChanged();
}

QTextDocument *DocumentHandler::textDocument() const
{
    return m_document ? m_document->textDocument() : nullptr;
}

// Builds a cursor from the stored positions: a selection if the two ends differ, otherwise a bare
// caret. The result is a null cursor when there is no document, which callers test before use.
QTextCursor DocumentHandler::textCursor() const
{
    QTextDocument *doc = textDocument();
    if (!doc)
        return QTextCursor();
    QTextCursor cursor(doc);
    // The character count includes the final paragraph separator, so the last valid position is
    // one less: "abc" counts 4 and allows positions 0 to 3. Clamping to this range also turns the
    // initial cursor position of -1 into 0, and keeps positions usable after the text has become
    // shorter.
    const int last = doc->characterCount() - 1;
    if (m_selectionStart != m_selectionEnd) {
        cursor.setPosition(qBound(0, m_selectionStart, last));
        // The start becomes the anchor and the end becomes the moving position, which is where the
        // format getters read.
        cursor.setPosition(qBound(0, m_selectionEnd, last), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(qBound(0, m_cursorPosition, last));
    }
    return cursor;
}

// Applies only the properties set in the given format, so making a word bold leaves its colour and
// family alone. Without a selection the word under the caret is changed.
void DocumentHandler::mergeFormatOnWordOrSelection(const QTextCharFormat &format)
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return;
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
}

QColor DocumentHandler::textColor() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return QColor(Qt::black);
    return cursor.charFormat().foreground().color();
}

void DocumentHandler::setTextColor(const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    mergeFormatOnWordOrSelection(format);
    emit textColorChanged();
}

QString DocumentHandler::fontFamily() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return QString();
    return cursor.charFormat().font().family();
}

void DocumentHandler::setFontFamily(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamily(family);
    mergeFormatOnWordOrSelection(format);
    emit fontFamilyChanged();
}

Qt::Alignment DocumentHandler::alignment() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return Qt::AlignLeft;
    return cursor.blockFormat().alignment();
}

void DocumentHandler::setAlignment(Qt::Alignment alignment)
{
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return;
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Paragraph formats apply to whole blocks: every block the selection touches is aligned, and a
    // bare caret aligns the block it stands in.
    cursor.mergeBlockFormat(format);
    emit alignmentChanged();
}

bool DocumentHandler::bold() const
{
    const QTextCursor cursor = textCursor();
    // Only the exact Bold weight counts; a lighter or heavier weight such as DemiBold or Black
    // reads as not bold.
    return !cursor.isNull() && cursor.charFormat().fontWeight() == QFont::Bold;
}

void DocumentHandler::setBold(bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    mergeFormatOnWordOrSelection(format);
    emit boldChanged();
}

bool DocumentHandler::italic() const
{
    const QTextCursor cursor = textCursor();
    return !cursor.isNull() && cursor.charFormat().fontItalic();
}

void DocumentHandler::setItalic(bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    mergeFormatOnWordOrSelection(format);
    emit italicChanged();
}

bool DocumentHandler::underline() const
{
    const QTextCursor cursor = textCursor();
    return !cursor.isNull() && cursor.charFormat().fontUnderline();
}

void DocumentHandler::setUnderline(bool underline)
{
    QTextCharFormat format;
    format.setFontUnderline(underline);
    mergeFormatOnWordOrSelection(format);
    emit underlineChanged();
}

int DocumentHandler::fontSize() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return 0;
    return cursor.charFormat().font().pointSize();
}

void DocumentHandler::setFontSize(int size)
{
    if (size <= 0)
        return;
    QTextCursor cursor = textCursor();
    if (cursor.isNull())
        return;
    // Selects the same word that the merge will use, so that the comparison below looks at the
    // text about to be changed.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    // Compares with the size set explicitly on the text. Text that merely inherits 12 from the
    // default font has no such property and reads as 0, so asking for 12 still writes it.
    if (cursor.charFormat().property(QTextFormat::FontPointSize).toInt() == size)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeFormatOnWordOrSelection(format);
    emit fontSizeChanged();
}

QString DocumentHandler::fileName() const
{
    const QString filePath = QQmlFile::urlToLocalFileOrQrc(m_fileUrl);
    const QString name = QFileInfo(filePath).fileName();
    // With no file yet the placeholder name is used, which also makes fileType() return "txt".
    return name.isEmpty() ? QStringLiteral("untitled.txt") : name;
}

QString DocumentHandler::fileType() const
{
    return QFileInfo(fileName()).suffix();
}

// Makes bindings read all the format properties again; it changes no state itself.
void DocumentHandler::reset()
{
    emit fontFamilyChanged();
    emit alignmentChanged();
    emit boldChanged();
    emit italicChanged();
    emit underlineChanged();
    emit fontSizeChanged();
    emit textColorChanged();
}

// Changes the font that text falls back on; fragments with their own family or size keep them.
void DocumentHandler::setDefaultFont(QString family, int size)
{
    if (QTextDocument *doc = textDocument()) {
        QFont font = doc->defaultFont();
        font.setPointSize(size);
        font.setFamily(family);
        doc->setDefaultFont(font);
    }
    reset();
}

QString DocumentHandler::getTextAsHtml()
{
    QTextDocument *doc = textDocument();
    return doc ? doc->toHtml() : QString();
}

QSizeF DocumentHandler::getDocumentSize()
{
    QTextDocument *doc = textDocument();
    return doc ? doc->size() : QSizeF();
}

QRectF DocumentHandler::getTextBounds(qreal minimumWidth)
{
    QTextDocument *doc = textDocument();
    return doc ? textBounds(*doc, minimumWidth) : QRectF();
}

// Walks every laid-out line, records how far the text of each alignment reaches, then shrinks the
// strip only if a single alignment occurs. Line positions come from the existing layout, so the
// result is valid for the document's present width.
QRectF DocumentHandler::textBounds(const QTextDocument &document, qreal minimumWidth)
{
    const qreal margin = document.documentMargin();
    // A negative text width means none was set, and the ideal width stands in. With a width of 400
    // and a margin of 4, full is 392 and centre is 200.
    const qreal full = (document.textWidth() >= 0 ? document.textWidth() : document.idealWidth()) - 2 * margin;
    const qreal centre = margin + full / 2;
    QAbstractTextDocumentLayout *layout = document.documentLayout();

    bool left = false, right = false, centred = false, whole = false;
    qreal rightEdge = margin;        // what left text reaches
    qreal leftEdge = margin + full;  // where right text starts
    qreal half = 0;                  // half the width centred text takes
    qreal lineHeight = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        if (!lines || lines->lineCount() == 0)
            continue;
        const QTextBlockFormat format = block.blockFormat();
        Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        // In right-to-left paragraphs left and right mean leading and trailing unless marked
        // absolute, so they are swapped here to get the visual side. No horizontal flag at all
        // means leading, hence right.
        if (block.textDirection() == Qt::RightToLeft && !(alignment & Qt::AlignAbsolute)) {
            if (alignment & Qt::AlignLeft)
                alignment = Qt::AlignRight;
            else if (alignment & Qt::AlignRight)
                alignment = Qt::AlignLeft;
            else if (!(alignment & (Qt::AlignHCenter | Qt::AlignJustify)))
                alignment = Qt::AlignRight;
        }
        const qreal x0 = layout->blockBoundingRect(block).x();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            lineHeight = qMax(lineHeight, line.height());
            const bool last = i == lines->lineCount() - 1;
            // Every justified line but the last is stretched over the whole width, which rules out
            // shrinking. The last line is set to the leading side, so a one-line justified
            // paragraph counts as plain left or right text.
            if (alignment & Qt::AlignJustify) {
                if (!last) {
                    whole = true;
                    continue;
                }
                alignment = block.textDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
            }
            // A line's own x leaves its alignment out; it is added when drawn.
            const qreal room = line.width() - line.naturalTextWidth();
            qreal start = x0 + line.x();
            if (alignment & Qt::AlignHCenter)
                start += room / 2;
            else if (alignment & Qt::AlignRight)
                start += room;
            const qreal end = start + line.naturalTextWidth();
            if (alignment & Qt::AlignHCenter) {
                centred = true;
                // The strip must stay symmetric about the centre, so the farther side decides.
                // With centre 200 and a line from 150 to 260 without margins, half is 60; a line
                // height of 20 adds a slack of 4, giving a width of 124 from x 138.
                half = qMax(half, qMax(centre - (start - format.leftMargin()), end + format.rightMargin() - centre));
            } else if (alignment & Qt::AlignRight) {
                right = true;
                // The paragraph's own margin is included because a new layout at the strip's width
                // takes it off again.
                leftEdge = qMin(leftEdge, start - format.leftMargin());
            } else {
                left = true;
                rightEdge = qMax(rightEdge, end + format.rightMargin());
            }
        }
    }

    // Room for glyphs that reach past their advance (italics), which the line
    // breaking also counts; never wider than the window's own width, so no
    // line can take in a word that did not fit there.
    const qreal slack = std::ceil(lineHeight / 5);
    qreal x = margin;
    qreal width = full;
    // Exactly one alignment must be present; mixed text needs the full width to keep both edges in
    // place.
    if (!whole && int(left) + int(right) + int(centred) == 1) {
        if (left) {
            width = qMin(full, std::ceil(rightEdge - margin + slack));
        } else if (right) {
            width = qMin(full, std::ceil(margin + full - leftEdge + slack));
            x = margin + full - width;
        } else {
            width = qMin(full, std::ceil(2 * half + slack));
            x = centre - width / 2;
        }
    }
    // Growth keeps the anchored side fixed: right text 60 wide with a minimum of 100 moves x left
    // by 40, centred text by 20, and other text grows to the right. The minimum wins even over the
    // document's full width.
    if (width < minimumWidth) {
        if (right && !left && !centred)
            x -= minimumWidth - width;
        else if (centred && !left && !right)
            x -= (minimumWidth - width) / 2;
        width = minimumWidth;
    }
    return QRectF(x, 0, width, std::ceil(document.size().height()));
}

void DocumentHandler::load(const QUrl &fileUrl)
{
    if (fileUrl == m_fileUrl)
        return;
    QQmlEngine *engine = qmlEngine(this);
    if (!engine) {
        qWarning() << "load() called before DocumentHandler has QQmlEngine";
        return;
    }
    QUrl path = fileUrl;
    // A file selector may substitute a variant of the file for reading; the URL remembered below
    // remains the one requested.
    if (QQmlFileSelector *selector = QQmlFileSelector::get(engine))
        path = selector->selector()->select(fileUrl);
    const QString fileName = QQmlFile::urlToLocalFileOrQrc(path);
    if (QFile::exists(fileName)) {
        QFile file(fileName);
        if (file.open(QFile::ReadOnly)) {
            const QByteArray data = file.readAll();
            // The encoding is detected from the bytes, by a byte order mark or a charset declared
            // in the HTML.
            QTextCodec *codec = QTextCodec::codecForHtml(data);
            if (QTextDocument *doc = textDocument())
                doc->setModified(false);
            emit loaded(codec->toUnicode(data));
            reset();
        }
    }
    m_fileUrl = fileUrl;
    emit fileUrlChanged();
}

void DocumentHandler::saveAs(const QUrl &fileUrl)
{
    QTextDocument *doc = textDocument();
    if (!doc)
        return;
    const QString filePath = fileUrl.toLocalFile();
    const bool isHtml = QFileInfo(filePath).suffix().contains(QLatin1String("htm"));
    // Data goes to a temporary file that replaces the target only on commit, so a failed open or
    // write leaves an existing file as it was.
    QSaveFile file(filePath);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    // Text mode writes the platform's line endings for plain text; HTML is written byte for byte.
    if (!isHtml)
        mode |= QIODevice::Text;
    const QByteArray bytes = (isHtml ? doc->toHtml() : doc->toPlainText()).toUtf8();
    if (!file.open(mode) || file.write(bytes) != bytes.size() || !file.commit()) {
        emit error(tr("Cannot save: ") + file.errorString());
        return;
    }
    // Saving to the current URL changes neither name nor type, so no signal is sent.
    if (fileUrl == m_fileUrl)
        return;
    m_fileUrl = fileUrl;
    emit fileUrlChanged();
}
