import QtQuick
import QtQuick.Controls
import Pagora.Ui
import Pagora.Features

// The first route: orange gradient, the page-turning book and the name, while the start check
// runs. The check's dialogs (update, error) are drawn here and answer through the controller.
Page {
    id: page
    objectName: "splashScreen"

    required property SplashController controller
    property var openDialog: null

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#FF7C09" }
            GradientStop { position: 1.0; color: "#F88B2D" }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12

        LoadingBookWhite {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 100
        }

        Text {
            objectName: "splashTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "پاگورا"
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 27
            font.bold: true
        }
    }

    function showCurrentDialog() {
        if (page.openDialog) {
            const old = page.openDialog
            page.openDialog = null
            old.close()
        }
        const d = page.controller.dialog
        if (!d || d.kind === undefined)
            return
        const actions = []
        for (let i = 0; i < d.buttons.length; ++i) {
            const id = d.buttons[i]
            actions.push({ text: d.texts[i], objectName: "splashDialog_" + id,
                           onTriggered: function() { page.controller.dialogAction(id) } })
        }
        page.openDialog = PgDialogs.showUpdateDialog(page, d.title, d.content, actions, d.address)
    }

    Component.onCompleted: {
        page.controller.dialogChanged.connect(page.showCurrentDialog)
        page.showCurrentDialog()
    }
    Component.onDestruction: {
        if (page.controller)
            page.controller.dialogChanged.disconnect(page.showCurrentDialog)
        if (page.openDialog)
            page.openDialog.close()
    }
}
