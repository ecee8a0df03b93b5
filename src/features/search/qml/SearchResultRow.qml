import QtQuick
import Pagora.Ui

// One quick-search result: the cover tile beside the title, the authors, the publisher and the
// ISBN, the query's words highlighted. The whole row opens the book.
Item {
    id: row

    required property int index
    required property string token
    required property string cover
    required property string titleText
    required property string authorsText
    required property string publisherText
    required property string isbnText

    signal openBook(string token)

    objectName: "searchRow_" + row.index
    opacity: 0
    transform: Translate { id: shift; y: 50 }
    Component.onCompleted: appear.start()

    SequentialAnimation {
        id: appear
        PauseAnimation { duration: Math.min(Math.max(row.index, 0) % 12, 8) * 100 }
        ParallelAnimation {
            NumberAnimation { target: row; property: "opacity"; to: 1; duration: 500 }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: 500 }
        }
    }

    MouseArea {
        objectName: "searchRowTap"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.openBook(row.token)
    }

    Books {
        id: tile
        objectName: "searchRowCover"
        // Anchored, not placed by x: anchors follow the right-to-left mirroring, x does not.
        anchors.left: parent.left
        anchors.leftMargin: 15
        y: 15
        height: row.height - 30
        width: height * 0.725
        path: row.cover
        onClicked: row.openBook(row.token)
    }

    Column {
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 15
        y: 15
        spacing: 4

        Text {
            objectName: "searchRowTitle"
            width: parent.width
            text: row.titleText
            textFormat: Text.StyledText
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 13
            font.weight: 600
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "searchRowAuthors"
            width: parent.width
            text: row.authorsText
            textFormat: Text.StyledText
            color: PgColors.isDark ? Qt.rgba(1, 1, 1, 0.54) : Qt.rgba(0, 0, 0, 0.54)
            font.family: PgColors.fontFamily
            font.pixelSize: 10
            font.weight: 600
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    Column {
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        spacing: 2
        Text {
            objectName: "searchRowPublisher"
            width: parent.width
            text: row.publisherText
            textFormat: Text.StyledText
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 11
            font.weight: 600
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "searchRowIsbn"
            width: parent.width
            text: row.isbnText
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 11
            font.bold: true
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: PgColors.dividerColor
    }
}
