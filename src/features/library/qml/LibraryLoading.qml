import QtQuick
import Pagora.Ui

// The library while it loads: the switch's two places, then twelve shimmering cards.
Item {
    id: root
    objectName: "libraryLoading"

    property int columns: 2
    property real boxHeight: 400

    implicitHeight: top.height + boxHeight

    readonly property color baseColor: PgColors.primaryColorLightRev(0.08, 0.08)

    property real shimmer
    SequentialAnimation on shimmer {
        loops: Animation.Infinite
        running: root.visible
        NumberAnimation { from: 0.4; to: 1; duration: 700 }
        NumberAnimation { from: 1; to: 0.4; duration: 700 }
    }

    Row {
        id: top
        anchors.right: parent.right
        anchors.rightMargin: 10
        height: 50
        spacing: 10
        layoutDirection: Qt.LeftToRight
        Repeater {
            model: 2
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 45
                height: 40
                radius: 6
                color: root.baseColor
                opacity: root.shimmer
            }
        }
    }

    Grid {
        anchors.top: top.bottom
        x: 10
        width: root.width - 20
        columns: root.columns
        spacing: 15
        Repeater {
            model: 12
            Rectangle {
                width: (root.width - 20 - 15 * (root.columns - 1)) / root.columns
                height: width / 0.7
                radius: 7
                color: root.baseColor
                opacity: root.shimmer
            }
        }
    }
}
