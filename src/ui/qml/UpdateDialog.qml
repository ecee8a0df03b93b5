import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The alert used by the version check and the start-up error: a title (16), a text (14) and
// action buttons. `actions` is a list of {text, objectName (optional), onTriggered (function)}.
// A button does not close the dialog by itself; its action decides (call close()).
Dialog {
    id: root
    objectName: "updateDialog"

    property string content: ""
    // Shown under the text when set (see below).
    property string address: ""
    property var actions: []

    signal actionTriggered(int index)
    // Set by PgDialogs for dialogs it made: they go away once closed.
    property bool destroyOnClose: false
    onClosed: if (destroyOnClose) destroy()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    width: Math.min(420, (parent ? parent.width : 420) - 40)
    padding: 24
    topPadding: 20

    background: Rectangle {
        radius: 12
        color: PgColors.cardColor
    }

    header: Text {
        objectName: "updateDialogTitle"
        // The title and the text may be the service's own (the version answer's message): shown
        // as written, never as markup, and never loading anything.
        textFormat: Text.PlainText
        leftPadding: 24
        rightPadding: 24
        topPadding: 22
        text: root.title
        color: PgColors.textColor
        font.family: PgColors.fontFamily
        font.pixelSize: 16
        font.bold: true
        wrapMode: Text.Wrap
    }

    contentItem: Column {
        spacing: 10

        Text {
            objectName: "updateDialogContent"
            width: parent.width
            textFormat: Text.PlainText
            text: root.content
            // Black on the light card; the card turns dark with the theme, so the text follows it.
            color: PgColors.isDark ? "white" : "black"
            font.family: PgColors.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        // An address to open by hand: in Latin digits and left to right, as it is typed into a
        // browser, and selectable.
        TextEdit {
            objectName: "updateDialogAddress"
            width: parent.width
            visible: root.address.length > 0
            textFormat: TextEdit.PlainText
            text: root.address
            readOnly: true
            selectByMouse: true
            color: PgColors.isDark ? "white" : "black"
            font.family: PgColors.textFontFamily
            font.pixelSize: 13
            wrapMode: TextEdit.WrapAnywhere
            // From the start edge, under the text (the right edge in the mirrored client).
            horizontalAlignment: TextEdit.AlignLeft
        }
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Repeater {
            model: root.actions
            delegate: Button {
                required property var modelData
                required property int index
                objectName: modelData.objectName !== undefined ? modelData.objectName
                                                                 : "updateDialogAction" + index
                flat: true
                text: modelData.text
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                onClicked: {
                    root.actionTriggered(index)
                    if (typeof modelData.onTriggered === "function")
                        modelData.onTriggered()
                }
            }
        }
    }
}
