import QtQuick
import Pagora.Ui

// One reading figure: the number over its caption, a spinner while the figures load.
Item {
    id: root

    property string caption: ""
    property string value: ""
    property bool loading: false

    signal clicked()

    implicitHeight: 64

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: PgColors.cardColor
        border.width: 1
        border.color: PgColors.dividerColor
    }

    Column {
        anchors.centerIn: parent
        spacing: 4
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30
            height: 22
            Text {
                objectName: root.objectName + "Value"
                anchors.centerIn: parent
                visible: !root.loading
                text: root.value
                color: PgColors.textColor
                font.family: PgColors.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
            AppLoading {
                objectName: root.objectName + "Spinner"
                anchors.centerIn: parent
                size: 18
                visible: root.loading
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.caption
            color: PgColors.white_grey_color
            font.family: PgColors.fontFamily
            font.pixelSize: 11
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
