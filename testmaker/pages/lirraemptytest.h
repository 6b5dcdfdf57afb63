/*
 * Presents the page to QML as a list model with one row per block, plus invokable getters and
 * slots for the single text block. Slots that change rows identify a block by its kind or by its
 * row, and order() and contentType() convert between the two. Media setters are inherited from the
 * base class.
 */
#pragma once
// A free content page: a picture block, a video block and a text block, each
// at most once, in the order the teacher sets. Never scored.

#include "testmaker/pages/formattedtext.h"
#include "testmaker/pages/lirracustomtest.h"

#include <QList>

class LirraEmptyTest : public LirraCustomTest
{
    Q_OBJECT
public:
    // Starts at 256, the value of Qt::UserRole, to stay clear of Qt's built-in roles.
    enum Roles {
        TypeDisplayPort = 256,
        ContentDisplayPort,
        ContentPictureDisplayRole,
    };

    explicit LirraEmptyTest(QObject *parent = nullptr);
    LirraEmptyTest(const QString &projectPath, const QDomElement &element, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void readXml(const QDomElement &element) override;
    QDomElement writeXml(QDomDocument &document) override;
    bool filled() override;
    void setHasAnswer(bool hasAnswer) override;
    // Passes unconditionally, as there is no answer to judge.
    bool passedTest() override { return true; }

    QList<int> blocks() const { return m_blocks; }

public slots:
    void appendContent(int type);
    void setText(QString text);
    void setFont(QFont font);
    void setColor(QColor color);
    void setAligment(int aligment);
    // Both arguments are row positions as they are before and after the move.
    void move(int fromIndex, int toIndex);
    void remove(int index);
    void removeType(int type);
    void clone(LirraCustomTest *destTest) override;
    void clear() override;

public:
    Q_INVOKABLE QString text() const { return m_textBlock.text; }
    Q_INVOKABLE QFont font() const { return m_textBlock.font; }
    Q_INVOKABLE QColor color() const { return m_textBlock.color; }
    Q_INVOKABLE int aligment() const { return m_textBlock.alignment; }
    Q_INVOKABLE bool contains(int type) const { return m_blocks.contains(type); }
    // The row of the kind, or -1 when the page has no such block.
    Q_INVOKABLE int order(int type) const { return m_blocks.indexOf(type); }
    Q_INVOKABLE int contentType(int index) const;
    // A plain cast without a range check; pass only values of ResourceType.
    Q_INVOKABLE LirraResourceType::ResourceType castToContentType(int indexType) const
    {
        return LirraResourceType::ResourceType(indexType);
    }

signals:
    void aligmentChanged(int aligment);
    void textChanged(QString text);
    void fontChanged(QFont font);
    void colorChanged(QColor color);
    void orderChanged();

private:
    static FormattedText defaultTextBlock();
    void clearBlockContent(int type);

    // LirraResourceType values in display order, without duplicates.
    QList<int> m_blocks;
    // Exists even when there is no text block; it is written to the file only if m_blocks contains
    // Text.
    FormattedText m_textBlock = defaultTextBlock();
};
