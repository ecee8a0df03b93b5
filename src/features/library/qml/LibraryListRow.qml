import QtQuick
import Pagora.Features
import Pagora.Ui

// One book of the list: the cover and beside it the title, the authors and the expiry chip.
Item {
    id: row
    objectName: "libraryListRow" + row.index

    required property int index
    required property string title
    required property string authors
    required property string cover
    required property bool hasExpire
    required property int expireDays
    required property LibraryController controller
    property real windowWidth: 400
    property int columns: 2
    property real rowHeight: 180

    width: windowWidth
    height: rowHeight

    opacity: 0
    transform: Translate { id: shift; y: 50 }
    Component.onCompleted: appear.start()
    SequentialAnimation {
        id: appear
        PauseAnimation { duration: Math.min(Math.max(row.index, 0), 20) * 100 }
        ParallelAnimation {
            NumberAnimation { target: row; property: "opacity"; to: 1; duration: 500 }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: 500; easing.type: Easing.OutCubic }
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: 15

        Item {
            id: coverBox
            anchors.left: parent.left
            anchors.top: parent.top
            width: row.windowWidth / row.columns - 30
            height: Math.min(parent.height, width / 0.715)
            Rectangle {
                anchors.fill: parent
                radius: 7
                color: PgColors.dividerColor
            }
            CachImage {
                anchors.fill: parent
                path: row.cover
            }
        }

        Item {
            anchors.left: coverBox.right
            anchors.leftMargin: 15
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom

            Text {
                id: titleText
                objectName: "libraryListTitle"
                width: parent.width
                text: row.title
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                anchors.top: titleText.bottom
                anchors.topMargin: 10
                width: parent.width
                text: row.authors
                color: PgColors.primaryColorLightRev()
                font.family: PgColors.fontFamily
                font.pixelSize: 11
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            ExpireDate {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                visible: row.hasExpire
                days: row.expireDays
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: PgColors.dividerColor
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.controller.openFromList(row.index)
    }
}
