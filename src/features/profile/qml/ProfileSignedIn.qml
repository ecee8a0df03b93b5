import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Shell as Shell
import Pagora.Features
import Pagora.Ui

// The signed-in profile tab: the bar with the basket, the header with the picture and the name,
// the three reading figures, the two menus and the version. Pulling down past the top reloads.
Item {
    id: root
    objectName: "profileSignedIn"

    required property ProfileTabController controller
    readonly property bool loadingFigures: root.controller.extraLoading
    // How far the list must be pulled down before letting go reloads it.
    readonly property int pullDistance: 70

    Rectangle {
        id: bar
        objectName: "profileBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        z: 2
        color: PgColors.primary

        Text {
            objectName: "profileBarTitle"
            anchors.centerIn: parent
            text: Shell.Translate.translate("Profile")
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 16
            font.bold: true
        }

        ToolButton {
            id: basketButton
            objectName: "profileBasket"
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 6
            icon.source: "qrc:/assets/icons/basket.svg"
            icon.color: "white"
            onClicked: root.controller.openRoute("/ShoppingCartScreen")

            Rectangle {
                objectName: "profileBasketBadge"
                visible: root.controller.basketBadgeVisible
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: 4
                anchors.rightMargin: 2
                width: Math.max(18, badgeText.implicitWidth + 8)
                height: 18
                radius: 9
                color: "#FFE53935"
                Text {
                    id: badgeText
                    objectName: "profileBasketBadgeText"
                    anchors.centerIn: parent
                    text: Shell.Translate.replaceFarsiNumber(root.controller.basketCount)
                    color: "white"
                    font.family: PgColors.fontFamily
                    font.pixelSize: 10
                }
            }
        }
    }

    Flickable {
        id: flick
        objectName: "profileList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 30
        boundsBehavior: Flickable.DragOverBounds
        clip: true

        onDragEnded: if (flick.contentY < -root.pullDistance) root.controller.reload()

        // The pull-to-refresh mark above the content.
        AppLoading {
            objectName: "profilePullMark"
            anchors.horizontalCenter: parent.horizontalCenter
            y: -Math.min(-flick.contentY, root.pullDistance) + 10
            size: 26
            visible: flick.contentY < -10
            running: visible
        }

        ColumnLayout {
            id: body
            width: flick.width
            spacing: 0

            // The header: primary colour with its lower corners rounded.
            Item {
                id: header
                objectName: "profileHeader"
                Layout.fillWidth: true
                Layout.preferredHeight: 250
                clip: true

                Rectangle {
                    y: -130
                    width: parent.width
                    height: parent.height + 130
                    radius: 130
                    color: PgColors.primary
                }

                Column {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 16
                    spacing: 8

                    ProfileAvatar {
                        objectName: "profileAvatar"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 120
                        height: 120
                        source: CoverCache.sourceFrom(CoverCache.imageBase, root.controller.imagePath)
                        onClicked: root.controller.openRoute("/EditProfile")
                    }

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 4
                        Text {
                            objectName: "profileUserTitle"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.controller.userTitle
                            color: "white"
                            font.family: PgColors.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                        }
                        ToolButton {
                            objectName: "profileEdit"
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: 32
                            implicitHeight: 32
                            icon.source: "qrc:/assets/icons/edit.svg"
                            icon.color: "white"
                            icon.width: 16
                            icon.height: 16
                            onClicked: root.controller.openRoute("/EditProfile")
                        }
                    }

                    Text {
                        objectName: "profilePhone"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Shell.Translate.replaceFarsiNumber(root.controller.phone)
                        color: "white"
                        font.family: PgColors.fontFamily
                        font.pixelSize: 12
                    }
                }
            }

            // The three reading figures; a tap opens the library tab.
            RowLayout {
                objectName: "profileFigures"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 10

                Repeater {
                    model: [
                        { name: "profilePages", caption: "صفحات" },
                        { name: "profileBooks", caption: "کتابها" },
                        { name: "profileHighlights", caption: "هایلایتها" }
                    ]
                    ProfileFigure {
                        required property var modelData
                        required property int index
                        objectName: modelData.name
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        caption: modelData.caption
                        loading: root.loadingFigures
                        value: root.controller.hasExtra
                               ? Shell.Translate.replaceFarsiNumber(index === 0 ? root.controller.pages
                                                                    : index === 1 ? root.controller.books
                                                                                  : root.controller.highlights)
                               : ""
                        onClicked: root.controller.showLibrary()
                    }
                }
            }

            ProfileMenu {
                objectName: "profileMenu1"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                model: root.controller.logoList
                onTriggered: (action) => root.controller.runMenu(action)
            }

            ProfileMenu {
                objectName: "profileMenu2"
                Layout.fillWidth: true
                Layout.topMargin: 10
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                model: root.controller.logoList2
                onTriggered: (action) => { if (action === "exit") exitDialog.open() }
            }

            Text {
                objectName: "profileVersion"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                visible: root.controller.versionText.length > 0
                text: "نسخه " + Shell.Translate.replaceFarsiNumber(root.controller.versionText)
                color: PgColors.white_grey_color
                font.family: PgColors.fontFamily
                font.pixelSize: 11
            }
        }
    }

    CustomDialog {
        id: exitDialog
        objectName: "profileExitDialog"
        title: Shell.Translate.translate("LogoutText")
        loading: root.controller.isLoading
        onConfirmed: root.controller.logout()
    }

    Connections {
        target: root.controller
        function onLoggedOut() { exitDialog.close() }
    }
}
