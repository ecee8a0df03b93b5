import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pagora.Shell as Shell
import Pagora.Features
import Pagora.Ui

// The profile tab for a visitor: the motto, sign-in and registration entries, and the four
// information screens.
Flickable {
    id: root
    objectName: "profileSignedOut"

    required property ProfileTabController controller
    // Wider screens get a wider column and wider buttons.
    readonly property bool wide: width > 551
    readonly property real columnWidth: root.wide ? Math.min(520, width - 80) : width - 48

    contentHeight: column.implicitHeight + 60
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: column
        width: root.columnWidth
        x: (root.width - width) / 2
        y: 30
        spacing: 10

        Image {
            objectName: "profileBookPicture"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 200
            Layout.preferredHeight: 150
            source: "qrc:/assets/images/profile_book.png"
            sourceSize.width: 400
            fillMode: Image.PreserveAspectFit
        }

        Text {
            objectName: "profileMotto"
            Layout.fillWidth: true
            text: Shell.Translate.translate("ShoAr")
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: Shell.Translate.translate("Login")
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 17
            font.bold: true
        }

        ProfileEntryButton {
            objectName: "profileLoginPhone"
            Layout.fillWidth: true
            text: "با " + Shell.Translate.translate("Phone")
            iconName: "phone"
            primary: true
            onActivated: root.controller.openRoute("/Login")
        }
        ProfileEntryButton {
            objectName: "profileLoginGoogle"
            Layout.fillWidth: true
            text: Shell.Translate.translate("LoginWithGoogle")
            iconName: "email"
            onActivated: root.controller.comingSoon()
        }
        ProfileEntryButton {
            objectName: "profileLoginApple"
            Layout.fillWidth: true
            text: Shell.Translate.translate("LoginWithApple")
            iconName: "person"
            onActivated: root.controller.comingSoon()
        }

        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: Shell.Translate.translate("Register")
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
        ProfileEntryButton {
            objectName: "profileRegisterPhone"
            Layout.fillWidth: true
            text: "با " + Shell.Translate.translate("Phone")
            iconName: "phone"
            primary: true
            onActivated: root.controller.openRoute("/Register")
        }

        GridLayout {
            Layout.fillWidth: true
            Layout.topMargin: 20
            columns: 2
            columnSpacing: 10
            rowSpacing: 10

            Repeater {
                model: [
                    { name: "profileSupport", key: "Support", icon: "support", route: "/Support" },
                    { name: "profileAboutUs", key: "AboutUs", icon: "info", route: "/AboutUs" },
                    { name: "profileContactUs", key: "ContactUs", icon: "phone", route: "/ContactUs" },
                    { name: "profileTerms", key: "Terms", icon: "toc", route: "/Terms" }
                ]
                ProfileEntryButton {
                    required property var modelData
                    objectName: modelData.name
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: Shell.Translate.translate(modelData.key)
                    iconName: modelData.icon
                    onActivated: root.controller.openRoute(modelData.route)
                }
            }
        }
    }
}
