#pragma once
// Character and paragraph formats for the selection of a QML rich-text area:
// the text window binds its area's document, cursor and selection here and
// reads and writes the formats through the properties.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QTextCursor>
#include <QUrl>

// Forward declarations suffice because this header uses these types only through pointers and
// references.
class QQuickTextDocument;
class QTextCharFormat;
class QTextDocument;

class DocumentHandler : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(int selectionStart READ selectionStart WRITE setSelectionStart NOTIFY selectionStartChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd WRITE setSelectionEnd NOTIFY selectionEndChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(bool bold READ bold WRITE setBold NOTIFY boldChanged)
    Q_PROPERTY(bool italic READ italic WRITE setItalic NOTIFY italicChanged)
    Q_PROPERTY(bool underline READ underline WRITE setUnderline NOTIFY underlineChanged)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileUrlChanged)
    Q_PROPERTY(QString fileType READ fileType NOTIFY fileUrlChanged)
    Q_PROPERTY(QUrl fileUrl READ fileUrl NOTIFY fileUrlChanged)

public:
    explicit DocumentHandler(QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    int cursorPosition() const { return m_cursorPosition; }
    void setCursorPosition(int position);
    int selectionStart() const { return m_selectionStart; }
    void setSelectionStart(int position);
    int selectionEnd() const { return m_selectionEnd; }
    void setSelectionEnd(int position);

    // From here to fontSize() no value is cached. A QML binding reads such a getter again only
    // after its NOTIFY signal, so a cursor move into differently formatted text has to emit these
    // signals too.
    QColor textColor() const;
    void setTextColor(const QColor &color);
    QString fontFamily() const;
    void setFontFamily(const QString &family);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    bool bold() const;
    void setBold(bool bold);
    bool italic() const;
    void setItalic(bool italic);
    bool underline() const;
    void setUnderline(bool underline);
    int fontSize() const;
    void setFontSize(int size);

    QString fileName() const;
    QString fileType() const;
    QUrl fileUrl() const { return m_fileUrl; }

    // The strip of the document's width, with its full height, that holds its
    // text such that the text laid out again at the strip's width, from the
    // strip's left edge, breaks into the same lines at the same places: left
    // text keeps the left edge, right text the right edge, centred text the
    // centre, justified or mixed text the whole width. At least minimumWidth
    // wide, grown the way the text is aligned.
    static QRectF textBounds(const QTextDocument &document, qreal minimumWidth);

public slots:
    void setDefaultFont(QString family, int size);
    QString getTextAsHtml();
    QSizeF getDocumentSize();
    // The part of the document that a text layer needs, in the document's
    // coordinates (see textBounds).
    QRectF getTextBounds(qreal minimumWidth);
    void load(const QUrl &fileUrl);
    void saveAs(const QUrl &fileUrl);

signals:
    void documentChanged();
    void cursorPositionChanged();
    void selectionStartChanged();
    void selectionEndChanged();
    void fontFamilyChanged();
    void textColorChanged();
    void alignmentChanged();
    void boldChanged();
    void italicChanged();
    void underlineChanged();
    void fontSizeChanged();
    void textChanged();
    // Notifies for fileName, fileType and fileUrl together: one emission refreshes all three
    // bindings.
    void fileUrlChanged();
    // There is no text property, so the text travels as the argument.
    void loaded(const QString &text);
    void error(const QString &message);
    void contentsChanged();

private:
    void reset();
    // Returned by value: moving the copy leaves the stored positions alone, but edits made through
    // it change the document it points into.
    QTextCursor textCursor() const;
    QTextDocument *textDocument() const;
    void mergeFormatOnWordOrSelection(const QTextCharFormat &format);

    // Not owned: no destructor here deletes it. Null at first, and document() then returns null.
    QQuickTextDocument *m_document = nullptr;
    // -1 is not a position in any text, so it differs from a real cursor at 0.
    int m_cursorPosition = -1;
    // Equal start and end mean an empty selection, which is the initial state.
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
    QUrl m_fileUrl;
};
