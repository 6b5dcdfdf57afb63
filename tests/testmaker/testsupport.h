#pragma once
// Small helpers shared by the test maker's tests.

#include "platform/programlocator.h"

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// An executable shell script that stands in for an external program.
inline QString writeScript(const QString &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir + QLatin1Char('/') + name;
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// A short sine tone made by the real ffmpeg.
inline bool makeWav(const QString &path)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return false;
    QProcess process;
    process.start(ffmpeg, {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.3", path});
    return process.waitForFinished(30000) && process.exitCode() == 0 && QFile::exists(path);
}

// The system's programs, less the video tool: a page given a video link
// must not hand it to the real one, which would go out to the network.
class NoVideoToolLocator : public platform::ProgramLocator
{
public:
    NoVideoToolLocator() { platform::setProgramLocator(this); }
    ~NoVideoToolLocator() override { platform::setProgramLocator(nullptr); }
    QString find(const QString &tool) const override
    {
        return tool == QLatin1String("youtube-dl") ? QString() : platform::SystemProgramLocator().find(tool);
    }
};

inline QDomElement parseElement(const QString &xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

// Two elements are the same tree when tags, attributes (in any order) and
// children (in order) agree.
inline bool sameTree(const QDomElement &a, const QDomElement &b, QString *where)
{
    if (a.tagName() != b.tagName()) {
        *where = a.tagName() + " vs " + b.tagName();
        return false;
    }
    QMap<QString, QString> attributesA, attributesB;
    const QDomNamedNodeMap mapA = a.attributes(), mapB = b.attributes();
    for (int i = 0; i < mapA.size(); ++i)
        attributesA.insert(mapA.item(i).nodeName(), mapA.item(i).nodeValue());
    for (int i = 0; i < mapB.size(); ++i)
        attributesB.insert(mapB.item(i).nodeName(), mapB.item(i).nodeValue());
    if (attributesA != attributesB) {
        *where = "attributes of " + a.tagName();
        return false;
    }
    QDomElement childA = a.firstChildElement(), childB = b.firstChildElement();
    for (; !childA.isNull() && !childB.isNull(); childA = childA.nextSiblingElement(), childB = childB.nextSiblingElement()) {
        if (!sameTree(childA, childB, where))
            return false;
    }
    if (!childA.isNull() || !childB.isNull()) {
        *where = "children of " + a.tagName();
        return false;
    }
    return true;
}

} // namespace testsupport
