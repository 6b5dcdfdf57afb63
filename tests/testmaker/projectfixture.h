#pragma once
// Builds small project files with the program's own classes and the real 7-Zip.

#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirrasingletest.h"
#include "testmaker/project/lirraprojectmanager.h"

#include <QStandardPaths>

namespace projectfixture {

inline bool have7z()
{
    return !QStandardPaths::findExecutable(QStringLiteral("7zz")).isEmpty();
}

// A test with a title page and, when ready, one complete single-choice page.
inline bool makeProject(const QString &file, bool ready)
{
    LirraProjectManager manager;
    LirraPageModel model;
    model.changeProject(manager.path());
    model.mainPage()->setTitle(QStringLiteral("Тест"));
    if (ready)
        model.mainPage()->setDescription(QStringLiteral("Описание"));
    model.append();
    auto *page = qobject_cast<LirraSingleTest *>(model.itemByIndex(0));
    page->setQuestion(QStringLiteral("2 + 2?"));
    page->appendAnswer();
    page->setAnswerText(0, QStringLiteral("4"));
    page->setAnswerCorrect(0, true);
    return model.saveXml() && manager.saveProject(file);
}

} // namespace projectfixture
