// Hostile test files and a large real one, each opened in the real lirratest
// on a private Xvfb screen, beside an empty start in the same run.
//   bench_lirrahostile [rounds] [only-this-case]
// Each case runs interleaved with the reference (a test of one page) and
// reports medians: the time from start until the program has gone quiet
// (its CPU time still for half a second, less that half second), its peak
// memory (VmHWM), and the time from SIGTERM until the process is gone.
// In this process: the 10,000-page test opens whole, the report of a
// question of nested tables, and the score of hostile weights.
// The archives that unpack to gigabytes take half a minute to make; they
// are kept in TMPDIR as lirrahostile-*.tavritest and made again only when
// missing. Needs 7zz, ffmpeg and Xvfb.

#include "bench/common/median.h"
#include "bench/common/privatehome.h"
#include "testmaker/model/lirrapagemodel.h"
#include "testmaker/pages/lirramainpage.h"
#include "testmaker/pages/lirrasingletest.h"
#include "testmaker/project/lirraprojectmanager.h"
#include "testmaker/report/lirrahtmlbuilder.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

// Path of the 7-Zip program, looked up once by main. It is empty until then, so main must set it
// before the first pack call.
QString g_sevenZip;

// Runs a helper program to its end and reports success only for a normal exit with code 0. A
// program that can't be started, crashes or runs past ten minutes gives false. Its output is
// discarded, so the return value is all a caller learns.
bool run(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // pack relies on the working directory to get paths in the archive that are relative to the
    // test's folder.
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

// Gives each page number its own fixed identity, the number as eight hex digits: uuid(17844) is
// {000045b4-2222-3333-4444-555555555555}. The same number gives the same text each time, so the
// folder names under content and preview match the layers in config.xml.
QString uuid(int i)
{
    return QString::asprintf("{%08x-2222-3333-4444-555555555555}", i);
}

// The root element is left open here, so whoever builds a config must append the closing test tag
// after the last layer.
const char *kHead = "<?xml version='1.0' encoding='UTF-8'?>\n<test version=\"1\">\n";

// The title page takes the largest int as its number, which keeps its identity apart from the
// question pages, numbered from 1 upwards.
QByteArray titleLayer(const QString &title = QStringLiteral("Тест"))
{
    return QStringLiteral("<layer is_main_page=\"1\" uuid=\"%1\"><test_name text=\"%2\"/>"
                          "<test_description text=\"Описание\"/></layer>\n")
        .arg(uuid(0x7fffffff), title.toHtmlEscaped())
        .toUtf8();
}

// One question page with two answers, of which the first, index 0, is the correct one; the score
// check in main depends on that order. The weight goes in unescaped, so pass digits and a sign
// only.
QByteArray choiceLayer(int i, const QString &question = QStringLiteral("Вопрос"),
                       const QString &weight = QStringLiteral("1"))
{
    // Escaping keeps the XML well formed when the question holds markup: a table tag becomes plain
    // attribute text, which an XML reader turns back into the tag. The three-argument form of arg
    // fills all places in one pass, so a percent sign and digit inside the question are not taken
    // for a place marker.
    return QStringLiteral("<layer uuid=\"%1\"><question type=\"single\" text=\"%2\" weight=\"%3\">"
                          "<answer text=\"да\" correct=\"1\"/><answer text=\"нет\" correct=\"0\"/></question></layer>\n")
        .arg(uuid(i), question.toHtmlEscaped(), weight)
        .toUtf8();
}

// Packs folder as the program packs a test; extra switches choose the method.
bool pack(const QString &folder, const QString &archive, const QStringList &method = {})
{
    // The 7-Zip command "a" adds to an archive that is already there, so entries of an earlier one
    // would stay in the new file.
    QFile::remove(archive);
    // Packing "." from inside the folder puts config.xml at the root of the archive, not under the
    // folder's name. The "--" ends the switches, so the names after it are never read as one.
    return run(g_sevenZip, QStringList{"a", "-tzip"} + method + QStringList{"--", archive, "."}, folder);
}

// Makes a test that consists of config.xml alone. The folder is emptied first, so nothing left
// under the same name gets packed along.
bool packConfig(const QString &scratch, const QString &name, const QByteArray &config, const QString &archive)
{
    const QString folder = scratch + "/" + name;
    QDir(folder).removeRecursively();
    writeFile(folder + "/config.xml", config);
    return pack(folder, archive);
}

// One page whose folder holds a file of zeros that far exceeds any real
// test; with "shared", two pages give that folder as their identity.
bool packBigUnpack(const QString &scratch, const QString &archive, bool shared)
{
    // An archive that exists is taken as it is, without a look at its content. After a change to
    // what this function builds, delete the kept files by hand, or the old ones go on being
    // measured.
    if (QFileInfo(archive).isFile())
        return true;
    const QString folder = scratch + "/bigunpack";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/content/" + uuid(1));
    // The folder bears the identity of page 1, which ties the big file to that page.
    QFile zeros(folder + "/content/" + uuid(1) + "/picture.png");
    // Growing the file by resize gives zeros without writing them out, and on file systems with
    // sparse files it takes hardly any disk space. The size is beyond a signed 32-bit int, hence
    // the 64-bit constant.
    if (!zeros.open(QIODevice::WriteOnly) || !zeros.resize(Q_INT64_C(3670000000)))
        return false;
    zeros.close();
    QByteArray config = kHead + titleLayer() + choiceLayer(1);
    // The second layer repeats uuid(1), so two pages point at the one content folder while the
    // archive still holds the big file once.
    if (shared)
        config += choiceLayer(1);
    writeFile(folder + "/config.xml", config + "</test>\n");
    const QString partial = archive + ".part";
    // The archive gets its final name only once it is complete. A run broken off halfway leaves
    // just the .part file, which the check at the top ignores and the next pack removes. BZip2
    // matters for the size: Deflate reaches about 1032 to 1 at best, which would leave some 3.5 MB
    // of these 3.67 GB, well over the 1 MB named in the goal line.
    const bool packed = pack(folder, partial, {"-mm=BZip2", "-mmt=4"}) && QFile::rename(partial, archive);
    QDir(folder).removeRecursively();
    return packed;
}

// A large test as teachers make them: 100 pages, each with three full-HD
// photographs, a minute of sound and its two previews.
bool packRealLarge(const QString &scratch, const QString &archive, qint64 *unpacked)
{
    const QString media = scratch + "/media";
    QDir().mkpath(media);
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    // The noise strength rises with the picture, 12, 16 and 20, so the three photographs differ in
    // content.
    for (int p = 0; p < 3; ++p) {
        // Noise over a test picture: as hard to compress as a photograph.
        if (!run(ffmpeg, {"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                          QString("testsrc2=s=1920x1080:r=1,noise=alls=%1:allf=t").arg(12 + 4 * p), "-frames:v", "1",
                          "-q:v", "3", media + QString("/photo%1.jpg").arg(p)}))
            return false;
    }
    if (!run(ffmpeg, {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=60", "-af",
                      "volume=0.5,aeval=val(0)+0.05*random(0)", "-c:a", "libvorbis", "-q:a", "4",
                      media + "/sound.ogg"}))
        return false;
    if (!run(ffmpeg, {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=s=640x360:r=1", "-frames:v", "1",
                      "-q:v", "5", media + "/preview.jpg"}))
        return false;
    const QString folder = scratch + "/reallarge";
    QDir(folder).removeRecursively();
    QByteArray config = kHead + titleLayer();
    for (int i = 1; i <= 100; ++i) {
        const QString content = folder + "/content/" + uuid(i);
        QDir().mkpath(content);
        QString pictures;
        for (int p = 0; p < 3; ++p) {
            // Zip compresses each entry by itself, so the hundred copies of a photograph do not
            // shrink into one and the archive grows as with different pictures.
            QFile::copy(media + QString("/photo%1.jpg").arg(p), content + QString("/photo%1.jpg").arg(p));
            pictures += QString("<image path=\"content/%1/photo%2.jpg\"/>").arg(uuid(i)).arg(p);
        }
        QFile::copy(media + "/sound.ogg", content + "/sound.ogg");
        for (const char *mode : {"editor", "player"}) {
            QDir().mkpath(folder + "/preview/" + mode);
            QFile::copy(media + "/preview.jpg", folder + "/preview/" + mode + "/" + uuid(i) + ".jpg");
        }
        // The first arg call fills both places of %1 and the one of %2, the second call then fills
        // %3 with the page number. The paths are relative to the archive's root and must match the
        // files copied above.
        config += QStringLiteral("<layer uuid=\"%1\"><img_gallery>%2</img_gallery><sound path=\"content/%1/sound.ogg\"/>"
                                 "<question type=\"single\" text=\"Вопрос %3\" weight=\"1\"><answer text=\"да\" correct=\"1\"/>"
                                 "<answer text=\"нет\" correct=\"0\"/></question></layer>\n")
                      .arg(uuid(i), pictures)
                      .arg(i)
                      .toUtf8();
    }
    writeFile(folder + "/config.xml", config + "</test>\n");
    *unpacked = 0;
    // Sums the files before packing, config.xml and previews included, so this is the size after
    // unpacking and not that of the archive.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        *unpacked += it.fileInfo().size();
    }
    return pack(folder, archive);
}

// A virtual X server that lives as long as this object. The destructor stops it, so every return
// from main after its creation ends the server too.
struct Xvfb {
    QProcess process;
    QString display;
    bool start()
    {
        for (int n = 420; n < 520; ++n) {
            // A lock file means that another server has this display number, so the search moves
            // on, from 420 up to 519.
            if (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
                continue;
            display = QString(":%1").arg(n);
            process.start("Xvfb", {display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 5000 && process.state() != QProcess::NotRunning) {
                // The server's socket shows that it takes connections. A program started before
                // that would find no display.
                if (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)))
                    return true;
                QThread::msleep(20);
            }
        }
        return false;
    }
    ~Xvfb()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
};

// The CPU time of the process and of its children, the finished and the
// running ones (7-Zip unpacking counts as the program's work).
qint64 cpuTicks(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself hold spaces or a bracket, so fields
    // are counted from behind the last closing one. Index 0 is then the state, the third field of
    // the line.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() <= 14)
        return 0;
    qint64 ticks = 0;
    // Indexes 11 to 14 are fields 14 to 17 of the line: user and system time of the process, then
    // the same two for children that have ended and been waited for.
    for (int i = 11; i <= 14; ++i)
        ticks += fields.at(i).toLongLong();
    // The kernel lists children under the thread that started them, so all threads are visited,
    // not just the main one.
    QDirIterator tasks(QString("/proc/%1/task").arg(pid), QDir::Dirs | QDir::NoDotAndDotDot);
    while (tasks.hasNext()) {
        QFile children(tasks.next() + "/children");
        if (!children.open(QIODevice::ReadOnly))
            continue;
        // The list is empty for a thread without children, and splitting an empty text still gives
        // one empty item, which the check below drops.
        for (const QByteArray &child : children.readAll().simplified().split(' ')) {
            // The recursion also takes in grandchildren. A child that ends between the listing and
            // this read counts as 0.
            if (!child.isEmpty())
                ticks += cpuTicks(child.toLongLong());
        }
    }
    return ticks;
}

// The kernel's high-water mark of resident memory, given in KiB. It covers this one process,
// unlike cpuTicks, so memory used by a child such as 7-Zip is not in it. Gives -1 if the entry
// can't be read.
double peakMegabytes(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// What one start of the program gave. A value stays at -1 when it could not be measured, for
// instance when the program never went quiet in time.
struct Run {
    double ready = -1; // ms from start until quiet
    double peak = -1;  // MB
    double exit = -1;  // ms from SIGTERM until gone
};

// The program counts as ready once its CPU time has not moved for this long. A shorter value would
// take a brief wait during loading for the end of it; a longer one adds to the length of every run
// but not to the reported time.
const int kQuietMs = 500;
const int kGiveUpMs = 60000;

// Starts the program on one file, polls its CPU time until it stands still, reads the peak memory
// and then asks it to quit. The order is fixed: the memory figures are gone from /proc once the
// process has ended.
Run runProgram(const QString &program, const QString &file, const QString &home, const QString &display)
{
    Run result;
    QProcessEnvironment environment = privateHomeEnvironment(home);
    environment.insert("DISPLAY", display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {file});
    if (!process.waitForStarted())
        return result;
    const qint64 pid = process.processId();
    // No real sum is -1, so the first sample always counts as a change and sets lastChange.
    qint64 ticks = -1;
    qint64 lastChange = 0;
    while (process.state() == QProcess::Running) {
        const qint64 now = timer.elapsed();
        const qint64 t = cpuTicks(pid);
        // Any difference counts, not only growth, since the sum can drop when a child ends between
        // two samples.
        if (t != ticks) {
            ticks = t;
            lastChange = now;
        }
        // With the last change at 1200 ms the loop ends near 1700 ms, and 1200 is what gets
        // reported, so the half second of waiting is not in the result.
        if (now - lastChange >= kQuietMs || now > kGiveUpMs)
            break;
        QThread::msleep(10);
    }
    // Tells the two ways out of the loop apart: past the limit the program was still busy, and
    // ready keeps its -1.
    if (timer.elapsed() <= kGiveUpMs)
        result.ready = lastChange;
    result.peak = peakMegabytes(pid);
    timer.restart();
    process.terminate();
    // A program that ignores SIGTERM for 20 seconds is killed, and exit stays at -1.
    if (process.waitForFinished(20000))
        result.exit = timer.nsecsElapsed() / 1e6;
    else
        process.kill();
    // After a kill this waits until the process is really gone, so that it can't write into the
    // home folder while that is being removed. If it has already ended, the call returns at once.
    process.waitForFinished(5000);
    // The next run gets the same path, so whatever the program saved there must not carry over
    // into its start.
    QDir(home).removeRecursively();
    return result;
}

// One row of the table: a test file and the results of its runs, one entry per run in each of the
// three lists. The constructor lets a case be written as name and file, with the lists empty.
struct Case {
    Case(const QString &n, const QString &f) : name(n), file(f) {}
    QString name;
    QString file;
    QVector<double> ready, peak, exit;
};

void add(Case &c, const Run &r)
{
    c.ready << r.ready;
    c.peak << r.peak;
    c.exit << r.exit;
}

// A negative time means the limit was passed and is shown as ">60000"; others are rounded to whole
// milliseconds.
QString shown(double ms)
{
    return ms < 0 ? QStringLiteral(">%1").arg(kGiveUpMs) : QString::number(ms, 'f', 0);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt reads this when the application object is made, so it has to be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The page classes log every page; the table is what this prints.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int rounds = argc > 1 ? atoi(argv[1]) : 3;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    g_sevenZip = QStandardPaths::findExecutable("7zz");
    const QString program = QCoreApplication::applicationDirPath() + "/../../lirratest";
    if (g_sevenZip.isEmpty() || !QFileInfo(program).isExecutable()
        || QStandardPaths::findExecutable("ffmpeg").isEmpty()) {
        std::printf("7zz, ffmpeg and the built lirratest are needed\n");
        return 1;
    }
    QTemporaryDir scratchDir;
    const QString scratch = scratchDir.path();
    // The scratch folder goes when main returns. The two big archives lie outside it, in the
    // temporary folder itself, and so remain for the next run.
    const QString kept = QDir::tempPath();

    std::printf("building the test files...\n");
    std::fflush(stdout);
    QVector<Case> cases;
    const auto file = [&](const QString &name) { return scratch + "/" + name + ".tavritest"; };
    // Each later build is joined to this flag with &&, so after one failure the remaining ones are
    // skipped and main stops before it measures anything.
    bool built = packConfig(scratch, "reference", kHead + titleLayer() + choiceLayer(1) + "</test>\n",
                            file("reference"));
    {
        QByteArray config = kHead + titleLayer();
        for (int i = 1; i <= 17844; ++i)
            config += "<layer uuid=\"" + uuid(i).toLatin1() + "\"/>\n";
        built = built && packConfig(scratch, "empty17844", config + "</test>\n", file("empty17844"));
        cases.append({"17,844 empty pages", file("empty17844")});
    }
    {
        QByteArray config = kHead + titleLayer();
        for (int i = 1; i <= 10000; ++i)
            config += choiceLayer(i, QString("Вопрос %1").arg(i));
        built = built && packConfig(scratch, "choice10000", config + "</test>\n", file("choice10000"));
        cases.append({"10,000 choice pages", file("choice10000")});
    }
    // The tags are opened twenty times and never closed, so each table lies in the cell of the one
    // before.
    const QString tables = QString("<table><tr><td>").repeated(20);
    built = built
        && packConfig(scratch, "nestedquestion",
                      kHead + titleLayer() + choiceLayer(1, tables + "Вопрос") + choiceLayer(2) + "</test>\n",
                      file("nestedquestion"));
    cases.append({"20 nested tables, question", file("nestedquestion")});
    built = built
        && packConfig(scratch, "nestedtitle", kHead + titleLayer(tables + "Тест") + choiceLayer(1) + "</test>\n",
                      file("nestedtitle"));
    cases.append({"20 nested tables, title", file("nestedtitle")});
    // The first weight is the largest 32-bit int, and the two add up to just 1. Taken as written,
    // a right answer on the first page alone earns 2147483647 of 1 point, and the step to percent
    // would leave the 32-bit range.
    built = built
        && packConfig(scratch, "weights",
                      kHead + titleLayer() + choiceLayer(1, "Вопрос", "2147483647")
                          + choiceLayer(2, "Вопрос", "-2147483646") + "</test>\n",
                      file("weights"));
    cases.append({"weights 2147483647, -2147483646", file("weights")});
    const QString bigUnpack = kept + "/lirrahostile-bigunpack.tavritest";
    const QString bigShared = kept + "/lirrahostile-bigshared.tavritest";
    built = built && packBigUnpack(scratch, bigUnpack, false) && packBigUnpack(scratch, bigShared, true);
    cases.append({"unpacks to 3.67 GB", bigUnpack});
    cases.append({"the same, identity shared", bigShared});
    qint64 realUnpacked = 0;
    built = built && packRealLarge(scratch, file("reallarge"), &realUnpacked);
    cases.append({"real: 100 pages, photos, sound", file("reallarge")});
    if (!built) {
        std::printf("the test files could not be made\n");
        return 2;
    }
    for (const Case &c : qAsConst(cases))
        std::printf("  %-34s %10.1f KB\n", qPrintable(c.name), QFileInfo(c.file).size() / 1024.0);
    std::printf("  the real test unpacks to %.1f MB\n", realUnpacked / 1048576.0);

    // In this process: the many pages open whole, the report, the score.
    {
        LirraProjectManager manager;
        LirraPageModel model;
        // The model learns of the project through this signal, so the connection has to stand
        // before openProject is called.
        QObject::connect(&manager, &LirraProjectManager::pathChanged, &model, &LirraPageModel::changeProject);
        QElapsedTimer timer;
        timer.start();
        const bool opened = !manager.openProject(file("choice10000")).isEmpty();
        std::printf("10,000-page test read in this process: %s, %d pages, %.0f ms\n", opened ? "opened" : "REFUSED",
                    model.countPages(), timer.nsecsElapsed() / 1e6);
        // The title page is not part of the count: the file has 10,001 layers, and 10,000 are
        // expected here.
        if (!opened || model.countPages() != 10000)
            return 3;
    }
    // The plain question goes first and gives the time to compare the nested one with.
    for (const bool nested : {false, true}) {
        LirraProjectManager manager;
        LirraPageModel model;
        QObject::connect(&manager, &LirraProjectManager::pathChanged, &model, &LirraPageModel::changeProject);
        manager.openProject(file("nestedquestion"));
        LirraHtmlBuilder builder;
        builder.appendMeta(model.mainPage()->title(), model.mainPage()->description(), "now", 50, 3);
        // The nested question is taken from the opened page, so it has been through the program's
        // own reading of the file.
        const QString question = nested ? model.castToSingleTest(model.itemByIndex(0))->question() : "Вопрос";
        builder.appendQuestion(question);
        // The raw text too, as an older reader would have kept it.
        if (nested)
            builder.appendQuestion(tables + "Вопрос");
        // Only the making of the PDF is timed, not the opening of the test or the filling of the
        // builder.
        QElapsedTimer timer;
        timer.start();
        const QString pdf = builder.printPdf(scratch);
        std::printf("report with %s: %.0f ms\n", nested ? "a question of 20 nested tables" : "a plain question",
                    timer.nsecsElapsed() / 1e6);
        QFile::remove(pdf);
    }
    {
        LirraProjectManager manager;
        LirraPageModel model;
        QObject::connect(&manager, &LirraProjectManager::pathChanged, &model, &LirraPageModel::changeProject);
        manager.openProject(file("weights"));
        model.setGrades(LirraPageModel::defaultGrades());
        // Answer 0 is right and answer 1 wrong, so only the page with the huge positive weight is
        // answered correctly.
        model.castToSingleTest(model.itemByIndex(0))->setAnswer(0, true);
        model.castToSingleTest(model.itemByIndex(1))->setAnswer(1, true);
        const LirraPageModel::Score score = model.score();
        std::printf("hostile weights read as %d and %d; score %d%%, grade %d\n", model.itemByIndex(0)->weight(),
                    model.itemByIndex(1)->weight(), score.percent, score.grade);
    }

    Xvfb xvfb;
    if (!xvfb.start()) {
        std::printf("Xvfb did not start\n");
        return 4;
    }
    Case reference{"empty start (1-page test)", file("reference")};
    const QString home = scratch + "/home";
    for (int r = 0; r < rounds; ++r) {
        for (Case &c : cases) {
            // The filter is a case-sensitive part of the name. It limits the runs on the screen
            // only; the files and the checks in this process are made regardless.
            if (!only.isEmpty() && !c.name.contains(only))
                continue;
            // Interleaved: the reference before or after, by turns.
            if (r % 2 == 0)
                add(reference, runProgram(program, reference.file, home, xvfb.display));
            // Even rounds run the reference first, odd rounds the case, so neither always profits
            // from a warm file cache. As the reference runs beside each case, 3 rounds without a
            // filter give it 24 runs and each of the 8 cases 3.
            add(c, runProgram(program, c.file, home, xvfb.display));
            if (r % 2 == 1)
                add(reference, runProgram(program, reference.file, home, xvfb.display));
        }
        std::printf("round %d of %d done\n", r + 1, rounds);
        std::fflush(stdout);
    }

    std::printf("\n%d rounds, medians; quiet = start until the program's CPU time stands still for %d ms\n", rounds,
                kQuietMs);
    std::printf("| %-34s | %9s | %9s | %11s | %9s |\n", "file", "quiet ms", "+ ms", "VmHWM MB", "exit ms");
    std::printf("|%s|%s|%s|%s|%s|\n", "------------------------------------", "-----------", "-----------",
                "-------------", "-----------");
    const double refReady = median(reference.ready);
    const double refPeak = median(reference.peak);
    std::printf("| %-34s | %9s | %9s | %11.0f | %9.0f |\n", qPrintable(reference.name),
                qPrintable(shown(refReady)), "", refPeak, median(reference.exit));
    for (const Case &c : qAsConst(cases)) {
        // A case that the filter left out has no results and gets no row.
        if (c.ready.isEmpty())
            continue;
        const double ready = median(c.ready);
        // The "+ ms" column stays blank for a case over the limit, since -1 less the reference
        // would be a meaningless number. The texts from qPrintable live only until the end of this
        // statement, so they can't be moved into pointers made beforehand.
        std::printf("| %-34s | %9s | %9s | %5.0f (+%3.0f) | %9s |\n", qPrintable(c.name), qPrintable(shown(ready)),
                    ready < 0 ? "" : qPrintable(QString::number(ready - refReady, 'f', 0)), median(c.peak),
                    median(c.peak) - refPeak, qPrintable(shown(median(c.exit))));
    }
    std::printf("goal: each file under 1 MB within +1000 ms and +500 MB of the empty start; exit within 1000 ms\n");
    return 0;
}
