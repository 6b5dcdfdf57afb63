import QtQuick 2.15

// The figures of the palette, in palette order; the canvas takes the shape
// name from the icon path.
ListModel {
    ListElement { path: "qrc:/files/palette/shapes/circle.svg" }
    ListElement { path: "qrc:/files/palette/shapes/ellipse.svg" }
    ListElement { path: "qrc:/files/palette/shapes/squad.svg" }
    ListElement { path: "qrc:/files/palette/shapes/squad_3d.svg" }
    ListElement { path: "qrc:/files/palette/shapes/triangle1.svg" }
    ListElement { path: "qrc:/files/palette/shapes/triangle2.svg" }
    ListElement { path: "qrc:/files/palette/shapes/triangle3.svg" }
    ListElement { path: "qrc:/files/palette/shapes/parallelepiped.svg" }
    ListElement { path: "qrc:/files/palette/shapes/rect1.svg" }
    ListElement { path: "qrc:/files/palette/shapes/rect2.svg" }
    ListElement { path: "qrc:/files/palette/shapes/rect3.svg" }
    ListElement { path: "qrc:/files/palette/shapes/triangle_3d.svg" }
    ListElement { path: "qrc:/files/palette/shapes/polygon5.svg" }
    ListElement { path: "qrc:/files/palette/shapes/polygon6.svg" }
    ListElement { path: "qrc:/files/palette/shapes/polygon8.svg" }
    ListElement { path: "qrc:/files/palette/shapes/pyramid_3d.svg" }
    ListElement { path: "qrc:/files/palette/shapes/rhombus.svg" }
    ListElement { path: "qrc:/files/palette/shapes/star.svg" }
    ListElement { path: "qrc:/files/palette/shapes/cross.svg" }
    ListElement { path: "qrc:/files/palette/shapes/pyramid2_3d.svg" }
    ListElement { path: "qrc:/files/palette/shapes/rect_round.svg" }
    ListElement { path: "qrc:/files/palette/shapes/strange_rect.svg" }
    ListElement { path: "qrc:/files/palette/shapes/wide_polygon6.svg" }
    ListElement { path: "qrc:/files/palette/shapes/cone.svg" }
    ListElement { path: "qrc:/files/palette/shapes/line.svg" }
    ListElement { path: "qrc:/files/palette/shapes/dot_line.svg" }
    ListElement { path: "qrc:/files/palette/shapes/dot2_line.svg" }
    ListElement { path: "qrc:/files/palette/shapes/polygon5_3d.svg" }
    ListElement { path: "qrc:/files/palette/shapes/arrow1.svg" }
    ListElement { path: "qrc:/files/palette/shapes/arrow2.svg" }
    ListElement { path: "qrc:/files/palette/shapes/arrow3.svg" }
    ListElement { path: "qrc:/files/palette/shapes/polygon6_3d.svg" }
    ListElement { path: "qrc:/files/palette/shapes/figure_for_text1.svg" }
    ListElement { path: "qrc:/files/palette/shapes/figure_for_text2.svg" }
    ListElement { path: "qrc:/files/palette/shapes/figure_for_text3.svg" }
    ListElement { path: "qrc:/files/palette/shapes/cylinder_3d.svg" }
}
