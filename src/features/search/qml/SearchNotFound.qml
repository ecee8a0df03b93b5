import QtQuick
import Qt.labs.lottieqt

// The not-found picture of the store search: 150 pixels, played once each time it shows.
Item {
    id: root

    property bool playing: visible

    implicitWidth: 150
    implicitHeight: 150

    LottieAnimation {
        id: animation
        objectName: "searchNotFoundAnimation"
        readonly property real drawnWidth: implicitWidth > 0 ? implicitWidth : 150
        readonly property real drawnHeight: implicitHeight > 0 ? implicitHeight : 150
        anchors.centerIn: parent
        width: drawnWidth
        height: drawnHeight
        scale: Math.min(root.width / drawnWidth, root.height / drawnHeight)
        source: "qrc:/assets/images/search_not_found.json"
        loops: 1
        autoPlay: false
    }

    onPlayingChanged: {
        if (root.playing) {
            animation.gotoAndStop(0)
            animation.start()
        }
    }
    Component.onCompleted: if (root.playing) animation.start()
}
