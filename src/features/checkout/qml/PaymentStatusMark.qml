import QtQuick
import QtQuick.Shapes

// The status animation of the payment screen: a ring that draws itself and a check mark (success)
// or a cross (failure) that follows, played in a loop.
Item {
    id: mark
    objectName: "paymentStatusMark"

    property bool success: true
    property color color: success ? "#FF2E7D32" : "#FFD32F2F"
    property real progress  // driven by the looping animation below, from 0

    implicitWidth: 180
    implicitHeight: 180

    SequentialAnimation on progress {
        loops: Animation.Infinite
        running: mark.visible
        NumberAnimation { from: 0; to: 1; duration: 1100; easing.type: Easing.InOutCubic }
        PauseAnimation { duration: 900 }
    }

    Rectangle {
        anchors.centerIn: parent
        width: parent.width * 0.72
        height: width
        radius: width / 2
        color: Qt.rgba(mark.color.r, mark.color.g, mark.color.b, 0.12)
        scale: 0.85 + 0.15 * Math.min(1, mark.progress * 2)
    }

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: mark.color
            strokeWidth: 7
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: mark.width / 2; centerY: mark.height / 2
                radiusX: mark.width * 0.36; radiusY: radiusX
                startAngle: -90
                sweepAngle: 360 * Math.min(1, mark.progress * 1.6)
            }
        }
    }

    // The check (two strokes) or the cross (two strokes), drawn after the ring.
    readonly property real strokeProgress: Math.max(0, Math.min(1, (mark.progress - 0.55) / 0.45))

    Shape {
        anchors.fill: parent
        visible: mark.strokeProgress > 0
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: mark.color
            strokeWidth: 8
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: mark.success ? mark.width * 0.34 : mark.width * 0.38
            startY: mark.success ? mark.height * 0.52 : mark.height * 0.38
            PathLine {
                x: mark.success ? mark.width * (0.34 + 0.10 * Math.min(1, mark.strokeProgress * 2))
                                : mark.width * (0.38 + 0.24 * mark.strokeProgress)
                y: mark.success ? mark.height * (0.52 + 0.10 * Math.min(1, mark.strokeProgress * 2))
                                : mark.height * (0.38 + 0.24 * mark.strokeProgress)
            }
        }
        ShapePath {
            strokeColor: mark.color
            strokeWidth: 8
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            startX: mark.success ? mark.width * 0.44 : mark.width * 0.62
            startY: mark.success ? mark.height * 0.62 : mark.height * 0.38
            PathLine {
                x: mark.success ? mark.width * (0.44 + 0.24 * Math.max(0, mark.strokeProgress * 2 - 1))
                                : mark.width * (0.62 - 0.24 * mark.strokeProgress)
                y: mark.success ? mark.height * (0.62 - 0.24 * Math.max(0, mark.strokeProgress * 2 - 1))
                                : mark.height * (0.38 + 0.24 * mark.strokeProgress)
            }
        }
    }
}
