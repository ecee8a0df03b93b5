import QtQuick
import Pagora.Features
import QtQuick.Controls.impl
import Pagora.Ui

// The download button of a library book: stored (full ring and a done mark), being stored or
// partly stored (a ring with the progress and a pause or download icon), or nothing stored.
Rectangle {
    id: root

    property real progress: 0
    property bool isDownloading: false
    property bool apiIsDownloading: false
    property real apiDownloadProgress: 0
    signal tapped()

    readonly property bool stored: progress >= 1 && !isDownloading
    readonly property bool active: isDownloading || (progress > 0 && progress < 1)
    // While the archive comes, or while nothing is stored yet, the loading mark stands in.
    readonly property bool waiting: (apiIsDownloading && apiDownloadProgress === 0)
                                    || (!apiIsDownloading && isDownloading && progress === 0)

    width: 38
    height: 38
    radius: 19
    color: PgColors.backgroundColor

    ProgressRing {
        objectName: "downloadRing"
        anchors.fill: parent
        visible: (root.stored || root.active) && !root.waiting
        value: root.stored ? 1 : root.apiIsDownloading ? root.apiDownloadProgress : root.progress
        color: root.stored ? PgColors.primaryColorLightRev(0.4, 0.4)
                           : root.apiIsDownloading ? "#1976D2"
                           : root.isDownloading ? PgColors.primary : PgColors.primaryColorLightRev()
        trackColor: root.stored ? PgColors.grey(400) : Qt.rgba(0, 0, 0, 0.12)
        turning: root.isDownloading
    }

    AppLoading {
        anchors.centerIn: parent
        size: 34
        visible: root.active && root.waiting
    }

    IconImage {
        id: icon
        objectName: "downloadIcon"
        anchors.centerIn: parent
        width: 25
        height: 25
        sourceSize.width: 25
        sourceSize.height: 25
        source: root.stored ? "qrc:/assets/icons/download_done.svg"
                            : root.isDownloading ? "qrc:/assets/icons/pause.svg" : "qrc:/assets/icons/download.svg"
        color: root.stored ? PgColors.white_grey_color
                           : root.isDownloading ? PgColors.primary
                           : root.active ? PgColors.white_grey_color : PgColors.primaryColorLightRev(0.2)
        Behavior on source {
            SequentialAnimation {
                NumberAnimation { target: icon; property: "opacity"; to: 0; duration: 150 }
                PropertyAction {}
                NumberAnimation { target: icon; property: "opacity"; to: 1; duration: 150 }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !root.stored
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
