#pragma once
// The working folder of the open test, and moving tests between it and
// ".tavritest" project files (zip archives made with 7-Zip).

#include <QObject>
#include <QTemporaryDir>
#include <memory>

class LirraProjectManager : public QObject
{
    Q_OBJECT
public:
    explicit LirraProjectManager(QObject *parent = nullptr);
    ~LirraProjectManager() override;

    Q_INVOKABLE QString path() const;

    // Removes the working folder at the end of the program, for no longer
    // than budgetMs: a test of many pages has as many folders, and the
    // program must end promptly when asked to. The folder is first renamed
    // with kEndedSuffix, so that what is left when time runs out is known
    // as left over; leftovers of earlier ends are removed in the same budget.
    // True when nothing was left.
    bool endWorkingFolder(int budgetMs);
    static const char kEndedSuffix[];

public slots:
    QString createProject();
    // The new working folder's path, or an empty string when the file could
    // not be opened; the open test then stays as it was.
    QString openProject(QString project);
    // False when the project file could not be written; an existing file
    // then stays as it was.
    bool saveProject(QString filePath);

signals:
    void pathChanged(QString path);
    void saved();
    void saveFailed();
    void openFailed();

private:
    static std::unique_ptr<QTemporaryDir> newWorkingFolder();

    std::unique_ptr<QTemporaryDir> m_dir;
};
