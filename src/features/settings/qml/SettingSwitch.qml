import QtQuick
import QtQuick.Controls
import Pagora.Shell as Shell
import Pagora.Ui

// A switch that is not offered yet: it shows a fixed state, and flipping it only says "soon".
Item {
    id: root

    property string title: ""
    property bool shownOn: false

    implicitHeight: 48

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        color: PgColors.textColor
        font.family: PgColors.fontFamily
        font.pixelSize: 13
    }

    Switch {
        id: toggle
        objectName: root.objectName + "Switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: root.shownOn
        onToggled: {
            // The choice is not kept yet: back to the state shown, and say so.
            toggle.checked = root.shownOn
            Shell.Tools.showDialog("بزودی...")
        }
    }
}
