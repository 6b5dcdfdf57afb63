/*
 * Keeps a question page whose answer is typed: a formatted question, a list model of accepted
 * answers and the text typed by the player. A page where no accepted answer has text is a
 * questionnaire: it counts as answered at once and never as passed. Edits to the answers keep that
 * flag in step, setHasAnswer and passedTest rely on it, and it is worked out again when a page is
 * read from XML rather than stored there.
 */
#include "testmaker/pages/lirratexttest.h"

#include "testmaker/model/configxml.h"
#include "testmaker/pages/lirraemptytest.h"

LirraTextTest::LirraTextTest(QObject *parent)
    : LirraCustomTest(LirraTestType::Text, QString(), QDomElement(), parent)
{
    init();
}

LirraTextTest::LirraTextTest(const QString &projectPath, const QDomElement &element, QObject *parent)
    : LirraCustomTest(LirraTestType::Text, projectPath, element, parent)
{
    init();
    // While the base constructor runs, a virtual call cannot reach this class's readXml, so the
    // question is read here. It comes after init so that the file's values land on top of the
    // defaults.
    if (!element.isNull())
        readXml(element);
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

// Blank answers do not count: a list of "" and "Paris" makes an ordinary page, while "" alone or
// no answers at all make a questionnaire.
void LirraTextTest::updateQuestionnaire()
{
    bool anyText = false;
    for (const FormattedText &answer : qAsConst(m_answers))
        anyText = anyText || !answer.text.isEmpty();
    m_isQuestionnaire = !anyText;
}

void LirraTextTest::setQuestion(QString question)
{
    if (m_question.text != question)
        m_question.text = question;
}

void LirraTextTest::setQuestionFont(QFont questionFont)
{
    if (m_question.font != questionFont)
        m_question.font = questionFont;
}

void LirraTextTest::setQuestionColor(QString color)
{
    // name() gives lower-case "#rrggbb", so "#1F75DE" differs from the stored "#1f75de" and is
    // simply assigned again with the same result.
    if (m_question.color.name() != color)
        m_question.color = QColor(color);
}

void LirraTextTest::setQuestionAligment(int aligment)
{
    m_question.alignment = aligment;
}

void LirraTextTest::setAnswerText(int index, QString text)
{
    if (!validIndex(index))
        return;
    m_answers[index].text = text;
    // Blanking the last answer that had text turns the page into a questionnaire, and giving the
    // first text turns it back.
    updateQuestionnaire();
}

void LirraTextTest::setAnswerFont(int index, QFont font)
{
    if (validIndex(index))
        m_answers[index].font = font;
}

void LirraTextTest::setAnswerColor(int index, QString color)
{
    if (validIndex(index))
        m_answers[index].color = QColor(color);
}

void LirraTextTest::setAnswerAligment(int index, int aligment)
{
    if (validIndex(index))
        m_answers[index].alignment = aligment;
}

void LirraTextTest::removeAnswer(int index)
{
    if (!validIndex(index))
        return;
    beginRemoveRows(QModelIndex(), index, index);
    m_answers.removeAt(index);
    endRemoveRows();
    updateQuestionnaire();
}

void LirraTextTest::appendAnswer()
{
    const int n = m_answers.size();
    // The new row takes the old size as its number: with two answers, rows 0 and 1, the new one is
    // row 2.
    beginInsertRows(QModelIndex(), n, n);
    FormattedText answer;
    answer.color = QColor(QStringLiteral("#353637"));
    m_answers.append(answer);
    endInsertRows();
    // The first answer starts blank, so the page is a questionnaire until setAnswerText gives it
    // text. A later blank row cannot change the flag, which is then left alone.
    if (n == 0) {
        m_isQuestionnaire = true;
        emit isQuestionnaireChanged(true);
    }
}

void LirraTextTest::setCurrentAnswer(QString currentAnswer)
{
    if (m_currentAnswer == currentAnswer)
        return;
    m_currentAnswer = currentAnswer;
    // Marked as answered before the signal goes out, so whoever handles currentAnswerChanged
    // already sees the new state.
    setHasAnswer(true);
    emit currentAnswerChanged(m_currentAnswer);
}

void LirraTextTest::setHasAnswer(bool hasAnswer)
{
    // A questionnaire stays answered even when false is passed, but the typed text is dropped in
    // both cases.
    LirraCustomTest::setHasAnswer(m_isQuestionnaire ? true : hasAnswer);
    if (!hasAnswer) {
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
    // Erasing invalidates the iterators, so each search starts again from the beginning. The
    // questionnaire flag needs no update, because blank answers never counted towards it.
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
    // Accepted answers are not required, since a page without them is a valid questionnaire.
    return !m_question.text.isEmpty();
}

bool LirraTextTest::passedTest()
{
    if (m_isQuestionnaire)
        return false;
    // Only letter case is ignored: "PARIS" matches "Paris", but "Paris " with a trailing space
    // does not.
    const QString typed = m_currentAnswer.toLower();
    for (const FormattedText &answer : qAsConst(m_answers)) {
        if (answer.text.toLower() == typed)
            return true;
    }
    return false;
}

void LirraTextTest::clone(LirraCustomTest *destTest)
{
    if (!destTest || destTest == this)
        return;
    LirraCustomTest::clone(destTest);
    // The target's type decides what is copied beyond the common part. Another text page gets the
    // question and answers, inside a model reset so that its views reload, but not the typed text.
    // A LirraEmptyTest page gets only a content block for the picture and one for the video, where
    // this page has them.
    if (auto *dest = qobject_cast<LirraTextTest *>(destTest)) {
        dest->m_question = m_question;
        dest->beginResetModel();
        dest->m_answers = m_answers;
        dest->endResetModel();
        dest->m_isQuestionnaire = m_isQuestionnaire;
    } else if (auto *dest = qobject_cast<LirraEmptyTest *>(destTest)) {
        if (!picture().isEmpty())
            dest->appendContent(LirraResourceType::Picture);
        if (!sourceVideo().isEmpty())
            dest->appendContent(LirraResourceType::Video);
    }
}

QDomElement LirraTextTest::writeXml(QDomDocument &document)
{
    QDomElement layer = LirraCustomTest::writeXml(document);
    QDomElement question = document.createElement(QStringLiteral("question"));
    question.setAttribute(QStringLiteral("type"), QStringLiteral("text"));
    question.setAttribute(QStringLiteral("weight"), QString::number(weight()));
    formattedtext::write(question, m_question);
    for (const FormattedText &answer : qAsConst(m_answers)) {
        QDomElement element = document.createElement(QStringLiteral("answer"));
        formattedtext::write(element, answer, QStringLiteral("value"));
        question.appendChild(element);
    }
    // A page without answers still writes one answer element with an empty value. readXml skips
    // answers without text, so the page comes back with none and is a questionnaire again.
    if (m_answers.isEmpty()) {
        QDomElement element = document.createElement(QStringLiteral("answer"));
        element.setAttribute(QStringLiteral("value"), QString());
        question.appendChild(element);
    }
    layer.appendChild(question);
    return layer;
}

void LirraTextTest::readXml(const QDomElement &element)
{
    const QDomElement question = element.firstChildElement(QStringLiteral("question"));
    // A missing question element gives an empty type here, so it is passed over like a question of
    // another type and the page keeps its values.
    if (question.attribute(QStringLiteral("type")) != QLatin1String("text"))
        return;
    setWeight(configxml::readWeight(question));
    formattedtext::read(question, m_question);
    // Each child element of the question is taken as an answer, whatever its tag name.
    for (QDomElement child = question.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        FormattedText answer;
        formattedtext::read(child, answer, QStringLiteral("value"));
        if (!answer.text.isEmpty())
            m_answers.append(answer);
    }
    // Blank answers were skipped above, so an empty list is enough to tell a questionnaire, with
    // the same outcome as updateQuestionnaire.
    m_isQuestionnaire = m_answers.isEmpty();
}
