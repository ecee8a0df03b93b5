import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Shell
import Pagora.Ui

// The home screen: the tab pages under a top band with the tab's title and the logo, the floating
// store search, the offline badge, the go-to-top button and the bottom tab bar. Each tab page is
// the tab's own navigator, so what is opened inside a tab stays there when tabs switch.
Page {
    id: page
    objectName: "tabBarScreen"

    required property TabBarController controller

    readonly property bool showAppBar: page.controller.showAppBar

    background: Rectangle { color: PgColors.backgroundColor }

    // The system back action: inside a tab first, then the home screen's own rule.
    Shortcut {
        sequences: [StandardKey.Back, "Back"]
        enabled: Routing.root.currentRoute === "/Home"
        onActivated: page.controller.backPressed()
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: tabBar.top

        // The top band in the primary colour.
        Rectangle {
            objectName: "homeTopBand"
            anchors.left: parent.left
            anchors.right: parent.right
            height: page.showAppBar ? 65 : 0
            color: PgColors.primary
            Behavior on height { NumberAnimation { duration: 250 } }
        }

        // The tab's title at the start, the logo at the end.
        Item {
            objectName: "homeTitleRow"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 15
            anchors.rightMargin: 15
            y: page.showAppBar ? 18 : -60
            height: 30
            Behavior on y { NumberAnimation { duration: 250 } }

            Text {
                objectName: "homeTitle"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: page.controller.tabName
                color: "white"
                font.family: PgColors.fontFamily
                font.pixelSize: 17
                opacity: page.controller.titleVisible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 100 } }
            }

            IconImage {
                objectName: "homeLogo"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 30
                width: 30
                sourceSize.width: 30
                sourceSize.height: 30
                source: "qrc:/assets/images/pagora.svg"
                color: "white"
                opacity: page.controller.titleVisible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 100 } }
            }
        }

        // The tab pages; only the tab bar changes them.
        StackLayout {
            id: pages
            objectName: "homeTabPages"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height - topOffset
            currentIndex: page.controller.currentIndex

            property real topOffset: page.showAppBar ? 65 : 0
            Behavior on topOffset { NumberAnimation { duration: page.showAppBar ? 300 : 150 } }

            NavigatorStack {
                objectName: "profileTabStack"
                navigator: page.controller.profileNavigator
            }
            NavigatorStack {
                objectName: "libraryTabStack"
                navigator: page.controller.libraryNavigator
            }
            // The showcase has no page of its own: it opens the web store.
            Item { objectName: "showcaseTabPage" }
        }

        // The floating store search, as high as the window, while the top bar shows. The home
        // follows its focus (the title fades while the field has it) and its go-to-top flag.
        RouteHost {
            id: search
            objectName: "storeSearchHost"
            anchors.fill: parent
            route: "/StoreSearch"
            watch: ["titleVisible", "showGoTop"]
            visible: opacity > 0
            opacity: page.showAppBar ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
            onControllerPropertyChanged: (name, value) => {
                if (name === "titleVisible" && (value === true) !== page.controller.titleVisible)
                    page.controller.changeOpacity()
                else if (name === "showGoTop")
                    page.controller.setGoTop(value === true)
            }
        }

        DisconnectWidget {
            objectName: "offlineBadge"
            anchors.horizontalCenter: parent.horizontalCenter
            y: page.controller.isConnected ? -100 : 60
            Behavior on y { NumberAnimation { duration: 300 } }
        }

        // Back to the top of the store search list.
        RoundButton {
            objectName: "goTopButton"
            width: 50
            height: 50
            // Physical left, whatever the text direction.
            x: page.controller.goTop ? 20 : -100
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            Behavior on x { NumberAnimation { duration: 200 } }
            Material.background: PgColors.primary
            icon.source: "qrc:/assets/icons/arrow_up.svg"
            icon.color: "white"
            // The search field keeps the keyboard focus: taking it would close the search.
            focusPolicy: Qt.NoFocus
            onClicked: search.call("goToTop")
        }
    }

    // The bottom bar: three tabs, the chosen label bold and a size larger.
    Rectangle {
        id: tabBar
        objectName: "homeTabBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 50
        color: PgColors.bottomNavColor

        Rectangle {
            anchors.top: parent.top
            width: parent.width
            height: 1
            color: PgColors.dividerColor
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Repeater {
                model: page.controller.tabLabels

                delegate: Item {
                    id: tab
                    required property int index
                    required property string modelData
                    readonly property bool chosen: page.controller.currentIndex === tab.index
                    objectName: "homeTab" + tab.index
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    Column {
                        anchors.centerIn: parent
                        spacing: 2

                        IconImage {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 22
                            height: 22
                            sourceSize.width: 22
                            sourceSize.height: 22
                            source: ["qrc:/assets/icons/person.svg", "qrc:/assets/icons/book_open.svg",
                                     "qrc:/assets/icons/store.svg"][tab.index]
                            color: tab.chosen ? PgColors.primary : PgColors.white_grey_color
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tab.modelData
                            font.family: "IranSansNum"
                            font.pixelSize: tab.chosen ? 12 : 11
                            font.bold: tab.chosen
                            color: tab.chosen ? PgColors.primary : PgColors.white_grey_color
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page.controller.selectTab(tab.index)
                    }
                }
            }
        }
    }
}
