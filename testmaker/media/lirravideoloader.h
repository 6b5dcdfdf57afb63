#pragma once
// Resolves a page's internet video link into a stream and a thumbnail link.

#include <QObject>

class LirraVideoLoader : public QObject
{
    Q_OBJECT
public:
    explicit LirraVideoLoader(QObject *parent = nullptr);

signals:
    void loadedVideo(QString link);
    void loadedThumbnail(QString link);
    void error(QString error);

public slots:
    // An empty link reports empty links at once. Resolving a real link
    // through the video tool is not wired in yet: nothing is reported then.
    void loadVideo(QString aSourceLink);
};
