import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pagora.Shell
import Pagora.Shell as Shell
import Pagora.Ui

// Settings: the theme switch, the way to the profile editor and the information screens,
// deleting the stored books, and the notification and language choices (not yet offered).
Page {
    id: page
    objectName: "settingScreen"

    required property SettingController controller

    // The language's own name: "English" for "en", Persian for every other table.
    function setLanguage(code) {
        return code === "en" ? "English" : "فارسی"
    }

    Material.theme: page.controller.isDark ? Material.Dark : Material.Light
    font.family: PgColors.textFontFamily
    background: Rectangle { color: page.controller.isDark ? PgColors.backgroundColor : PgColors.grey(200) }

    header: Item {
        objectName: "settingBar"
        implicitHeight: 65

        CustomBackButton {
            objectName: "settingBack"
            icon.color: page.controller.isDark ? "white" : "black"
        }

        Text {
            objectName: "settingTitle"
            anchors.centerIn: parent
            text: Shell.Translate.translate("Settings")
            color: page.controller.isDark ? "white" : "black"
            font.family: PgColors.fontFamily
            font.pixelSize: 16
            font.bold: true
        }

        ToolButton {
            objectName: "settingThemeButton"
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 8
            icon.source: page.controller.isDark ? "qrc:/assets/icons/sun.svg" : "qrc:/assets/icons/moon.svg"
            icon.color: page.controller.isDark ? "white" : "black"
            onClicked: page.controller.changeTheme()
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: Math.min(parent.width, 700)
            x: (parent.width - width) / 2
            spacing: 0

            // The way to the profile editor.
            Pane {
                objectName: "settingEditProfile"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 8
                Layout.preferredHeight: 64
                Material.elevation: 3
                padding: 0
                background: Rectangle { radius: 10; color: PgColors.primary }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 20
                    anchors.rightMargin: 20
                    spacing: 12
                    IconImage {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        sourceSize.width: 24
                        sourceSize.height: 24
                        source: "qrc:/assets/icons/edit.svg"
                        color: "white"
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Shell.Translate.translate("EditProfile")
                        color: "white"
                        font.family: PgColors.fontFamily
                        font.pixelSize: 15
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Shell.Routing.pgPushNamed("/EditProfile")
                }
            }

            // The information screens and deleting the stored books.
            Rectangle {
                objectName: "settingRows"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.topMargin: 8
                Layout.bottomMargin: 16
                Layout.preferredHeight: rows.implicitHeight
                radius: 10
                color: PgColors.cardColor
                border.width: page.controller.isDark ? 0 : 1
                border.color: PgColors.dividerColor

                Column {
                    id: rows
                    width: parent.width

                    SettingRow {
                        objectName: "settingAboutUs"
                        width: rows.width
                        title: Shell.Translate.translate("AboutUs")
                        iconSource: "qrc:/assets/images/pagora_logo.svg"
                        iconHeight: 13
                        tinted: false
                        onClicked: Shell.Routing.pgPushNamed("/AboutUs")
                    }
                    SettingRow {
                        objectName: "settingContactUs"
                        width: rows.width
                        title: Shell.Translate.translate("ContactUs")
                        iconSource: "qrc:/assets/icons/phone.svg"
                        onClicked: Shell.Routing.pgPushNamed("/ContactUs")
                    }
                    SettingRow {
                        objectName: "settingSupport"
                        width: rows.width
                        title: Shell.Translate.translate("Support")
                        iconSource: "qrc:/assets/icons/support.svg"
                        onClicked: Shell.Routing.pgPushNamed("/Support")
                    }
                    SettingRow {
                        objectName: "settingTerms"
                        width: rows.width
                        title: Shell.Translate.translate("Terms")
                        iconSource: "qrc:/assets/icons/toc.svg"
                        onClicked: Shell.Routing.pgPushNamed("/Terms")
                    }
                    SettingRow {
                        objectName: "settingReFactor"
                        width: rows.width
                        title: Shell.Translate.translate("ReFactor")
                        iconSource: "qrc:/assets/icons/error.svg"
                        divider: false
                        onClicked: reFactorDialog.open()
                    }
                }
            }

            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 36
                Layout.rightMargin: 36
                text: Shell.Translate.translate("Notification_Settings")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                font.bold: true
            }

            SettingSwitch {
                objectName: "settingNotifications"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                title: Shell.Translate.translate("Received_Notification")
                shownOn: true
            }
            SettingSwitch {
                objectName: "settingEmails"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                title: Shell.Translate.translate("Received_Emails")
                shownOn: false
            }

            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 36
                Layout.rightMargin: 36
                Layout.topMargin: 16
                text: Shell.Translate.translate("Language_Settings")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                font.bold: true
            }

            SettingRow {
                objectName: "settingLanguage"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                title: Shell.Translate.translate("Change_Language")
                iconSource: "qrc:/assets/icons/more.svg"
                trailing: page.setLanguage(Shell.Translate.languageCode)
                divider: false
                onClicked: Shell.Tools.showDialog("بزودی...")
            }
        }
    }

    CustomDialog {
        id: reFactorDialog
        objectName: "settingReFactorDialog"
        title: Shell.Translate.translate("DeleteBookCach")
        confirmText: Shell.Translate.translate("ReFactor")
        onConfirmed: page.controller.reFactor()
    }
}
