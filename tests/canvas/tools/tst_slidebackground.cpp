// Ruled backgrounds: where their lines lie on a full-HD canvas, what the
// picture shows, and the file each slide's background is kept in.

#include "canvas/background/slidebackground.h"

#include <QtTest>

#include <QTemporaryDir>

namespace {

// Keeps the order the lines come in and any repeats, so the tests see exactly what patternLines()
// gives.
QList<int> rows(const QVector<QLine> &lines)
{
    QList<int> out;
    for (const QLine &line : lines) {
        if (line.y1() == line.y2())
            out.append(line.y1());
    }
    return out;
}

QList<int> columns(const QVector<QLine> &lines)
{
    QList<int> out;
    for (const QLine &line : lines) {
        if (line.x1() == line.x2())
            out.append(line.x1());
    }
    return out;
}

} // namespace

// Checks patternLines() for line positions, render() for the pixels, and filePath() with write()
// for the saved file. The line tests all assume 1920 by 1080, so a changed spacing can show in
// several slots at once.
class TestSlideBackground : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("solidRows");
        QTest::addColumn<int>("dashedRows");
        QTest::addColumn<int>("solidColumns");
        QTest::addColumn<int>("dashedColumns");
        // The y of the last solid row, or -1 where the type has none.
        QTest::addColumn<int>("lastSolidRow");
        // Lines start at 0 and stop inside the picture: 1080 / 64 = 16.9 gives rows 0 to 16 * 64 =
        // 1024, that is 17. Half lines from 32 to 1056 are 17 as well.
        QTest::newRow("grid of 64") << 0 << 17 << 17 << 30 << 30 << 1024;
        QTest::newRow("notebook") << 1 << 20 << 0 << 0 << 0 << 954;
        QTest::newRow("grid of 16") << 2 << 68 << 0 << 120 << 0 << 1072;
        QTest::newRow("lines of 32") << 3 << 34 << 0 << 0 << 0 << 1056;
        // A type without a pattern gives no lines rather than an error; 7 and -1 end up alike.
        QTest::newRow("colour alone") << 7 << 0 << 0 << 0 << 0 << -1;
        QTest::newRow("none") << -1 << 0 << 0 << 0 << 0 << -1;
    }

    void lines()
    {
        QFETCH(int, type);
        QFETCH(int, solidRows);
        QFETCH(int, dashedRows);
        QFETCH(int, solidColumns);
        QFETCH(int, dashedColumns);
        QFETCH(int, lastSolidRow);
        const SlideBackground::Lines lines = SlideBackground::patternLines(QSize(1920, 1080), type);
        QCOMPARE(rows(lines.solid).size(), solidRows);
        QCOMPARE(rows(lines.dashed).size(), dashedRows);
        QCOMPARE(columns(lines.solid).size(), solidColumns);
        QCOMPARE(columns(lines.dashed).size(), dashedColumns);
        // last() must not be called on an empty list, hence the check first.
        QCOMPARE(rows(lines.solid).isEmpty() ? -1 : rows(lines.solid).last(), lastSolidRow);
    }

    void notebook_lines()
    {
        const SlideBackground::Lines lines = SlideBackground::patternLines(QSize(1920, 1080), 1);
        // Four groups of five lines, 32 apart within a group. The next group starts 108 below the
        // last line, so groups repeat every 236: 118, 354, 590, 826.
        const QList<int> expected = {118, 150, 182, 214, 246, 354, 386, 418, 450, 482,
                                     590, 622, 654, 686, 718, 826, 858, 890, 922, 954};
        QCOMPARE(rows(lines.solid), expected);
        for (const QLine &line : lines.solid) {
            // The margin is 192 on either side, as 1920 - 1728 = 192.
            QCOMPARE(line.x1(), 192);
            QCOMPARE(line.x2(), 1728);
        }
    }

    void grid_lines_and_half_lines()
    {
        const SlideBackground::Lines lines = SlideBackground::patternLines(QSize(1920, 1080), 0);
        QCOMPARE(rows(lines.solid).mid(0, 3), (QList<int>{0, 64, 128}));
        // Dashed lines lie midway between solid ones, 64 / 2 = 32 on from each.
        QCOMPARE(rows(lines.dashed).mid(0, 3), (QList<int>{32, 96, 160}));
        QCOMPARE(columns(lines.dashed).last(), 1888);
        // Lines run across the whole picture.
        QCOMPARE(lines.solid.first(), QLine(0, 0, 1920, 0));
    }

    // The lines show over the colour; elsewhere the picture is the colour.
    void picture()
    {
        const QImage picture = SlideBackground::render(QSize(200, 100), 3, QColor("yellow"));
        QCOMPARE(picture.size(), QSize(200, 100));
        QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
        // Type 3 has lines at 0, 32, 64 and 96 here, so row 16 lies between two of them.
        QCOMPARE(picture.pixel(100, 16), QColor("yellow").rgba());
        // Only a difference from the background is asked, leaving the line's own colour free.
        QVERIFY(picture.pixel(100, 32) != QColor("yellow").rgba());
        const QImage plain = SlideBackground::render(QSize(50, 40), -1, QColor("#225e0c"));
        for (int y = 0; y < plain.height(); y += 7)
            for (int x = 0; x < plain.width(); x += 7)
                QCOMPARE(plain.pixel(x, y), QColor("#225e0c").rgba());
    }

    void file_name()
    {
        QTemporaryDir run;
        const QString path = SlideBackground::filePath(run.path(), 7);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("background_7.png"));
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(run.path()).absolutePath());
        // No run folder: no path at all, so nothing is written at the root.
        QVERIFY(SlideBackground::filePath(QString(), 7).isEmpty());
    }

    void write_whole_or_report()
    {
        QTemporaryDir run;
        const QString path = SlideBackground::filePath(run.path(), 3);
        QVERIFY(SlideBackground::write(SlideBackground::render(QSize(40, 30), 2, Qt::red), path));
        // Reads the file back; a failed load would give an empty size.
        QCOMPARE(QImage(path).size(), QSize(40, 30));
        // A second background of the same slide replaces the file.
        QVERIFY(SlideBackground::write(SlideBackground::render(QSize(60, 30), 2, Qt::red), path));
        QCOMPARE(QImage(path).size(), QSize(60, 30));

        // Has to come before the call that warns, and fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no run folder"));
        QVERIFY(!SlideBackground::write(QImage(10, 10, QImage::Format_ARGB32_Premultiplied), QString()));
        // write() doesn't create folders, so a path below one that isn't there reports failure.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write background"));
        QVERIFY(!SlideBackground::write(QImage(10, 10, QImage::Format_ARGB32_Premultiplied),
                                        run.filePath(QStringLiteral("missing/background_1.png"))));
    }
};

QTEST_GUILESS_MAIN(TestSlideBackground)
#include "tst_slidebackground.moc"
