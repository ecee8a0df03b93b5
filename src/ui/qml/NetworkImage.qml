import QtQuick
import Pagora.Ui

// A small picture from an address (profile pictures): 56 x 60, cropped to fill, a busy mark
// while it loads, the avatar picture when the address is empty or the load fails.
Item {
    id: root
    objectName: "networkImage"

    property string address: ""
    readonly property url resolved: CoverCache.sourceForUrl(address)
    readonly property bool failed: String(root.resolved) === "" || picture.status === Image.Error

    implicitWidth: 56
    implicitHeight: 60
    clip: true

    Image {
        id: picture
        anchors.fill: parent
        source: root.resolved
        sourceSize.width: root.width * 2
        sourceSize.height: root.height * 2
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: !root.failed && status === Image.Ready
    }

    AppLoading {
        anchors.centerIn: parent
        size: 20
        visible: !root.failed && picture.status === Image.Loading
    }

    Image {
        objectName: "networkImageFallback"
        anchors.fill: parent
        source: "qrc:/assets/images/avatar.png"
        fillMode: Image.PreserveAspectCrop
        visible: root.failed
    }
}
