/*
 * Declares the question page as a list model that QML can use from two sides. Delegates read
 * answers through the roles, while other callers use the invokable getters and the slots with a
 * row index. The overrides let code that knows only LirraCustomTest load, save, shuffle, score and
 * copy the page.
 */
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
        // This is the value of Qt::UserRole, where roles of an application may begin; the others
        // count on from it, up to 262.
        PictureDisplayRole = 256,
        TextDisplayRole,
        IsCorrectDisplayRole,
        CurrentAnswerDisplayRole,
        FontDisplayRole,
        ColorDisplayRole,
        AligmentDisplayRole,
    };

    LirraCheckAnswerTest(int type, const QString &projectPath, const QDomElement &element,
                         QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void readXml(const QDomElement &element) override;
    QDomElement writeXml(QDomDocument &document) override;
    bool filled() override;
    void setHasAnswer(bool hasAnswer) override;
    void shuffle(bool shuffle) override;
    bool passedTest() override;

    // Returned by value: changing the result does not change the page.
    QList<AnswerItem> answers() const { return m_answers; }

    // Every answer that comes into being takes the next number of this
    // program-wide counter; its order restores creation order.
    static qint32 takeAnswerOrder();

public slots:
    void setQuestion(QString question);
    void setQuestionFont(QFont font);
    void setQuestionColor(QString color);
    void setQuestionAligment(int aligment);
    void setAnswerPicture(int index, QString picture);
    void setAnswerCorrect(int index, bool isCorrect);
    void setAnswerText(int index, QString text);
    void setAnswerFont(int index, QFont font);
    void setAnswerColor(int index, QString color);
    void setAnswerAligment(int index, int aligment);
    void setAnswer(int index, bool answer);
    void removeAnswerPicture(int index);
    void removeAnswer(int index);
    void appendAnswer();
    void clone(LirraCustomTest *destTest) override;

public:
    Q_INVOKABLE QString question() const { return m_question.text; }
    Q_INVOKABLE QFont questionFont() const { return m_question.font; }
    Q_INVOKABLE QString questionColor() const { return m_question.color.name(); }
    Q_INVOKABLE Qt::Alignment questionAligment() const { return Qt::Alignment(m_question.alignment); }
    Q_INVOKABLE QString answerText(int index) const;
    Q_INVOKABLE QFont answerFont(int index) const;
    Q_INVOKABLE QColor answerColor(int index) const;
    Q_INVOKABLE Qt::Alignment answerAligment(int index) const;
    Q_INVOKABLE QString answerPicture(int index) const;
    Q_INVOKABLE bool isCorrect(int index) const;
    Q_INVOKABLE bool currentAnswer(int index) const;

private:
    // Guards access by index. It accepts 0 to size - 1, so with an empty list it refuses every
    // index, -1 included.
    bool validIndex(int index) const { return index >= 0 && index < m_answers.size(); }
    void setQuestionDefaults();

    // Kept apart from the rows: changing the question does not touch the model.
    FormattedText m_question;
    // The position in this list is the model row. Code that adds, removes or moves items has to
    // wrap the change in the matching begin and end calls of the model while views may be
    // attached.
    QList<AnswerItem> m_answers;
};
