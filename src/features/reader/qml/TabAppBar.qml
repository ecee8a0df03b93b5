import QtQuick
import Pagora.Features
import QtQuick.Controls
import QtQuick.Controls.Material
import Pagora.Ui
import Pagora.Shell as Shell

// The header of a reader menu in the wide layout: its title, and for the annotations the count.
Rectangle {
    id: root

    required property string title
    property string suffix: ""

    width: 300
    height: 50
    color: PgColors.backgroundColor

    Pane {
        anchors.fill: parent
        anchors.margins: 4
        padding: 0
        Material.elevation: 1
        background: Rectangle { radius: 7; color: PgColors.cardColor }
        Text {
            anchors.centerIn: parent
            text: Shell.Translate.translate(root.title) + (root.suffix.length > 0 ? "   " + root.suffix : "")
            color: PgColors.primary
            font.family: PgColors.fontFamily
            font.pixelSize: 16
            font.weight: Font.Normal
        }
    }
}
