import QtQuick
import Qt.labs.lottieqt

// The moving picture at the top of the sign-in screens and on the introduction pages: one of the
// vector animations shipped under assets/images, looping while the screen shows it.
//
// The player exists only while its picture runs, and starts on its own: a player made stopped
// (the introduction pages not shown first, a sign-in screen pushed while hidden) and told to play
// later stayed on its first frame, which for most of our pictures draws next to nothing; and the
// toolkit's one drawing thread for all players did not move a second player on while another
// stood paused. A picture that is not running is not on screen, so nothing of it is lost.
Item {
    id: root

    // Asset path as the screens name it, e.g. "assets/images/login.json".
    property string asset: ""
    property bool running: visible
    // The picture is read (set by the player; false while there is none).
    property bool ready: false

    implicitWidth: 180
    implicitHeight: 180

    Loader {
        id: player
        anchors.fill: parent
        // Seen as well as running: a screen may ask for its picture (the introduction's current
        // page) while the window is minimised or the screen is covered.
        active: root.running && root.visible && root.asset.length > 0
        onActiveChanged: if (!active) root.ready = false
        sourceComponent: LottieAnimation {
            objectName: "decorAnimation"
            // The player draws at the size the file gives (220 for ours); scaling fits it to the box.
            readonly property real drawnWidth: implicitWidth > 0 ? implicitWidth : 220
            readonly property real drawnHeight: implicitHeight > 0 ? implicitHeight : 220
            anchors.centerIn: parent
            width: drawnWidth
            height: drawnHeight
            scale: Math.min(root.width / drawnWidth, root.height / drawnHeight)
            source: "qrc:/" + root.asset
            loops: LottieAnimation.Infinite
            quality: LottieAnimation.HighQuality
            autoPlay: true
            onStatusChanged: {
                root.ready = status === LottieAnimation.Ready
                if (status === LottieAnimation.Error)
                    console.warn("animation not readable:", root.asset)
            }
        }
    }
}
