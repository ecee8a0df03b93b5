import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui

// The frame of the information screens: a header in the primary colour, 239 high when open and a
// 65-high bar once the page has scrolled under it, with the screen's title and a picture that
// grows when the page is pulled past its top. The page's content goes inside.
Page {
    id: frame

    property string titleKey: ""
    property url picture: "qrc:/assets/images/pagora.svg"
    default property alias content: body.data
    // Space between the content and the sides.
    property int sideMargin: 20
    property alias flickable: flick

    readonly property int expandedHeight: 239
    readonly property int barHeight: 65
    // How far the header has folded: 0 open, 1 a bar.
    readonly property real folded: Math.max(0, Math.min(1, flick.contentY / (expandedHeight - barHeight)))

    background: Rectangle { color: PgColors.backgroundColor }

    Flickable {
        id: flick
        objectName: frame.objectName + "Content"
        anchors.fill: parent
        contentHeight: frame.expandedHeight + body.childrenRect.height + 40
        boundsBehavior: Flickable.DragOverBounds

        Item {
            id: body
            y: frame.expandedHeight + 20
            x: frame.sideMargin
            width: flick.width - 2 * frame.sideMargin
            height: childrenRect.height
        }
    }

    Rectangle {
        id: header
        objectName: frame.objectName + "Header"
        anchors.left: parent.left
        anchors.right: parent.right
        height: Math.max(frame.barHeight, frame.expandedHeight - Math.max(0, flick.contentY))
                + Math.max(0, -flick.contentY)
        color: PgColors.primary
        clip: true

        IconImage {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -10
            source: frame.picture
            sourceSize.width: 90
            sourceSize.height: 90
            color: "white"
            opacity: 1 - frame.folded
            scale: 1 + Math.max(0, -flick.contentY) / 200
        }

        Text {
            objectName: frame.objectName + "Title"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            text: Shell.Translate.translate(frame.titleKey)
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 16
            font.bold: true
        }

        CustomBackButton {
            icon.color: "white"
        }
    }
}
