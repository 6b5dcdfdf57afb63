/*
 * Checks what a test description would cost before it is read in, then streams its pages and gives
 * pages with a shared identity ids and folders of their own. survey() counts repeated page ids
 * without building a tree, and the refusal functions turn its result into a reason, or an empty
 * string when there is none. LayerStream::next() hands out one page tree after another for
 * IdentitySeparator::separate(), which changes the tree but only notes the copies. That leaves
 * room to put copyBytes() to copyRefusal() before copy() writes anything. Both reading passes
 * share the nesting limit and the way element names are read.
 */
#include "testmaker/model/configxml.h"

#include "testmaker/pages/mediapaths.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QUuid>
#include <QXmlStreamReader>

namespace configxml {

namespace {

// Links add nothing to the sum because IdentitySeparator::copy() skips them too. A folder that
// does not exist gives 0, as the iterator finds no entry.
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

// An empty result means there is nothing to copy: the folder is absent, is no directory, or fails
// the mediapaths::isInside() test.
QString sharedFolder(const QString &projectPath, const QString &uuid)
{
    const QString folder = projectPath + QStringLiteral("/content/") + uuid;
    if (!mediapaths::isInside(projectPath + QStringLiteral("/content"), folder) || !QFileInfo(folder).isDir())
        return QString();
    return folder;
}

QString tooDeep()
{
    return QStringLiteral("elements nested deeper than %1 levels").arg(kMaxDepth);
}

// Rewrites the attributes of everything below the element, but not of the element itself. With
// from "/content/{A}/" and to "/content/{B}/", a path "/content/{A}/s.mp3" becomes
// "/content/{B}/s.mp3". The recursion goes as deep as the tree, which LayerStream keeps within
// kMaxDepth.
void retargetPaths(QDomElement element, const QString &from, const QString &to)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        for (const QString &name : {QStringLiteral("path"), QStringLiteral("picture")}) {
            const QString value = child.attribute(name);
            // A missing attribute reads as an empty string, which does not start with the prefix,
            // so no attribute is added where none was.
            if (value.startsWith(from))
                child.setAttribute(name, to + value.mid(from.size()));
        }
        retargetPaths(child, from, to);
    }
}

} // namespace

// On an error copyBytes stays 0 and no folder is measured; line and column then tell where the
// reader stopped.
Survey survey(const QByteArray &xml, const QString &projectPath)
{
    Survey result;
    QXmlStreamReader reader(xml);
    // With this off, a prefix that was never declared is no error. LayerStream sets the same, so
    // both passes accept the same documents in this respect.
    reader.setNamespaceProcessing(false);
    QHash<QString, int> uses;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The root counts as level 1, so an element on level 64 still passes and one on level
            // 65 ends the pass.
            if (++depth > kMaxDepth) {
                result.error = tooDeep();
                break;
            }
            if (reader.name() == QLatin1String("layer")) {
                const QString uuid = reader.attributes().value(QLatin1String("uuid")).toString();
                // The same test as in IdentitySeparator::separate(): an id that would never be
                // replaced there must not be charged for here.
                if (mediapaths::isBracedUuid(uuid))
                    ++uses[uuid];
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // After the break for depth the reader itself has no error, so the text set there must not be
    // replaced.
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
        // One page keeps the original folder and each further one needs a copy: three pages
        // sharing a folder of 10 MB cost 20 MB.
        if (!folder.isEmpty())
            result.copyBytes += qint64(it.value() - 1) * folderSize(folder);
    }
    return result;
}

// Tests the bounds one after the other and reports the first that is exceeded. Reaching a bound
// exactly is allowed: copies of 100 bytes pass for a test of 100 bytes, 101 do not.
QString copyRefusal(qint64 copyBytes, const QString &projectPath, qint64 unpackedBytes, qint64 maxTotalBytes)
{
    // Leaving here spares the walk over the project folder and the query of the disk when no
    // identity is shared.
    if (copyBytes == 0)
        return QString();
    const qint64 unpacked = unpackedBytes >= 0 ? unpackedBytes : folderSize(projectPath);
    if (copyBytes > unpacked)
        return QStringLiteral("pages sharing identities would copy %1 bytes, more than the %2 bytes of the test")
            .arg(copyBytes)
            .arg(unpacked);
    if (maxTotalBytes >= 0 && unpacked + copyBytes > maxTotalBytes)
        return QStringLiteral("pages sharing identities would copy %1 bytes; with the %2 bytes of the test that is "
                              "more than the %3 bytes a test may unpack to")
            .arg(copyBytes)
            .arg(unpacked)
            .arg(maxTotalBytes);
    // For a path without a valid volume this is -1, so copies of any size are then refused.
    const qint64 free = QStorageInfo(projectPath).bytesAvailable();
    if (copyBytes > free)
        return QStringLiteral("pages sharing identities would copy %1 bytes, more than the %2 bytes free on the disk")
            .arg(copyBytes)
            .arg(free);
    return QString();
}

QString refusal(const Survey &survey, const QString &projectPath, qint64 unpackedBytes, qint64 maxTotalBytes)
{
    if (!survey.error.isEmpty())
        return QStringLiteral("config.xml line %1 column %2: %3").arg(survey.line).arg(survey.column).arg(survey.error);
    return copyRefusal(survey.copyBytes, projectPath, unpackedBytes, maxTotalBytes);
}

// Reads the whole file into memory for the survey. A file that cannot be opened is a reason of its
// own, given without line and column.
QString refusal(const QString &projectPath, qint64 unpackedBytes, qint64 maxTotalBytes)
{
    QFile file(projectPath + QStringLiteral("/config.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("config.xml cannot be read: ") + file.errorString();
    const Survey taken = survey(file.readAll(), projectPath);
    if (!taken.error.isEmpty())
        qDebug() << "Failed to load xml document." << "line:" << taken.line << "column:" << taken.column
                 << "error:" << taken.error;
    return refusal(taken, projectPath, unpackedBytes, maxTotalBytes);
}

LayerStream::LayerStream(const QByteArray &xml)
    : m_reader(xml)
{
    m_reader.setNamespaceProcessing(false);
}

// Keeps the first error only, since what follows a failure would hide its cause.
bool LayerStream::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

// Expects the reader on a start tag that m_depth already counts. Builds the tree by moving
// "current" down and up instead of recursing. On success the matching end tag is consumed and
// m_depth is one lower than on entry; on failure m_error is set and the element is null.
QDomElement LayerStream::readTree()
{
    m_previousDocument = m_document;
    m_document = QDomDocument();
    QDomDocument &document = m_document;
    QDomElement top = document.createElement(m_reader.qualifiedName().toString());
    QDomElement current = top;
    for (;;) {
        // Each round of the outer loop fills the element just opened. The attributes have to be
        // taken before the next readNext(), which moves the reader past them.
        const QXmlStreamAttributes attributes = m_reader.attributes();
        for (const QXmlStreamAttribute &attribute : attributes)
            current.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        // Text and comments match none of the tests below and are passed over, so the tree holds
        // elements and attributes only.
        for (;;) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement)
                break;
            if (token == QXmlStreamReader::EndElement) {
                --m_depth;
                if (current == top)
                    return top;
                current = current.parentNode().toElement();
                continue;
            }
            if (token == QXmlStreamReader::Invalid || m_reader.atEnd()) {
                fail(m_reader.hasError() ? m_reader.errorString() : QStringLiteral("premature end of document"));
                return QDomElement();
            }
        }
        if (++m_depth > kMaxDepth) {
            fail(tooDeep());
            return QDomElement();
        }
        QDomElement child = document.createElement(m_reader.qualifiedName().toString());
        current.appendChild(child);
        current = child;
    }
}

QDomElement LayerStream::next()
{
    // Queued pages belong to the tree read last. They go out before readTree() runs again and
    // replaces the document that owns them.
    if (!m_queued.isEmpty())
        return m_queued.takeFirst();
    while (m_error.isEmpty() && !m_reader.atEnd()) {
        const QXmlStreamReader::TokenType token = m_reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Only end tags of elements entered by this loop arrive here; those inside a page are
            // counted in readTree().
            --m_depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++m_depth > kMaxDepth) {
            fail(tooDeep());
            break;
        }
        const bool layer = m_reader.name() == QLatin1String("layer");
        // Only the root's first "settings" counts; elsewhere only pages matter.
        const bool settings = m_depth == 2 && m_settings.isNull() && m_reader.name() == QLatin1String("settings");
        // Other elements are entered rather than skipped, so a page is found at whatever level
        // below them it lies.
        if (!layer && !settings)
            continue;
        const QDomElement tree = readTree();
        if (tree.isNull())
            break;
        if (settings) {
            // Kept apart because the next pages replace m_document and m_previousDocument, while
            // the settings must last to the end.
            m_settingsDocument = m_document;
            m_settings = tree;
            continue;
        }
        // Pages inside this one follow it, in document order.
        QVector<QDomElement> stack;
        // Children are pushed from last to first, so takeLast() yields the first one. For a page
        // that holds B, with C inside it, and then D, the queue becomes B, C, D.
        for (QDomElement child = tree.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
            stack.append(child);
        while (!stack.isEmpty()) {
            const QDomElement element = stack.takeLast();
            if (element.tagName() == QLatin1String("layer"))
                m_queued.append(element);
            for (QDomElement child = element.lastChildElement(); !child.isNull(); child = child.previousSiblingElement())
                stack.append(child);
        }
        return tree;
    }
    if (m_error.isEmpty() && m_reader.hasError())
        m_error = m_reader.errorString();
    return QDomElement();
}

IdentitySeparator::IdentitySeparator(const QString &projectPath)
    : m_projectPath(projectPath)
{
}

// The first page with an id keeps it and later ones get a fresh one, so the calls must follow
// document order. The element is a handle to shared data: the changes reach the caller's tree. An
// id that is no braced uuid is left as it is, even when repeated.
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
    if (!shared.isEmpty()) {
        // The size is remembered per folder, so many pages sharing one folder cause a single walk
        // over it.
        auto size = m_sizes.find(shared);
        if (size == m_sizes.end())
            size = m_sizes.insert(shared, folderSize(shared));
        m_copyBytes += size.value();
        m_copies.append({shared, m_projectPath + QStringLiteral("/content/") + fresh});
    }
    // The paths name the new folder before it exists; copy() fills it later. The closing slash
    // limits the change to paths inside the old folder.
    retargetPaths(layer, QStringLiteral("/content/") + id + QLatin1Char('/'),
                  QStringLiteral("/content/") + fresh + QLatin1Char('/'));
    layer.setAttribute(QStringLiteral("uuid"), fresh);
    m_seen.insert(fresh);
}

// Belongs after the last separate() call. The budget starts at the measured total and shrinks with
// each file.
void IdentitySeparator::copy()
{
    qint64 budget = m_copyBytes;
    for (const Copy &copy : qAsConst(m_copies)) {
        QDir().mkpath(copy.to);
        QDirIterator it(copy.from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink())
                continue;
            // The part after the source folder is kept: "/img/1.png" below the old folder becomes
            // "/img/1.png" below the new one.
            const QString target = copy.to + source.mid(copy.from.size());
            if (info.isDir()) {
                QDir().mkpath(target);
                continue;
            }
            // Files that grew since they were measured are left out.
            if (info.size() > budget) {
                // This ends the whole run, so the folders still waiting are not copied either.
                qWarning() << "copies for shared page identities reached their bound at" << source;
                return;
            }
            budget -= info.size();
            QFile::copy(source, target);
        }
    }
}

// A missing weight gives 1, " 5 " gives 5, "abc" gives 0, and both "-3" and "1001" give 1.
int readWeight(const QDomElement &question)
{
    const QString value = question.attribute(QStringLiteral("weight"), QStringLiteral("1")).trimmed();
    bool isNumber = false;
    const qlonglong weight = value.toLongLong(&isNumber);
    if (!isNumber) {
        // Digits too many for any integer are still a number out of range.
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        return digits.match(value).hasMatch() ? 1 : 0;
    }
    return weight < 0 || weight > kMaxWeight ? 1 : int(weight);
}

} // namespace configxml
