import QtQuick
import Pagora.Ui

// A cover from the service's image base through the disk cache, stretched to the item's size,
// fading in over 500 ms. While it loads: a turning disc. On failure, or with no path: the
// "no image" picture in translucent white (10 smaller each way when there is no path).
Item {
    id: root
    objectName: "cachImage"

    // The cover path as the service gives it, e.g. "covers/abc.jpg".
    property string path: ""
    readonly property url resolved: CoverCache.sourceFrom(CoverCache.imageBase, path)
    readonly property bool hasPath: String(root.resolved) !== ""
    readonly property int status: hasPath ? cover.status : Image.Null
    readonly property bool failed: !hasPath || cover.status === Image.Error

    implicitWidth: 100
    implicitHeight: 160

    Image {
        id: cover
        objectName: "cachImageCover"
        anchors.fill: parent
        source: root.resolved
        sourceSize.width: Math.ceil(root.width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(root.height * Screen.devicePixelRatio)
        fillMode: Image.Stretch
        asynchronous: true
        cache: true
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 500 }
        }
    }

    ImageLoading {
        anchors.centerIn: parent
        color: PgColors.primary
        visible: root.hasPath && cover.status === Image.Loading
    }

    Image {
        objectName: "cachImageFallback"
        anchors.centerIn: parent
        width: root.hasPath ? root.width : Math.max(0, root.width - 10)
        height: root.hasPath ? root.height : Math.max(0, root.height - 10)
        source: "qrc:/assets/images/no-image-icon.png"
        fillMode: Image.PreserveAspectFit
        opacity: 0.3
        visible: root.failed
    }
}
