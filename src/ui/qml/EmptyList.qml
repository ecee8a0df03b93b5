import QtQuick
import QtQuick.Controls

// The empty-list view: a gap of a quarter of the window height, the empty-basket picture half
// the window wide, and the title in a dotted box. Scrolls when the window is short.
Flickable {
    id: root
    objectName: "emptyList"

    // The text to show; "موردی یافت نشد" when empty.
    property string title: ""
    readonly property string shownTitle: title.length > 0 ? title : "موردی یافت نشد"
    // Window size the view measures against (defaults to the window it is shown in).
    property real windowWidth: Window.width > 0 ? Window.width : width
    property real windowHeight: Window.height > 0 ? Window.height : height

    contentWidth: width
    contentHeight: column.height + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        width: root.width
        spacing: 0

        Item {
            width: 1
            height: root.windowHeight / 4
        }

        Image {
            objectName: "emptyListPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.windowWidth / 2
            height: width * sourceSize.height / Math.max(1, sourceSize.width)
            source: "qrc:/assets/images/empty_cart.png"
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }

        Item {
            width: 1
            height: 16
        }

        DottedBox {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(label.implicitWidth + 32, root.width - 32)
            height: label.height + 20
            radius: 7
            strokeColor: PgColors.white_grey_color

            Text {
                id: label
                objectName: "emptyListTitle"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                width: parent.width - 32
                text: root.shownTitle
                color: PgColors.white_black_color
                font.family: PgColors.fontFamily
                font.pixelSize: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }
}
