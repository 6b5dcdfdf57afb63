/*
 * Presents one typed-answer page as a Qt model with four display roles, and through properties and
 * invokable getters for the question and the pupil's text. The question and the accepted answers
 * share the FormattedText form, so each carries its own text, font, colour and alignment. The
 * pupil's text is kept apart from both.
 */
#pragma once
// A page on which the pupil types the answer; without accepted answers it is
// a questionnaire whose answer is collected but not scored.

#include "testmaker/pages/formattedtext.h"
#include "testmaker/pages/lirracustomtest.h"

#include <QList>

class LirraTextTest : public LirraCustomTest
{
    Q_OBJECT
    Q_PROPERTY(QString currentAnswer READ currentAnswer WRITE setCurrentAnswer NOTIFY currentAnswerChanged)
    Q_PROPERTY(bool isQuestionnaire READ isQuestionnaire NOTIFY isQuestionnaireChanged)
public:
    // Numbering starts at 256, the value of Qt::UserRole, so these roles never collide with Qt's
    // built-in ones. The rest count up from it: the font is 257, the colour 258 and the alignment
    // 259.
    enum Roles {
        TextDisplayRole = 256,
        FontDisplayRole,
        ColorDisplayRole,
        AligmentDisplayRole,
    };

    explicit LirraTextTest(QObject *parent = nullptr);
    LirraTextTest(const QString &projectPath, const QDomElement &element, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void readXml(const QDomElement &element) override;
    QDomElement writeXml(QDomDocument &document) override;
    bool filled() override;
    void setHasAnswer(bool hasAnswer) override;
    bool passedTest() override;

    QString currentAnswer() const { return m_currentAnswer; }
    bool isQuestionnaire() const { return m_isQuestionnaire; }
    QStringList answerTexts() const;

signals:
    void currentAnswerChanged(QString currentAnswer);
    void isQuestionnaireChanged(bool isQuestionnaire);

public slots:
    void setQuestion(QString question);
    void setQuestionFont(QFont questionFont);
    void setQuestionColor(QString color);
    void setQuestionAligment(int aligment);
    void setAnswerText(int index, QString text);
    void setAnswerFont(int index, QFont font);
    void setAnswerColor(int index, QString color);
    void setAnswerAligment(int index, int aligment);
    void removeAnswer(int index);
    void appendAnswer();
    void clone(LirraCustomTest *destTest) override;
    void setCurrentAnswer(QString currentAnswer);
    void clearAnsweres();
    void clearEmptyAnsweres();

public:
    Q_INVOKABLE QString question() const { return m_question.text; }
    Q_INVOKABLE QFont questionFont() const { return m_question.font; }
    // The colour crosses this interface as text both ways: name() makes the string here, and
    // setQuestionColor takes one.
    Q_INVOKABLE QString questionColor() const { return m_question.color.name(); }
    Q_INVOKABLE int questionAligment() const { return m_question.alignment; }

private:
    void init();
    // With three answers the indexes 0 to 2 pass while -1 and 3 fail; with an empty list no index
    // passes.
    bool validIndex(int index) const { return index >= 0 && index < m_answers.size(); }
    void updateQuestionnaire();

    FormattedText m_question;
    QString m_currentAnswer;
    QList<FormattedText> m_answers;
    // True to match m_answers, which starts empty.
    bool m_isQuestionnaire = true;
};
