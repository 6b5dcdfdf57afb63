#include "testmaker/media/lirravideoloader.h"

#include <QDebug>

LirraVideoLoader::LirraVideoLoader(QObject *parent)
    : QObject(parent)
{
}

void LirraVideoLoader::loadVideo(QString aSourceLink)
{
    if (aSourceLink.isEmpty()) {
        emit loadedVideo(QString());
        emit loadedThumbnail(QString());
        return;
    }
    qDebug() << "video link waits for the video tool:" << aSourceLink.left(15) << "...";
}
