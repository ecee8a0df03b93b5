import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Pagora.Ui
import Pagora.Features

// Where the payment's return link lands: an orange backdrop with a white ticket that says whether
// the payment went through, whose it was and how much, and where to go next.
Page {
    id: page
    objectName: "paymentStatusScreen"

    required property PaymentStatusController controller

    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property real windowHeight: Window.height > 0 ? Window.height : height

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: "#FF7C09" }
            GradientStop { position: 1; color: "#F88B2D" }
        }
    }

    Item {
        id: ticket
        objectName: "paymentTicket"
        anchors.centerIn: parent
        width: page.width - 60
        height: page.windowHeight * 0.8

        readonly property real cutY: upper.y + upper.height + 12

        Rectangle {
            anchors.fill: parent
            radius: 15
            color: "white"
        }
        // The ticket's notches at the tear line.
        Repeater {
            model: 2
            Rectangle {
                required property int index
                width: 30
                height: 30
                radius: 15
                x: index === 0 ? -15 : ticket.width - 15
                y: ticket.cutY - 15
                color: "#FA8420"
            }
        }
        Shape {
            objectName: "paymentTearLine"
            x: 20
            y: ticket.cutY
            width: ticket.width - 40
            height: 2
            ShapePath {
                strokeColor: "#FFBDBDBD"
                strokeWidth: 2
                strokeStyle: ShapePath.DashLine
                dashPattern: [3, 3]
                startX: 0; startY: 1
                PathLine { x: ticket.width - 40; y: 1 }
            }
        }

        Column {
            id: upper
            x: 15
            y: 20
            width: ticket.width - 30
            spacing: 10

            PaymentStatusMark {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 180
                height: 180
                success: page.controller.success
            }
            Text {
                objectName: "paymentHeadline"
                width: parent.width
                text: page.controller.success ? "پرداخت شما با موفقیت انجام شد" : "پرداخت شما با مشکل مواجه شد"
                color: "#FF212121"
                font.family: PgColors.fontFamily
                font.pixelSize: 18
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        Flickable {
            x: 15
            y: ticket.cutY + 16
            width: ticket.width - 30
            height: ticket.height - y - 16
            contentHeight: lower.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: lower
                width: parent.width
                spacing: 12

                Column {
                    width: parent.width
                    spacing: 12
                    visible: page.controller.success

                    Text {
                        width: parent.width
                        text: "نام و نامخانوادگی"
                        color: "#FF9E9E9E"
                        font.family: PgColors.fontFamily
                        font.pixelSize: 13
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Text {
                        objectName: "paymentFullName"
                        width: parent.width
                        text: page.controller.fullName.length > 0 ? page.controller.fullName : "—"
                        color: "#FF212121"
                        font.family: PgColors.fontFamily
                        font.pixelSize: 15
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "paymentAmount"
                        width: parent.width
                        visible: text.length > 0
                        text: page.controller.amountText
                        color: "#FF212121"
                        font.family: PgColors.fontFamily
                        font.pixelSize: 18
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                    }
                    CustomButton {
                        objectName: "paymentShowBooks"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, page.windowWidth * 0.8)
                        height: 44
                        fontSize: 14
                        text: "مشاهده کتابها"
                        onActivated: page.controller.showBooks()
                    }
                }

                Column {
                    width: parent.width
                    spacing: 12
                    visible: !page.controller.success

                    Text {
                        objectName: "paymentFailureNote"
                        width: parent.width
                        text: "در صورتیکه پول از حساب شما کسر شده (طبق قوانین بانکی کشور) مبلغ حداکثر تا ۷۲ ساعت به حساب شما باز میگردد."
                        color: "#FF424242"
                        font.family: PgColors.fontFamily
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    CustomButton {
                        objectName: "paymentBackToBasket"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, page.windowWidth * 0.8)
                        height: 44
                        fontSize: 14
                        text: "بازگشت به سبد خرید"
                        onActivated: page.controller.backToBasket()
                    }
                    CustomButton {
                        objectName: "paymentSupport"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, page.windowWidth * 0.8)
                        height: 44
                        fontSize: 14
                        color: "#FF06587E"
                        text: "تماس با پشتیبانی"
                        onActivated: page.controller.contactSupport()
                    }
                }
            }
        }
    }
}
