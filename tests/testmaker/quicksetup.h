#pragma once
// What the test maker's Qt Quick tests get in place of main(): a page model
// and a project manager of their own for each test file, the program's QML
// types and context properties, and a helper for files.

#include "platform/fakes.h"
#include "testmaker/app/lirrawindowsvk.h"
#include "testmaker/app/qmlregistration.h"
#include "testmaker/app/startup.h"
#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/project/lirraprojectmanager.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "tests/common/guards.h"

#include <memory>
#include <vector>

class QuickSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        lirra::initResources();
        lirra::registerQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_models.emplace_back(new LirraPageModel);
        m_managers.emplace_back(new LirraProjectManager);
        m_workDirs.emplace_back(new QTemporaryDir);
        LirraPageModel *model = m_models.back().get();
        LirraProjectManager *manager = m_managers.back().get();
        model->changeProject(manager->path());
        connect(manager, &LirraProjectManager::pathChanged, model, &LirraPageModel::changeProject);

        lirra::ContextObjects objects;
        objects.pageModel = model;
        objects.projectManager = manager;
        objects.fonts = QStringList{QStringLiteral("Calibri"), QStringLiteral("DejaVu Sans")};
        objects.wvk = &m_wvk;
        lirra::setContextProperties(engine->rootContext(), objects);
        engine->rootContext()->setContextProperty(QStringLiteral("testHelper"), this);
        engine->rootContext()->setContextProperty(QStringLiteral("mainQmlUrl"),
                                                  QUrl(QStringLiteral("qrc:/qml/main.qml")));
    }

public:
    // Starts of the system's keyboard asked for through the program's own object.
    Q_INVOKABLE int keyboardStarts() const { return m_keyboard.shown; }
    // A file URL in the test file's own folder.
    Q_INVOKABLE QUrl fileUrl(const QString &name) const { return QUrl::fromLocalFile(workDir() + QLatin1Char('/') + name); }
    Q_INVOKABLE bool exists(const QUrl &url) const { return QFileInfo::exists(url.toLocalFile()); }
    Q_INVOKABLE bool writeText(const QString &name, const QString &text) const
    {
        QFile file(workDir() + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    }
    // Pictures in a preview folder of the open test ("editor" or "player").
    Q_INVOKABLE int previewCount(const QString &mode) const
    {
        if (m_managers.empty())
            return 0;
        return QDir(m_managers.back()->path() + QStringLiteral("/preview/") + mode)
            .entryList({QStringLiteral("*.jpg")}, QDir::Files)
            .size();
    }
    Q_INVOKABLE QString workingFolder() const { return m_managers.empty() ? QString() : m_managers.back()->path(); }
    // While on, every modal dialog that opens (the print dialog) is cancelled
    // at once; returns how many were cancelled since it was turned on.
    Q_INVOKABLE void cancelDialogs(bool on)
    {
        if (!on) {
            m_dialogTimer.stop();
            return;
        }
        m_cancelled = 0;
        m_dialogTimer.setInterval(20);
        QObject::disconnect(&m_dialogTimer, nullptr, this, nullptr);
        connect(&m_dialogTimer, &QTimer::timeout, this, [this]() {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                dialog->reject();
                ++m_cancelled;
            }
        });
        m_dialogTimer.start();
    }
    Q_INVOKABLE int cancelledDialogs() const { return m_cancelled; }

private:
    QString workDir() const { return m_workDirs.empty() ? QDir::tempPath() : m_workDirs.back()->path(); }

    platform::FakeOnScreenKeyboard m_keyboard;
    testing::FakeGuard<platform::OnScreenKeyboard> m_keyboardInstalled{platform::setOnScreenKeyboard, &m_keyboard};
    LirraWindowsVK m_wvk;
    QTimer m_dialogTimer;
    int m_cancelled = 0;
    std::vector<std::unique_ptr<LirraPageModel>> m_models;
    std::vector<std::unique_ptr<LirraProjectManager>> m_managers;
    std::vector<std::unique_ptr<QTemporaryDir>> m_workDirs;
};
