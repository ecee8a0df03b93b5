import QtQuick
import Pagora.Ui
import Qt5Compat.GraphicalEffects

// One line of a payment: cover, title, publisher and price; the state and kind labels; and the
// payment's invoice under a heading.
Column {
    id: block
    objectName: "orderBlock"

    required property string title
    required property string publisher
    required property string priceText
    required property string stateLabel
    required property string typeLabel
    required property string coverPath
    required property string invoiceSum
    required property string invoiceOff
    required property string invoicePaid

    readonly property color blue: "#FF06587E"
    // The invoice heading and its lines: the dark blue would not read on the dark theme's grey.
    readonly property color headingBlue: PgColors.isDark ? "#FF6CB8DE" : blue

    spacing: 10
    padding: 8

    Row {
        spacing: 12
        Item {
            width: 130
            height: 200
            CachImage {
                id: cover
                objectName: "orderCover"
                anchors.fill: parent
                path: block.coverPath
                layer.enabled: true
                layer.effect: OpacityMask {
                    maskSource: Rectangle {
                        width: cover.width
                        height: cover.height
                        radius: 15
                    }
                }
            }
        }
        Item {
            width: block.width - 130 - 12 - 16
            height: 200
            Column {
                width: parent.width
                spacing: 8
                Text {
                    objectName: "orderTitle"
                    width: parent.width
                    text: block.title
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "orderPublisher"
                    width: parent.width
                    text: block.publisher
                    color: PgColors.white_grey_color
                    font.family: PgColors.fontFamily
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Text {
                objectName: "orderPrice"
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                text: block.priceText
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
                font.bold: true
            }
        }
    }

    // Rows as wide as the block, so that right to left they start at its right edge.
    Row {
        width: block.width - 16
        spacing: 8
        Rectangle {
            width: stateText.implicitWidth + 10
            height: stateText.implicitHeight + 10
            radius: 10
            color: block.blue
            Text {
                id: stateText
                objectName: "orderState"
                anchors.centerIn: parent
                text: block.stateLabel
                color: "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 12
            }
        }
        Rectangle {
            width: typeText.implicitWidth + 10
            height: typeText.implicitHeight + 10
            radius: 10
            color: PgColors.primary
            Text {
                id: typeText
                objectName: "orderType"
                anchors.centerIn: parent
                text: block.typeLabel
                color: "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 12
            }
        }
    }

    Row {
        width: block.width - 16
        spacing: 8
        Rectangle { width: (parent.width - heading.width - 16) / 2; height: 2; color: block.headingBlue; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: heading
            objectName: "invoiceHeading"
            text: "صورتحساب"
            color: block.headingBlue
            font.family: PgColors.fontFamily
            font.pixelSize: 13
            font.bold: true
        }
        Rectangle { width: (parent.width - heading.width - 16) / 2; height: 2; color: block.headingBlue; anchors.verticalCenter: parent.verticalCenter }
    }

    Row {
        width: block.width - 16
        spacing: 30
        Column {
            spacing: 6
            Repeater {
                model: ["مبلغ کل سبد: ", "کل تخفیف:", "کل مبلغ پرداختی:"]
                Text {
                    required property string modelData
                    required property int index
                    text: modelData
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                    font.bold: index === 2
                }
            }
        }
        Column {
            spacing: 6
            Text {
                objectName: "invoiceSum"
                anchors.right: parent.right
                text: block.invoiceSum
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
            }
            Text {
                objectName: "invoiceOff"
                anchors.right: parent.right
                text: block.invoiceOff
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
            }
            Text {
                objectName: "invoicePaid"
                anchors.right: parent.right
                text: block.invoicePaid
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
                font.bold: true
            }
        }
    }
}
