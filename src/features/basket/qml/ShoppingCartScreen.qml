import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui
import Pagora.Features

// The basket: the lines the user chose to buy, each removable, with a button on to checkout.
// The content is centred and at most 680 wide; pulling the list down fetches it again.
Page {
    id: page
    objectName: "shoppingCartScreen"

    required property ShoppingCartController controller

    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property int rowHeight: controller.rowHeight(windowWidth)
    readonly property int tileColumns: controller.tileColumns(windowWidth)
    readonly property real contentSpan: Math.min(width, controller.contentWidth(windowWidth))
    readonly property int state_: controller.screenState
    readonly property bool showList: state_ === ShoppingCartController.Success && controller.lines.count > 0
    readonly property bool showEmpty: state_ === ShoppingCartController.Empty
                                      || (state_ === ShoppingCartController.Success && controller.lines.count === 0)

    background: Rectangle { color: PgColors.backgroundColor }

    header: Rectangle {
        objectName: "basketBar"
        height: 65
        color: PgColors.primary

        CustomBackButton {
            anchors.verticalCenter: parent.verticalCenter
            anchors.top: undefined
            anchors.topMargin: 0
            icon.color: "white"
        }
        Text {
            objectName: "basketBarTitle"
            anchors.centerIn: parent
            text: Shell.Translate.translate("Basket")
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

    Item {
        id: content
        objectName: "basketContent"
        width: page.contentSpan
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        ListLoading {
            anchors.fill: parent
            anchors.topMargin: 15
            visible: page.state_ === ShoppingCartController.Loading
            rowHeight: page.rowHeight - 30
        }

        ErrorList {
            id: errorView
            anchors.fill: parent
            visible: page.state_ === ShoppingCartController.Error
            onDragEnded: if (contentY < -60) page.controller.pullToRefresh()
            Text {
                objectName: "basketError"
                text: page.controller.errorMessage.length > 0 ? page.controller.errorMessage : "خطایی رخ داد"
                color: PgColors.white_black_color
                font.family: PgColors.fontFamily
                font.pixelSize: 13
            }
        }

        Flickable {
            id: emptyView
            objectName: "basketEmpty"
            anchors.fill: parent
            visible: page.showEmpty
            contentHeight: Math.max(height + 1, emptyColumn.height)
            onDragEnded: if (contentY < -60) page.controller.pullToRefresh()

            Column {
                id: emptyColumn
                width: parent.width
                y: Math.max(0, (emptyView.height - height) / 2)
                spacing: 16
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 200
                    height: width * sourceSize.height / Math.max(1, sourceSize.width)
                    source: "qrc:/assets/images/empty_cart.png"
                    fillMode: Image.PreserveAspectFit
                }
                DottedBox {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(emptyText.implicitWidth + 32, emptyColumn.width - 32)
                    height: emptyText.height + 20
                    radius: 7
                    strokeColor: PgColors.white_grey_color
                    Text {
                        id: emptyText
                        objectName: "basketEmptyText"
                        anchors.centerIn: parent
                        width: parent.width - 32
                        text: "سبدخرید شما خالی است. کتابهای انتخاب شده شما در این قسمت نمایش داده میشوند\nبرای بارگذاری مجدد، صفحه را پایین بکشید"
                        color: PgColors.white_black_color
                        font.family: PgColors.fontFamily
                        font.pixelSize: 12
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        ListView {
            id: list
            objectName: "basketList"
            anchors.fill: parent
            visible: page.showList
            model: page.controller.lines
            footer: Item { width: 1; height: 70 }
            onDragEnded: if (contentY < -60) page.controller.pullToRefresh()
            ScrollBar.vertical: ScrollBar {}

            delegate: BasketRow {
                width: list.width
                height: page.rowHeight
                tileColumns: page.tileColumns
                unitText: Shell.Translate.translate("unitBig")
                onCoverTapped: page.controller.bookOntap(index)
                onDeleteTapped: page.controller.removeFromBasket(index)
            }
        }
    }

    CustomButton {
        objectName: "basketContinue"
        visible: page.showList
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: page.windowWidth > 500 ? 450 : page.width
        height: 44
        fontSize: 17
        text: Shell.Translate.translate("Continue")
        loading: page.controller.removing
        onActivated: page.openCheckout()
    }

    Loader {
        id: checkout
        objectName: "checkoutLoader"
        anchors.fill: parent
    }

    Connections {
        target: checkout.item
        ignoreUnknownSignals: true
        function onFinished() { checkout.source = "" }
    }

    function openCheckout() {
        if (!controller.canContinue() || checkout.status !== Loader.Null)
            return
        checkout.setSource(controller.checkoutSheet,
                           { controller: controller.checkoutController(), basket: controller.basketJson })
    }
}
