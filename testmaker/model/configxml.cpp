// Reading and writing the test description "config.xml".

#include "testmaker/model/lirrapagemodel.h"

#include "testmaker/pages/lirracustomtest.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/mediapaths.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

namespace {

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        const QString target = to + source.mid(from.size());
        if (info.isDir())
            QDir().mkpath(target);
        else
            QFile::copy(source, target);
    }
}

void retargetPaths(QDomElement element, const QString &from, const QString &to)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        for (const QString &name : {QStringLiteral("path"), QStringLiteral("picture")}) {
            const QString value = child.attribute(name);
            if (value.startsWith(from))
                child.setAttribute(name, to + value.mid(from.size()));
        }
        retargetPaths(child, from, to);
    }
}

// A page whose identity an earlier page already uses gets an identity and a
// folder of its own (a copy of the shared one), so that deleting one page
// never takes the other's media with it.
void separateDuplicate(QDomElement layer, QSet<QString> &seen, const QString &projectPath)
{
    const QString id = layer.attribute(QStringLiteral("uuid"));
    if (!mediapaths::isBracedUuid(id))
        return;
    if (!seen.contains(id)) {
        seen.insert(id);
        return;
    }
    const QString fresh = QUuid::createUuid().toString(QUuid::WithBraces);
    qInfo() << "page identity" << id << "used twice, the second page becomes" << fresh;
    const QString shared = projectPath + QStringLiteral("/content/") + id;
    if (mediapaths::isInside(projectPath + QStringLiteral("/content"), shared) && QFileInfo(shared).isDir())
        copyFolder(shared, projectPath + QStringLiteral("/content/") + fresh);
    retargetPaths(layer, QStringLiteral("/content/") + id + QLatin1Char('/'),
                  QStringLiteral("/content/") + fresh + QLatin1Char('/'));
    layer.setAttribute(QStringLiteral("uuid"), fresh);
    seen.insert(fresh);
}

bool readFlag(const QDomElement &settings, const QString &tag, const QString &attribute)
{
    return settings.firstChildElement(tag).attribute(attribute, QStringLiteral("0")).toInt() != 0;
}

} // namespace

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

    QSaveFile file(m_projectPath + QStringLiteral("/config.xml"));
    const QByteArray bytes = document.toByteArray(1);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "config.xml not written:" << file.errorString();
        emit saveFailed();
        return false;
    }
    return true;
}

void LirraPageModel::parseXml(QString aPath)
{
    beginResetModel();
    // What is read replaces the test; the old pages leave the files alone.
    dropPages(true);
    clear();

    QFile file(aPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        endResetModel();
        return;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(file.readAll(), false, &message, &line, &column)) {
        qDebug() << "Failed to load xml document." << "line:" << line << "column:" << column
                 << "error:" << message;
        endResetModel();
        return;
    }

    const QDomElement root = document.documentElement();
    QSet<QString> seen;
    const QDomNodeList layers = root.elementsByTagName(QStringLiteral("layer"));
    for (int i = 0; i < layers.size(); ++i) {
        QDomElement layer = layers.at(i).toElement();
        separateDuplicate(layer, seen, m_projectPath);
        if (layer.attribute(QStringLiteral("is_main_page")) == QLatin1String("1")) {
            m_mainPage->readXml(layer);
            continue;
        }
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

    const QDomElement settings = root.firstChildElement(QStringLiteral("settings"));
    setShuffle(readFlag(settings, QStringLiteral("shuffle"), QStringLiteral("enable")));
    setSaveResult(readFlag(settings, QStringLiteral("save_result"), QStringLiteral("enabled")));
    setShowResult(readFlag(settings, QStringLiteral("show_result"), QStringLiteral("enabled")));
    QList<int> grades;
    for (QDomElement grade = settings.firstChildElement(QStringLiteral("grades")).firstChildElement();
         !grade.isNull(); grade = grade.nextSiblingElement())
        grades.append(grade.attribute(QStringLiteral("min_percent"), QStringLiteral("0")).toInt());
    setGrades(grades);

    endResetModel();
    setCurrentTestIndex(-1);
    setCountPages(m_pages.size());
    qDebug() << "project openned" << aPath;
}
