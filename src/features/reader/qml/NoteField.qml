import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// The note field under a box's toolbar: black text on the selection colour, with confirm and
// revert buttons that fade in while the text differs from the saved one.
Rectangle {
    id: root

    required property color tint
    property bool showButtons: false
    property bool busy: false
    property alias text: field.text
    property alias field: field

    signal edited(string text)
    signal confirm()
    signal revert()

    color: Qt.rgba(tint.r, tint.g, tint.b, 0.95)
    clip: true

    TextArea {
        id: field
        objectName: "noteFieldInput"
        anchors.fill: parent
        anchors.leftMargin: 95
        anchors.rightMargin: 10
        color: "black"
        wrapMode: TextEdit.Wrap
        placeholderText: "یادداشت گذاری"
        placeholderTextColor: Qt.rgba(0, 0, 0, 0.5)
        background: null
        font.family: PgColors.fontFamily
        font.pixelSize: 14
        horizontalAlignment: TextEdit.AlignRight
        Accessible.name: "متن یادداشت"
        onTextChanged: if (activeFocus) root.edited(text)
        // Tab leaves the note (it would type a tab otherwise), so the keyboard never gets stuck here.
        Keys.onTabPressed: (event) => {
            field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
        }
        Keys.onBacktabPressed: (event) => {
            field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            event.accepted = true
        }
    }

    Row {
        objectName: "noteButtons"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: 90
        spacing: 10
        opacity: root.showButtons ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        LayoutMirroring.enabled: false

        Item {
            width: 30
            height: 30
            ReaderIconButton {
                objectName: "noteConfirm"
                anchors.fill: parent
                visible: !root.busy
                iconName: "check_circle"
                iconSize: 30
                iconColor: "black"
                ringColor: "black"
                Accessible.name: "ثبت یادداشت"
                onClicked: root.confirm()
            }
            BusyIndicator {
                anchors.fill: parent
                visible: root.busy
                running: visible
            }
        }
        ReaderIconButton {
            objectName: "noteRevert"
            width: 30
            height: 30
            iconName: "refresh"
            iconSize: 30
            iconColor: "black"
            ringColor: "black"
            Accessible.name: "بازگرداندن یادداشت"
            onClicked: root.revert()
        }
    }
}
