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

    // The only child: the sheet takes its height.
    Column {
        width: sheet.width
        topPadding: 8
        bottomPadding: 8

        Repeater {
            model: sheet.controller.authors
            delegate: Item {
                id: author
                required property string label
                required property string value
                objectName: "authorRow"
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
