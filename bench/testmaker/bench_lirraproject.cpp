// Saving and opening a test of 100 pages (two 500 KB pictures and a short
// sound each) against plain 7-Zip on the same folder, and scoring 10,000 pages.
//   bench_lirraproject [rounds]

#include "bench/common/median.h"
#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirrasingletest.h"
#include "testmaker/project/archiver.h"
#include "testmaker/project/lirraprojectmanager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// True only if the program ended within ten minutes with exit code 0; one that cannot be started
// also gives false, because waitForFinished then fails. The output goes to the null device, so no
// time is spent collecting the archiver's listing.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

// The generator is seeded with the size, so equal sizes give equal bytes in every run. Random
// bytes hardly compress, much like real JPEG data, which keeps the packing work realistic.
void writeRandom(const QString &path, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(size);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(random.generate());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the QApplication, which reads the variable when it is constructed. A
    // platform chosen by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Drops all Qt log messages, so that writing them does not count in the timings; the results
    // go through printf and still appear.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int rounds = argc > 1 ? atoi(argv[1]) : 5;
    const QString sevenZip = QStandardPaths::findExecutable("7zz");
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (sevenZip.isEmpty() || ffmpeg.isEmpty()) {
        std::printf("7zz and ffmpeg are needed\n");
        return 1;
    }

    QTemporaryDir scratch;
    const QString media = scratch.path() + "/media";
    QDir().mkpath(media);
    run(ffmpeg, {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", media + "/tone.wav"});

    LirraProjectManager manager;
    LirraPageModel model;
    // The model works in the manager's folder, the same folder that both sides pack below.
    model.changeProject(manager.path());
    model.mainPage()->setTitle("Bench");
    model.mainPage()->setDescription("100 pages");
    std::printf("building 100 pages...\n");
    for (int i = 0; i < 100; ++i) {
        writeRandom(media + QString("/a%1.jpg").arg(i), 500 * 1024);
        // One byte longer than the first picture, which also changes the seed, so the two pictures
        // of a page differ in content.
        writeRandom(media + QString("/b%1.jpg").arg(i), 500 * 1024 + 1);
        model.append();
        auto *page = model.castToSingleTest(model.itemByIndex(i));
        page->setQuestion("Q");
        page->appendAnswer();
        page->setAnswerText(0, "a");
        page->setAnswerCorrect(0, true);
        page->setPicture({media + QString("/a%1.jpg").arg(i), media + QString("/b%1.jpg").arg(i)});
        page->setSound(media + "/tone.wav");
    }
    // Written once, before any clock runs, so the save rounds time saveProject without the writing
    // of the XML.
    model.saveXml();

    QVector<double> ours, plain, opened, plainOpen;
    const QString file = scratch.path() + "/bench.tavritest";
    for (int r = 0; r < rounds; ++r) {
        // Turn about, so that neither side always finds the disk cache warm;
        // both replace the archive of the round before.
        QElapsedTimer timer;
        for (int side = 0; side < 2; ++side) {
            // Round 0 runs plain 7-Zip first and ours second, round 1 the other way about, and so
            // on.
            if ((side + r) % 2 == 0) {
                timer.start();
                // The removal is inside the timed part. It is needed because the "a" command would
                // otherwise update the old archive instead of making a new one.
                QFile::remove(scratch.path() + "/plain.zip");
                run(sevenZip, {"a", "-tzip", "-mcu", scratch.path() + "/plain.zip", manager.path() + "/."});
                plain << timer.nsecsElapsed() / 1e6;
            } else {
                timer.start();
                if (!manager.saveProject(file))
                    return 2;
                ours << timer.nsecsElapsed() / 1e6;
            }
        }

        // A new folder each round, so 7-Zip never overwrites earlier files. Both sides open the
        // archive that saveProject has just written, and the folder is removed after the clock is
        // read.
        const QString out = scratch.path() + QString("/plain-out-%1").arg(r);
        timer.restart();
        run(sevenZip, {"x", "-y", file, "-o" + out});
        plainOpen << timer.nsecsElapsed() / 1e6;
        QDir(out).removeRecursively();
        // A fresh manager, made before the clock restarts. No page model is connected to it, so
        // the time is that of openProject without a model reading the pages.
        LirraProjectManager reader;
        timer.restart();
        if (reader.openProject(file).isEmpty())
            return 3;
        opened << timer.nsecsElapsed() / 1e6;
    }
    // Where the time goes: 7-Zip alone through the program's own call.
    QVector<double> packOnly;
    // Compared with the save median, this shows how much of the time is not packing. The archive
    // is removed after the clock is read, so each round creates it anew.
    for (int r = 0; r < rounds; ++r) {
        QString error;
        QElapsedTimer timer;
        timer.start();
        archiver::pack(manager.path(), scratch.path() + "/pack-only.zip", &error);
        packOnly << timer.nsecsElapsed() / 1e6;
        QFile::remove(scratch.path() + "/pack-only.zip");
    }
    std::printf("pack call alone: %.1f ms\n", median(packOnly));
    const double archive = QFileInfo(file).size() / 1048576.0;
    std::printf("archive: %.1f MB, %d rounds, medians\n", archive, rounds);
    // The limit allows 10 % and 100 ms over plain 7-Zip: a plain median of 1000 ms gives 1200 ms.
    // It is only printed and does not change the exit code.
    std::printf("save:  ours %8.1f ms   plain 7zz a %8.1f ms   limit %8.1f ms\n", median(ours), median(plain),
                median(plain) * 1.1 + 100);
    std::printf("open:  ours %8.1f ms   plain 7zz x %8.1f ms   limit %8.1f ms\n", median(opened), median(plainOpen),
                median(plainOpen) * 1.1 + 200);

    // Scoring: 10,000 choice pages, half of them answered right.
    QTemporaryDir big;
    LirraPageModel scoring;
    scoring.changeProject(big.path());
    for (int i = 0; i < 10000; ++i) {
        scoring.append();
        auto *page = scoring.castToSingleTest(scoring.itemByIndex(i));
        page->appendAnswer();
        page->setAnswerCorrect(0, true);
        // Answer 0 is the right one and is chosen on even pages only, so 5000 of the 10,000 pages
        // are answered right.
        page->setAnswer(0, i % 2 == 0);
    }
    QVector<double> scores;
    int percent = 0;
    // The result arrives by signal. Sender and receiver share this thread, so the lambda runs
    // directly inside the emit and percent is set before the caller goes on.
    QObject::connect(&scoring, &LirraPageModel::calculatedResult, [&](int p, int) { percent = p; });
    for (int r = 0; r < 21; ++r) {
        QElapsedTimer timer;
        timer.start();
        scoring.calcResult();
        scores << timer.nsecsElapsed() / 1e6;
    }
    std::printf("calcResult over 10000 pages: %.3f ms (percent %d), limit 5 ms\n", median(scores), percent);
    return 0;
}
