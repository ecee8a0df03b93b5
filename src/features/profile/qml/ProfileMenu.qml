import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Pagora.Ui

// A card of menu rows (52 high: icon, title, chevron). Rows slide and fade in over 375 ms, one
// after another.
Rectangle {
    id: root

    property alias model: rows.model

    signal triggered(string action)

    implicitHeight: column.implicitHeight
    color: PgColors.cardColor
    radius: 10
    border.width: 1
    border.color: PgColors.dividerColor

    Column {
        id: column
        width: parent.width

        Repeater {
            id: rows
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string iconName
                required property string title
                required property string menuFunction
                objectName: "profileMenuRow_" + row.menuFunction
                width: column.width
                height: 52
                opacity: 0
                padding: 0

                // Slides in from the side and fades in, each row a little after the one above.
                property real shift: 40
                transform: Translate { x: row.shift }
                SequentialAnimation {
                    running: true
                    PauseAnimation { duration: row.index * 60 }
                    ParallelAnimation {
                        NumberAnimation { target: row; property: "opacity"; to: 1; duration: 375; easing.type: Easing.OutCubic }
                        NumberAnimation { target: row; property: "shift"; to: 0; duration: 375; easing.type: Easing.OutCubic }
                    }
                }

                onClicked: root.triggered(row.menuFunction)

                contentItem: Item {
                    IconImage {
                        id: rowIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        sourceSize.width: 22
                        sourceSize.height: 22
                        source: "qrc:/assets/icons/" + row.iconName + ".svg"
                        color: PgColors.primary
                    }
                    Text {
                        anchors.left: rowIcon.right
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.title
                        color: PgColors.textColor
                        font.family: PgColors.fontFamily
                        font.pixelSize: 13
                    }
                    // Points to where the row leads: to the left in a right-to-left layout.
                    IconImage {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        sourceSize.width: 18
                        sourceSize.height: 18
                        source: row.mirrored ? "qrc:/assets/icons/chevron_left.svg" : "qrc:/assets/icons/chevron_right.svg"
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
                    visible: row.index < rows.count - 1
                }
            }
        }
    }
}
