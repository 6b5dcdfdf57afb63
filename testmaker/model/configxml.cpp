#include "testmaker/model/configxml.h"

#include "testmaker/pages/mediapaths.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStorageInfo>
#include <QUuid>
#include <QXmlStreamReader>

namespace configxml {

namespace {

qint64 folderSize(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            total += it.fileInfo().size();
    }
    return total;
}

QString sharedFolder(const QString &projectPath, const QString &uuid)
{
    const QString folder = projectPath + QStringLiteral("/content/") + uuid;
    if (!mediapaths::isInside(projectPath + QStringLiteral("/content"), folder) || !QFileInfo(folder).isDir())
        return QString();
    return folder;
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

} // namespace

Survey survey(const QByteArray &xml, const QString &projectPath)
{
    Survey result;
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    QHash<QString, int> uses;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > kMaxDepth) {
                result.error = QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth);
                break;
            }
            if (reader.name() == QLatin1String("layer")) {
                const QString uuid = reader.attributes().value(QLatin1String("uuid")).toString();
                if (mediapaths::isBracedUuid(uuid))
                    ++uses[uuid];
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (result.error.isEmpty() && reader.hasError())
        result.error = reader.errorString();
    result.line = reader.lineNumber();
    result.column = reader.columnNumber();
    if (!result.error.isEmpty())
        return result;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (it.value() < 2)
            continue;
        const QString folder = sharedFolder(projectPath, it.key());
        if (!folder.isEmpty())
            result.copyBytes += qint64(it.value() - 1) * folderSize(folder);
    }
    return result;
}

QString refusal(const Survey &survey, const QString &projectPath, qint64 unpackedBytes)
{
    if (!survey.error.isEmpty())
        return QStringLiteral("config.xml line %1 column %2: %3").arg(survey.line).arg(survey.column).arg(survey.error);
    if (survey.copyBytes == 0)
        return QString();
    const qint64 unpacked = unpackedBytes >= 0 ? unpackedBytes : folderSize(projectPath);
    if (survey.copyBytes > unpacked)
        return QStringLiteral("pages sharing identities would copy %1 bytes, more than the %2 bytes of the test")
            .arg(survey.copyBytes)
            .arg(unpacked);
    const qint64 free = QStorageInfo(projectPath).bytesAvailable();
    if (survey.copyBytes > free)
        return QStringLiteral("pages sharing identities would copy %1 bytes, more than the %2 bytes free on the disk")
            .arg(survey.copyBytes)
            .arg(free);
    return QString();
}

QString refusal(const QString &projectPath, qint64 unpackedBytes)
{
    QFile file(projectPath + QStringLiteral("/config.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("config.xml cannot be read: ") + file.errorString();
    const Survey taken = survey(file.readAll(), projectPath);
    if (!taken.error.isEmpty())
        qDebug() << "Failed to load xml document." << "line:" << taken.line << "column:" << taken.column
                 << "error:" << taken.error;
    return refusal(taken, projectPath, unpackedBytes);
}

QVector<QDomElement> layerElements(const QDomElement &root)
{
    QVector<QDomElement> layers;
    // Depth first without recursion, in document order.
    QVector<QDomElement> stack;
    for (QDomElement child = root.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
        stack.append(child);
    while (!stack.isEmpty()) {
        const QDomElement element = stack.takeLast();
        if (element.tagName() == QLatin1String("layer"))
            layers.append(element);
        for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            stack.append(child);
    }
    return layers;
}

IdentitySeparator::IdentitySeparator(const QString &projectPath, qint64 budgetBytes)
    : m_projectPath(projectPath)
    , m_budget(budgetBytes)
{
}

bool IdentitySeparator::copyFolder(const QString &from, const QString &to)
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
        if (info.isDir()) {
            QDir().mkpath(target);
            continue;
        }
        if (info.size() > m_budget)
            return false;
        m_budget -= info.size();
        QFile::copy(source, target);
    }
    return true;
}

void IdentitySeparator::separate(QDomElement layer)
{
    const QString id = layer.attribute(QStringLiteral("uuid"));
    if (!mediapaths::isBracedUuid(id))
        return;
    if (!m_seen.contains(id)) {
        m_seen.insert(id);
        return;
    }
    const QString fresh = QUuid::createUuid().toString(QUuid::WithBraces);
    qInfo() << "page identity" << id << "used twice, the second page becomes" << fresh;
    const QString shared = sharedFolder(m_projectPath, id);
    if (!shared.isEmpty() && !copyFolder(shared, m_projectPath + QStringLiteral("/content/") + fresh))
        qWarning() << "copies for shared page identities reached their bound; page" << fresh << "lacks some media";
    retargetPaths(layer, QStringLiteral("/content/") + id + QLatin1Char('/'),
                  QStringLiteral("/content/") + fresh + QLatin1Char('/'));
    layer.setAttribute(QStringLiteral("uuid"), fresh);
    m_seen.insert(fresh);
}

} // namespace configxml
