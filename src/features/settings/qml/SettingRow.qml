import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Ui

// A row of the settings card: a leading icon, the title, an optional trailing text and a chevron
// that points where the row leads (left, in right-to-left).
ItemDelegate {
    id: root

    property string title: ""
    property url iconSource
    property int iconHeight: 22
    property bool tinted: true
    property string trailing: ""
    property bool divider: true

    implicitHeight: 52
    padding: 0

    contentItem: Item {
        IconImage {
            id: lead
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            height: root.iconHeight
            width: root.tinted ? root.iconHeight : root.iconHeight * 3
            sourceSize.width: width * 2
            sourceSize.height: height * 2
            fillMode: Image.PreserveAspectFit
            source: root.iconSource
            color: root.tinted ? PgColors.primary : "transparent"
        }
        Text {
            anchors.left: lead.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            color: PgColors.textColor
            font.family: PgColors.fontFamily
            font.pixelSize: 13
        }
        Text {
            objectName: root.objectName + "Trailing"
            anchors.right: chevron.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trailing.length > 0
            text: root.trailing
            color: PgColors.white_grey_color
            font.family: PgColors.fontFamily
            font.pixelSize: 12
        }
        IconImage {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            sourceSize.width: 18
            sourceSize.height: 18
            source: root.mirrored ? "qrc:/assets/icons/chevron_left.svg" : "qrc:/assets/icons/chevron_right.svg"
            color: PgColors.white_grey_color
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 1
        color: PgColors.dividerColor
        visible: root.divider
    }
}
