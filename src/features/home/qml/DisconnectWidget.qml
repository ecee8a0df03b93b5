import QtQuick
import QtQuick.Controls.impl
import Pagora.Ui

// The offline badge: a black label with the no-connection icon and "آفلاین".
Rectangle {
    id: badge
    width: 80
    height: 30
    radius: 8
    color: "black"

    Row {
        anchors.centerIn: parent
        spacing: 6

        IconImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            sourceSize.width: 16
            sourceSize.height: 16
            source: "qrc:/assets/icons/wifi_off.svg"
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "آفلاین"
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 14
        }
    }
}
