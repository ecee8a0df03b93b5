import QtQuick
import Pagora.Features
import Pagora.Ui

// The reader's body while the book opens: three paragraphs of shimmering bars.
Flickable {
    id: root
    objectName: "pageWidgetLoading"

    contentHeight: column.height + 40
    clip: true

    property color shimmerFrom: PgColors.greyN_color(800, 200)
    property color shimmerTo: PgColors.greyN_color(850, 300)
    property color shimmer: shimmerFrom

    SequentialAnimation on shimmer {
        loops: Animation.Infinite
        running: root.visible
        ColorAnimation { from: root.shimmerFrom; to: root.shimmerTo; duration: 700 }
        ColorAnimation { from: root.shimmerTo; to: root.shimmerFrom; duration: 700 }
    }

    Column {
        id: column
        y: 20
        x: 10
        width: root.width - 20
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Repeater {
            model: 3
            delegate: Column {
                id: paragraph
                required property int index
                width: column.width
                spacing: 10
                bottomPadding: index === 0 ? 20 : 50

                Repeater {
                    // Right-inset, four full bars, two indented from the left.
                    model: [[0, 5], [0, 0], [0, 0], [0, 0], [0, 0], [40, 0], [60, 0]]
                    delegate: Rectangle {
                        required property var modelData
                        x: modelData[0]
                        width: paragraph.width - modelData[0] - modelData[1]
                        height: 10
                        radius: 5
                        color: root.shimmer
                    }
                }
            }
        }
    }
}
