import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Shell as Shell
import Pagora.Ui

// Asks before a book's stored copy is deleted. The confirm button shows the loading book while
// the deletion runs; the dialog closes when it is done.
Popup {
    id: root
    objectName: "deleteBookDialog"

    property int row: -1
    property bool busy: false
    signal confirmed(int row)

    function finished() {
        busy = false
        close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    dim: true
    focus: true
    closePolicy: busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    width: Math.min(400, (parent ? parent.width : 400) - 40)
    height: 320
    padding: 0
    onClosed: busy = false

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
                anchors.horizontalCenter: parent.horizontalCenter
                height: 80
                width: 80
                sourceSize.width: 80
                sourceSize.height: 80
                source: "qrc:/assets/images/pagora.svg"
                color: PgColors.isDark ? "white" : PgColors.primaryColorDark()
            }

            Item { width: 1; height: 50 }

            CustomButton {
                objectName: "deleteBookConfirm"
                x: 17
                width: parent.width - 34
                height: 44
                color: PgColors.isDark ? PgColors.grey(700) : PgColors.primaryColorDark()
                text: Shell.Translate.translate("DeleteBookCach")
                fontSize: 12
                loading: root.busy
                onActivated: {
                    if (root.busy)
                        return
                    root.busy = true
                    root.confirmed(root.row)
                }
            }

            Button {
                objectName: "deleteBookCancel"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: Shell.Translate.translate("DenyText")
                opacity: root.busy ? 0 : 1
                enabled: !root.busy
                Behavior on opacity { NumberAnimation { duration: 1000 } }
                onClicked: root.close()
            }
        }
    }
}
