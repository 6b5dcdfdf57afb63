/*
 * Holds what pages of different types share: a uuid, background, pictures, sound, video link and
 * weight, plus the folder named after the uuid under the project's content folder. Media setters
 * bring a new file into that folder before the old one goes, then announce the result. writeXml()
 * and readXml() convert between full paths and stored ones through mediapaths. Video links go to a
 * loader, whose signals deliver the video, thumbnail or failure. An empty project path means the
 * page has no folder, and the file methods then leave the disk alone; otherwise the destructor
 * removes the folder.
 */
#include "testmaker/pages/lirracustomtest.h"

#include "testmaker/media/lirravideoloader.h"
#include "testmaker/media/soundconverter.h"
#include "testmaker/pages/mediapaths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

namespace {

struct PatternName { const char *value; const char *type; };
// Pairs the background code held in memory with the word in the file: "2" is stored as "line1".
// Codes have at most two characters, because a longer m_background is taken for a file path
// throughout this class; a code of three characters would break that test.
const PatternName kPatterns[] = {
    {"-1", "none"}, {"1", "cell1"}, {"2", "line1"}, {"3", "cell2"}, {"4", "line2"},
};

// A fresh name, 32 hex digits without braces or hyphens, keeps copies from meeting an existing
// file, which QFile::copy and QFile::rename refuse to overwrite.
QString newFileStem()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString withoutTrailingSlash(QString path)
{
    // "/a/b//" becomes "/a/b", while a lone "/" stays. setProjectPath() compares paths as text and
    // relies on this single form.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

LirraCustomTest::LirraCustomTest(QObject *parent)
    : QAbstractListModel(parent)
{
    init();
}

LirraCustomTest::LirraCustomTest(int type, QObject *parent)
    : QAbstractListModel(parent)
    , m_testType(type)
{
    init();
}

LirraCustomTest::LirraCustomTest(int type, const QString &projectPath, const QDomElement &element,
                                 QObject *parent)
    : QAbstractListModel(parent)
    , m_testType(type)
{
    init();
    // A page read from a file takes its stored identity before it has a
    // folder: the folder came with the file, and making one under a fresh
    // identity only to replace it costs a folder per page.
    const QString storedUuid = element.isNull() ? QString() : element.attribute(QStringLiteral("uuid"));
    // The uuid becomes a folder name, so only the braced form is taken. Any other text leaves the
    // fresh uuid from init() in place, and readXml() logs the refusal.
    if (mediapaths::isBracedUuid(storedUuid))
        m_uuid = storedUuid;
    if (!projectPath.isEmpty()) {
        // No line in the log: a test of many pages would write the same
        // folder once for each of them.
        m_projectPath = withoutTrailingSlash(projectPath);
        // A page read from a file without its folder gets one when media is
        // first put in it: a file of many bare pages would cost a folder each.
        if (element.isNull())
            QDir().mkpath(contentFolder());
    }
    // The project path must be set by now, as stored media paths are resolved against it. Subclass
    // parts do not exist yet during this constructor, so a subclass reads its own elements
    // afterwards.
    if (!element.isNull())
        LirraCustomTest::readXml(element);
}

void LirraCustomTest::init()
{
    m_uuid = QUuid::createUuid().toString(QUuid::WithBraces);
    // The loader is a child object and is deleted together with the page.
    m_videoLoader = new LirraVideoLoader(this);
    connect(m_videoLoader, &LirraVideoLoader::loadedVideo, this, &LirraCustomTest::setVideo);
    connect(m_videoLoader, &LirraVideoLoader::loadedThumbnail, this, &LirraCustomTest::setTumbnail);
    connect(m_videoLoader, &LirraVideoLoader::streamFailed, this, &LirraCustomTest::onStreamFailed);
}

LirraCustomTest::~LirraCustomTest()
{
    // Deleting a page deletes its media from disk. A caller that wants to keep the folder calls
    // detachFromProject() first. Without this check an empty project path would turn the folder
    // below into "/content" at the root of the disk.
    if (m_projectPath.isEmpty())
        return;
    const bool removed = mediapaths::removeFolderInside(m_projectPath + QStringLiteral("/content"),
                                                        contentFolder());
    qDebug() << "remove " + m_uuid + ":" << removed;
}

QString LirraCustomTest::contentFolder() const
{
    return m_projectPath + QStringLiteral("/content/") + m_uuid;
}

void LirraCustomTest::setProjectPath(const QString &projectPath)
{
    const QString path = withoutTrailingSlash(projectPath);
    if (path == m_projectPath)
        return;
    qDebug() << "new project" << path;
    // Only the base path changes. No files are moved, and the picture, sound and background fields
    // keep the full paths they had.
    m_projectPath = path;
    if (!m_projectPath.isEmpty())
        QDir().mkpath(contentFolder());
}

void LirraCustomTest::detachFromProject()
{
    // With the path gone the destructor returns early, so the folder and its files outlive the
    // page. Copying and removing media do nothing from here on.
    m_projectPath.clear();
}

void LirraCustomTest::startAfresh()
{
    // The folder made for the old identity goes only while it is empty: the
    // file being read may give that identity to a page of its own.
    if (!m_projectPath.isEmpty())
        QDir().rmdir(contentFolder());
    m_uuid = QUuid::createUuid().toString(QUuid::WithBraces);
    if (!m_projectPath.isEmpty())
        QDir().mkpath(contentFolder());
    // The fields are cleared directly rather than through setPicture() and setSound(), whose work
    // is to remove files. What lies in the old folder stays there.
    m_picture.clear();
    emit pictureChanged(m_picture);
    m_sound.clear();
    emit soundChanged(m_sound);
    m_background = QStringLiteral("-1");
    emit backgroundChanged(m_background);
    setBackgroundColor(QColor(QStringLiteral("#FFFFFF")));
    setSourceVideo(QString());
    setWeight(1);
}

int LirraCustomTest::rowCount(const QModelIndex &) const
{
    return 0;
}

QVariant LirraCustomTest::data(const QModelIndex &, int) const
{
    return QVariant();
}

QString LirraCustomTest::storedPath(const QString &fullPath) const
{
    return mediapaths::toStored(m_projectPath, fullPath);
}

QString LirraCustomTest::acceptStoredPath(const QString &stored, const char *what) const
{
    // An empty result stands for a refused path. The callers skip that one item and go on reading
    // the rest of the page.
    const QString full = mediapaths::resolveStored(m_projectPath, stored);
    if (full.isEmpty())
        qInfo() << "refused" << what << "path" << stored;
    return full;
}

bool LirraCustomTest::removeOwnFile(const QString &path) const
{
    if (path.isEmpty() || m_projectPath.isEmpty())
        return false;
    // The page's own folder is passed as the limit, since a path may also name a file that belongs
    // to something else.
    return mediapaths::removeFileInside(contentFolder(), path);
}

QString LirraCustomTest::copyIntoContent(const QString &source, const QString &fileName) const
{
    if (m_projectPath.isEmpty())
        return QString();
    // The folder may not exist yet: the constructor makes none for a page read from a file.
    QDir().mkpath(contentFolder());
    const QString target = contentFolder() + QLatin1Char('/') + fileName;
    // QFile::copy fails when the target exists, so callers pass a fresh name. An empty return is
    // the only sign of failure they get.
    if (!QFile::copy(source, target))
        return QString();
    return target;
}

void LirraCustomTest::readXml(const QDomElement &element)
{
    // A missing attribute defaults to the current uuid and so counts as unchanged. A page built
    // from this element has its stored uuid already, so the branch below serves a page that was
    // made first and is read into later.
    const QString storedUuid = element.attribute(QStringLiteral("uuid"), m_uuid);
    if (storedUuid != m_uuid) {
        if (mediapaths::isBracedUuid(storedUuid)) {
            qDebug() << "parse xml -> remove" << m_uuid << "new uuid" << storedUuid;
            if (!m_projectPath.isEmpty()) {
                // Only the folder made for the fresh identity, and only while
                // it is empty: a reused page may have been given a folder
                // that another page of the file owns.
                const bool removed = QDir().rmdir(contentFolder());
                qDebug() << "removing" << removed;
            }
            // contentFolder() is built from m_uuid, so the old folder has to go before this line
            // and the new one be made after it.
            m_uuid = storedUuid;
            if (!m_projectPath.isEmpty())
                QDir().mkpath(contentFolder());
        } else {
            qInfo() << "refused page uuid" << storedUuid << "kept" << m_uuid;
        }
    }

    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("image")) {
            // An image element adds to the list, while a gallery replaces it: two image elements
            // give two pictures, and a gallery after them leaves only its own.
            const QString path = acceptStoredPath(child.attribute(QStringLiteral("path")), "picture");
            if (!path.isEmpty())
                m_picture.append(path);
            emit pictureChanged(m_picture);
        } else if (tag == QLatin1String("img_gallery")) {
            QStringList pictures;
            for (QDomElement item = child.firstChildElement(); !item.isNull();
                 item = item.nextSiblingElement()) {
                const QString path = acceptStoredPath(item.attribute(QStringLiteral("path")), "picture");
                if (!path.isEmpty())
                    pictures.append(path);
            }
            m_picture = pictures;
            emit pictureChanged(m_picture);
        } else if (tag == QLatin1String("video")) {
            // The link is not a path inside the project, so it is not resolved like the others.
            // Setting it starts the loader at once.
            setSourceVideo(child.attribute(QStringLiteral("path")));
        } else if (tag == QLatin1String("sound")) {
            const QString path = acceptStoredPath(child.attribute(QStringLiteral("path")), "sound");
            if (!path.isEmpty()) {
                // Set directly, because setSound() would convert the file again.
                m_sound = path;
                emit soundChanged(m_sound);
            }
        } else if (tag == QLatin1String("background")) {
            readBackgroundElement(child);
        }
    }
    beginResetModel();
    endResetModel();
}

void LirraCustomTest::readBackgroundElement(const QDomElement &element)
{
    const QString type = element.attribute(QStringLiteral("type"));
    for (const PatternName &pattern : kPatterns) {
        // An unknown or missing type matches nothing, and the background stays as it was.
        if (type == QLatin1String(pattern.type))
            m_background = QString::fromLatin1(pattern.value);
    }
    if (element.hasAttribute(QStringLiteral("path"))) {
        // The path is read after the type, so it wins if an element has both. A refused path
        // leaves the pattern in force.
        const QString path = acceptStoredPath(element.attribute(QStringLiteral("path")), "background");
        if (!path.isEmpty())
            m_background = path;
    }
    if (element.hasAttribute(QStringLiteral("color")))
        m_backgroundColor = QColor(element.attribute(QStringLiteral("color")));
    emit backgroundChanged(m_background);
    emit backgroundColorChanged(m_backgroundColor);
}

QDomElement LirraCustomTest::writeBackgroundElement(QDomDocument &document) const
{
    qDebug() << "save background" << m_background;
    QDomElement element = document.createElement(QStringLiteral("background"));
    // A long value is a file and gets a path attribute; "2" gets type "line1", and "-1" or an
    // empty value gets "none". The colour is written in either case.
    if (m_background.size() > 2) {
        const QString stored = storedPath(m_background);
        if (!stored.isEmpty())
            element.setAttribute(QStringLiteral("path"), stored);
    } else {
        const QString value = m_background.isEmpty() ? QStringLiteral("-1") : m_background;
        for (const PatternName &pattern : kPatterns) {
            if (value == QLatin1String(pattern.value))
                element.setAttribute(QStringLiteral("type"), QString::fromLatin1(pattern.type));
        }
    }
    element.setAttribute(QStringLiteral("color"), m_backgroundColor.name());
    return element;
}

QDomElement LirraCustomTest::writePictureElement(QDomDocument &document) const
{
    QStringList stored;
    for (const QString &picture : m_picture) {
        const QString path = storedPath(picture);
        if (!path.isEmpty())
            stored.append(path);
    }
    // The number of storable paths decides the form, not the length of m_picture: of two pictures
    // with one that cannot be stored, a single image element is written. With none left, the null
    // element tells writeXml() to add nothing.
    if (stored.size() == 1) {
        QDomElement image = document.createElement(QStringLiteral("image"));
        image.setAttribute(QStringLiteral("path"), stored.first());
        return image;
    }
    if (stored.size() > 1) {
        QDomElement gallery = document.createElement(QStringLiteral("img_gallery"));
        for (const QString &path : stored) {
            QDomElement image = document.createElement(QStringLiteral("image"));
            image.setAttribute(QStringLiteral("path"), path);
            gallery.appendChild(image);
        }
        return gallery;
    }
    return QDomElement();
}

QDomElement LirraCustomTest::writeSoundElement(QDomDocument &document) const
{
    const QString stored = storedPath(m_sound);
    if (stored.isEmpty())
        return QDomElement();
    QDomElement sound = document.createElement(QStringLiteral("sound"));
    sound.setAttribute(QStringLiteral("path"), stored);
    return sound;
}

QDomElement LirraCustomTest::writeXml(QDomDocument &document)
{
    QDomElement layer = document.createElement(QStringLiteral("layer"));
    layer.setAttribute(QStringLiteral("uuid"), m_uuid);
    layer.appendChild(writeBackgroundElement(document));
    const QDomElement pictures = writePictureElement(document);
    if (!pictures.isNull())
        layer.appendChild(pictures);
    if (!m_video.isEmpty()) {
        QDomElement video = document.createElement(QStringLiteral("video"));
        video.setAttribute(QStringLiteral("path"), m_sourceVideo);
        layer.appendChild(video);
    }
    const QDomElement sound = writeSoundElement(document);
    if (!sound.isNull())
        layer.appendChild(sound);
    return layer;
}

bool LirraCustomTest::filled()
{
    return false;
}

void LirraCustomTest::setHasAnswer(bool hasAnswer)
{
    if (m_hasAnswer == hasAnswer)
        return;
    m_hasAnswer = hasAnswer;
    emit hasAnswerChanged(m_hasAnswer);
}

void LirraCustomTest::shuffle(bool)
{
}

bool LirraCustomTest::passedTest()
{
    return false;
}

void LirraCustomTest::updateModel()
{
    // An empty reset makes attached views reread rows that setters changed without a signal.
    beginResetModel();
    endResetModel();
}

void LirraCustomTest::setBackground(QString background)
{
    if (background.size() > 2) {
        // The new picture is in place before the old one goes, so a failed
        // copy leaves the page as it was.
        const QString target = copyIntoContent(background, newFileStem() + QStringLiteral(".png"));
        if (target.isEmpty()) {
            qInfo() << "background picture not copied:" << background;
        } else {
            // Only a path has a file to remove. The page's current background may itself be the
            // source: it is copied under a new name first and then removed.
            if (m_background.size() > 2)
                removeOwnFile(m_background);
            m_background = target;
        }
    } else if (background.isEmpty()) {
        m_background = QStringLiteral("-1");
    } else {
        m_background = background;
    }
    qDebug() << "custom test -> copy background" << m_background;
    // Sent after a failed copy as well, so that bindings reread the value the page has kept.
    emit backgroundChanged(m_background);
}

void LirraCustomTest::setBackgroundColor(QColor backgroundColor)
{
    if (m_backgroundColor == backgroundColor)
        return;
    m_backgroundColor = backgroundColor;
    emit backgroundColorChanged(m_backgroundColor);
}

void LirraCustomTest::setPicture(QStringList picture)
{
    struct Staged { QString temporary; QString target; };
    QVector<Staged> staged;
    QSet<QString> names;
    // Copies first, under passing names: the list may name the page's own
    // files, which must still exist while they are copied.
    for (const QString &path : picture) {
        // Pictures keep their file names, so a name can be used once: of "a/1.png" and "b/1.png"
        // only the first is taken.
        const QString name = QFileInfo(path).fileName();
        if (name.isEmpty() || names.contains(name))
            continue;
        const QString temporary = copyIntoContent(path, QStringLiteral("staging-") + newFileStem());
        if (temporary.isEmpty()) {
            qInfo() << "picture not copied:" << path;
            continue;
        }
        // The name is reserved only after a successful copy, so a later file of the same name can
        // take the place of one that failed.
        names.insert(name);
        staged.append({temporary, contentFolder() + QLatin1Char('/') + name});
    }
    // All copies exist by now, and removing the old files frees their names. For a page holding
    // a.png and the new list a.png, b.png, both are staged, the old a.png goes, and the staged
    // copies take the names a.png and b.png.
    for (const QString &old : qAsConst(m_picture))
        removeOwnFile(old);
    m_picture.clear();
    for (const Staged &item : qAsConst(staged)) {
        // The name may still belong to another file in the folder, such as the page's sound. That
        // file is left alone and the staged copy is dropped.
        if (QFileInfo::exists(item.target) || !QFile::rename(item.temporary, item.target)) {
            QFile::remove(item.temporary);
            qInfo() << "picture skipped, the name is taken:" << item.target;
            continue;
        }
        m_picture.append(item.target);
    }
    emit pictureChanged(m_picture);
}

void LirraCustomTest::setSourceVideo(QString sourceVideo)
{
    // The same link given again after it failed is tried again.
    const bool retry = m_videoFailed && !sourceVideo.isEmpty();
    if (m_sourceVideo == sourceVideo && !retry)
        return;
    // A retry loads the same link again but does not announce a change of link.
    const bool changed = m_sourceVideo != sourceVideo;
    m_sourceVideo = sourceVideo;
    // Raised before loadVideo(), which may fail at once: that failure must carry the new number,
    // and those still queued for the earlier link must no longer match.
    ++m_videoGeneration;
    if (m_videoFailed) {
        m_videoFailed = false;
        emit videoFailedChanged(false);
    }
    qDebug() << "load video(" << m_testType << "):" << m_sourceVideo;
    m_videoLoader->loadVideo(m_sourceVideo);
    if (changed)
        emit sourceVideoChanged(m_sourceVideo);
}

void LirraCustomTest::onStreamFailed()
{
    // Told after the setter has finished: a link refused at once is still
    // announced first, then its failure.
    const quint32 generation = m_videoGeneration;
    // The page is the context object, so a queued call is dropped if the page is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this, generation]() {
            // If link A was number 4 and failed, but link B became number 5 before this runs, 4 no
            // longer matches and B is not marked as failed. The last test keeps one load from
            // reporting twice.
            if (generation != m_videoGeneration || m_sourceVideo.isEmpty() || m_videoFailed)
                return;
            qWarning() << "no video for the page's link";
            m_videoFailed = true;
            emit videoFailedChanged(true);
        },
        Qt::QueuedConnection);
}

void LirraCustomTest::setSound(QString sound)
{
    if (sound.isEmpty()) {
        removeOwnFile(m_sound);
        m_sound.clear();
        emit soundChanged(m_sound);
        return;
    }
    if (m_projectPath.isEmpty()) {
        // The signal goes out although nothing changed, so that bindings return to the sound the
        // page really has.
        qInfo() << "sound not set: the page has no working folder";
        emit soundChanged(m_sound);
        return;
    }
    QDir().mkpath(contentFolder());
    // The final name is fixed, yet the conversion writes to a fresh one: the source may be this
    // very file, and a failed conversion must not damage the sound in use.
    const QString target = contentFolder() + QStringLiteral("/sound.ogg");
    const QString converted = contentFolder() + QStringLiteral("/sound-") + newFileStem() + QStringLiteral(".ogg");
    if (soundconverter::convert(sound, converted)) {
        // An old sound under another name would be left behind, so it is removed here. One with
        // the fixed name goes on the next line, as QFile::rename does not overwrite.
        if (m_sound != target)
            removeOwnFile(m_sound);
        QFile::remove(target);
        if (QFile::rename(converted, target)) {
            m_sound = target;
        } else {
            qInfo() << "converted sound could not be put in place";
            QFile::remove(converted);
            // The old sound has been removed by now, so the page is left without one rather than
            // with a path to nothing.
            m_sound.clear();
        }
    } else {
        // A failed conversion may leave a partial file behind.
        QFile::remove(converted);
        qInfo() << "sound not converted, the page keeps its sound:" << sound;
    }
    // Replacing one sound by another gives the same path, so the signal is sent without comparing;
    // listeners could not tell otherwise that the file has new content.
    emit soundChanged(m_sound);
}

void LirraCustomTest::setWeight(int weight)
{
    if (m_weight == weight)
        return;
    m_weight = weight;
    emit weightChanged(m_weight);
}

void LirraCustomTest::clear()
{
    // Unlike startAfresh(), this keeps the uuid and the folder, and the empty sound passed below
    // deletes the sound file. cleared() comes last, when these values are already back at their
    // defaults.
    setBackground(QString());
    setBackgroundColor(QColor(QStringLiteral("#FFFFFF")));
    setSourceVideo(QString());
    setSound(QString());
    setWeight(1);
    emit cleared();
}

void LirraCustomTest::clone(LirraCustomTest *destTest)
{
    if (!destTest || destTest == this)
        return;
    // The setters copy each file into the destination's own folder, so either page can be deleted
    // without taking media from the other. A pattern code such as "2" passes through the same call
    // without a file.
    destTest->setBackground(m_background);
    destTest->setBackgroundColor(m_backgroundColor);
    // The video fields are assigned directly because setSourceVideo() would start the loader again
    // for a link already resolved. That is why their signals are sent by hand at the end.
    destTest->m_sourceVideo = m_sourceVideo;
    destTest->m_video = m_video;
    destTest->m_tumbnail = m_tumbnail;
    destTest->setPicture(m_picture);
    destTest->setSound(m_sound);
    emit destTest->sourceVideoChanged(destTest->m_sourceVideo);
    emit destTest->videoChanged(destTest->m_video);
    emit destTest->tumbnailChanged(destTest->m_tumbnail);
}

void LirraCustomTest::setVideo(QString video)
{
    // Receives the loader's result. m_sourceVideo stays the link as it was given, and that is what
    // writeXml() stores.
    m_video = video;
    qDebug() << "loaded video. url: " + m_video.left(15) + "...";
    emit videoChanged(m_video);
}

void LirraCustomTest::setTumbnail(QString tumbnail)
{
    m_tumbnail = tumbnail;
    qDebug() << "loaded thumbnail. url: " + m_tumbnail.left(15) + "...";
    emit tumbnailChanged(m_tumbnail);
}
