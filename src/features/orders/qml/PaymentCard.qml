import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Ui
import Pagora.Features

// One payment: an expandable card (open at first) whose header shows the date and the time, and
// whose body holds one block per line of the payment.
Item {
    id: card
    objectName: "paymentCard"

    required property string dateText
    required property string timeText
    required property OrderLinesModel orders

    property bool expanded: true

    implicitHeight: frame.height + 30

    Rectangle {
        id: frame
        x: 15
        y: 15
        width: card.width - 30
        height: head.height + (card.expanded ? body.height + 8 : 0)
        radius: 10
        color: PgColors.cardColor
        border.color: PgColors.dividerColor
        clip: true

        Rectangle {
            id: head
            objectName: "paymentCardHeader"
            width: parent.width
            height: 52
            radius: 10
            color: card.expanded ? "transparent" : "#FF06587E"

            Text {
                objectName: "paymentDate"
                anchors.left: parent.left
                anchors.leftMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                text: card.dateText
                color: card.expanded ? PgColors.textColor : "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
            Text {
                objectName: "paymentTime"
                anchors.right: arrow.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: card.timeText
                color: card.expanded ? PgColors.textColor : "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
            IconImage {
                id: arrow
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                source: "qrc:/assets/icons/chevron_down.svg"
                color: card.expanded ? PgColors.textColor : "white"
                rotation: card.expanded ? 180 : 0
            }
            MouseArea {
                objectName: "paymentCardToggle"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.expanded = !card.expanded
            }
        }

        Column {
            id: body
            y: head.height
            x: 8
            width: parent.width - 16
            visible: card.expanded
            spacing: 8
            Repeater {
                model: card.orders
                delegate: OrderBlock {
                    width: body.width
                }
            }
        }
    }
}
