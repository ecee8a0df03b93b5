import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui
import Pagora.Features

// The checkout sheet over the basket: shipping details from the profile, the coupon, shipping
// cost and total, and the pay button. Slides up from the bottom; a tap outside closes it.
Item {
    id: sheet
    objectName: "checkoutSheet"

    required property ShoppingCartPayController controller
    required property var basket

    // The sheet has slid away and may be unloaded.
    signal finished()

    property bool closing: false
    readonly property bool amountUnknown: sheet.controller.amountProblem.length > 0

    readonly property real openY: sheet.height - panel.height

    function close() {
        if (closing)
            return
        closing = true
        openAnimation.stop()
        closeAnimation.from = panel.y
        closeAnimation.start()
    }

    NumberAnimation {
        id: openAnimation
        target: panel
        property: "y"
        to: sheet.openY
        duration: 250
        easing.type: Easing.OutCubic
        // Afterwards the sheet follows the window's size.
        onFinished: panel.y = Qt.binding(function() { return sheet.openY })
    }
    NumberAnimation {
        id: closeAnimation
        target: panel
        property: "y"
        to: sheet.height
        duration: 200
        easing.type: Easing.InCubic
        onFinished: sheet.finished()
    }

    Rectangle {
        objectName: "checkoutScrim"
        anchors.fill: parent
        color: "black"
        opacity: sheet.closing ? 0 : 0.45
        Behavior on opacity { NumberAnimation { duration: 250 } }
        MouseArea {
            anchors.fill: parent
            onClicked: sheet.close()
        }
    }

    Rectangle {
        id: panel
        objectName: "checkoutPanel"
        width: parent.width
        height: content.implicitHeight + 50
        y: sheet.height
        color: PgColors.cardColor
        // Only the upper corners are rounded: the lower ones are squared by this strip.
        radius: 15
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 15
            color: parent.color
        }

        // Presses on the sheet stay on it.
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            x: 25
            y: 25
            width: panel.width - 50
            spacing: 15

            CheckoutShippingRow {
                objectName: "checkoutCity"
                width: content.width
                label: Shell.Translate.translate("City")
                value: sheet.controller.city
                onEditRequested: sheet.controller.editProfile()
            }
            CheckoutShippingRow {
                objectName: "checkoutPostCode"
                width: content.width
                label: Shell.Translate.translate("PostCode")
                value: sheet.controller.postalCode
                onEditRequested: sheet.controller.editProfile()
            }
            CheckoutShippingRow {
                objectName: "checkoutAddress"
                width: content.width
                label: Shell.Translate.translate("Address")
                value: sheet.controller.address
                onEditRequested: sheet.controller.editProfile()
            }

            Rectangle { width: content.width; height: 1; color: PgColors.dividerColor }

            Item {
                width: content.width
                height: 40
                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: Shell.Translate.translate("DiscountCoupon") + " : "
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    DottedBox {
                        width: 125
                        height: 37
                        radius: 7
                        strokeColor: sheet.controller.couponApplied ? PgColors.primary : PgColors.white_black_color
                        TextField {
                            objectName: "checkoutCoupon"
                            anchors.fill: parent
                            anchors.margins: 2
                            background: null
                            placeholderText: Shell.Translate.translate("Code")
                            horizontalAlignment: TextInput.AlignHCenter
                            verticalAlignment: TextInput.AlignVCenter
                            topPadding: 0
                            bottomPadding: 0
                            font.family: PgColors.textFontFamily
                            font.pixelSize: 12
                            color: PgColors.textColor
                            text: sheet.controller.couponText
                            onTextEdited: sheet.controller.couponText = text
                        }
                    }
                    Button {
                        id: couponButton
                        objectName: "checkoutCouponCheck"
                        width: 40
                        height: 36
                        topInset: 0
                        bottomInset: 0
                        padding: 0
                        background: Rectangle {
                            radius: 7
                            color: sheet.controller.couponApplied ? PgColors.primary : PgColors.white_black_color
                        }
                        contentItem: Item {
                            AppLoading {
                                anchors.centerIn: parent
                                size: 18
                                color: "white"
                                visible: sheet.controller.couponChecking
                            }
                            IconImage {
                                objectName: "checkoutCouponMark"
                                anchors.centerIn: parent
                                width: 20
                                height: 20
                                visible: !sheet.controller.couponChecking
                                color: PgColors.isDark && !sheet.controller.couponApplied ? "black" : "white"
                                source: sheet.controller.couponApplied ? "qrc:/assets/icons/check.svg"
                                                                       : "qrc:/assets/icons/refresh.svg"
                                sourceSize.width: 40
                                sourceSize.height: 40
                            }
                        }
                        onClicked: sheet.controller.checkCoupon()
                    }
                }
            }

            Rectangle { width: content.width; height: 1; color: PgColors.dividerColor }

            // Rows as wide as the sheet, so that they start at its right edge (right to left).
            Row {
                width: content.width
                spacing: 6
                Text {
                    text: Shell.Translate.translate("TransportCost") + " : "
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    objectName: "checkoutTransport"
                    text: sheet.controller.transportText
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 15
                }
                Text {
                    text: Shell.Translate.translate("unitBig")
                    color: PgColors.white_grey_color
                    font.family: PgColors.fontFamily
                    font.pixelSize: 12
                }
            }

            Row {
                width: content.width
                spacing: 6
                Text {
                    text: Shell.Translate.translate("Total") + " : "
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                }
                // A basket whose amounts the service did not state: a word instead of a number.
                Text {
                    objectName: "checkoutAmountProblem"
                    visible: text.length > 0
                    width: content.width - 80
                    wrapMode: Text.WordWrap
                    text: sheet.controller.amountProblem
                    color: "#FFE53935"
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    objectName: "checkoutTotal"
                    visible: !sheet.amountUnknown
                    text: sheet.controller.totalText
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 15
                }
                // The amount before the coupon, a little apart from the one paid, struck through
                // across its whole width.
                Item {
                    visible: struck.visible
                    width: 6
                    height: 1
                }
                Text {
                    id: struck
                    objectName: "checkoutStruckTotal"
                    visible: text.length > 0
                    text: sheet.controller.struckTotalText
                    color: PgColors.white_grey_color
                    font.family: PgColors.fontFamily
                    font.pixelSize: 15
                    FontMetrics {
                        id: struckMetrics
                        font: struck.font
                    }
                    Rectangle {
                        objectName: "checkoutStrike"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        // Above the middle of the figures: the Persian zero is a dot there, and a
                        // line through it would read as no zero at all.
                        y: struck.baselineOffset - struckMetrics.xHeight * 1.0 - height / 2
                        height: 2
                        // The accent of the theme: black on light, white on dark.
                        color: PgColors.isDark ? "white" : PgColors.accentColor
                    }
                }
                Text {
                    visible: !sheet.amountUnknown
                    text: Shell.Translate.translate("unitBig")
                    color: PgColors.white_grey_color
                    font.family: PgColors.fontFamily
                    font.pixelSize: 12
                }
            }

            CustomButton {
                objectName: "checkoutPay"
                width: content.width
                height: 50
                radius: 7
                fontSize: 14
                text: Shell.Translate.translate("Pay")
                enabled: !sheet.amountUnknown
                loading: sheet.controller.transactionRunning
                onActivated: sheet.controller.submit()
            }

            // The system could not open the payment page: its address, to open by hand.
            Column {
                objectName: "checkoutNoBrowser"
                visible: sheet.controller.paymentAddress.length > 0
                width: content.width
                spacing: 8
                Text {
                    objectName: "checkoutNoBrowserText"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: "صفحه پرداخت در مرورگر باز نشد. این نشانی را در مرورگر خود باز کنید:"
                    color: "#FFE53935"
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                }
                TextEdit {
                    objectName: "checkoutPaymentAddress"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    textFormat: TextEdit.PlainText
                    text: sheet.controller.paymentAddress
                    color: PgColors.textColor
                    font.pixelSize: 12
                }
                CustomButton {
                    objectName: "checkoutCopyAddress"
                    width: 140
                    height: 40
                    fontSize: 13
                    text: "کپی نشانی"
                    onActivated: sheet.controller.copyPaymentAddress()
                }
            }
        }
    }

    Connections {
        target: sheet.controller
        function onCloseRequested() { sheet.close() }
    }

    Component.onCompleted: {
        controller.init(basket)
        openAnimation.start()
    }
}
