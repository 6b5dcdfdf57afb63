#include "testmaker/pages/lirratexttest.h"

#include "testmaker/pages/lirraemptytest.h"

LirraTextTest::LirraTextTest(QObject *parent)
    : LirraCustomTest(LirraTestType::Text, QString(), QDomElement(), parent)
{
    init();
}

LirraTextTest::LirraTextTest(const QString &aProjectPath, const QDomElement &aElement, QObject *parent)
    : LirraCustomTest(LirraTestType::Text, aProjectPath, aElement, parent)
{
    init();
    if (!aElement.isNull())
        readXml(aElement);
}

void LirraTextTest::init()
{
    m_question.font = QFont(QStringLiteral("Calibri"), 24, QFont::Bold);
    m_question.color = QColor(QStringLiteral("#1F75DE"));
    m_question.alignment = Qt::AlignLeft;
    // A new page counts as answered until the player starts; no signal yet.
    const QSignalBlocker blocker(this);
    LirraCustomTest::setHasAnswer(true);
}

int LirraTextTest::rowCount(const QModelIndex &parent) const
{
    // A list: items have no children.
    return parent.isValid() ? 0 : m_answers.size();
}

QVariant LirraTextTest::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !validIndex(index.row()))
        return QVariant();
    const FormattedText &answer = m_answers.at(index.row());
    switch (role) {
    case TextDisplayRole: return answer.text;
    case FontDisplayRole: return answer.font;
    case ColorDisplayRole: return answer.color;
    case AligmentDisplayRole: return answer.alignment;
    default: return QVariant();
    }
}

QHash<int, QByteArray> LirraTextTest::roleNames() const
{
    return {
        {TextDisplayRole, "TextDisplayRole"},
        {FontDisplayRole, "FontDisplayRole"},
        {ColorDisplayRole, "ColorDisplayRole"},
        {AligmentDisplayRole, "AligmentDisplayRole"},
    };
}

QStringList LirraTextTest::answerTexts() const
{
    QStringList texts;
    for (const FormattedText &answer : m_answers)
        texts.append(answer.text);
    return texts;
}

void LirraTextTest::updateQuestionnaire()
{
    bool anyText = false;
    for (const FormattedText &answer : qAsConst(m_answers))
        anyText = anyText || !answer.text.isEmpty();
    m_isQuestionnaire = !anyText;
}

void LirraTextTest::setQuestion(QString aQuestion)
{
    if (m_question.text != aQuestion)
        m_question.text = aQuestion;
}

void LirraTextTest::setQuestionFont(QFont aQuestionFont)
{
    if (m_question.font != aQuestionFont)
        m_question.font = aQuestionFont;
}

void LirraTextTest::setQuestionColor(QString aColor)
{
    if (m_question.color.name() != aColor)
        m_question.color = QColor(aColor);
}

void LirraTextTest::setQuestionAligment(int aAligment)
{
    m_question.alignment = aAligment;
}

void LirraTextTest::setAnswerText(int aIndex, QString aText)
{
    if (!validIndex(aIndex))
        return;
    m_answers[aIndex].text = aText;
    updateQuestionnaire();
}

void LirraTextTest::setAnswerFont(int aIndex, QFont aFont)
{
    if (validIndex(aIndex))
        m_answers[aIndex].font = aFont;
}

void LirraTextTest::setAnswerColor(int aIndex, QString aColor)
{
    if (validIndex(aIndex))
        m_answers[aIndex].color = QColor(aColor);
}

void LirraTextTest::setAnswerAligment(int aIndex, int aAligment)
{
    if (validIndex(aIndex))
        m_answers[aIndex].alignment = aAligment;
}

void LirraTextTest::removeAnswer(int aIndex)
{
    if (!validIndex(aIndex))
        return;
    beginRemoveRows(QModelIndex(), aIndex, aIndex);
    m_answers.removeAt(aIndex);
    endRemoveRows();
    updateQuestionnaire();
}

void LirraTextTest::appendAnswer()
{
    const int n = m_answers.size();
    beginInsertRows(QModelIndex(), n, n);
    FormattedText answer;
    answer.color = QColor(QStringLiteral("#353637"));
    m_answers.append(answer);
    endInsertRows();
    if (n == 0) {
        m_isQuestionnaire = true;
        emit isQuestionnaireChanged(true);
    }
}

void LirraTextTest::setCurrentAnswer(QString aCurrentAnswer)
{
    if (m_currentAnswer == aCurrentAnswer)
        return;
    m_currentAnswer = aCurrentAnswer;
    setHasAnswer(true);
    emit currentAnswerChanged(m_currentAnswer);
}

void LirraTextTest::setHasAnswer(bool aHasAnswer)
{
    LirraCustomTest::setHasAnswer(m_isQuestionnaire ? true : aHasAnswer);
    if (!aHasAnswer) {
        m_currentAnswer.clear();
        emit currentAnswerChanged(m_currentAnswer);
    }
}

void LirraTextTest::clearAnsweres()
{
    beginResetModel();
    m_answers.clear();
    endResetModel();
}

void LirraTextTest::clearEmptyAnsweres()
{
    beginResetModel();
    for (;;) {
        auto empty = std::find_if(m_answers.begin(), m_answers.end(),
                                  [](const FormattedText &answer) { return answer.text.isEmpty(); });
        if (empty == m_answers.end())
            break;
        m_answers.erase(empty);
    }
    endResetModel();
}

bool LirraTextTest::filled()
{
    return !m_question.text.isEmpty();
}

bool LirraTextTest::passedTest()
{
    if (m_isQuestionnaire)
        return false;
    const QString typed = m_currentAnswer.toLower();
    for (const FormattedText &answer : qAsConst(m_answers)) {
        if (answer.text.toLower() == typed)
            return true;
    }
    return false;
}

void LirraTextTest::clone(LirraCustomTest *aDestTest)
{
    if (!aDestTest || aDestTest == this)
        return;
    LirraCustomTest::clone(aDestTest);
    if (auto *dest = qobject_cast<LirraTextTest *>(aDestTest)) {
        dest->m_question = m_question;
        dest->beginResetModel();
        dest->m_answers = m_answers;
        dest->endResetModel();
        dest->m_isQuestionnaire = m_isQuestionnaire;
    } else if (auto *dest = qobject_cast<LirraEmptyTest *>(aDestTest)) {
        if (!picture().isEmpty())
            dest->appendContent(LirraResourceType::Picture);
        if (!sourceVideo().isEmpty())
            dest->appendContent(LirraResourceType::Video);
    }
}

QDomElement LirraTextTest::writeXml(QDomDocument &aDocument)
{
    QDomElement layer = LirraCustomTest::writeXml(aDocument);
    QDomElement question = aDocument.createElement(QStringLiteral("question"));
    question.setAttribute(QStringLiteral("type"), QStringLiteral("text"));
    question.setAttribute(QStringLiteral("weight"), QString::number(weight()));
    formattedtext::write(question, m_question);
    for (const FormattedText &answer : qAsConst(m_answers)) {
        QDomElement element = aDocument.createElement(QStringLiteral("answer"));
        formattedtext::write(element, answer, QStringLiteral("value"));
        question.appendChild(element);
    }
    if (m_answers.isEmpty()) {
        QDomElement element = aDocument.createElement(QStringLiteral("answer"));
        element.setAttribute(QStringLiteral("value"), QString());
        question.appendChild(element);
    }
    layer.appendChild(question);
    return layer;
}

void LirraTextTest::readXml(const QDomElement &aElement)
{
    const QDomElement question = aElement.firstChildElement(QStringLiteral("question"));
    if (question.attribute(QStringLiteral("type")) != QLatin1String("text"))
        return;
    setWeight(question.attribute(QStringLiteral("weight"), QStringLiteral("1")).toInt());
    formattedtext::read(question, m_question);
    for (QDomElement element = question.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        FormattedText answer;
        formattedtext::read(element, answer, QStringLiteral("value"));
        if (!answer.text.isEmpty())
            m_answers.append(answer);
    }
    m_isQuestionnaire = m_answers.isEmpty();
}
