/*
 * Keeps a question with its answers as a list model, records what the player chooses, judges it
 * and stores it all in XML. setAnswer() marks the choices and passedTest() compares them with the
 * correct flags; setHasAnswer(false) wipes them for another run. Answers carry numbers from one
 * rising counter, which lets shuffle() mix the rows and later put them back. Answer pictures are
 * files in the page's content folder, and the base class copies, removes and resolves them.
 */
#include "testmaker/pages/lirracheckanswertest.h"

#include "testmaker/model/configxml.h"
#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/shufflerandom.h"

#include <QDebug>
#include <QFile>
#include <QUuid>
#include <algorithm>

namespace {
// One counter serves the answers of all pages and is not reset. A page may hold 7, 8 and 12: the
// gaps do not matter, since only the relative order within a page is used.
qint32 answerOrderCounter = 0;
}

qint32 LirraCheckAnswerTest::takeAnswerOrder()
{
    return answerOrderCounter++;
}

LirraCheckAnswerTest::LirraCheckAnswerTest(int type, const QString &projectPath,
                                           const QDomElement &element, QObject *parent)
    : LirraCustomTest(type, projectPath, element, parent)
{
    setQuestionDefaults();
    // The defaults must be set before this call, because readXml() leaves the question untouched
    // when the element holds no usable one.
    if (!element.isNull())
        readXml(element);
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

void LirraCheckAnswerTest::setQuestion(QString question)
{
    if (m_question.text != question)
        m_question.text = question;
}

void LirraCheckAnswerTest::setQuestionFont(QFont font)
{
    if (m_question.font != font)
        m_question.font = font;
}

void LirraCheckAnswerTest::setQuestionColor(QString color)
{
    // name() returns lower case, so "#1F75DE" differs from the stored "#1f75de" and the same
    // colour is simply assigned again.
    if (m_question.color.name() != color)
        m_question.color = QColor(color);
}

void LirraCheckAnswerTest::setQuestionAligment(int aligment)
{
    m_question.alignment = aligment;
}

void LirraCheckAnswerTest::setAnswerPicture(int index, QString picture)
{
    if (!validIndex(index))
        return;
    // Both ways out below pass endResetModel(); a new early return must do so too, or attached
    // views stay in the middle of a reset.
    beginResetModel();
    AnswerItem &answer = m_answers[index];
    if (picture.isEmpty()) {
        removeOwnFile(answer.picture);
        answer.picture.clear();
        endResetModel();
        return;
    }
    // The copy comes first; the old picture goes only once the new one is there.
    const QString target = copyIntoContent(picture, QUuid::createUuid().toString(QUuid::WithBraces)
                                                         + QStringLiteral(".jpg"));
    qDebug() << "save picture" << index << !target.isEmpty();
    // An empty target means the copy failed, and the answer keeps its old picture. The fresh uuid
    // in the name is needed because QFile::copy refuses a target that already exists.
    if (!target.isEmpty()) {
        removeOwnFile(answer.picture);
        answer.picture = target;
    }
    endResetModel();
}

void LirraCheckAnswerTest::setAnswerCorrect(int index, bool isCorrect)
{
    // The answer setters from here to setAnswer() store the value without dataChanged, so a view
    // rereads it only after a reset such as updateModel() makes.
    if (validIndex(index))
        m_answers[index].correct = isCorrect;
}

void LirraCheckAnswerTest::setAnswerText(int index, QString text)
{
    if (validIndex(index))
        m_answers[index].text = text;
}

void LirraCheckAnswerTest::setAnswerFont(int index, QFont font)
{
    if (validIndex(index))
        m_answers[index].font = font;
}

void LirraCheckAnswerTest::setAnswerColor(int index, QString color)
{
    if (validIndex(index))
        m_answers[index].color = QColor(color);
}

void LirraCheckAnswerTest::setAnswerAligment(int index, int aligment)
{
    if (validIndex(index))
        m_answers[index].alignment = aligment;
}

void LirraCheckAnswerTest::setAnswer(int index, bool answer)
{
    // The page counts as answered before the index is checked, and also when a mark is taken back
    // with false. Marks on the other answers are left alone here.
    setHasAnswer(true);
    if (validIndex(index))
        m_answers[index].currentAnswer = answer;
}

void LirraCheckAnswerTest::removeAnswerPicture(int index)
{
    if (!validIndex(index))
        return;
    beginResetModel();
    removeOwnFile(m_answers[index].picture);
    m_answers[index].picture.clear();
    endResetModel();
}

void LirraCheckAnswerTest::removeAnswer(int index)
{
    if (!validIndex(index))
        return;
    beginRemoveRows(QModelIndex(), index, index);
    // The file goes before the row, because removeAt() destroys the item that holds its path.
    removeOwnFile(m_answers.at(index).picture);
    m_answers.removeAt(index);
    endRemoveRows();
}

void LirraCheckAnswerTest::appendAnswer()
{
    // The size before the append is the new row's index: with three answers the new one is row 3.
    const int n = m_answers.size();
    beginInsertRows(QModelIndex(), n, n);
    AnswerItem answer;
    answer.order = takeAnswerOrder();
    // A new answer takes over the colour of the last row, while its font and alignment are the
    // FormattedText defaults. Its order number is the highest so far, so undoing a shuffle puts it
    // at the end.
    answer.color = m_answers.isEmpty() ? QColor(QStringLiteral("#353637")) : m_answers.last().color;
    m_answers.append(answer);
    endInsertRows();
}

QString LirraCheckAnswerTest::answerText(int index) const
{
    return validIndex(index) ? m_answers.at(index).text : QString();
}

QFont LirraCheckAnswerTest::answerFont(int index) const
{
    return validIndex(index) ? m_answers.at(index).font : QFont();
}

QColor LirraCheckAnswerTest::answerColor(int index) const
{
    return validIndex(index) ? m_answers.at(index).color : QColor();
}

Qt::Alignment LirraCheckAnswerTest::answerAligment(int index) const
{
    return Qt::Alignment(validIndex(index) ? m_answers.at(index).alignment : int(Qt::AlignLeft));
}

QString LirraCheckAnswerTest::answerPicture(int index) const
{
    return validIndex(index) ? m_answers.at(index).picture : QString();
}

bool LirraCheckAnswerTest::isCorrect(int index) const
{
    return validIndex(index) && m_answers.at(index).correct;
}

bool LirraCheckAnswerTest::currentAnswer(int index) const
{
    return validIndex(index) && m_answers.at(index).currentAnswer;
}

bool LirraCheckAnswerTest::filled()
{
    // A page is complete when the question and every answer have text and at least one answer is
    // correct. An answer that has only a picture leaves the page unfilled.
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

void LirraCheckAnswerTest::setHasAnswer(bool hasAnswer)
{
    LirraCustomTest::setHasAnswer(hasAnswer);
    // The marks are wiped on false even when the flag was false already, since the base method's
    // early return ends only the base method.
    if (!hasAnswer) {
        for (AnswerItem &answer : m_answers)
            answer.currentAnswer = false;
    }
}

bool LirraCheckAnswerTest::passedTest()
{
    // The choice must match exactly, with no partial credit: if answers 0 and 2 are correct,
    // choosing only 0 fails, and so does choosing 0, 1 and 2. An empty list would pass, but
    // filled() turns such a page down.
    for (const AnswerItem &answer : qAsConst(m_answers)) {
        if (answer.currentAnswer != answer.correct)
            return false;
    }
    return true;
}

void LirraCheckAnswerTest::shuffle(bool shuffle)
{
    beginResetModel();
    if (shuffle) {
        QRandomGenerator &random = shuffleRandom();
        // Each row i swaps with a random row from 0 to i, itself included; bounded() excludes its
        // limit, hence i + 1. With three answers there are 2 choices and then 3, which gives the 6
        // possible orders one path each.
        for (int i = 1; i < m_answers.size(); ++i) {
            const int j = int(random.bounded(quint32(i + 1)));
            if (j != i)
                m_answers.swapItemsAt(i, j);
        }
    } else {
        // Order numbers are unique within a page, so the sort has one outcome however many
        // shuffles came before it.
        std::sort(m_answers.begin(), m_answers.end(),
                  [](const AnswerItem &a, const AnswerItem &b) { return a.order < b.order; });
    }
    endResetModel();
}

void LirraCheckAnswerTest::clone(LirraCustomTest *destTest)
{
    // Cloning onto itself must stop here: the loop that removes the destination's old pictures
    // would delete the very files about to be copied.
    if (!destTest || destTest == this)
        return;
    // The base part goes first and covers background, pictures, video and sound; the rest depends
    // on the type of the destination.
    LirraCustomTest::clone(destTest);
    if (auto *dest = qobject_cast<LirraCheckAnswerTest *>(destTest)) {
        dest->m_question = m_question;
        dest->beginResetModel();
        // Files are removed while the destination's list still names them, as clear() below
        // forgets the paths.
        for (const AnswerItem &old : qAsConst(dest->m_answers))
            dest->removeOwnFile(old.picture);
        dest->m_answers.clear();
        // Taken by value, so the picture path can be changed for the copy without touching this
        // page. Order numbers and marks go along unchanged. If a picture cannot be copied, the
        // answer arrives without one.
        for (AnswerItem answer : qAsConst(m_answers)) {
            if (!answer.picture.isEmpty()) {
                // The copy has its own file: each page's folder goes with the page.
                answer.picture = dest->copyIntoContent(
                    answer.picture, QUuid::createUuid().toString(QUuid::WithBraces) + QStringLiteral(".jpg"));
            }
            dest->m_answers.append(answer);
        }
        dest->endResetModel();
    } else if (auto *dest = qobject_cast<LirraEmptyTest *>(destTest)) {
        // This kind of page receives no question and no answers. It only gets a content entry for
        // each of the two media that this page has.
        if (!picture().isEmpty())
            dest->appendContent(LirraResourceType::Picture);
        if (!sourceVideo().isEmpty())
            dest->appendContent(LirraResourceType::Video);
    }
}

QDomElement LirraCheckAnswerTest::writeXml(QDomDocument &document)
{
    // The base supplies the layer with the uuid, background and media, and the question is added
    // as its last child.
    QDomElement layer = LirraCustomTest::writeXml(document);
    QDomElement question = document.createElement(QStringLiteral("question"));
    // readXml() accepts just these two words and skips the question on any other, so both places
    // must change together.
    question.setAttribute(QStringLiteral("type"),
                          type() == LirraTestType::Multi ? QStringLiteral("multi") : QStringLiteral("single"));
    question.setAttribute(QStringLiteral("weight"), QString::number(weight()));
    formattedtext::write(question, m_question);
    for (const AnswerItem &answer : qAsConst(m_answers)) {
        QDomElement element = document.createElement(QStringLiteral("answer"));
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

void LirraCheckAnswerTest::readXml(const QDomElement &element)
{
    // Only the question is read here, because the base constructor has already taken the uuid and
    // media from the same element.
    const QDomElement question = element.firstChildElement(QStringLiteral("question"));
    const QString kind = question.attribute(QStringLiteral("type"));
    // A missing question element ends here too: a null element gives an empty type. The page then
    // keeps the default question and gains no answers.
    if (kind != QLatin1String("single") && kind != QLatin1String("multi"))
        return;
    setWeight(configxml::readWeight(question));
    formattedtext::read(question, m_question);
    // Every child element becomes an answer, whatever its tag, and rows follow the order in the
    // file.
    for (QDomElement child = question.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        AnswerItem answer;
        answer.order = takeAnswerOrder();
        formattedtext::read(child, answer);
        if (child.hasAttribute(QStringLiteral("picture")))
            answer.picture = acceptStoredPath(child.attribute(QStringLiteral("picture")), "answer picture");
        // The value is read as a number: "1" gives true, while "0" and the default "false" both
        // give 0. The word "true" would also give 0 and so count as not correct.
        answer.correct = child.attribute(QStringLiteral("correct"), QStringLiteral("false")).toInt() != 0;
        answer.currentAnswer = false;
        // No row signals are sent, which suits the call from the constructor, when no view can be
        // attached yet.
        m_answers.append(answer);
    }
}
