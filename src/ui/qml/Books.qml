import QtQuick
import Pagora.Ui
import Qt5Compat.GraphicalEffects

// The cover tile of the store lists, the basket and the library: the cover with corners of
// radius 7 over a divider-coloured backdrop that shows while it loads. Given a column count it
// is (available width / columns) wide and 8/5 of that high, unless its cell is smaller.
Item {
    id: root
    objectName: "books"

    property string path: ""
    property int columns: AppConfig.columns
    // The width shared by the columns; the window width by default.
    property real availableWidth: Window.width > 0 ? Window.width : AppConfig.windowWidth
    readonly property real tileWidth: AppConfig.tileWidth(availableWidth, columns)
    readonly property real tileHeight: AppConfig.tileHeight(tileWidth)

    signal clicked()

    implicitWidth: tileWidth
    implicitHeight: tileHeight

    Rectangle {
        id: backdrop
        anchors.fill: parent
        radius: 7
        color: PgColors.dividerColor
    }

    CachImage {
        id: image
        anchors.fill: parent
        path: root.path
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: image.width
                height: image.height
                radius: 7
            }
        }
    }

    MouseArea {
        objectName: "booksTap"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
