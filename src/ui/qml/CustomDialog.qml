import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Shell as Shell

// The confirmation card (sign-out, deleting the stored books): the logo, the title and one
// button. Open it with open(); connect onConfirmed. Bind `loading` to the controller's
// isLoading to show the loading book on the button while the action runs.
Popup {
    id: root
    objectName: "customDialog"

    property string title: ""
    property string confirmText: Shell.Translate.translate("Logout")
    property bool loading: false

    signal confirmed()
    // Set by PgDialogs for dialogs it made: they go away once closed.
    property bool destroyOnClose: false
    onClosed: if (destroyOnClose) destroy()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(400, (parent ? parent.width : 400) - 40)
    height: 320
    padding: 0

    background: Rectangle {
        radius: 10
        color: PgColors.cardColor
    }

    contentItem: Item {
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        Column {
            anchors.fill: parent
            anchors.topMargin: 30
            spacing: 0

            IconImage {
                objectName: "customDialogLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 80
                width: 80
                sourceSize.width: 80
                sourceSize.height: 80
                source: "qrc:/assets/images/pagora.svg"
                color: PgColors.primaryColorLightRev()
            }

            Text {
                objectName: "customDialogTitle"
                textFormat: Text.PlainText
                x: 23
                width: parent.width - 46
                topPadding: 20
                bottomPadding: 25
                text: root.title
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }

            CustomButton {
                objectName: "customDialogConfirm"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 190
                height: 44
                color: PgColors.primaryColorLightRev()
                textColor: PgColors.primaryColorDarkRev()
                text: root.confirmText
                loading: root.loading
                onActivated: root.confirmed()
            }
        }
    }
}
