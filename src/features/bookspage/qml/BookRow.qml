pragma ComponentBehavior: Bound

import QtQuick
import Pagora.Features
import Pagora.Ui

// A heading and a horizontal row of cover tiles (150 high, 110 wide); a spinner while its list
// loads, nothing when the list is empty.
Column {
    id: row

    property string title: ""
    property BookTilesModel books: null
    property bool loading: false

    signal openBook(string token)

    spacing: 8

    AppLoading {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: row.loading
        size: 26
    }

    Text {
        visible: !row.loading && row.books !== null && row.books.count > 0
        text: row.title
        color: PgColors.textColor
        font.family: PgColors.fontFamily
        font.pixelSize: 15
        font.bold: true
    }

    ListView {
        id: list
        objectName: "bookRowList"
        visible: !row.loading && row.books !== null && row.books.count > 0
        width: row.width
        height: 150
        orientation: ListView.Horizontal
        spacing: 10
        clip: true
        model: row.books
        delegate: Books {
            id: tile
            required property int index
            required property string token
            required property string cover
            objectName: "bookRowTile_" + tile.index
            width: 110
            height: 150
            path: tile.cover
            opacity: 0
            transform: Translate { id: shift; x: 50 }
            Component.onCompleted: appear.start()
            onClicked: row.openBook(tile.token)
            SequentialAnimation {
                id: appear
                PauseAnimation { duration: Math.min(Math.max(tile.index, 0), 8) * 100 }
                ParallelAnimation {
                    NumberAnimation { target: tile; property: "opacity"; to: 1; duration: 500 }
                    NumberAnimation { target: shift; property: "x"; to: 0; duration: 500 }
                }
            }
        }
    }
}
