pragma ComponentBehavior: Bound

import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Ui

// The buy options: a sheet from the bottom with one row per form the book is offered in.
Popup {
    id: sheet
    objectName: "buyOptionsSheet"

    required property BooksPageController controller

    parent: Overlay.overlay
    modal: true
    // The page behind goes darker in both themes (the dark theme's own veil is a light one).
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    visible: sheet.controller.buySheetOpen
    onClosed: sheet.controller.closeBuyOptions()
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

        Repeater {
            model: sheet.controller.buyOptions
            delegate: Item {
                id: option
                required property int index
                required property int option
                required property string title
                required property string price
                required property string mark
                required property bool selected
                required property bool loading
                objectName: "buyOption_" + option.option
                width: sheet.width
                height: 60

                // The chosen row in the primary colour; the first row keeps the sheet's round top.
                Rectangle {
                    anchors.fill: parent
                    visible: option.selected
                    color: PgColors.primary
                    radius: option.index === 0 ? 15 : 0
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: parent.height / 2
                        color: parent.color
                    }
                }

                Item {
                    id: markBox
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30

                    AppLoading {
                        objectName: "buyOptionSpinner"
                        anchors.centerIn: parent
                        size: 30
                        color: option.selected ? "white" : PgColors.primary
                        visible: option.loading
                    }
                    // A calendar page with the months (or the mark of owning for good) ...
                    Rectangle {
                        anchors.fill: parent
                        visible: !option.loading && option.mark !== "book"
                        radius: 5
                        color: "transparent"
                        border.width: 2
                        border.color: option.selected ? "white" : PgColors.primary
                        Rectangle {
                            width: parent.width
                            height: 7
                            radius: 3
                            color: option.selected ? "white" : PgColors.primary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 1
                            text: option.mark === "forever" ? "∞" : option.mark
                            color: option.selected ? "white" : PgColors.primary
                            font.family: PgColors.fontFamily
                            font.pixelSize: option.mark === "forever" ? 15 : 11
                            font.bold: true
                        }
                    }
                    // ... or a book for the printed copy.
                    IconImage {
                        anchors.fill: parent
                        visible: !option.loading && option.mark === "book"
                        source: "qrc:/assets/icons/book.svg"
                        color: option.selected ? "white" : PgColors.primary
                    }
                }

                Text {
                    objectName: "buyOptionTitle"
                    anchors.left: markBox.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.title
                    color: option.selected ? "white" : PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    objectName: "buyOptionPrice"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.price
                    color: option.selected ? "white" : PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: PgColors.dividerColor
                    visible: option.index < sheet.controller.buyOptions.count - 1
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: sheet.controller.chooseOption(option.option)
                }
            }
        }
    }
}
