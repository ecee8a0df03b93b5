import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pagora.Shell
import Pagora.Shell as Shell
import Pagora.Ui
import Pagora.Features

// Sign-in with phone number and password.
Page {
    id: page
    objectName: "loginScreen"

    required property LoginController controller

    background: Rectangle { color: PgColors.backgroundColor }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 60
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(470, page.width - 40)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            spacing: 12

            DecorAnimation {
                asset: "assets/images/login.json"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 180
                Layout.preferredWidth: 180
            }

            Text {
                Layout.fillWidth: true
                text: Shell.Translate.translate("Login")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 22
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }

            AuthField {
                objectName: "loginPhone"
                text: page.controller.phone
                Layout.fillWidth: true
                hint: Shell.Translate.translate("Phone")
                iconSource: "qrc:/assets/icons/phone.svg"
                digitsOnly: true
                error: page.controller.phoneError
                validator: RegularExpressionValidator { regularExpression: page.controller.phonePattern }
                onEdited: (text) => { page.controller.phone = text }
            }

            AuthField {
                objectName: "loginPassword"
                text: page.controller.password
                Layout.fillWidth: true
                hint: Shell.Translate.translate("Password")
                iconSource: "qrc:/assets/icons/lock.svg"
                password: true
                revealed: page.controller.showPassword
                error: page.controller.passwordError
                onEdited: (text) => { page.controller.password = text }
                onEyeToggled: page.controller.toggleShowPassword()
            }

            CustomButton {
                objectName: "loginButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: column.width * 0.8
                Layout.preferredHeight: 44
                Layout.topMargin: 8
                text: Shell.Translate.translate("Login")
                fontSize: 15
                enabled: page.controller.isFormValid
                loading: page.controller.isLoading
                onActivated: page.controller.login()
            }

            Label {
                objectName: "forgotPasswordLink"
                Layout.alignment: Qt.AlignHCenter
                text: Shell.Translate.translate("ForgotPassword")
                color: PgColors.primary
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                font.underline: forgotArea.containsMouse
                MouseArea {
                    id: forgotArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page.controller.openForgotPassword()
                }
            }

            // Somebody asked to sign in who has no account yet registers from here.
            Label {
                objectName: "loginRegisterLink"
                Layout.alignment: Qt.AlignHCenter
                text: Shell.Translate.translate("Register")
                color: PgColors.primary
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                font.underline: registerArea.containsMouse
                MouseArea {
                    id: registerArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page.controller.openRegistration()
                }
            }
        }
    }

    CancelButton {
        objectName: "loginCancel"
        onClicked: Routing.pop()
    }
}
