#pragma once
// The open test: its title page, the other pages, the test settings, the
// current page, editor and player mode, scoring and the page previews.

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QPointer>

class LirraCustomTest;
class LirraMainPage;
class LirraSingleTest;
class LirraMultiTest;
class LirraTextTest;
class LirraEmptyTest;
class QPainter;
class QPrinter;
class QDomElement;

class LirraPageModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool showResult READ showResult WRITE setShowResult NOTIFY showResultChanged)
    Q_PROPERTY(bool shuffle READ shuffle WRITE setShuffle NOTIFY shuffleChanged)
    Q_PROPERTY(bool saveResult READ saveResult WRITE setSaveResult NOTIFY saveResultChanged)
    Q_PROPERTY(QList<int> grades READ grades WRITE setGrades NOTIFY gradesChanged)
    Q_PROPERTY(LirraCustomTest *currentTest READ currentTest NOTIFY currentTestChanged)
    Q_PROPERTY(int currentTestIndex READ currentTestIndex WRITE setCurrentTestIndex NOTIFY currentTestIndexChanged)
    Q_PROPERTY(bool player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY editableChanged)
    Q_PROPERTY(bool result READ result WRITE setResult NOTIFY resultChanged)
    Q_PROPERTY(int countPages READ countPages NOTIFY countPagesChanged)
    Q_PROPERTY(int limitSoundSize READ limitSoundSize CONSTANT)

public:
    enum Roles { TestDisplayRole = 256 };

    static const QList<int> &defaultGrades();

    explicit LirraPageModel(QObject *parent = nullptr);
    ~LirraPageModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool showResult() const { return m_showResult; }
    bool shuffle() const { return m_shuffle; }
    bool saveResult() const { return m_saveResult; }
    QList<int> grades() const { return m_grades; }
    LirraCustomTest *currentTest() const;
    int currentTestIndex() const { return m_currentTestIndex; }
    bool player() const { return m_player; }
    bool editable() const { return m_editable; }
    bool result() const { return m_result; }
    int countPages() const { return m_countPages; }
    int limitSoundSize() const { return m_limitSoundSize; }
    QString projectPath() const { return m_projectPath; }
    QList<LirraCustomTest *> pages() const { return m_pages; }

    // The percentage and grade of a played test, as calcResult reports them.
    struct Score { int percent; int grade; };
    Score score() const;

    Q_INVOKABLE LirraCustomTest *itemByIndex(int aIndex) const;
    Q_INVOKABLE LirraMainPage *mainPage() const { return m_mainPage; }
    Q_INVOKABLE LirraSingleTest *castToSingleTest(LirraCustomTest *aObject) const;
    Q_INVOKABLE LirraEmptyTest *castToEmptyTest(LirraCustomTest *aObject) const;
    Q_INVOKABLE LirraTextTest *castToTextTest(LirraCustomTest *aObject) const;
    Q_INVOKABLE LirraMultiTest *castToMultiTest(LirraCustomTest *aObject) const;
    Q_INVOKABLE bool hasAllAnsweres() const;
    Q_INVOKABLE bool readyStart() const;
    Q_INVOKABLE QString savePreview(QImage aPreview);
    // The same for a grab that finishes later: the preview goes to the page
    // and mode of the moment the grab was asked for.
    Q_INVOKABLE QString savePreview(QImage aPreview, QString aPreviewUuid, bool aPlayer);
    Q_INVOKABLE QString getPreview(int aId) const;
    Q_INVOKABLE bool checkFileSize(QString aUrl) const;

    // Paints the editor previews, one page each; print() feeds it a printer.
    void paintPreviews(QPrinter *aPrinter, const QSize &aScreenSize) const;

public slots:
    void append();
    void clone(int aIndex);
    void move(int aFromIndex, int aToIndex);
    void remove(int aIndex);
    void changeTestType(int aIndex, int aType);
    void clear(int aIndex);
    void clear();
    void setCurrentTestIndex(int aIndex);
    void nextPage();
    void prevPage();

    void changeProject(QString aPath);
    void parseXml(QString aPath);
    // False when config.xml could not be written whole; the old file stays.
    bool saveXml();

    void setPlayer(bool aPlayer);
    void setEditable(bool aEditable);
    void setResult(bool aResult);
    void setShowResult(bool aShowResult);
    void setShuffle(bool aShuffle);
    void setSaveResult(bool aSaveResult);
    void setGrades(QList<int> aGrades);
    void setGrade(int aIndex, int aGrade);

    void calcResult();
    // Writes the result report onto the desktop; false (and printFailed)
    // when it could not be written.
    bool printResult(int aResult, int aGrade);
    void print();
    void clearPreviewDir(QString name);

signals:
    void showResultChanged(bool showResult);
    void shuffleChanged(bool shuffle);
    void saveResultChanged(bool saveResult);
    void gradesChanged(QList<int> grades);
    void currentTestChanged(LirraCustomTest *currentTest);
    void currentTestIndexChanged(int currentTestIndex);
    void playerChanged(bool player);
    void editableChanged(bool editable);
    void resultChanged(bool result);
    void countPagesChanged();
    void showPreviewImage(int index, QString image);
    void calculatedResult(int percent, int grade);
    void saveFailed();
    void printFailed();

private:
    LirraCustomTest *createPage(int aType, const QDomElement &aElement, QObject *aParent) const;
    QString previewFile(const QString &aPreviewUuid, bool aPlayer) const;
    void removePreviews(const LirraCustomTest *aPage) const;
    void setCountPages(int aCount);
    // Takes every page out of the list; QML is moved to the title page first
    // and the pages go later, so nothing on screen points at a deleted page.
    void dropPages(bool aKeepMedia);
    int indexOfUuid(const QString &aPreviewUuid) const;

    QString m_projectPath;
    LirraMainPage *m_mainPage = nullptr;
    QList<LirraCustomTest *> m_pages;
    bool m_showResult = true;
    bool m_saveResult = false;
    bool m_shuffle = true;
    QList<int> m_grades = defaultGrades();
    QPointer<LirraCustomTest> m_currentTest;
    int m_currentTestIndex = -1;
    bool m_player = false;
    bool m_editable = true;
    bool m_result = false;
    int m_limitSoundSize = 10000000;
    int m_countPages = 0;
};
