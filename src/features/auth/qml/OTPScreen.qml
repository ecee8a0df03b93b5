import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pagora.Shell
import Pagora.Shell as Shell
import Pagora.Ui
import Pagora.Features

// The six-digit code of registration and password reset. One hidden input takes typing and
// pasting; the six boxes show what the controller kept (digits only, left to right).
Page {
    id: page
    objectName: "otpScreen"

    required property OTPController controller
    readonly property string code: page.controller.code

    background: Rectangle { color: PgColors.backgroundColor }

    function bold(text) {
        return "<b>" + Shell.Translate.replaceFarsiNumber(text) + "</b>"
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 60
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(470, page.width - 40)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            spacing: 14

            DecorAnimation {
                asset: "assets/images/otp.json"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 160
                Layout.preferredWidth: 160
            }

            Text {
                objectName: "otpTitle"
                Layout.fillWidth: true
                text: page.controller.isRegister ? Shell.Translate.translate("Register")
                                                                     : Shell.Translate.translate("ForgotPassword")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 22
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }

            Text {
                objectName: "otpPhoneText"
                Layout.fillWidth: true
                textFormat: Text.StyledText
                text: "کد ارسالی به شماره " + page.bold(page.controller.phoneTail)
                      + " *** " + page.bold(page.controller.phoneHead) + " را وارد کنید"
                color: PgColors.white_greyN_color
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 56

                TextInput {
                    id: hidden
                    objectName: "otpInput"
                    // Invisible but focusable: it receives keys and pastes for the six boxes.
                    width: 1
                    height: 1
                    opacity: 0
                    focus: true
                    inputMethodHints: Qt.ImhDigitsOnly
                    // The controller keeps the code (digits only, at most six); this input follows
                    // it both ways, also when "Clear" or a resend empties it.
                    onTextEdited: {
                        page.controller.code = text
                        if (text !== page.code)
                            text = page.code
                    }
                    function followController() {
                        if (hidden.text !== page.code)
                            hidden.text = page.code
                    }
                    Component.onCompleted: {
                        text = page.code
                        page.controller.codeChanged.connect(hidden.followController)
                    }
                    Component.onDestruction: if (page.controller) page.controller.codeChanged.disconnect(hidden.followController)
                }

                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    Repeater {
                        model: 6
                        Rectangle {
                            required property int index
                            objectName: "otpBox" + index
                            width: 46
                            height: 54
                            radius: 10
                            color: PgColors.isDark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.045)
                            border.width: hidden.activeFocus && index === Math.min(page.code.length, 5) ? 2 : 1
                            border.color: index < page.code.length || (hidden.activeFocus && index === page.code.length)
                                          ? PgColors.primary : PgColors.dividerColor
                            Text {
                                anchors.centerIn: parent
                                text: index < page.code.length ? Shell.Translate.replaceFarsiNumber(page.code.charAt(index)) : ""
                                color: PgColors.textColor
                                font.family: PgColors.fontFamily
                                font.pixelSize: 22
                                font.bold: true
                            }
                        }
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: hidden.forceActiveFocus()
                }
            }

            CustomButton {
                objectName: "resendButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                fontSize: 15
                text: page.controller.canResend
                      ? Shell.Translate.translate("ResendCode")
                      : Shell.Translate.replaceFarsiNumber(String(page.controller.secondsLeft))
                enabled: page.controller.canResend
                loading: page.controller.isLoading
                onActivated: page.controller.resendCode()
            }

            Button {
                objectName: "clearButton"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: Shell.Translate.translate("Clear")
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                onClicked: {
                    page.controller.clear()
                    hidden.forceActiveFocus()
                }
            }
        }
    }

    CancelButton {
        objectName: "otpCancel"
        onClicked: Routing.pop()
    }
}
