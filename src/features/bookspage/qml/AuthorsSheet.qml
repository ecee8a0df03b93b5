pragma ComponentBehavior: Bound

import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// Every author of the book with the role: a sheet from the bottom; rows are only read.
Popup {
    id: sheet
    objectName: "authorsSheet"

    required property BooksPageController controller

    parent: Overlay.overlay
    modal: true
    // The page behind goes darker in both themes (the dark theme's own veil is a light one).
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    visible: sheet.controller.authorsSheetOpen
    onClosed: sheet.controller.closeAuthors()
    x: ((parent ? parent.width : 0) - width) / 2
    y: (parent ? parent.height : 0) - height
    width: Math.min(parent ? parent.width : 400, 680)
    // As high as its rows, stated: left to the popup, the height came out 0 in the client's
    // window and the rows were drawn below it.
    height: authorsColumn.height
    padding: 0
    background: Rectangle {
        color: PgColors.cardColor
        radius: 15
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 15
            color: parent.color
        }
    }

    // Rows placed by their index rather than by a Column, whose layout waits for a frame that a
    // sheet opened out of sight may not have had: its height stayed at its paddings.
    Item {
        id: authorsColumn
        width: sheet.width
        height: authorRepeater.count * 50 + 16

        Repeater {
            id: authorRepeater
            model: sheet.controller.authors
            delegate: Item {
                id: author
                required property int index
                required property string label
                required property string value
                objectName: "authorRow"
                y: 8 + author.index * 50
                width: sheet.width
                height: 50
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        text: author.label
                        color: PgColors.white_grey_color
                        font.family: PgColors.fontFamily
                        font.pixelSize: 13
                    }
                    Text {
                        text: author.value
                        color: PgColors.textColor
                        font.family: PgColors.fontFamily
                        font.pixelSize: 13
                        font.bold: true
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: PgColors.dividerColor
                }
            }
        }
    }
}
