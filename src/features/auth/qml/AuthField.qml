import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pagora.Ui

// A filled input of the sign-in forms: an icon in front, the translated name as hint, the field's
// validation message under it, and for passwords a show/hide eye.
ColumnLayout {
    id: root

    property alias text: input.text
    property string hint: ""
    property string iconSource: ""
    property string error: ""
    property bool password: false
    property bool revealed: false
    property bool digitsOnly: false
    property alias field: input
    // What the field takes as it is typed (none: anything).
    property alias validator: input.validator

    signal edited(string text)
    signal eyeToggled()

    spacing: 2

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 50
        radius: 10
        color: PgColors.isDark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.045)
        border.width: input.activeFocus ? 1.5 : (root.error.length > 0 ? 1 : 0)
        border.color: root.error.length > 0 ? PgColors.errorColor : PgColors.primary

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8

            Image {
                source: root.iconSource
                sourceSize.width: 20
                sourceSize.height: 20
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                opacity: 0.6
                visible: root.iconSource.length > 0
            }

            TextField {
                id: input
                objectName: root.objectName + "Input"
                Layout.fillWidth: true
                placeholderText: root.hint
                echoMode: root.password && !root.revealed ? TextInput.Password : TextInput.Normal
                inputMethodHints: root.digitsOnly ? Qt.ImhDigitsOnly : Qt.ImhNone
                // What was typed, as typed: the numeric face would draw a typed 1 as ۱.
                font.family: PgColors.textFontFamily
                font.pixelSize: 14
                color: PgColors.textColor
                background: null
                selectByMouse: true
                onTextEdited: root.edited(text)
            }

            ToolButton {
                objectName: root.objectName + "Eye"
                visible: root.password
                icon.source: root.revealed ? "qrc:/assets/icons/eye_off.svg" : "qrc:/assets/icons/eye.svg"
                icon.width: 20
                icon.height: 20
                icon.color: PgColors.white_grey_color
                Layout.preferredWidth: 36
                onClicked: root.eyeToggled()
            }
        }
    }

    Text {
        objectName: root.objectName + "Error"
        Layout.fillWidth: true
        Layout.rightMargin: 12
        visible: root.error.length > 0
        text: root.error
        color: PgColors.errorColor
        font.family: PgColors.fontFamily
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }
}
