import QtQuick 2.15

// The brushes the palette offers: brush file, radius in pixels at size 1 and
// at size 100, and the preview picture.
ListModel {
    ListElement { type: "pen"; path: ":/brushes/classic/brush.myb"; minSize: 0.15; maxSize: 1; preview: "qrc:/brushes/classic/brush_prev.png" }
    ListElement { type: "brush_spray"; path: ":/brushes/orvel/spray.myb"; minSize: 2; maxSize: 12; preview: "qrc:/brushes/orvel/spray_prev.png" }
    ListElement { type: "brush_coarse_bulk"; path: ":/brushes/classic/coarse_bulk_3.myb"; minSize: 1; maxSize: 12; preview: "qrc:/brushes/classic/coarse_bulk_3_prev.png" }
    ListElement { type: "marker"; path: ":/brushes/classic/calligraphy.myb"; minSize: 3; maxSize: 26; preview: "qrc:/brushes/classic/calligraphy_prev.png" }
    ListElement { type: "brush_watercolor_glazing"; path: ":/brushes/orvel/watercolor_glazing.myb"; minSize: 2; maxSize: 16; preview: "qrc:/brushes/orvel/watercolor_glazing_prev.png" }
    ListElement { type: "brush_flat"; path: ":/brushes/Wessar/Flat2#1.myb"; minSize: 0.3; maxSize: 2; preview: "qrc:/brushes/Wessar/Flat2%231_prev.png" }
    ListElement { type: "brush"; path: ":/brushes/experimental/subtle_pencil.myb"; minSize: 0.2; maxSize: 2; preview: "qrc:/brushes/experimental/subtle_pencil_prev.png" }
    ListElement { type: "brush_particules"; path: ":/brushes/experimental/particules_3.myb"; minSize: 1; maxSize: 6; preview: "qrc:/brushes/experimental/particules_3_prev.png" }
    ListElement { type: "brush_leaves"; path: ":/brushes/experimental/leaves.myb"; minSize: 2; maxSize: 10; preview: "qrc:/brushes/experimental/leaves_prev.png" }
    ListElement { type: "brush_fountain"; path: ":/brushes/Wessar/Fountain_SF#1.myb"; minSize: 2; maxSize: 12; preview: "qrc:/brushes/Wessar/Fountain_SF%231_prev.png" }
    ListElement { type: "brush_sketch"; path: ":/brushes/pelko/Sketch_1.myb"; minSize: 1; maxSize: 12; preview: "qrc:/brushes/pelko/Sketch_1_prev.png" }
    ListElement { type: "brush_oil"; path: ":/brushes/bexa/oil-01-paint.myb"; minSize: 2; maxSize: 16; preview: "qrc:/brushes/bexa/oil-01-paint_prev.png" }
    ListElement { type: "brush_texture"; path: ":/brushes/bexa/texture-03.myb"; minSize: 3; maxSize: 6; preview: "qrc:/brushes/bexa/texture-03_prev.png" }
    ListElement { type: "brush_glow"; path: ":/brushes/experimental/glow.myb"; minSize: 1; maxSize: 14; preview: "qrc:/brushes/experimental/glow_prev.png" }
    ListElement { type: "brush_feathers"; path: ":/brushes/Wessar/Tail_Feathers.myb"; minSize: 2; maxSize: 8; preview: "qrc:/brushes/Wessar/Tail_Feathers_prev.png" }
    ListElement { type: "brush_charcoal"; path: ":/brushes/classic/charcoal.myb"; minSize: 2; maxSize: 8; preview: "qrc:/brushes/classic/charcoal_prev.png" }
}
