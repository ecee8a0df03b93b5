import QtQuick
import QtQuick.Shapes

// A circular progress ring: a track and an arc from the top for `value` (0 to 1).
Item {
    id: ring

    property real value: 0
    property color color: "blue"
    property color trackColor: Qt.rgba(0, 0, 0, 0.12)
    property real stroke: 5
    property bool turning: false

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 2500
        loops: Animation.Infinite
        running: ring.turning && ring.visible
    }
    onTurningChanged: if (!turning) rotation = 0

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: ring.trackColor
            strokeWidth: ring.stroke
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.stroke) / 2
                radiusY: (ring.height - ring.stroke) / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: ring.color
            strokeWidth: ring.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.stroke) / 2
                radiusY: (ring.height - ring.stroke) / 2
                startAngle: -90
                sweepAngle: 360 * Math.max(0, Math.min(1, ring.value))
            }
        }
    }
}
