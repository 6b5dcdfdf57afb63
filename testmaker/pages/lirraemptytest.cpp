/*
 * Keeps a page as an ordered list of block kinds, m_blocks, which is also the list model's rows.
 * The list holds only kinds and their order: the text lives once in m_textBlock, and pictures,
 * video and sound live in the base class. Appending, moving and removing therefore change rows,
 * while the content setters change the single stored value behind a kind. writeXml() follows the
 * row order, and readXml() rebuilds that order from the child tags.
 */
#include "testmaker/pages/lirraemptytest.h"

#include <QDebug>

FormattedText LirraEmptyTest::defaultTextBlock()
{
    FormattedText text;
    text.color = QColor(QStringLiteral("#353637"));
    return text;
}

LirraEmptyTest::LirraEmptyTest(QObject *parent)
    : LirraCustomTest(LirraTestType::Empty, parent)
{
    LirraCustomTest::setHasAnswer(true);
}

// The override of readXml() has to be called here, because a virtual call made while the base is
// being constructed cannot reach this class. A null element means a new page, which starts with no
// blocks.
LirraEmptyTest::LirraEmptyTest(const QString &projectPath, const QDomElement &element, QObject *parent)
    : LirraCustomTest(LirraTestType::Empty, projectPath, element, parent)
{
    LirraCustomTest::setHasAnswer(true);
    if (!element.isNull())
        readXml(element);
}

int LirraEmptyTest::rowCount(const QModelIndex &parent) const
{
    // A list: items have no children.
    return parent.isValid() ? 0 : m_blocks.size();
}

// A picture block gives an empty string for ContentDisplayPort; its list comes through
// ContentPictureDisplayRole, which answers the same for every row.
QVariant LirraEmptyTest::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_blocks.size())
        return QVariant();
    const int kind = m_blocks.at(index.row());
    switch (role) {
    case TypeDisplayPort:
        return kind;
    case ContentDisplayPort:
        if (kind == LirraResourceType::Video)
            return video();
        if (kind == LirraResourceType::Text)
            return m_textBlock.text;
        return QString();
    case ContentPictureDisplayRole:
        return picture();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> LirraEmptyTest::roleNames() const
{
    return {
        {TypeDisplayPort, "TypeDisplayPort"},
        {ContentDisplayPort, "ContentDisplayPort"},
        {ContentPictureDisplayRole, "ContentPictureDisplayRole"},
    };
}

// An index out of range yields Picture, the same value as a real picture block, so check the index
// first where the difference matters.
int LirraEmptyTest::contentType(int index) const
{
    return index >= 0 && index < m_blocks.size() ? m_blocks.at(index) : int(LirraResourceType::Picture);
}

// The argument is ignored: a content page asks nothing, so it stays answered even when a caller
// resets it with false.
void LirraEmptyTest::setHasAnswer(bool)
{
    LirraCustomTest::setHasAnswer(true);
}

// A kind already on the page is ignored, which keeps the one-block-per-kind rule that order() and
// removeType() rely on. A new text block starts from the default format, since removing the old
// one emptied only its text and left font and colour behind.
void LirraEmptyTest::appendContent(int type)
{
    if (m_blocks.contains(type))
        return;
    const int n = m_blocks.size();
    beginInsertRows(QModelIndex(), n, n);
    m_blocks.append(type);
    if (type == LirraResourceType::Text)
        m_textBlock = defaultTextBlock();
    endInsertRows();
    emit countChanged(m_blocks.size());
}

void LirraEmptyTest::setText(QString text)
{
    if (m_textBlock.text == text)
        return;
    m_textBlock.text = text;
    emit textChanged(text);
}

void LirraEmptyTest::setFont(QFont font)
{
    if (m_textBlock.font == font)
        return;
    m_textBlock.font = font;
    emit fontChanged(font);
}

void LirraEmptyTest::setColor(QColor color)
{
    if (m_textBlock.color == color)
        return;
    m_textBlock.color = color;
    emit colorChanged(color);
}

void LirraEmptyTest::setAligment(int aligment)
{
    if (m_textBlock.alignment == aligment)
        return;
    m_textBlock.alignment = aligment;
    emit aligmentChanged(aligment);
}

void LirraEmptyTest::move(int fromIndex, int toIndex)
{
    if (fromIndex < 0 || fromIndex >= m_blocks.size() || toIndex < 0 || toIndex >= m_blocks.size())
        return;
    // Qt wants the row before which the moved one lands, counted before the move, while
    // QList::move() takes the final index. Moving 0 to 2 among three rows gives destination 3;
    // moving 2 to 0 gives 0. With equal indexes beginMoveRows() returns false, and nothing is
    // changed or signalled.
    const int destination = fromIndex < toIndex ? toIndex + 1 : toIndex;
    if (!beginMoveRows(QModelIndex(), fromIndex, fromIndex, QModelIndex(), destination))
        return;
    m_blocks.move(fromIndex, toIndex);
    endMoveRows();
    emit orderChanged();
}

// Goes through the setters rather than the fields, so their change handling runs. For text, only
// the string is emptied.
void LirraEmptyTest::clearBlockContent(int type)
{
    switch (type) {
    case LirraResourceType::Picture:
        setPicture(QStringList());
        break;
    case LirraResourceType::Video:
        setSourceVideo(QString());
        break;
    case LirraResourceType::Text:
        setText(QString());
        break;
    default:
        break;
    }
}

void LirraEmptyTest::remove(int index)
{
    if (index < 0 || index >= m_blocks.size())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    // The kind is read from the row, so this must come before removeAt().
    clearBlockContent(m_blocks.at(index));
    m_blocks.removeAt(index);
    endRemoveRows();
    emit countChanged(m_blocks.size());
}

// Unlike remove(), this clears the content and emits countChanged even when no block of the kind
// is on the page.
void LirraEmptyTest::removeType(int type)
{
    qDebug() << "!!!!!!!!!!!!!!!!!remove!!!!!!!!!!!!!!!!!" << type;
    clearBlockContent(type);
    const int index = m_blocks.indexOf(type);
    if (index >= 0) {
        beginRemoveRows(QModelIndex(), index, index);
        m_blocks.removeAt(index);
        endRemoveRows();
    }
    emit countChanged(m_blocks.size());
}

void LirraEmptyTest::clear()
{
    beginResetModel();
    m_blocks.clear();
    m_textBlock = defaultTextBlock();
    endResetModel();
    emit orderChanged();
    emit countChanged(0);
    LirraCustomTest::clear();
}

// Another kind of page receives only what the base class copies; text and block order need a
// LirraEmptyTest as target.
void LirraEmptyTest::clone(LirraCustomTest *destTest)
{
    if (!destTest || destTest == this)
        return;
    LirraCustomTest::clone(destTest);
    if (auto *dest = qobject_cast<LirraEmptyTest *>(destTest)) {
        dest->m_textBlock = m_textBlock;
        dest->m_blocks = m_blocks;
    }
}

// Only text and video blocks must have content. A page with no blocks, or with a picture block and
// no pictures, counts as filled.
bool LirraEmptyTest::filled()
{
    if (m_blocks.contains(LirraResourceType::Text) && m_textBlock.text.isEmpty())
        return false;
    if (m_blocks.contains(LirraResourceType::Video) && sourceVideo().isEmpty())
        return false;
    return true;
}

// Builds the layer without the base version so that media come out in block order: Text then
// Picture gives background, sound if there is one, text, then the pictures. Content whose kind has
// no block is not written.
QDomElement LirraEmptyTest::writeXml(QDomDocument &document)
{
    QDomElement layer = document.createElement(QStringLiteral("layer"));
    layer.setAttribute(QStringLiteral("uuid"), uuid());
    layer.appendChild(writeBackgroundElement(document));
    const QDomElement sound = writeSoundElement(document);
    if (!sound.isNull())
        layer.appendChild(sound);
    for (int kind : qAsConst(m_blocks)) {
        if (kind == LirraResourceType::Picture) {
            const QDomElement pictures = writePictureElement(document);
            if (!pictures.isNull())
                layer.appendChild(pictures);
        } else if (kind == LirraResourceType::Video) {
            // Written even with an empty path, so an empty video block comes back on reading. An
            // empty picture block writes no element and does not.
            QDomElement video = document.createElement(QStringLiteral("video"));
            video.setAttribute(QStringLiteral("path"), sourceVideo());
            layer.appendChild(video);
        } else if (kind == LirraResourceType::Text) {
            QDomElement text = document.createElement(QStringLiteral("text"));
            formattedtext::write(text, m_textBlock);
            layer.appendChild(text);
        }
    }
    return layer;
}

// Takes only the block order, the text format and the background from the element. Children text,
// image, video, image give the order Text, Picture, Video.
void LirraEmptyTest::readXml(const QDomElement &element)
{
    // One block of each kind, as the editor makes them: a file with several
    // picture elements shows (and writes back) the one picture list once.
    const auto addBlock = [this](int kind) {
        if (!m_blocks.contains(kind))
            m_blocks.append(kind);
    };
    m_blocks.clear();
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("image") || tag == QLatin1String("img_gallery")) {
            addBlock(LirraResourceType::Picture);
        } else if (tag == QLatin1String("video")) {
            addBlock(LirraResourceType::Video);
        } else if (tag == QLatin1String("text")) {
            addBlock(LirraResourceType::Text);
            // Starting from a fresh value keeps an earlier text element from leaking into this
            // one; with several, the last wins.
            m_textBlock = FormattedText();
            formattedtext::read(child, m_textBlock, QStringLiteral("text"), QStringLiteral("#353637"));
        } else if (tag == QLatin1String("background")) {
            readBackgroundElement(child);
        }
    }
    if (!m_blocks.isEmpty()) {
        qDebug() << "content blocks:" << m_blocks.size();
        emit orderChanged();
    }
}
