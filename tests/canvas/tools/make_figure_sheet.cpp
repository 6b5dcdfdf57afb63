// Writes the golden sheet of every palette figure, outline and filled:
//   QT_QPA_PLATFORM=offscreen build/tests/canvas/tools/make_figure_sheet tests/canvas/data/figure_sheet.png
// Run it again only when the figures are meant to look different, and look
// at the picture before committing it.

#include "tests/canvas/tools/figuresheet.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_figure_sheet OUTPUT.png\n");
        return 2;
    }
    const QStringList paths = figuresheet::palettePaths();
    if (paths.isEmpty()) {
        std::fprintf(stderr, "no figures in the palette model\n");
        return 1;
    }
    if (!figuresheet::draw(paths).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
