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

    Q_INVOKABLE LirraCustomTest *itemByIndex(int index) const;
    Q_INVOKABLE LirraMainPage *mainPage() const { return m_mainPage; }
    Q_INVOKABLE LirraSingleTest *castToSingleTest(LirraCustomTest *object) const;
    Q_INVOKABLE LirraEmptyTest *castToEmptyTest(LirraCustomTest *object) const;
    Q_INVOKABLE LirraTextTest *castToTextTest(LirraCustomTest *object) const;
    Q_INVOKABLE LirraMultiTest *castToMultiTest(LirraCustomTest *object) const;
    Q_INVOKABLE bool hasAllAnsweres() const;
    Q_INVOKABLE bool readyStart() const;
    Q_INVOKABLE QString savePreview(QImage preview);
    // The same for a grab that finishes later: the preview goes to the page
    // and mode of the moment the grab was asked for.
    Q_INVOKABLE QString savePreview(QImage preview, QString previewUuid, bool player);
    Q_INVOKABLE QString getPreview(int id) const;
    Q_INVOKABLE bool checkFileSize(QString url) const;

    // Paints the editor previews, one page each; print() feeds it a printer.
    void paintPreviews(QPrinter *printer, const QSize &screenSize) const;

public slots:
    void append();
    void clone(int index);
    void move(int fromIndex, int toIndex);
    void remove(int index);
    void changeTestType(int index, int type);
    void clear(int index);
    void clear();
    void setCurrentTestIndex(int index);
    void nextPage();
    void prevPage();

    void changeProject(QString path);
    void parseXml(QString path);
    // False when config.xml could not be written whole; the old file stays.
    bool saveXml();

    void setPlayer(bool player);
    void setEditable(bool editable);
    void setResult(bool result);
    void setShowResult(bool showResult);
    void setShuffle(bool shuffle);
    void setSaveResult(bool saveResult);
    void setGrades(QList<int> grades);
    void setGrade(int index, int grade);

    void calcResult();
    // Writes the result report onto the desktop; false (and printFailed)
    // when it could not be written.
    bool printResult(int result, int grade);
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
    LirraCustomTest *createPage(int type, const QDomElement &element, QObject *parent) const;
    QString previewFile(const QString &previewUuid, bool player) const;
    void removePreviews(const LirraCustomTest *page) const;
    void setCountPages(int count);
    // Takes every page out of the list; QML is moved to the title page first
    // and the pages go later, so nothing on screen points at a deleted page.
    void dropPages(bool keepMedia);
    int indexOfUuid(const QString &previewUuid) const;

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
