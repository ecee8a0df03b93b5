import QtQuick
import Pagora.Shell as Shell
import Pagora.Ui

// One shipping detail of the checkout sheet: the label, and the value or, when it is missing,
// a small button that leads to the profile editor.
Item {
    id: row

    property string label: ""
    property string value: ""

    signal editRequested()

    height: 32

    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: row.label + " : "
        color: PgColors.textColor
        font.family: PgColors.fontFamily
        font.pixelSize: 13
    }
    Text {
        objectName: row.objectName + "Value"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: row.value.length > 0
        width: Math.max(100, Math.min(200, implicitWidth))
        text: row.value
        color: PgColors.textColor
        font.family: PgColors.fontFamily
        font.pixelSize: 13
        maximumLineCount: 1
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignRight
    }
    CustomButton {
        objectName: row.objectName + "Edit"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: row.value.length === 0
        width: 90
        height: 32
        fontSize: 11
        text: Shell.Translate.translate("EditProfile")
        onActivated: row.editRequested()
    }
}
