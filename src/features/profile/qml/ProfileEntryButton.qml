import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import Pagora.Ui

// A wide button of the visitor's profile tab: an icon and a text; filled in the primary colour
// for the main entries, outlined for the others.
Button {
    id: root

    property string iconName: ""
    property bool primary: false

    signal activated()

    implicitHeight: 46
    padding: 0
    topInset: 0
    bottomInset: 0
    Material.elevation: root.primary ? 2 : 0
    font.family: PgColors.fontFamily
    font.pixelSize: 13

    PressGuard {
        id: guard
        interval: 500
    }
    onClicked: if (guard.take()) root.activated()

    background: Rectangle {
        radius: 8
        color: root.primary ? PgColors.primary : PgColors.cardColor
        border.width: root.primary ? 0 : 1
        border.color: PgColors.primary
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.primary ? "white" : PgColors.primary
            opacity: root.down ? 0.18 : (root.hovered ? 0.08 : 0)
        }
    }

    contentItem: Row {
        spacing: 8
        leftPadding: 14
        rightPadding: 14
        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            sourceSize.width: 20
            sourceSize.height: 20
            source: root.iconName.length > 0 ? "qrc:/assets/icons/" + root.iconName + ".svg" : ""
            color: root.primary ? "white" : PgColors.primary
            visible: root.iconName.length > 0
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.primary ? "white" : PgColors.textColor
            font: root.font
        }
    }
}
