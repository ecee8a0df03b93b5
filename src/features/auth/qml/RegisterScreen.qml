import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pagora.Shell
import Pagora.Shell as Shell
import Pagora.Ui
import Pagora.Features

// Registration, step one: name, phone, password and the terms; the button asks for a code.
Page {
    id: page
    objectName: "registerScreen"

    required property RegisterController controller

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
            spacing: 10

            DecorAnimation {
                asset: "assets/images/register.json"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 180
                Layout.preferredWidth: 180
            }

            Text {
                Layout.fillWidth: true
                text: Shell.Translate.translate("Register")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 22
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }

            AuthField {
                objectName: "registerFullName"
                text: page.controller.fullName
                Layout.fillWidth: true
                hint: Shell.Translate.translate("FullName")
                iconSource: "qrc:/assets/icons/person.svg"
                error: page.controller.fullNameError
                onEdited: (text) => { page.controller.fullName = text }
            }

            AuthField {
                objectName: "registerPhone"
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
                objectName: "registerPassword"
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

            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                CheckBox {
                    objectName: "termsCheck"
                    checked: page.controller.termsAccepted
                    onToggled: page.controller.termsAccepted = checked
                }
                Label {
                    text: "قوانین و مقررات"
                    color: PgColors.primary
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    MouseArea {
                        objectName: "registerTermsLink"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Routing.pgPushNamed("/Terms")
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: " را خوانده و آنها را پذیرفته ام."
                    color: PgColors.textColor
                    font.family: PgColors.fontFamily
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }

            CustomButton {
                objectName: "registerButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 200
                Layout.preferredHeight: 44
                Layout.topMargin: 6
                text: Shell.Translate.translate("Register")
                fontSize: 15
                enabled: page.controller.isFormValid
                loading: page.controller.isLoading
                onActivated: page.controller.requestCode()
            }
        }
    }

    CancelButton {
        objectName: "registerCancel"
        onClicked: Routing.pop()
    }
}
