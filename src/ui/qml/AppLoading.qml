import QtQuick
import QtQuick.Shapes

// The busy mark: two rings turning in opposite directions, one turn per 600 ms.
Item {
    id: root
    objectName: "appLoading"

    property color color: PgColors.primary
    property real size: 30
    property bool running: visible

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Shape {
        id: outer
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: root.color
            strokeWidth: Math.max(2, root.size / 10)
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2; centerY: root.size / 2
                radiusX: root.size / 2 - root.size / 10; radiusY: radiusX
                startAngle: 0; sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 600
            loops: Animation.Infinite
            running: root.running
        }
    }

    Shape {
        id: inner
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: root.color
            strokeWidth: Math.max(2, root.size / 10)
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2; centerY: root.size / 2
                radiusX: root.size / 4; radiusY: radiusX
                startAngle: 180; sweepAngle: 200
            }
        }
        RotationAnimator on rotation {
            from: 360; to: 0; duration: 600
            loops: Animation.Infinite
            running: root.running
        }
    }
}
