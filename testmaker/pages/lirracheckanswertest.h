#pragma once
// A page with one question and a list of answers, each right or wrong; the
// pupil ticks answers in the player.

#include "testmaker/pages/formattedtext.h"
#include "testmaker/pages/lirracustomtest.h"

#include <QList>

class LirraCheckAnswerTest : public LirraCustomTest
{
    Q_OBJECT
public:
    enum Roles {
        PictureDisplayRole = 256,
        TextDisplayRole,
        IsCorrectDisplayRole,
        CurrentAnswerDisplayRole,
        FontDisplayRole,
        ColorDisplayRole,
        AligmentDisplayRole,
    };

    LirraCheckAnswerTest(int aType, const QString &aProjectPath, const QDomElement &aElement,
                         QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void readXml(const QDomElement &aElement) override;
    QDomElement writeXml(QDomDocument &aDocument) override;
    bool filled() override;
    void setHasAnswer(bool aHasAnswer) override;
    void shuffle(bool aShuffle) override;
    bool passedTest() override;

    QList<AnswerItem> answers() const { return m_answers; }

    // Every answer that comes into being takes the next number of this
    // program-wide counter; its order restores creation order.
    static qint32 takeAnswerOrder();

public slots:
    void setQuestion(QString aQuestion);
    void setQuestionFont(QFont aFont);
    void setQuestionColor(QString aColor);
    void setQuestionAligment(int aAligment);
    void setAnswerPicture(int aIndex, QString aPicture);
    void setAnswerCorrect(int aIndex, bool aIsCorrect);
    void setAnswerText(int aIndex, QString aText);
    void setAnswerFont(int aIndex, QFont aFont);
    void setAnswerColor(int aIndex, QString aColor);
    void setAnswerAligment(int aIndex, int aAligment);
    void setAnswer(int aIndex, bool aAnswer);
    void removeAnswerPicture(int aIndex);
    void removeAnswer(int aIndex);
    void appendAnswer();
    void clone(LirraCustomTest *aDestTest) override;

public:
    Q_INVOKABLE QString question() const { return m_question.text; }
    Q_INVOKABLE QFont questionFont() const { return m_question.font; }
    Q_INVOKABLE QString questionColor() const { return m_question.color.name(); }
    Q_INVOKABLE Qt::Alignment questionAligment() const { return Qt::Alignment(m_question.alignment); }
    Q_INVOKABLE QString answerText(int aIndex) const;
    Q_INVOKABLE QFont answerFont(int aIndex) const;
    Q_INVOKABLE QColor answerColor(int aIndex) const;
    Q_INVOKABLE Qt::Alignment answerAligment(int aIndex) const;
    Q_INVOKABLE QString answerPicture(int aIndex) const;
    Q_INVOKABLE bool isCorrect(int aIndex) const;
    Q_INVOKABLE bool currentAnswer(int aIndex) const;

private:
    bool validIndex(int aIndex) const { return aIndex >= 0 && aIndex < m_answers.size(); }
    void setQuestionDefaults();

    FormattedText m_question;
    QList<AnswerItem> m_answers;
};
