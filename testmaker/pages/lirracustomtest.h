#pragma once
// The base of every page of a test: its identity and content folder, the
// background, pictures, video link, sound and weight, and the common part of
// its "layer" element in config.xml.

#include "testmaker/pages/lirratesttype.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

class LirraVideoLoader;

class LirraCustomTest : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString background READ background WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(QStringList picture READ picture WRITE setPicture NOTIFY pictureChanged)
    Q_PROPERTY(QString video READ video NOTIFY videoChanged)
    Q_PROPERTY(QString sourceVideo READ sourceVideo WRITE setSourceVideo NOTIFY sourceVideoChanged)
    Q_PROPERTY(QString sound READ sound WRITE setSound NOTIFY soundChanged)
    Q_PROPERTY(QString tumbnail READ tumbnail WRITE setTumbnail NOTIFY tumbnailChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(bool hasAnswer READ hasAnswer NOTIFY hasAnswerChanged)
    // The source link gave no video; cleared when a link is set again.
    Q_PROPERTY(bool videoFailed READ videoFailed NOTIFY videoFailedChanged)

public:
    explicit LirraCustomTest(QObject *parent = nullptr);
    LirraCustomTest(int type, QObject *parent);
    LirraCustomTest(int type, const QString &projectPath, const QDomElement &element,
                    QObject *parent = nullptr);
    ~LirraCustomTest() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    virtual void readXml(const QDomElement &element);
    virtual QDomElement writeXml(QDomDocument &document);
    Q_INVOKABLE virtual bool filled();
    virtual void setHasAnswer(bool hasAnswer);
    virtual void shuffle(bool shuffle);
    Q_INVOKABLE virtual bool passedTest();
    Q_INVOKABLE virtual void clone(LirraCustomTest *destTest);
    Q_INVOKABLE virtual void updateModel();

    Q_INVOKABLE int type() const { return m_testType; }
    Q_INVOKABLE QString previewUuid() const { return m_uuid; }

    QString background() const { return m_background; }
    QStringList picture() const { return m_picture; }
    QString video() const { return m_video; }
    QString sourceVideo() const { return m_sourceVideo; }
    QString sound() const { return m_sound; }
    QString tumbnail() const { return m_tumbnail; }
    bool videoFailed() const { return m_videoFailed; }
    QColor backgroundColor() const { return m_backgroundColor; }
    int weight() const { return m_weight; }
    bool hasAnswer() const { return m_hasAnswer; }

    QString uuid() const { return m_uuid; }
    QString projectPath() const { return m_projectPath; }
    // projectPath + "/content/" + uuid
    QString contentFolder() const;
    void setProjectPath(const QString &projectPath);
    // Forgets the working folder without touching it: the page then deletes
    // nothing when it goes. Used when the folder already belongs to another test.
    void detachFromProject();
    // Forgets everything an earlier file gave the page, without touching any
    // file: a fresh identity, no pictures, sound, video or background. A page
    // that reads a file after this holds only what that file says.
    void startAfresh();

public slots:
    void setBackground(QString background);
    void setBackgroundColor(QColor backgroundColor);
    void setPicture(QStringList picture);
    void setSourceVideo(QString sourceVideo);
    void setSound(QString sound);
    void setWeight(int weight);
    virtual void clear();

signals:
    void pictureChanged(QStringList picture);
    void videoChanged(QString video);
    void soundChanged(QString sound);
    void weightChanged(int weight);
    void backgroundChanged(QString background);
    void backgroundColorChanged(QColor backgroundColor);
    void backgroundTypeChanged(int backgroundType);
    void countChanged(int count);
    void cleared();
    void sourceVideoChanged(QString sourceVideo);
    void tumbnailChanged(QString tumbnail);
    void loadingVideo();
    void hasAnswerChanged(bool hasAnswer);
    void videoFailedChanged(bool videoFailed);

private slots:
    void setVideo(QString video);
    void setTumbnail(QString tumbnail);
    void onStreamFailed();

protected:
    // Pieces of the "layer" element that the free content page writes itself.
    QDomElement writeBackgroundElement(QDomDocument &document) const;
    void readBackgroundElement(const QDomElement &element);
    // "image" for one picture, "img_gallery" for several; null for none.
    QDomElement writePictureElement(QDomDocument &document) const;
    QDomElement writeSoundElement(QDomDocument &document) const;
    // The stored form of a path of this test, empty when it has none.
    QString storedPath(const QString &fullPath) const;
    // The full path for a stored one read from a file; empty when refused.
    QString acceptStoredPath(const QString &stored, const char *what) const;
    // Deletes a media file of this page; never anything outside its folder.
    bool removeOwnFile(const QString &path) const;
    // Copies a file into the content folder under a new name
    // (uuid hex or braced uuid plus suffix); empty on failure.
    QString copyIntoContent(const QString &source, const QString &fileName) const;

private:
    void init();

    int m_testType = LirraTestType::Empty;
    bool m_hasAnswer = false;
    LirraVideoLoader *m_videoLoader = nullptr;
    QString m_uuid;
    QString m_background = QStringLiteral("-1");
    QStringList m_picture;
    QString m_video;
    QString m_tumbnail;
    QString m_sound;
    QColor m_backgroundColor = QColor(QStringLiteral("#ffffff"));
    QString m_sourceVideo;
    bool m_videoFailed = false;
    // Counts the links set, so that a late failure of an old one is dropped.
    quint32 m_videoGeneration = 0;
    int m_weight = 1;
    QString m_projectPath;
};

Q_DECLARE_METATYPE(LirraCustomTest *)
