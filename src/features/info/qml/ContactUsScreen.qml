import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Shell as Shell
import Pagora.Features
import Pagora.Ui

// How to reach the store: the phone numbers (a tap calls), the e-mail address (a tap opens the
// e-mail form) and the office's address.
InfoFrame {
    id: page
    objectName: "contactUsScreen"
    titleKey: "ContactUs"
    sideMargin: 30

    required property ContactUsController controller

    ColumnLayout {
        width: parent.width
        spacing: 12

        ContactHeading { text: Shell.Translate.translate("ContactUsText1") }
        ContactLine {
            objectName: "contactPhones"
            iconName: "phone"
            Column {
                spacing: 6
                Repeater {
                    model: ["ContactUsText2.1", "ContactUsText2.2", "ContactUsText2.3"]
                    Text {
                        required property string modelData
                        required property int index
                        objectName: "contactPhone" + index
                        text: Shell.Translate.replaceFarsiNumber(Shell.Translate.translate(modelData))
                        color: PgColors.textColor
                        font.family: PgColors.fontFamily
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignHCenter
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: page.controller.call(Shell.Translate.translate(parent.modelData))
                        }
                    }
                }
            }
        }

        ContactHeading { text: Shell.Translate.translate("ContactUsText3") }
        ContactLine {
            objectName: "contactEmail"
            iconName: "email"
            Text {
                objectName: "contactEmailText"
                text: Shell.Translate.translate("ContactUsText4")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: emailDialog.open()
                }
            }
        }

        ContactHeading { text: Shell.Translate.translate("ContactUsText5") }
        ContactLine {
            objectName: "contactAddress"
            iconName: "location"
            Text {
                width: page.width - 2 * page.sideMargin - 50
                text: Shell.Translate.translate("ContactUsText6")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
    }

    EmailDialog {
        id: emailDialog
        form: page.controller.emailForm
    }
}
