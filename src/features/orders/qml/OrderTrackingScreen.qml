import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui
import Pagora.Features

// The user's payments, one card each with its lines and invoice.
Page {
    id: page
    objectName: "orderTrackingScreen"

    required property OrderTrackingController controller

    readonly property int state_: controller.screenState

    background: Rectangle { color: PgColors.backgroundColor }

    header: Rectangle {
        objectName: "ordersBar"
        height: 65
        color: PgColors.primary

        CustomBackButton {
            anchors.verticalCenter: parent.verticalCenter
            anchors.top: undefined
            anchors.topMargin: 0
            icon.color: "white"
        }
        Text {
            objectName: "ordersBarTitle"
            anchors.centerIn: parent
            text: Shell.Translate.translate("OrderTracking")
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 16
        }
        // The logo in white: its own orange would vanish into the bar.
        IconImage {
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            height: 34
            width: 34
            source: "qrc:/assets/images/pagora_logo.svg"
            sourceSize.width: 68
            sourceSize.height: 68
            fillMode: Image.PreserveAspectFit
            color: "white"
        }
    }

    ListLoading {
        anchors.fill: parent
        anchors.topMargin: 15
        visible: page.state_ === OrderTrackingController.Loading
    }

    EmptyList {
        objectName: "ordersEmpty"
        anchors.fill: parent
        visible: page.state_ === OrderTrackingController.Empty || page.state_ === OrderTrackingController.Error
        title: page.state_ === OrderTrackingController.Error ? "خطایی رخ داده است" : "سفارش فعالی وجود ندارد"
    }

    ListView {
        id: list
        objectName: "ordersList"
        anchors.fill: parent
        visible: page.state_ === OrderTrackingController.Success
        model: page.controller.payments
        spacing: 0
        ScrollBar.vertical: ScrollBar {}
        delegate: PaymentCard {
            width: list.width
        }
    }
}
