import QtQuick
import QtQuick.Shapes

// A rounded box drawn with a dotted outline.
Item {
    id: root

    property color strokeColor: "grey"
    property real radius: 7
    property real strokeWidth: 1

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            id: sp
            readonly property real r: Math.min(root.radius, root.width / 2, root.height / 2)
            readonly property real w: root.width - root.strokeWidth
            readonly property real h: root.height - root.strokeWidth
            readonly property real o: root.strokeWidth / 2
            strokeColor: root.strokeColor
            strokeWidth: root.strokeWidth
            strokeStyle: ShapePath.DashLine
            dashPattern: [1.5, 2.5]
            fillColor: "transparent"
            startX: sp.o + sp.r; startY: sp.o
            PathLine { x: sp.o + sp.w - sp.r; y: sp.o }
            PathArc { x: sp.o + sp.w; y: sp.o + sp.r; radiusX: sp.r; radiusY: sp.r }
            PathLine { x: sp.o + sp.w; y: sp.o + sp.h - sp.r }
            PathArc { x: sp.o + sp.w - sp.r; y: sp.o + sp.h; radiusX: sp.r; radiusY: sp.r }
            PathLine { x: sp.o + sp.r; y: sp.o + sp.h }
            PathArc { x: sp.o; y: sp.o + sp.h - sp.r; radiusX: sp.r; radiusY: sp.r }
            PathLine { x: sp.o; y: sp.o + sp.r }
            PathArc { x: sp.o + sp.r; y: sp.o; radiusX: sp.r; radiusY: sp.r }
        }
    }
}
