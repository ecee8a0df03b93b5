import QtQuick

// Placeholder rows while a list loads: a cover block and three text bars per row, all
// shimmering between the two placeholder greys.
ListView {
    id: root
    objectName: "listLoading"

    property int rows: 6
    property real rowHeight: 110
    readonly property color baseColor: PgColors.greyN_color(800, 100)
    readonly property color highlightColor: PgColors.greyN_color(850, 300)
    property color shimmerColor: baseColor

    interactive: false
    clip: true
    model: rows
    spacing: 12

    SequentialAnimation on shimmerColor {
        loops: Animation.Infinite
        running: root.visible
        ColorAnimation { to: root.highlightColor; duration: 750; easing.type: Easing.InOutSine }
        ColorAnimation { to: root.baseColor; duration: 750; easing.type: Easing.InOutSine }
    }

    delegate: Item {
        width: root.width
        height: root.rowHeight

        Rectangle {
            id: cover
            x: 16
            width: root.rowHeight * 5 / 8
            height: root.rowHeight
            radius: 7
            color: root.shimmerColor
        }
        Column {
            anchors.left: cover.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Repeater {
                model: [1.0, 0.7, 0.45]
                Rectangle {
                    required property real modelData
                    width: parent.width * modelData
                    height: 12
                    radius: 6
                    color: root.shimmerColor
                }
            }
        }
    }
}
