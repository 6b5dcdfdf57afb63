// Opening a test of 10,000 pages and ending the program, against bare 7-Zip
// unpacking the same file and bare removal of the unpacked folder.
//   bench_lirraopen [rounds] [pages] [previews]
// With "previews" every page also has its two preview pictures in the file.
// Opening runs in this process with the program's own log handler; the exit
// is timed on the real lirratest, from the close request (SIGTERM, which the
// program turns into the end of its event loop) to the end of the process.
// The program needs a display: without one, run the bench under xvfb-run.
// The working folders go to TMPDIR.

#include "bench/common/median.h"
#include "bench/common/privatehome.h"
#include "testmaker/app/startup.h"
#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirrasingletest.h"
#include "testmaker/project/lirraprojectmanager.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

QString logText(const QString &dataHome)
{
    QString text;
    QDirIterator it(dataHome + "/Tavri/lirratest", {"log-*.txt"}, QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

struct ProgramRun {
    double opened = -1; // start until the test is read
    double exited = -1; // close request until the process is gone
};

// The real program in player mode on the file; its data and settings go to
// a folder of the bench's own.
ProgramRun runProgram(const QString &program, const QString &file, const QString &home)
{
    ProgramRun result;
    const QProcessEnvironment environment = privateHomeEnvironment(home);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {file});
    if (!process.waitForStarted())
        return result;
    while (!logText(home + "/data").contains("project openned")) {
        if (process.state() == QProcess::NotRunning || timer.elapsed() > 120000)
            return result;
        QThread::msleep(2);
    }
    result.opened = timer.nsecsElapsed() / 1e6;
    // The window is up once the event loop turns; give it that moment.
    QThread::msleep(500);
    timer.restart();
    process.terminate();
    if (process.waitForFinished(120000))
        result.exited = timer.nsecsElapsed() / 1e6;
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir scratch;
    // The log handler writes where the program would, inside the scratch folder.
    qputenv("XDG_DATA_HOME", (scratch.path() + "/data").toLocal8Bit());
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? atoi(argv[1]) : 5;
    const int pages = argc > 2 ? atoi(argv[2]) : 10000;
    const bool previews = argc > 3 && QByteArray(argv[3]) == "previews";
    const bool display = !qgetenv("DISPLAY").isEmpty();
    const QString sevenZip = QStandardPaths::findExecutable("7zz");
    const QString program = QCoreApplication::applicationDirPath() + "/../../lirratest";
    if (sevenZip.isEmpty() || !QFileInfo(program).isExecutable()) {
        std::printf("7zz and the built lirratest are needed\n");
        return 1;
    }
    QCoreApplication::setOrganizationName("Tavri");
    lirra::ensureAppLocalDataFolder();
    lirra::installLog();

    const QString file = scratch.path() + "/big.tavritest";
    {
        std::printf("building %d pages...\n", pages);
        LirraProjectManager manager;
        LirraPageModel model;
        model.changeProject(manager.path());
        model.mainPage()->setTitle("Bench");
        model.mainPage()->setDescription("many pages");
        const QByteArray preview(2048, 'j');
        for (int i = 0; i < pages; ++i) {
            model.append();
            auto *page = model.castToSingleTest(model.itemByIndex(i));
            page->setQuestion(QString("Question %1").arg(i));
            page->appendAnswer();
            page->setAnswerText(0, "yes");
            page->setAnswerCorrect(0, true);
            page->appendAnswer();
            page->setAnswerText(0, "no");
            for (const char *mode : {"editor", "player"}) {
                if (!previews)
                    break;
                QFile jpeg(manager.path() + "/preview/" + mode + "/" + page->previewUuid() + ".jpg");
                jpeg.open(QIODevice::WriteOnly);
                jpeg.write(preview);
            }
        }
        if (!model.saveXml() || !manager.saveProject(file))
            return 2;
    }
    std::printf("archive: %.1f MB\n", QFileInfo(file).size() / 1048576.0);

    QVector<double> ours, plain, programOpen, programExit, plainRemove;
    for (int r = 0; r < rounds; ++r) {
        for (int side = 0; side < 2; ++side) {
            QElapsedTimer timer;
            if ((side + r) % 2 == 0) {
                const QString out = scratch.path() + "/plain-out";
                timer.start();
                run(sevenZip, {"x", "-y", file, "-o" + out});
                plain << timer.nsecsElapsed() / 1e6;
                timer.restart();
                QDir(out).removeRecursively();
                plainRemove << timer.nsecsElapsed() / 1e6;
            } else {
                LirraProjectManager manager;
                LirraPageModel model;
                QObject::connect(&manager, &LirraProjectManager::pathChanged, &model, &LirraPageModel::changeProject);
                timer.start();
                if (manager.openProject(file).isEmpty() || model.countPages() != pages)
                    return 3;
                ours << timer.nsecsElapsed() / 1e6;
            }
        }
        const ProgramRun real = display ? runProgram(program, file, scratch.path() + "/home") : ProgramRun();
        programOpen << real.opened;
        programExit << real.exited;
    }
    // Reading pages that all share one identity, which each get one of their own.
    QVector<double> shared;
    for (int r = 0; r < rounds; ++r) {
        QTemporaryDir folder;
        QFile config(folder.path() + "/config.xml");
        config.open(QIODevice::WriteOnly);
        config.write("<?xml version='1.0' encoding='UTF-8'?>\n<test version=\"1\">\n");
        for (int i = 0; i < 5000; ++i)
            config.write(" <layer uuid=\"{aaaaaaaa-2222-3333-4444-555555555555}\"><question type=\"single\" text=\"Q\"/></layer>\n");
        config.write("</test>\n");
        config.close();
        LirraPageModel model;
        QElapsedTimer timer;
        timer.start();
        model.changeProject(folder.path());
        shared << timer.nsecsElapsed() / 1e6;
        if (model.countPages() != 5000)
            return 4;
    }

    std::printf("%d rounds, medians\n", rounds);
    std::printf("open:  ours %8.1f ms   bare 7zz x %8.1f ms   goal 1500 ms\n", median(ours), median(plain));
    std::printf("5000 pages sharing one identity read in %8.1f ms\n", median(shared));
    std::printf("lirratest: start to test read %8.1f ms\n", median(programOpen));
    std::printf("exit:  lirratest %8.1f ms after SIGTERM   bare removal of the unpacked folder %8.1f ms   goal 500 ms\n",
                median(programExit), median(plainRemove));
    return 0;
}
