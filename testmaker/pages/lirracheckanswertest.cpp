#include "testmaker/pages/lirracheckanswertest.h"

#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/shufflerandom.h"

#include <QDebug>
#include <QFile>
#include <QUuid>
#include <algorithm>

namespace {
qint32 answerOrderCounter = 0;
}

qint32 LirraCheckAnswerTest::takeAnswerOrder()
{
    return answerOrderCounter++;
}

LirraCheckAnswerTest::LirraCheckAnswerTest(int aType, const QString &aProjectPath,
                                           const QDomElement &aElement, QObject *parent)
    : LirraCustomTest(aType, aProjectPath, aElement, parent)
{
    setQuestionDefaults();
    if (!aElement.isNull())
        readXml(aElement);
}

void LirraCheckAnswerTest::setQuestionDefaults()
{
    m_question = FormattedText();
    m_question.font = QFont(QStringLiteral("Calibri"), 24, QFont::Bold);
    m_question.color = QColor(QStringLiteral("#1F75DE"));
    m_question.alignment = Qt::AlignLeft;
}

int LirraCheckAnswerTest::rowCount(const QModelIndex &parent) const
{
    // A list: items have no children.
    return parent.isValid() ? 0 : m_answers.size();
}

QVariant LirraCheckAnswerTest::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !validIndex(index.row()))
        return QVariant();
    const AnswerItem &answer = m_answers.at(index.row());
    switch (role) {
    case PictureDisplayRole: return answer.picture;
    case TextDisplayRole: return answer.text;
    case IsCorrectDisplayRole: return answer.correct;
    case CurrentAnswerDisplayRole: return answer.currentAnswer;
    case FontDisplayRole: return answer.font;
    case ColorDisplayRole: return answer.color;
    case AligmentDisplayRole: return answer.alignment;
    default: return QVariant();
    }
}

QHash<int, QByteArray> LirraCheckAnswerTest::roleNames() const
{
    return {
        {PictureDisplayRole, "PictureDisplayRole"},
        {TextDisplayRole, "TextDisplayRole"},
        {IsCorrectDisplayRole, "IsCorrectDisplayRole"},
        {CurrentAnswerDisplayRole, "CurrentAnswerDisplayRole"},
        {FontDisplayRole, "FontDisplayRole"},
        {ColorDisplayRole, "ColorDisplayRole"},
        {AligmentDisplayRole, "AligmentDisplayRole"},
    };
}

void LirraCheckAnswerTest::setQuestion(QString aQuestion)
{
    if (m_question.text != aQuestion)
        m_question.text = aQuestion;
}

void LirraCheckAnswerTest::setQuestionFont(QFont aFont)
{
    if (m_question.font != aFont)
        m_question.font = aFont;
}

void LirraCheckAnswerTest::setQuestionColor(QString aColor)
{
    if (m_question.color.name() != aColor)
        m_question.color = QColor(aColor);
}

void LirraCheckAnswerTest::setQuestionAligment(int aAligment)
{
    m_question.alignment = aAligment;
}

void LirraCheckAnswerTest::setAnswerPicture(int aIndex, QString aPicture)
{
    if (!validIndex(aIndex))
        return;
    beginResetModel();
    AnswerItem &answer = m_answers[aIndex];
    if (aPicture.isEmpty()) {
        removeOwnFile(answer.picture);
        answer.picture.clear();
        endResetModel();
        return;
    }
    // The copy comes first; the old picture goes only once the new one is there.
    const QString target = copyIntoContent(aPicture, QUuid::createUuid().toString(QUuid::WithBraces)
                                                         + QStringLiteral(".jpg"));
    qDebug() << "save picture" << aIndex << !target.isEmpty();
    if (!target.isEmpty()) {
        removeOwnFile(answer.picture);
        answer.picture = target;
    }
    endResetModel();
}

void LirraCheckAnswerTest::setAnswerCorrect(int aIndex, bool aIsCorrect)
{
    if (validIndex(aIndex))
        m_answers[aIndex].correct = aIsCorrect;
}

void LirraCheckAnswerTest::setAnswerText(int aIndex, QString aText)
{
    if (validIndex(aIndex))
        m_answers[aIndex].text = aText;
}

void LirraCheckAnswerTest::setAnswerFont(int aIndex, QFont aFont)
{
    if (validIndex(aIndex))
        m_answers[aIndex].font = aFont;
}

void LirraCheckAnswerTest::setAnswerColor(int aIndex, QString aColor)
{
    if (validIndex(aIndex))
        m_answers[aIndex].color = QColor(aColor);
}

void LirraCheckAnswerTest::setAnswerAligment(int aIndex, int aAligment)
{
    if (validIndex(aIndex))
        m_answers[aIndex].alignment = aAligment;
}

void LirraCheckAnswerTest::setAnswer(int aIndex, bool aAnswer)
{
    setHasAnswer(true);
    if (validIndex(aIndex))
        m_answers[aIndex].currentAnswer = aAnswer;
}

void LirraCheckAnswerTest::removeAnswerPicture(int aIndex)
{
    if (!validIndex(aIndex))
        return;
    beginResetModel();
    removeOwnFile(m_answers[aIndex].picture);
    m_answers[aIndex].picture.clear();
    endResetModel();
}

void LirraCheckAnswerTest::removeAnswer(int aIndex)
{
    if (!validIndex(aIndex))
        return;
    beginRemoveRows(QModelIndex(), aIndex, aIndex);
    removeOwnFile(m_answers.at(aIndex).picture);
    m_answers.removeAt(aIndex);
    endRemoveRows();
}

void LirraCheckAnswerTest::appendAnswer()
{
    const int n = m_answers.size();
    beginInsertRows(QModelIndex(), n, n);
    AnswerItem answer;
    answer.order = takeAnswerOrder();
    answer.color = m_answers.isEmpty() ? QColor(QStringLiteral("#353637")) : m_answers.last().color;
    m_answers.append(answer);
    endInsertRows();
}

QString LirraCheckAnswerTest::answerText(int aIndex) const
{
    return validIndex(aIndex) ? m_answers.at(aIndex).text : QString();
}

QFont LirraCheckAnswerTest::answerFont(int aIndex) const
{
    return validIndex(aIndex) ? m_answers.at(aIndex).font : QFont();
}

QColor LirraCheckAnswerTest::answerColor(int aIndex) const
{
    return validIndex(aIndex) ? m_answers.at(aIndex).color : QColor();
}

Qt::Alignment LirraCheckAnswerTest::answerAligment(int aIndex) const
{
    return Qt::Alignment(validIndex(aIndex) ? m_answers.at(aIndex).alignment : int(Qt::AlignLeft));
}

QString LirraCheckAnswerTest::answerPicture(int aIndex) const
{
    return validIndex(aIndex) ? m_answers.at(aIndex).picture : QString();
}

bool LirraCheckAnswerTest::isCorrect(int aIndex) const
{
    return validIndex(aIndex) && m_answers.at(aIndex).correct;
}

bool LirraCheckAnswerTest::currentAnswer(int aIndex) const
{
    return validIndex(aIndex) && m_answers.at(aIndex).currentAnswer;
}

bool LirraCheckAnswerTest::filled()
{
    if (m_question.text.isEmpty() || m_answers.isEmpty())
        return false;
    bool anyCorrect = false;
    for (const AnswerItem &answer : qAsConst(m_answers)) {
        if (answer.text.isEmpty())
            return false;
        anyCorrect = anyCorrect || answer.correct;
    }
    return anyCorrect;
}

void LirraCheckAnswerTest::setHasAnswer(bool aHasAnswer)
{
    LirraCustomTest::setHasAnswer(aHasAnswer);
    if (!aHasAnswer) {
        for (AnswerItem &answer : m_answers)
            answer.currentAnswer = false;
    }
}

bool LirraCheckAnswerTest::passedTest()
{
    for (const AnswerItem &answer : qAsConst(m_answers)) {
        if (answer.currentAnswer != answer.correct)
            return false;
    }
    return true;
}

void LirraCheckAnswerTest::shuffle(bool aShuffle)
{
    beginResetModel();
    if (aShuffle) {
        QRandomGenerator &random = shuffleRandom();
        for (int i = 1; i < m_answers.size(); ++i) {
            const int j = int(random.bounded(quint32(i + 1)));
            if (j != i)
                m_answers.swapItemsAt(i, j);
        }
    } else {
        std::sort(m_answers.begin(), m_answers.end(),
                  [](const AnswerItem &a, const AnswerItem &b) { return a.order < b.order; });
    }
    endResetModel();
}

void LirraCheckAnswerTest::clone(LirraCustomTest *aDestTest)
{
    if (!aDestTest || aDestTest == this)
        return;
    LirraCustomTest::clone(aDestTest);
    if (auto *dest = qobject_cast<LirraCheckAnswerTest *>(aDestTest)) {
        dest->m_question = m_question;
        dest->beginResetModel();
        for (const AnswerItem &old : qAsConst(dest->m_answers))
            dest->removeOwnFile(old.picture);
        dest->m_answers.clear();
        for (AnswerItem answer : qAsConst(m_answers)) {
            if (!answer.picture.isEmpty()) {
                // The copy has its own file: each page's folder goes with the page.
                answer.picture = dest->copyIntoContent(
                    answer.picture, QUuid::createUuid().toString(QUuid::WithBraces) + QStringLiteral(".jpg"));
            }
            dest->m_answers.append(answer);
        }
        dest->endResetModel();
    } else if (auto *dest = qobject_cast<LirraEmptyTest *>(aDestTest)) {
        if (!picture().isEmpty())
            dest->appendContent(LirraResourceType::Picture);
        if (!sourceVideo().isEmpty())
            dest->appendContent(LirraResourceType::Video);
    }
}

QDomElement LirraCheckAnswerTest::writeXml(QDomDocument &aDocument)
{
    QDomElement layer = LirraCustomTest::writeXml(aDocument);
    QDomElement question = aDocument.createElement(QStringLiteral("question"));
    question.setAttribute(QStringLiteral("type"),
                          type() == LirraTestType::Multi ? QStringLiteral("multi") : QStringLiteral("single"));
    question.setAttribute(QStringLiteral("weight"), QString::number(weight()));
    formattedtext::write(question, m_question);
    for (const AnswerItem &answer : qAsConst(m_answers)) {
        QDomElement element = aDocument.createElement(QStringLiteral("answer"));
        formattedtext::write(element, answer);
        // Written as stored, relative to the working folder.
        const QString picture = storedPath(answer.picture);
        if (!picture.isEmpty())
            element.setAttribute(QStringLiteral("picture"), picture);
        element.setAttribute(QStringLiteral("correct"), answer.correct ? QStringLiteral("1") : QStringLiteral("0"));
        question.appendChild(element);
    }
    layer.appendChild(question);
    return layer;
}

void LirraCheckAnswerTest::readXml(const QDomElement &aElement)
{
    const QDomElement question = aElement.firstChildElement(QStringLiteral("question"));
    const QString kind = question.attribute(QStringLiteral("type"));
    if (kind != QLatin1String("single") && kind != QLatin1String("multi"))
        return;
    setWeight(question.attribute(QStringLiteral("weight"), QStringLiteral("1")).toInt());
    formattedtext::read(question, m_question);
    for (QDomElement element = question.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        AnswerItem answer;
        answer.order = takeAnswerOrder();
        formattedtext::read(element, answer);
        if (element.hasAttribute(QStringLiteral("picture")))
            answer.picture = acceptStoredPath(element.attribute(QStringLiteral("picture")), "answer picture");
        answer.correct = element.attribute(QStringLiteral("correct"), QStringLiteral("false")).toInt() != 0;
        answer.currentAnswer = false;
        m_answers.append(answer);
    }
}
