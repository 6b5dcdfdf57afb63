/*
 * Keeps the pages of one test as a list model for QML and reads, saves, plays, scores and prints
 * them. The title page is a separate object with index -1 and never a row, while m_currentTest and
 * m_currentTestIndex hold the selection. changeProject() sets the working folder and has
 * parseXml() rebuild the pages from config.xml; saveXml() writes the same format back. A replaced
 * or removed page is deleted with deleteLater(), so that views can let go of it first. Previews
 * are files in the working folder, found through a page's previewUuid and not through its row.
 */
#include "testmaker/model/lirrapagemodel.h"

#include "testmaker/model/configxml.h"

#include "testmaker/pages/lirraemptytest.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirramultitest.h"
#include "testmaker/pages/lirrasingletest.h"
#include "testmaker/pages/lirratexttest.h"
#include "testmaker/report/lirrahtmlbuilder.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QUrl>
#include <exception>

// The lowest percentages for the grades 5 down to 1, in this order: score() turns index i into
// grade 5 - i, so 66 at index 1 stands for grade 4.
const QList<int> &LirraPageModel::defaultGrades()
{
    static const QList<int> grades{87, 66, 42, 2, 0};
    return grades;
}

// m_currentTest starts as a copy of m_mainPage, so m_mainPage must be declared before it in the
// class; the order in this list does not decide that.
LirraPageModel::LirraPageModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_mainPage(new LirraMainPage(this))
    , m_currentTest(m_mainPage)
{
}

LirraPageModel::~LirraPageModel() = default;

int LirraPageModel::rowCount(const QModelIndex &parent) const
{
    // A list: items have no children.
    return parent.isValid() ? 0 : m_pages.size();
}

// The one role gives the page's type number. The title page cannot be reached this way, as it has
// no row.
QVariant LirraPageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_pages.size() || role != TestDisplayRole)
        return QVariant();
    return m_pages.at(index.row())->type();
}

QHash<int, QByteArray> LirraPageModel::roleNames() const
{
    return {{TestDisplayRole, "TestDisplayRole"}};
}

LirraCustomTest *LirraPageModel::currentTest() const
{
    return m_currentTest.data();
}

// Accepts -1 for the title page, unlike the row functions of the model. Any other index outside
// the list gives null, which callers have to test for.
LirraCustomTest *LirraPageModel::itemByIndex(int index) const
{
    if (index == -1)
        return m_mainPage;
    if (index >= 0 && index < m_pages.size())
        return m_pages.at(index);
    return nullptr;
}

// Gives null when the page is of another class or is null itself. The three casts that follow work
// the same way.
LirraSingleTest *LirraPageModel::castToSingleTest(LirraCustomTest *object) const
{
    return qobject_cast<LirraSingleTest *>(object);
}

LirraEmptyTest *LirraPageModel::castToEmptyTest(LirraCustomTest *object) const
{
    return qobject_cast<LirraEmptyTest *>(object);
}

LirraTextTest *LirraPageModel::castToTextTest(LirraCustomTest *object) const
{
    return qobject_cast<LirraTextTest *>(object);
}

LirraMultiTest *LirraPageModel::castToMultiTest(LirraCustomTest *object) const
{
    return qobject_cast<LirraMultiTest *>(object);
}

// Builds the page from the element; callers pass a null element for a page that does not come from
// a file. A type number not listed, Main included, gives a single test.
LirraCustomTest *LirraPageModel::createPage(int type, const QDomElement &element, QObject *parent) const
{
    switch (type) {
    case LirraTestType::Empty: return new LirraEmptyTest(m_projectPath, element, parent);
    case LirraTestType::Text: return new LirraTextTest(m_projectPath, element, parent);
    case LirraTestType::Multi: return new LirraMultiTest(m_projectPath, element, parent);
    case LirraTestType::Single:
    default: return new LirraSingleTest(m_projectPath, element, parent);
    }
}

// The count is stored apart from m_pages, so whoever adds or removes pages has to call this
// afterwards. It signals even when the number is the same.
void LirraPageModel::setCountPages(int count)
{
    m_countPages = count;
    emit countPagesChanged();
}

QString LirraPageModel::previewFile(const QString &previewUuid, bool player) const
{
    return m_projectPath + QStringLiteral("/preview/")
        + (player ? QStringLiteral("player/") : QStringLiteral("editor/")) + previewUuid
        + QStringLiteral(".jpg");
}

// With an empty project path the names would start at the root of the disk, as
// "/preview/editor/...", hence the early return. A file that was not there is merely logged.
void LirraPageModel::removePreviews(const LirraCustomTest *page) const
{
    if (m_projectPath.isEmpty())
        return;
    qDebug() << "remove editor preview: " << QFile::remove(previewFile(page->previewUuid(), false));
    qDebug() << "remove player preview: " << QFile::remove(previewFile(page->previewUuid(), true));
}

// Since -1 already means the title page, an unknown id gives -2.
int LirraPageModel::indexOfUuid(const QString &previewUuid) const
{
    if (m_mainPage->previewUuid() == previewUuid)
        return -1;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i)->previewUuid() == previewUuid)
            return i;
    }
    return -2;
}

// With keepMedia the pages are detached and the preview files stay; without it the previews are
// deleted. The list is emptied and the selection moved to the title page before any page is given
// up, so a handler of the signals finds none of the old pages in the model.
void LirraPageModel::dropPages(bool keepMedia)
{
    const QList<LirraCustomTest *> old = m_pages;
    m_pages.clear();
    if (m_currentTest != m_mainPage) {
        m_currentTestIndex = -1;
        m_currentTest = m_mainPage;
        emit currentTestIndexChanged(m_currentTestIndex);
        emit currentTestChanged(m_currentTest);
    }
    for (LirraCustomTest *page : old) {
        if (keepMedia) {
            page->detachFromProject();
        } else {
            removePreviews(page);
        }
        page->deleteLater();
    }
}

// The new page takes the type of the last one, so a row of similar questions needs no change of
// type. In an empty list Main serves as a marker that turns into Single.
void LirraPageModel::append()
{
    const int n = m_pages.size();
    beginInsertRows(QModelIndex(), n, n);
    int type = m_pages.isEmpty() ? int(LirraTestType::Main) : m_pages.last()->type();
    if (type == LirraTestType::Main)
        type = LirraTestType::Single;
    // Pages are the model's children: QML must never take them over.
    m_pages.append(createPage(type, QDomElement(), this));
    endInsertRows();
    setCountPages(m_pages.size());
}

// The copy goes right behind its source and becomes the selected page. It is filled before
// endInsertRows(), so views see it with its content from the start.
void LirraPageModel::clone(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    LirraCustomTest *source = m_pages.at(index);
    beginInsertRows(QModelIndex(), index + 1, index + 1);
    LirraCustomTest *copy = createPage(source->type(), QDomElement(), this);
    m_pages.insert(index + 1, copy);
    source->clone(copy);
    endInsertRows();
    setCountPages(m_pages.size());
    setCurrentTestIndex(index + 1);
}

void LirraPageModel::move(int fromIndex, int toIndex)
{
    qDebug() << "called move";
    if (fromIndex < 0 || fromIndex >= m_pages.size() || toIndex < 0 || toIndex >= m_pages.size())
        return;
    // Qt wants the row before which the item lands, counted while it is still in its old place.
    // Moving 1 to 3 therefore passes 4, and moving 3 to 1 passes 1.
    const int destination = fromIndex < toIndex ? toIndex + 1 : toIndex;
    // Qt rejects a move onto the same place, so equal indexes end here with nothing changed.
    if (!beginMoveRows(QModelIndex(), fromIndex, fromIndex, QModelIndex(), destination))
        return;
    m_pages.move(fromIndex, toIndex);
    endMoveRows();
}

void LirraPageModel::remove(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    try {
        qDebug() << "called remove" << index;
        beginRemoveRows(QModelIndex(), index, index);
        // The selection leaves the page before it is taken out, so m_currentTest does not go on
        // pointing to an object about to be deleted. For row 0 this selects the title page, index
        // -1.
        setCurrentTestIndex(index - 1);
        LirraCustomTest *page = m_pages.at(index);
        removePreviews(page);
        page->deleteLater();
        m_pages.removeAt(index);
        endRemoveRows();
        setCountPages(m_pages.size());
    } catch (const std::exception &e) {
        qFatal("Removing was't succesfull: %s", e.what());
    }
}

// A page's class depends on its type, so a change of type means a new object that takes over the
// content through clone(). Views are told of a removed and an inserted row at the same index and
// build their item anew.
void LirraPageModel::changeTestType(int index, int type)
{
    if (index < 0 || index >= m_pages.size() || m_pages.at(index)->type() == type)
        return;
    // createPage() would make a single test of any unknown number, so other types stop here.
    if (type != LirraTestType::Empty && type != LirraTestType::Text && type != LirraTestType::Single
        && type != LirraTestType::Multi)
        return;
    LirraCustomTest *old = m_pages.at(index);
    LirraCustomTest *page = createPage(type, QDomElement(), this);
    beginRemoveRows(QModelIndex(), index, index);
    old->clone(page);
    m_pages.removeAt(index);
    removePreviews(old);
    endRemoveRows();
    beginInsertRows(QModelIndex(), index, index);
    m_pages.insert(index, page);
    endInsertRows();
    m_currentTest = page;
    emit currentTestChanged(page);
    // Gone once QML has let go of it.
    old->deleteLater();
}

// The title page is emptied in place, while any other page is replaced by a new one of type Empty.
// The number of pages stays the same, so the count needs no update.
void LirraPageModel::clear(int index)
{
    qDebug() << "clear" << index;
    if (index == -1) {
        m_mainPage->clear();
        return;
    }
    if (index < 0 || index >= m_pages.size())
        return;
    beginResetModel();
    LirraCustomTest *old = m_pages.at(index);
    LirraCustomTest *page = createPage(LirraTestType::Empty, QDomElement(), this);
    m_pages[index] = page;
    removePreviews(old);
    endResetModel();
    // The index is signalled only if it differs, but the page in any case: the object behind the
    // same index is a new one.
    if (m_currentTestIndex != index) {
        m_currentTestIndex = index;
        emit currentTestIndexChanged(index);
    }
    m_currentTest = page;
    emit currentTestChanged(page);
    old->deleteLater();
}

// Drops the pages together with their previews and returns the settings to their defaults.
// parseXml() uses it too, after it has dropped the pages itself.
void LirraPageModel::clear()
{
    qDebug() << "!!clear project!!";
    dropPages(false);
    m_mainPage->clear();
    setShuffle(true);
    setShowResult(true);
    setSaveResult(false);
    setGrades(defaultGrades());
    setCountPages(0);
}

// An index outside the list is ignored without a signal. A valid one is signalled even if already
// selected, and both members are set before the first signal, so handlers see a matching pair.
void LirraPageModel::setCurrentTestIndex(int index)
{
    if (index == -1) {
        m_currentTest = m_mainPage;
    } else if (index >= 0 && index < m_pages.size()) {
        m_currentTest = m_pages.at(index);
    } else {
        return;
    }
    m_currentTestIndex = index;
    emit currentTestIndexChanged(index);
    emit currentTestChanged(m_currentTest);
}

// On the last page the next index is out of range, so the selection stays. From the title page,
// -1, this leads to row 0.
void LirraPageModel::nextPage()
{
    setCurrentTestIndex(m_currentTestIndex + 1);
}

// Row 0 leads back to the title page; from there -2 is out of range and ignored.
void LirraPageModel::prevPage()
{
    setCurrentTestIndex(m_currentTestIndex - 1);
}

// True for a test without pages; readyStart() is the one that asks for at least one.
bool LirraPageModel::hasAllAnsweres() const
{
    for (LirraCustomTest *page : m_pages) {
        if (!page->hasAnswer())
            return false;
    }
    return true;
}

bool LirraPageModel::readyStart() const
{
    if (!m_mainPage->filled() || m_pages.isEmpty())
        return false;
    for (LirraCustomTest *page : m_pages) {
        if (!page->filled())
            return false;
    }
    return true;
}

// The path is stored first because parseXml() and the pages it creates take their folder from
// m_projectPath.
void LirraPageModel::changeProject(QString path)
{
    m_projectPath = path;
    // A folder of the title page's old identity that came with the new test
    // belongs to that test: the title page drops it while it is empty, and
    // the pages read from the file make no folders of their own.
    const QString oldIdentityFolder = QDir(path).filePath(QStringLiteral("content/") + m_mainPage->uuid());
    const bool cameWithTheTest = !path.isEmpty() && QFileInfo(oldIdentityFolder).isDir();
    m_mainPage->setProjectPath(path);
    // The pages' files went with the previous working folder, or now belong
    // to the test that is read in: the reading drops the old page objects
    // without touching them, inside its model reset, so that no view ever
    // counts rows that are gone.
    parseXml(m_projectPath + QStringLiteral("/config.xml"));
    // Creates the folder again if it was dropped meanwhile; mkpath() changes nothing where it
    // still exists.
    if (cameWithTheTest)
        QDir().mkpath(oldIdentityFolder);
}

// Writes the title page, the pages in list order and then the settings, under the names parseXml()
// looks for. The return value and saveFailed() both report a failure.
bool LirraPageModel::saveXml()
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version='1.0' encoding='UTF-8'")));
    QDomElement root = document.createElement(QStringLiteral("test"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("1"));
    root.appendChild(m_mainPage->writeXml(document));
    for (LirraCustomTest *page : qAsConst(m_pages)) {
        const int type = page->type();
        if (type == LirraTestType::Empty || type == LirraTestType::Text || type == LirraTestType::Single
            || type == LirraTestType::Multi)
            root.appendChild(page->writeXml(document));
    }
    QDomElement settings = document.createElement(QStringLiteral("settings"));
    QDomElement grades = document.createElement(QStringLiteral("grades"));
    int previous = 100;
    // Five grades are always written. From a list of just 30, the values become 30, 30, 30, 2 and
    // 0: the defaults 66 and 42 are lowered to the value before them.
    for (int i = 0; i < 5; ++i) {
        // A list read from a foreign file may be short: the rest are the
        // default thresholds, never above the one before.
        const int value = i < m_grades.size() ? m_grades.at(i) : qMin(defaultGrades().at(i), previous);
        previous = value;
        QDomElement grade = document.createElement(QStringLiteral("grade"));
        grade.setAttribute(QStringLiteral("min_percent"), QString::number(value));
        grades.appendChild(grade);
    }
    settings.appendChild(grades);
    QDomElement shuffleElement = document.createElement(QStringLiteral("shuffle"));
    // The attribute is "enable" here but "enabled" in the two elements below. parseXml() reads
    // exactly these names, so one side cannot change alone.
    shuffleElement.setAttribute(QStringLiteral("enable"), m_shuffle ? 1 : 0);
    settings.appendChild(shuffleElement);
    QDomElement saveResultElement = document.createElement(QStringLiteral("save_result"));
    saveResultElement.setAttribute(QStringLiteral("enabled"), m_saveResult ? 1 : 0);
    settings.appendChild(saveResultElement);
    QDomElement showResultElement = document.createElement(QStringLiteral("show_result"));
    showResultElement.setAttribute(QStringLiteral("enabled"), m_showResult ? 1 : 0);
    settings.appendChild(showResultElement);
    root.appendChild(settings);
    document.appendChild(root);

    // QSaveFile writes to a temporary file and replaces config.xml only in commit(), so a failed
    // write leaves the previous description as it was.
    QSaveFile file(m_projectPath + QStringLiteral("/config.xml"));
    const QByteArray bytes = document.toByteArray(1);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "config.xml not written:" << file.errorString();
        emit saveFailed();
        return false;
    }
    return true;
}

namespace {

// A missing settings element, tag or attribute reads as "0" and so as false, whatever clear() had
// set before.
bool readFlag(const QDomElement &settings, const QString &tag, const QString &attribute)
{
    return settings.firstChildElement(tag).attribute(attribute, QStringLiteral("0")).toInt() != 0;
}

} // namespace

// Rebuilds the model inside one reset, so each way out needs its endResetModel(). If the file is
// missing or cannot be opened, an empty test with the default settings remains.
void LirraPageModel::parseXml(QString path)
{
    beginResetModel();
    // What is read replaces the test; the old pages leave the files alone.
    dropPages(true);
    // The title page stays and is cleared: nothing of the previous test, its
    // identity included, may remain on it.
    m_mainPage->startAfresh();
    // The page list is already empty here, so the dropPages(false) inside deletes no preview that
    // belongs to the new test.
    clear();

    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        endResetModel();
        return;
    }
    // Page by page from a stream: a deep document is refused before it can
    // exhaust the stack, and no tree of the whole test is ever built.
    configxml::LayerStream stream(file.readAll());
    configxml::IdentitySeparator separator(m_projectPath);
    for (QDomElement layer = stream.next(); !layer.isNull(); layer = stream.next()) {
        // Has to come before the page is built, so that the page reads its final id and paths.
        separator.separate(layer);
        if (layer.attribute(QStringLiteral("is_main_page")) == QLatin1String("1")) {
            // The title page object already exists and is only filled. It does not enter m_pages.
            m_mainPage->readXml(layer);
            continue;
        }
        // A page without a question becomes an Empty page, while one whose question has an unknown
        // type is left out.
        const QDomElement question = layer.firstChildElement(QStringLiteral("question"));
        int type = LirraTestType::Empty;
        if (!question.isNull()) {
            const QString kind = question.attribute(QStringLiteral("type"));
            if (kind == QLatin1String("text"))
                type = LirraTestType::Text;
            else if (kind == QLatin1String("single"))
                type = LirraTestType::Single;
            else if (kind == QLatin1String("multi"))
                type = LirraTestType::Multi;
            else
                continue;
        }
        m_pages.append(createPage(type, layer, this));
    }
    QString refused;
    if (!stream.error().isEmpty()) {
        qDebug() << "Failed to load xml document." << "line:" << stream.line() << "column:" << stream.column()
                 << "error:" << stream.error();
    } else {
        // Shared identities cost copies; they are made only within bounds.
        refused = configxml::copyRefusal(separator.copyBytes(), m_projectPath);
        if (!refused.isEmpty())
            qWarning() << "test description refused:" << path << refused;
    }
    // An error can show up after many pages were built, so those are taken back here. The settings
    // still have the values from clear(), because the file's own are read further down.
    if (!stream.error().isEmpty() || !refused.isEmpty()) {
        // Nothing of a refused file stays: an empty test, the default settings.
        dropPages(true);
        m_mainPage->startAfresh();
        m_mainPage->clear();
        endResetModel();
        return;
    }
    // Runs only once the description is accepted, so a refused one leaves no copied folders
    // behind.
    separator.copy();

    const QDomElement settings = stream.settings();
    setShuffle(readFlag(settings, QStringLiteral("shuffle"), QStringLiteral("enable")));
    setSaveResult(readFlag(settings, QStringLiteral("save_result"), QStringLiteral("enabled")));
    setShowResult(readFlag(settings, QStringLiteral("show_result"), QStringLiteral("enabled")));
    QList<int> grades;
    // Each child element counts as a grade, whatever its tag, and a missing percentage reads as 0.
    // The list may end up shorter or longer than five, which saveXml() and score() allow for.
    for (QDomElement grade = settings.firstChildElement(QStringLiteral("grades")).firstChildElement();
         !grade.isNull(); grade = grade.nextSiblingElement())
        grades.append(grade.attribute(QStringLiteral("min_percent"), QStringLiteral("0")).toInt());
    setGrades(grades);

    endResetModel();
    // Follows the end of the reset, so handlers of the selection and the count already meet the
    // new rows.
    setCurrentTestIndex(-1);
    setCountPages(m_pages.size());
    qDebug() << "project openned" << path;
}

// Entering the player resets the answered flags, hands each page the shuffle setting and returns
// to the title page. Leaving it calls shuffle(false) on the pages. The signal goes out last, when
// the pages are ready.
void LirraPageModel::setPlayer(bool player)
{
    if (m_player == player)
        return;
    m_player = player;
    if (m_player) {
        for (LirraCustomTest *page : qAsConst(m_pages)) {
            page->setHasAnswer(false);
            page->shuffle(m_shuffle);
            if (auto *text = qobject_cast<LirraTextTest *>(page))
                text->clearEmptyAnsweres();
        }
        if (!m_pages.isEmpty())
            setCurrentTestIndex(-1);
    } else {
        for (LirraCustomTest *page : qAsConst(m_pages))
            page->shuffle(false);
    }
    emit playerChanged(m_player);
}

// This and the flag setters that follow signal only a real change, which lets QML bindings in both
// directions come to rest.
void LirraPageModel::setEditable(bool editable)
{
    if (m_editable == editable)
        return;
    m_editable = editable;
    emit editableChanged(editable);
}

void LirraPageModel::setResult(bool result)
{
    if (m_result == result)
        return;
    m_result = result;
    emit resultChanged(result);
}

void LirraPageModel::setShowResult(bool showResult)
{
    if (m_showResult == showResult)
        return;
    m_showResult = showResult;
    emit showResultChanged(showResult);
}

void LirraPageModel::setShuffle(bool shuffle)
{
    if (m_shuffle == shuffle)
        return;
    m_shuffle = shuffle;
    emit shuffleChanged(shuffle);
}

void LirraPageModel::setSaveResult(bool saveResult)
{
    if (m_saveResult == saveResult)
        return;
    m_saveResult = saveResult;
    emit saveResultChanged(saveResult);
}

void LirraPageModel::setGrades(QList<int> grades)
{
    if (m_grades == grades)
        return;
    m_grades = grades;
    emit gradesChanged(m_grades);
}

// The index has to fit both the five grades and the actual list, which may be shorter after
// reading a file. The value is changed in place, without gradesChanged().
void LirraPageModel::setGrade(int index, int grade)
{
    if (index < 0 || index >= 5 || index >= m_grades.size())
        return;
    qDebug() << "set grade" << index << grade;
    m_grades[index] = grade;
}

// Empty pages and questionnaires do not count. With weights 1 and 3 and only the second page
// passed, 3 of 4 points give 75 percent; under the default grades that misses 87 but reaches 66,
// so the grade is 4.
LirraPageModel::Score LirraPageModel::score() const
{
    // 64 bits: weights are bounded when read, but a page's setter is not.
    qint64 total = 0;
    qint64 scored = 0;
    for (LirraCustomTest *page : m_pages) {
        if (page->type() == LirraTestType::Empty)
            continue;
        if (auto *text = qobject_cast<LirraTextTest *>(page)) {
            if (text->isQuestionnaire())
                continue;
        }
        total += page->weight();
        if (page->passedTest())
            scored += page->weight();
    }
    int percent = 0;
    // Also keeps the division away from a total of 0, as in a test made only of questionnaires.
    if (total > 0 && scored > 0) {
        // Single precision, step by step: 29 of 100 must give 29, not 28.
        const float ratio = float(scored) / float(total);
        const float hundredths = ratio * 100.0f;
        // Negative weights set from outside a file could leave the range.
        percent = int(qBound(0.0f, hundredths, 100.0f));
    }
    // Zero percent is grade 1 whatever the thresholds say; otherwise a threshold of 0 in a short
    // list could give a better grade.
    if (percent <= 0)
        return {0, 1};
    // The first threshold reached decides, so the list has to run from high to low. If none is
    // reached, or the list is empty, the grade is 1.
    for (int i = 0; i < m_grades.size(); ++i) {
        if (percent >= m_grades.at(i))
            return {percent, qMax(1, 5 - i)}; // a longer list never goes below 1
    }
    return {percent, 1};
}

void LirraPageModel::calcResult()
{
    const Score result = score();
    emit calculatedResult(result.percent, result.grade);
}

// Builds the report page by page and writes it as a PDF to the desktop folder. Percent and grade
// are taken from the caller and not worked out again. Pages of neither class tested below are left
// out.
bool LirraPageModel::printResult(int result, int grade)
{
    auto *builder = new LirraHtmlBuilder(this);
    builder->appendMeta(m_mainPage->title(), m_mainPage->description(),
                        LirraHtmlBuilder::finishedText(QDateTime::currentDateTime()), result, grade);
    for (LirraCustomTest *page : qAsConst(m_pages)) {
        if (auto *choice = qobject_cast<LirraCheckAnswerTest *>(page)) {
            builder->appendQuestion(choice->question(), QString(), choice->sourceVideo());
            builder->beginList();
            // Gathers the texts of the correct answers during the loop, because endList() wants
            // them after the last answer was added.
            QStringList right;
            const QList<AnswerItem> answers = choice->answers();
            for (const AnswerItem &answer : answers) {
                if (answer.correct)
                    right.append(answer.text);
                builder->appendAnswer(answer.text, answer.correct, answer.currentAnswer);
            }
            builder->endList(right);
        } else if (auto *typed = qobject_cast<LirraTextTest *>(page)) {
            builder->appendQuestion(typed->question(), QString(), typed->sourceVideo());
            // A questionnaire has no right answer, so only what was typed is printed, without a
            // list of accepted texts.
            if (typed->isQuestionnaire()) {
                builder->appendAnswer(typed->currentAnswer());
            } else {
                QStringList accepted = typed->answerTexts();
                // Blank entries would otherwise be printed as accepted answers.
                accepted.removeAll(QString());
                builder->appendAnswer(typed->currentAnswer(), accepted);
            }
        }
    }
    // An empty path from printPdf() is taken as failure and reported through printFailed() as well
    // as the return value.
    const bool written = !builder->printPdf(LirraHtmlBuilder::desktopFolder()).isEmpty();
    delete builder;
    if (!written)
        emit printFailed();
    return written;
}

QString LirraPageModel::savePreview(QImage preview)
{
    if (!m_currentTest)
        return QString();
    return savePreview(preview, m_currentTest->previewUuid(), m_player);
}

// Saves the picture under the page's previewUuid and returns the file name, or an empty string on
// failure. The id must belong to the title page or a page in the list; -2 from indexOfUuid() is
// turned away.
QString LirraPageModel::savePreview(QImage preview, QString previewUuid, bool player)
{
    const int index = indexOfUuid(previewUuid);
    if (index < -1 || m_projectPath.isEmpty()) {
        qInfo() << "The file of preview wasn't saved";
        return QString();
    }
    const QString file = previewFile(previewUuid, player);
    // QImage::save() does not create folders, so the first preview of a project needs this.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Only the title page in the player keeps its full size. Other pictures become 300 pixels wide
    // with their proportions kept: 1200 by 800 turns into 300 by 200.
    const QImage picture = (player && index == -1)
        ? preview
        : preview.scaledToWidth(300, Qt::SmoothTransformation);
    // An empty input picture stays null when scaled, so it is caught here as well.
    if (picture.isNull() || !picture.save(file)) {
        qInfo() << "The file of preview wasn't saved";
        return QString();
    }
    emit showPreviewImage(index, file);
    return file;
}

// Chooses the player or the editor picture by the current mode and returns it as a file URL. The
// string is empty if the page or its picture does not exist.
QString LirraPageModel::getPreview(int id) const
{
    const LirraCustomTest *page = itemByIndex(id);
    if (!page || m_projectPath.isEmpty())
        return QString();
    const QString file = previewFile(page->previewUuid(), m_player);
    if (!QFileInfo::exists(file))
        return QString();
    return QUrl::fromLocalFile(file).toString();
}

void LirraPageModel::clearPreviewDir(QString name)
{
    // Only a plain folder name is accepted, since a slash or ".." could lead out of the preview
    // folder.
    if (m_projectPath.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1String("..")))
        return;
    QDir folder(m_projectPath + QStringLiteral("/preview/") + name);
    const QStringList files = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    for (const QString &file : files)
        folder.remove(file);
}

// Takes a file URL or a plain path. The size must be below the limit, so a file of exactly that
// size is refused, as is a path that names no file.
bool LirraPageModel::checkFileSize(QString url) const
{
    const QString path = url.startsWith(QLatin1String("file:")) ? QUrl(url).toLocalFile() : url;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    qDebug() << "limit file size:" << m_limitSoundSize;
    qDebug() << "file size:" << info.size();
    return info.size() < m_limitSoundSize;
}

void LirraPageModel::paintPreviews(QPrinter *printer, const QSize &screenSize) const
{
    QPainter painter(printer);
    const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
    const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
    // The smaller ratio lets the whole screen area fit. For a page of 960 by 1080 and a screen of
    // 1920 by 1080 the ratios are 0.5 and 1, so 0.5 is used.
    const double scale = qMin(double(page.width()) / screenSize.width(),
                              double(page.height()) / screenSize.height());
    // Puts the origin in the middle of the page, scales, and steps back by half a screen. The
    // middle of the screen area thus falls on the middle of the page, and drawing can use screen
    // coordinates.
    painter.translate(page.width() / 2 + paper.x(), page.height() / 2 + paper.y());
    painter.scale(scale, scale);
    painter.translate(-screenSize.width() / 2, -screenSize.height() / 2);
    QList<const LirraCustomTest *> all{m_mainPage};
    for (const LirraCustomTest *item : m_pages)
        all.append(item);
    for (int i = 0; i < all.size(); ++i) {
        // Called before each page but the first, because the printer starts with a page open and a
        // call after the last would add a blank one.
        if (i > 0)
            printer->newPage();
        const QImage preview(previewFile(all.at(i)->previewUuid(), false));
        // The sheet has already been started, so a page without an editor preview leaves it blank
        // and the others keep their places.
        if (preview.isNull())
            continue;
        // The previews are small; each fills the screen-sized area it stands for.
        const QSize fitted = preview.size().scaled(screenSize, Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), fitted), preview);
    }
    painter.end();
}

// Landscape and A4 are set before the dialog opens, so they are what it starts with. Cancelling
// prints nothing.
void LirraPageModel::print()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen to ask, an area of 1920 by 1080 is assumed, which also keeps the divisions
    // by its size valid.
    paintPreviews(&printer, screen ? screen->size() : QSize(1920, 1080));
}
