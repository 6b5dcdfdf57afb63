// The brushes the palette offers (type, file, radius at size 1 and 100,
// preview) and the pencil's brush, as the program's QML and canvas name them.
#pragma once

#include <QString>
#include <QVector>

// Gives the brush tests one shared table, so that each brush is described in a single place. A row
// ties a type name to a brush file, a radius range and a preview picture. Tests loop over
// offeredBrushes() to build their data rows, using the type as the row's label and the other
// fields as its input.
struct OfferedBrush
{
    const char *type;
    // A resource path for QFile, where "#" stands as itself.
    const char *file;
    // A plain radius, not its logarithm. Sizes between the ends are interpolated: the pen at size
    // 50 gets 0.15 + 49/99 * 0.85, about 0.57.
    double minSize;
    double maxSize;
    // A URL, so "#" in a file name has to be written %23, or the rest would be taken for a
    // fragment.
    const char *preview;
};

inline const QVector<OfferedBrush> &offeredBrushes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QVector<OfferedBrush> list = {
        {"pen", ":/brushes/classic/brush.myb", 0.15, 1, "qrc:/brushes/classic/brush_prev.png"},
        {"brush_spray", ":/brushes/orvel/spray.myb", 2, 12, "qrc:/brushes/orvel/spray_prev.png"},
        {"brush_coarse_bulk", ":/brushes/classic/coarse_bulk_3.myb", 1, 12, "qrc:/brushes/classic/coarse_bulk_3_prev.png"},
        {"marker", ":/brushes/classic/calligraphy.myb", 3, 26, "qrc:/brushes/classic/calligraphy_prev.png"},
        {"brush_watercolor_glazing", ":/brushes/orvel/watercolor_glazing.myb", 2, 16, "qrc:/brushes/orvel/watercolor_glazing_prev.png"},
        {"brush_flat", ":/brushes/Wessar/Flat2#1.myb", 0.3, 2, "qrc:/brushes/Wessar/Flat2%231_prev.png"},
        {"brush", ":/brushes/experimental/subtle_pencil.myb", 0.2, 2, "qrc:/brushes/experimental/subtle_pencil_prev.png"},
        {"brush_particules", ":/brushes/experimental/particules_3.myb", 1, 6, "qrc:/brushes/experimental/particules_3_prev.png"},
        {"brush_leaves", ":/brushes/experimental/leaves.myb", 2, 10, "qrc:/brushes/experimental/leaves_prev.png"},
        {"brush_fountain", ":/brushes/Wessar/Fountain_SF#1.myb", 2, 12, "qrc:/brushes/Wessar/Fountain_SF%231_prev.png"},
        {"brush_sketch", ":/brushes/pelko/Sketch_1.myb", 1, 12, "qrc:/brushes/pelko/Sketch_1_prev.png"},
        {"brush_oil", ":/brushes/bexa/oil-01-paint.myb", 2, 16, "qrc:/brushes/bexa/oil-01-paint_prev.png"},
        {"brush_texture", ":/brushes/bexa/texture-03.myb", 3, 6, "qrc:/brushes/bexa/texture-03_prev.png"},
        {"brush_glow", ":/brushes/experimental/glow.myb", 1, 14, "qrc:/brushes/experimental/glow_prev.png"},
        {"brush_feathers", ":/brushes/Wessar/Tail_Feathers.myb", 2, 8, "qrc:/brushes/Wessar/Tail_Feathers_prev.png"},
        {"brush_charcoal", ":/brushes/classic/charcoal.myb", 2, 8, "qrc:/brushes/classic/charcoal_prev.png"},
        // Not in the palette: the pencil tool's own brush.
        {"pencil", ":/brushes/orvel/2B_pencil.myb", 0.2, 2, "qrc:/brushes/orvel/2B_pencil_prev.png"},
    };
    return list;
}
