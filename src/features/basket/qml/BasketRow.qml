import QtQuick
import QtQuick.Controls
import Pagora.Ui

// One basket line: the cover tile, then title, authors, purchase kind and price, with the delete
// mark at the far end. Slides in and fades in, later rows a little after earlier ones.
Item {
    id: row
    objectName: "basketRow"

    required property int index
    required property string title
    required property string authors
    required property string kindTitle
    required property string priceText
    required property string coverPath
    property int tileColumns: 4
    property string unitText: ""

    signal coverTapped()
    signal deleteTapped()

    readonly property real tileHeight: height - 30
    readonly property real tileWidth: Math.min(150, tileHeight * 0.715)

    opacity: 0
    transform: Translate { id: slide; y: 30 }

    ParallelAnimation {
        id: entrance
        running: true
        SequentialAnimation {
            // A row being taken out of the list has index -1 for a moment.
            PauseAnimation { duration: Math.max(0, row.index) * 100 }
            ParallelAnimation {
                NumberAnimation { target: row; property: "opacity"; to: 1; duration: 500; easing.type: Easing.OutCubic }
                NumberAnimation { target: slide; property: "y"; to: 0; duration: 500; easing.type: Easing.OutCubic }
            }
        }
    }

    Books {
        id: cover
        objectName: "basketCover"
        // Anchored, not placed by x, so the cover follows the reading direction (right in Persian).
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.top: parent.top
        anchors.topMargin: 15
        width: row.tileWidth
        height: row.tileHeight
        columns: row.tileColumns
        path: row.coverPath
        onClicked: row.coverTapped()
    }

    Column {
        anchors.left: cover.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.top: cover.top
        anchors.bottom: cover.bottom
        spacing: 6

        Text {
            objectName: "basketTitle"
            width: parent.width
            text: row.title
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "basketAuthors"
            width: parent.width
            text: row.authors
            color: PgColors.white_grey_color
            font.family: PgColors.fontFamily
            font.pixelSize: 11
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "basketKind"
            width: parent.width
            text: row.kindTitle
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 11
            font.bold: true
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    Row {
        anchors.left: cover.right
        anchors.leftMargin: 12
        anchors.bottom: cover.bottom
        spacing: 6
        Text {
            objectName: "basketPrice"
            anchors.baseline: unit.baseline
            text: row.priceText
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 15
        }
        Text {
            id: unit
            text: row.unitText
            color: PgColors.white_grey_color
            font.family: PgColors.fontFamily
            font.pixelSize: 11
        }
    }

    ToolButton {
        objectName: "basketDelete"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.bottom: cover.bottom
        anchors.bottomMargin: -8
        icon.source: "qrc:/assets/icons/trash.svg"
        icon.color: "#FFE53935"
        icon.width: 22
        icon.height: 22
        Accessible.name: "delete"
        onClicked: row.deleteTapped()
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        height: 1
        color: PgColors.dividerColor
    }
}
