import QtQuick
import Pagora.Features
import QtQuick.Controls.impl
import Pagora.Ui

// One book of the grid: its cover, and at the bottom the read button over a dark panel with the
// download and delete buttons.
Item {
    id: cell
    objectName: "libraryGridItem" + cell.index

    required property int index
    required property string bookToken
    required property string cover
    required property double downloadProgress
    required property bool isDownloading
    required property bool apiIsDownloading
    required property double apiDownloadProgress
    required property bool isStored
    required property LibraryController controller
    property int columns: 2

    signal deleteRequested(int row)

    opacity: 0
    scale: 0.5
    Component.onCompleted: appear.start()
    SequentialAnimation {
        id: appear
        PauseAnimation { duration: (cell.index % 12) * 40 }
        ParallelAnimation {
            NumberAnimation { target: cell; property: "opacity"; to: 1; duration: 375 }
            NumberAnimation { target: cell; property: "scale"; to: 1; duration: 375; easing.type: Easing.OutCubic }
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: 7.5

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: PgColors.dividerColor
        }
        CachImage {
            anchors.fill: parent
            path: cell.cover
        }

        HoverHandler {
            onHoveredChanged: if (hovered) cell.controller.updateLocation(cell.index)
        }

        // The action area at the bottom of the cell.
        Item {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 110

            Rectangle {
                id: panel
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 70
                radius: 7
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.12) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
                }

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 8
                    spacing: 8

                    DownloadButton {
                        objectName: "downloadButton" + cell.index
                        anchors.verticalCenter: parent.verticalCenter
                        progress: cell.downloadProgress
                        isDownloading: cell.isDownloading
                        apiIsDownloading: cell.apiIsDownloading
                        apiDownloadProgress: cell.apiDownloadProgress
                        onTapped: cell.controller.downloadTapped(cell.index)
                    }

                    // Shown as soon as one page is stored.
                    Rectangle {
                        objectName: "deleteButton" + cell.index
                        anchors.verticalCenter: parent.verticalCenter
                        visible: cell.downloadProgress > 0
                        width: 46
                        height: 46
                        radius: 23
                        color: PgColors.primary
                        IconImage {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            sourceSize.width: 24
                            sourceSize.height: 24
                            source: "qrc:/assets/icons/delete_forever.svg"
                            color: "white"
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: cell.deleteRequested(cell.index)
                        }
                    }
                }
            }

            BookActionButton {
                objectName: "readButton" + cell.index
                anchors.horizontalCenter: parent.horizontalCenter
                // At the top of the 110 action area: it reaches 16 into the panel, just above the
                // panel's buttons, so a narrow cell never puts it over the delete button.
                anchors.top: parent.top
                dimmed: !cell.controller.isConnected && cell.downloadProgress === 0
                onPressed: cell.controller.readBook(cell.index)
            }
        }
    }
}
