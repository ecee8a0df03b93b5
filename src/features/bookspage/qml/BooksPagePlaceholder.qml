pragma ComponentBehavior: Bound

import QtQuick
import Pagora.Ui

// The book page drawn in grey blocks while its details are on their way: header, facts card,
// the two rows and the bottom bar.
Item {
    id: root

    property bool canBuy: true
    readonly property color block: PgColors.greyN_color(800, 200)

    Rectangle {
        width: parent.width
        height: 360
        radius: 70
        color: root.block
        Rectangle {
            width: parent.width
            height: 70
            color: parent.color
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 56
            width: 140
            height: 190
            radius: 7
            color: PgColors.greyN_color(700, 300)
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 262
            width: 180
            height: 14
            radius: 7
            color: PgColors.greyN_color(700, 300)
        }
    }

    Column {
        y: 380
        x: (parent.width - width) / 2
        width: Math.min(parent.width - 32, 680)
        spacing: 14
        Rectangle { width: 120; height: 16; radius: 8; color: root.block }
        Rectangle { width: parent.width; height: 200; radius: 10; color: root.block }
        Rectangle { width: 120; height: 16; radius: 8; color: root.block; visible: root.canBuy }
        Row {
            spacing: 10
            visible: root.canBuy
            Repeater {
                model: 4
                Rectangle { width: 110; height: 150; radius: 7; color: root.block }
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 60
        visible: root.canBuy
        color: root.block
    }
}
