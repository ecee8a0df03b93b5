pragma ComponentBehavior: Bound

import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui

// The bookmarked books: a primary top bar, then the list (or its placeholder, or the empty view);
// pulling the list down fetches it again.
Page {
    id: page
    objectName: "bookmarkScreen"

    required property BookmarkController controller

    readonly property real windowWidth: page.Window.width > 0 ? page.Window.width : page.width
    readonly property real windowHeight: page.Window.height > 0 ? page.Window.height : page.height
    readonly property int columns: AppConfig.coverColumns(page.windowWidth)
    readonly property real rowHeight: page.windowWidth / page.columns - 20

    background: Rectangle { color: PgColors.backgroundColor }

    header: Rectangle {
        objectName: "bookmarkTopBar"
        height: 65
        color: PgColors.primary
        CustomBackButton {
            objectName: "bookmarkBack"
            icon.color: "white"
            anchors.topMargin: 10
        }
        Text {
            anchors.centerIn: parent
            text: Shell.Translate.translate("Bookmarks")
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 16
            font.bold: true
        }
        // The logo in white: its own orange would vanish into the bar.
        IconImage {
            objectName: "bookmarkLogo"
            anchors.right: parent.right
            anchors.rightMargin: 16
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
        objectName: "bookmarkLoading"
        anchors.fill: parent
        anchors.topMargin: 12
        visible: page.controller.isLoading
    }

    ListView {
        id: list
        objectName: "bookmarkList"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.windowWidth <= 700 ? page.width : 680
        visible: !page.controller.isLoading
        model: page.controller.bookmarks
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        // Room above the first row for the refresh mark while the list reloads. (A header
        // component cannot be made here: a bound component is refused outside its own context.)
        topMargin: page.controller.refreshing ? 50 : 0
        readonly property real offset: list.contentY - list.originY + list.topMargin
        onContentYChanged: {
            page.controller.scrollListener(list.offset, list.offset >= 0 && list.offset <= Math.max(0, list.contentHeight - list.height))
        }
        onDragEnded: if (list.offset < -70) page.controller.pullToRefresh()

        delegate: BookmarkRow {
            width: list.width
            height: page.rowHeight
            tileWidth: page.windowWidth / (page.columns + 1) - 20
            onOpenBook: (token) => page.controller.openBook(token)
            onRemove: (token) => page.controller.remove(token)
        }

        NumberAnimation {
            id: toTop
            target: list
            property: "contentY"
            to: list.originY
            duration: 200
            easing.type: Easing.InCubic
        }

        // The empty view: half the window's height less 200 from the top; pulling still refreshes.
        Column {
            objectName: "bookmarkEmpty"
            visible: page.controller.bookmarks.count === 0
            y: Math.max(16, page.windowHeight / 2 - 200) - list.contentY + list.originY
            width: list.width
            spacing: 16
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 110
                height: 110
                source: "qrc:/assets/images/profile_book.png"
                fillMode: Image.PreserveAspectFit
            }
            DottedBox {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(list.width - 32, emptyText.implicitWidth + 32)
                height: emptyText.implicitHeight + 24
                strokeColor: PgColors.white_grey_color
                Text {
                    id: emptyText
                    objectName: "bookmarkEmptyText"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, list.width - 64)
                    text: "صفحه کتابهای نشان شده شما خالی است. کتابهای انتخاب شده شما در این قسمت نمایش داده میشوند\nبرای بارگذاری مجدد، صفحه را پایین بکشید"
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }

    AppLoading {
        objectName: "bookmarkRefreshing"
        anchors.top: list.top
        anchors.topMargin: 12
        anchors.horizontalCenter: list.horizontalCenter
        size: 26
        visible: page.controller.refreshing
    }

    RoundButton {
        objectName: "bookmarkGoTop"
        visible: page.controller.goTop
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.margins: 20
        icon.source: "qrc:/assets/icons/chevron_down.svg"
        icon.color: "white"
        rotation: 180
        Material.background: PgColors.primary
        onClicked: toTop.start()
    }
}
