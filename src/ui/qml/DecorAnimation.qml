import QtQuick
import Qt.labs.lottieqt

// The moving picture at the top of the sign-in screens and on the introduction pages: one of the
// vector animations shipped under assets/images, looping while the screen shows it.
Item {
    id: root

    // Asset path as the screens name it, e.g. "assets/images/login.json".
    property string asset: ""
    property bool running: visible
    readonly property bool ready: animation.status === LottieAnimation.Ready

    implicitWidth: 180
    implicitHeight: 180

    LottieAnimation {
        id: animation
        objectName: "decorAnimation"
        // The player draws at the size the file gives (220 for ours); scaling fits it to the box.
        readonly property real drawnWidth: implicitWidth > 0 ? implicitWidth : 220
        readonly property real drawnHeight: implicitHeight > 0 ? implicitHeight : 220
        anchors.centerIn: parent
        width: drawnWidth
        height: drawnHeight
        scale: Math.min(root.width / drawnWidth, root.height / drawnHeight)
        source: root.asset.length > 0 ? "qrc:/" + root.asset : ""
        loops: LottieAnimation.Infinite
        quality: LottieAnimation.HighQuality
        autoPlay: root.running
        onStatusChanged: if (status === LottieAnimation.Error) console.warn("animation not readable:", root.asset)
    }

    onRunningChanged: {
        if (!root.ready)
            return
        if (running)
            animation.play()
        else
            animation.pause()
    }
}
