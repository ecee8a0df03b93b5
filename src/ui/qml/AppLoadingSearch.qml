import QtQuick
import QtQuick.Controls.impl

// Shown while the store search runs: an hourglass in the primary colour that flips over.
Item {
    id: root
    objectName: "appLoadingSearch"

    property color color: PgColors.primary
    property real size: 30
    property bool running: visible

    implicitWidth: size
    implicitHeight: size

    IconImage {
        id: glass
        anchors.fill: parent
        source: "qrc:/assets/icons/hourglass.svg"
        sourceSize.width: root.size
        sourceSize.height: root.size
        color: root.color
        SequentialAnimation on rotation {
            loops: Animation.Infinite
            running: root.running
            PauseAnimation { duration: 300 }
            NumberAnimation { from: 0; to: 180; duration: 300; easing.type: Easing.InOutQuad }
            PauseAnimation { duration: 300 }
            NumberAnimation { from: 180; to: 360; duration: 300; easing.type: Easing.InOutQuad }
        }
    }
}
