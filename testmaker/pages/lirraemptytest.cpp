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

LirraEmptyTest::LirraEmptyTest(const QString &aProjectPath, const QDomElement &aElement, QObject *parent)
    : LirraCustomTest(LirraTestType::Empty, aProjectPath, aElement, parent)
{
    LirraCustomTest::setHasAnswer(true);
    if (!aElement.isNull())
        readXml(aElement);
}

int LirraEmptyTest::rowCount(const QModelIndex &parent) const
{
    // A list: items have no children.
    return parent.isValid() ? 0 : m_blocks.size();
}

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

int LirraEmptyTest::contentType(int aIndex) const
{
    return aIndex >= 0 && aIndex < m_blocks.size() ? m_blocks.at(aIndex) : int(LirraResourceType::Picture);
}

void LirraEmptyTest::setHasAnswer(bool)
{
    LirraCustomTest::setHasAnswer(true);
}

void LirraEmptyTest::appendContent(int aType)
{
    if (m_blocks.contains(aType))
        return;
    const int n = m_blocks.size();
    beginInsertRows(QModelIndex(), n, n);
    m_blocks.append(aType);
    if (aType == LirraResourceType::Text)
        m_textBlock = defaultTextBlock();
    endInsertRows();
    emit countChanged(m_blocks.size());
}

void LirraEmptyTest::setText(QString aText)
{
    if (m_textBlock.text == aText)
        return;
    m_textBlock.text = aText;
    emit textChanged(aText);
}

void LirraEmptyTest::setFont(QFont aFont)
{
    if (m_textBlock.font == aFont)
        return;
    m_textBlock.font = aFont;
    emit fontChanged(aFont);
}

void LirraEmptyTest::setColor(QColor aColor)
{
    if (m_textBlock.color == aColor)
        return;
    m_textBlock.color = aColor;
    emit colorChanged(aColor);
}

void LirraEmptyTest::setAligment(int aAligment)
{
    if (m_textBlock.alignment == aAligment)
        return;
    m_textBlock.alignment = aAligment;
    emit aligmentChanged(aAligment);
}

void LirraEmptyTest::move(int aFromIndex, int aToIndex)
{
    if (aFromIndex < 0 || aFromIndex >= m_blocks.size() || aToIndex < 0 || aToIndex >= m_blocks.size())
        return;
    const int destination = aFromIndex < aToIndex ? aToIndex + 1 : aToIndex;
    if (!beginMoveRows(QModelIndex(), aFromIndex, aFromIndex, QModelIndex(), destination))
        return;
    m_blocks.move(aFromIndex, aToIndex);
    endMoveRows();
    emit orderChanged();
}

void LirraEmptyTest::clearBlockContent(int aType)
{
    switch (aType) {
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

void LirraEmptyTest::remove(int aIndex)
{
    if (aIndex < 0 || aIndex >= m_blocks.size())
        return;
    beginRemoveRows(QModelIndex(), aIndex, aIndex);
    clearBlockContent(m_blocks.at(aIndex));
    m_blocks.removeAt(aIndex);
    endRemoveRows();
    emit countChanged(m_blocks.size());
}

void LirraEmptyTest::removeType(int aType)
{
    qDebug() << "!!!!!!!!!!!!!!!!!remove!!!!!!!!!!!!!!!!!" << aType;
    clearBlockContent(aType);
    const int index = m_blocks.indexOf(aType);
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

void LirraEmptyTest::clone(LirraCustomTest *aDestTest)
{
    if (!aDestTest || aDestTest == this)
        return;
    LirraCustomTest::clone(aDestTest);
    if (auto *dest = qobject_cast<LirraEmptyTest *>(aDestTest)) {
        dest->m_textBlock = m_textBlock;
        dest->m_blocks = m_blocks;
    }
}

bool LirraEmptyTest::filled()
{
    if (m_blocks.contains(LirraResourceType::Text) && m_textBlock.text.isEmpty())
        return false;
    if (m_blocks.contains(LirraResourceType::Video) && sourceVideo().isEmpty())
        return false;
    return true;
}

QDomElement LirraEmptyTest::writeXml(QDomDocument &aDocument)
{
    QDomElement layer = aDocument.createElement(QStringLiteral("layer"));
    layer.setAttribute(QStringLiteral("uuid"), uuid());
    layer.appendChild(writeBackgroundElement(aDocument));
    const QDomElement sound = writeSoundElement(aDocument);
    if (!sound.isNull())
        layer.appendChild(sound);
    for (int kind : qAsConst(m_blocks)) {
        if (kind == LirraResourceType::Picture) {
            const QDomElement pictures = writePictureElement(aDocument);
            if (!pictures.isNull())
                layer.appendChild(pictures);
        } else if (kind == LirraResourceType::Video) {
            QDomElement video = aDocument.createElement(QStringLiteral("video"));
            video.setAttribute(QStringLiteral("path"), sourceVideo());
            layer.appendChild(video);
        } else if (kind == LirraResourceType::Text) {
            QDomElement text = aDocument.createElement(QStringLiteral("text"));
            formattedtext::write(text, m_textBlock);
            layer.appendChild(text);
        }
    }
    return layer;
}

void LirraEmptyTest::readXml(const QDomElement &aElement)
{
    // One block of each kind, as the editor makes them: a file with several
    // picture elements shows (and writes back) the one picture list once.
    const auto addBlock = [this](int aKind) {
        if (!m_blocks.contains(aKind))
            m_blocks.append(aKind);
    };
    m_blocks.clear();
    for (QDomElement child = aElement.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("image") || tag == QLatin1String("img_gallery")) {
            addBlock(LirraResourceType::Picture);
        } else if (tag == QLatin1String("video")) {
            addBlock(LirraResourceType::Video);
        } else if (tag == QLatin1String("text")) {
            addBlock(LirraResourceType::Text);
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
