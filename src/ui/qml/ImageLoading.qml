import QtQuick

// Shown while an image loads: a disc that turns over, 600 ms per turn.
Item {
    id: root
    objectName: "imageLoading"

    property color color: PgColors.primary
    property real size: 24
    property bool running: visible

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        id: disc
        anchors.centerIn: parent
        width: root.size
        height: root.size
        radius: width / 2
        color: root.color
        transform: Rotation {
            id: flip
            origin.x: disc.width / 2
            origin.y: disc.height / 2
            axis { x: 0; y: 1; z: 0 }
            NumberAnimation on angle {
                from: 0; to: 360; duration: 600
                loops: Animation.Infinite
                running: root.running
            }
        }
    }
}
