import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui

// One bookmarked book: cover, title, authors, the price and a red delete mark at the far end.
Item {
    id: row

    required property int index
    required property string token
    required property string cover
    required property string title
    required property string authors
    required property string price
    property real tileWidth: 100

    signal openBook(string token)
    signal remove(string token)

    objectName: "bookmarkRow_" + row.index
    opacity: 0
    transform: Translate { id: shift; y: 30 }
    Component.onCompleted: appear.start()

    SequentialAnimation {
        id: appear
        PauseAnimation { duration: Math.min(Math.max(row.index, 0), 8) * 100 }
        ParallelAnimation {
            NumberAnimation { target: row; property: "opacity"; to: 1; duration: 500 }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: 500 }
        }
    }

    MouseArea {
        objectName: "bookmarkRowTap"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.openBook(row.token)
    }

    Books {
        id: tile
        // Anchored, not placed by x: anchors follow the right-to-left mirroring, x does not.
        anchors.left: parent.left
        anchors.leftMargin: 15
        y: 15
        width: row.tileWidth
        height: row.height - 30
        path: row.cover
        onClicked: row.openBook(row.token)
    }

    Column {
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 15
        y: 15
        spacing: 10
        Text {
            objectName: "bookmarkRowTitle"
            width: parent.width
            text: row.title
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 12
            font.weight: 600
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "bookmarkRowAuthors"
            width: parent.width
            text: row.authors
            color: PgColors.white_grey_color
            font.family: PgColors.fontFamily
            font.pixelSize: 11
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    Item {
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        height: 36
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                id: priceText
                objectName: "bookmarkRowPrice"
                text: row.price
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
            Text {
                anchors.baseline: priceText.baseline
                text: Shell.Translate.translate("unitBig")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 14
            }
        }
        ToolButton {
            objectName: "bookmarkRemove"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/assets/icons/trash.svg"
            icon.color: "#FFE53935"
            icon.width: 22
            icon.height: 22
            onClicked: row.remove(row.token)
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: PgColors.dividerColor
    }
}
