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
    enum Roles {
        TypeDisplayPort = 256,
        ContentDisplayPort,
        ContentPictureDisplayRole,
    };

    explicit LirraEmptyTest(QObject *parent = nullptr);
    LirraEmptyTest(const QString &aProjectPath, const QDomElement &aElement, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void readXml(const QDomElement &aElement) override;
    QDomElement writeXml(QDomDocument &aDocument) override;
    bool filled() override;
    void setHasAnswer(bool aHasAnswer) override;
    bool passedTest() override { return true; }

    QList<int> blocks() const { return m_blocks; }

public slots:
    void appendContent(int aType);
    void setText(QString aText);
    void setFont(QFont aFont);
    void setColor(QColor aColor);
    void setAligment(int aAligment);
    void move(int aFromIndex, int aToIndex);
    void remove(int aIndex);
    void removeType(int aType);
    void clone(LirraCustomTest *aDestTest) override;
    void clear() override;

public:
    Q_INVOKABLE QString text() const { return m_textBlock.text; }
    Q_INVOKABLE QFont font() const { return m_textBlock.font; }
    Q_INVOKABLE QColor color() const { return m_textBlock.color; }
    Q_INVOKABLE int aligment() const { return m_textBlock.alignment; }
    Q_INVOKABLE bool contains(int aType) const { return m_blocks.contains(aType); }
    Q_INVOKABLE int order(int aType) const { return m_blocks.indexOf(aType); }
    Q_INVOKABLE int contentType(int aIndex) const;
    Q_INVOKABLE LirraResourceType::ResourceType castToContentType(int aIndexType) const
    {
        return LirraResourceType::ResourceType(aIndexType);
    }

signals:
    void aligmentChanged(int aligment);
    void textChanged(QString text);
    void fontChanged(QFont font);
    void colorChanged(QColor color);
    void orderChanged();

private:
    static FormattedText defaultTextBlock();
    void clearBlockContent(int aType);

    QList<int> m_blocks;
    FormattedText m_textBlock = defaultTextBlock();
};
