import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Pagora.Shell as Shell
import Pagora.Features
import Pagora.Ui

// The e-mail form of the contact screen: subject, body, attachments and the send button. The
// message goes to the system's mail program; the form closes once the program has taken it.
Popup {
    id: root
    objectName: "emailDialog"

    required property EmailForm form

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(420, (parent ? parent.width : 420) - 30)
    height: Math.min(450, (parent ? parent.height : 450) - 30)
    padding: 0

    background: Rectangle {
        radius: 10
        color: PgColors.cardColor
    }

    Connections {
        target: root.form
        function onSent() { root.close() }
    }

    contentItem: Flickable {
        id: flick
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // The message and the address sit above the send button, which may be below the fold:
        // once they show, the form scrolls down to them.
        onContentHeightChanged: {
            if (root.form.problem.length > 0)
                contentY = Math.max(0, contentHeight - height)
        }

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: flick.width - 40
            spacing: 8

            IconImage {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 80
                Layout.preferredHeight: 80
                sourceSize.width: 80
                sourceSize.height: 80
                source: "qrc:/assets/images/pagora.svg"
                color: PgColors.primaryColorLightRev()
            }

            Text {
                objectName: "emailSubjectLabel"
                text: Shell.Translate.translate("Subject")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
            }
            TextField {
                objectName: "emailSubject"
                Layout.fillWidth: true
                Layout.preferredHeight: 35
                text: root.form.subject
                onTextEdited: root.form.subject = text
                font.family: PgColors.textFontFamily
                font.pixelSize: 15
                horizontalAlignment: TextInput.AlignHCenter
                topPadding: 0
                bottomPadding: 0
                color: PgColors.textColor
            }

            Text {
                objectName: "emailBodyLabel"
                text: Shell.Translate.translate("Body")
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: 110
                TextArea {
                    objectName: "emailBody"
                    text: root.form.body
                    onTextChanged: if (text !== root.form.body) root.form.body = text
                    font.family: PgColors.textFontFamily
                    font.pixelSize: 14
                    wrapMode: TextEdit.Wrap
                    color: PgColors.textColor
                    background: Rectangle {
                        radius: 6
                        color: "transparent"
                        border.width: 1
                        border.color: PgColors.dividerColor
                    }
                }
            }

            Repeater {
                model: root.form.attachments
                RowLayout {
                    id: attachment
                    required property string path
                    required property int index
                    objectName: "emailAttachment" + index
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: attachment.path
                        color: PgColors.textColor
                        font.family: PgColors.fontFamily
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                    ToolButton {
                        objectName: "emailAttachmentRemove" + attachment.index
                        icon.source: "qrc:/assets/icons/close.svg"
                        icon.color: PgColors.white_grey_color
                        icon.width: 16
                        icon.height: 16
                        onClicked: root.form.removeAttachment(attachment.index)
                    }
                }
            }

            ItemDelegate {
                objectName: "emailChooseFile"
                Layout.fillWidth: true
                text: "انتخاب فایل"
                icon.source: "qrc:/assets/icons/attach.svg"
                icon.color: PgColors.primary
                font.family: PgColors.fontFamily
                font.pixelSize: 13
                onClicked: chooser.open()
            }

            Text {
                objectName: "emailProblem"
                Layout.fillWidth: true
                visible: root.form.problem.length > 0
                text: root.form.problem
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: PgColors.errorColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
            }
            // The address, to copy into any mail service.
            TextEdit {
                objectName: "emailSupportAddress"
                Layout.alignment: Qt.AlignHCenter
                visible: root.form.problem.length > 0
                text: root.form.supportAddress
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                color: PgColors.textColor
                font.family: PgColors.textFontFamily
                font.pixelSize: 14
            }

            CustomButton {
                objectName: "emailSend"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 190
                Layout.preferredHeight: 44
                color: PgColors.primaryColorLightRev()
                textColor: PgColors.primaryColorDarkRev()
                text: Shell.Translate.translate("Send")
                loading: root.form.isSending
                onActivated: root.form.send()
            }
        }
    }

    FileChooser {
        id: chooser
        objectName: "emailFileChooser"
        title: "انتخاب فایل"
        nameFilters: ["تصویرها (*.jpg *.jpeg *.png *.webp *.bmp)"]
        onAccepted: root.form.addAttachment(chooser.selectedFile)
    }
}
