import QtQuick
import QtQuick.Controls

// The error view: the same gap and picture as EmptyList, then whatever is put inside it
// (usually a text and a retry button), centred.
Flickable {
    id: root
    objectName: "errorList"

    default property alias content: slot.data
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
        spacing: 16

        Item {
            width: 1
            height: root.windowHeight / 4 - parent.spacing
        }

        Image {
            objectName: "errorListPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.windowWidth / 2
            height: width * sourceSize.height / Math.max(1, sourceSize.width)
            source: "qrc:/assets/images/empty_cart.png"
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }

        Item {
            id: slot
            objectName: "errorListContent"
            anchors.horizontalCenter: parent.horizontalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
