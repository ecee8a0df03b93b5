import QtQuick
import QtQuick.Controls.impl
import Pagora.Ui

// The moving picture at the top of the sign-in screens and of the introduction pages: the named
// animation asset as a looping drawing of an open book with floating circles. `asset` picks the
// colours and symbol so each screen keeps its own look.
Item {
    id: root

    property string asset: ""
    property bool running: visible

    readonly property string symbol: {
        if (asset.indexOf("register") >= 0 || asset.indexOf("profile") >= 0) return "person"
        if (asset.indexOf("forgot") >= 0 || asset.indexOf("otp") >= 0) return "lock"
        if (asset.indexOf("library") >= 0) return "library"
        if (asset.indexOf("vitrine") >= 0) return "store"
        return "book_open"
    }

    implicitWidth: 180
    implicitHeight: 180

    Repeater {
        model: 3
        Rectangle {
            required property int index
            width: root.height * (0.55 + index * 0.2)
            height: width
            radius: width / 2
            anchors.centerIn: parent
            color: "transparent"
            border.width: 2
            border.color: PgColors.primary
            opacity: 0.0
            SequentialAnimation on opacity {
                running: root.running
                loops: Animation.Infinite
                PauseAnimation { duration: index * 450 }
                NumberAnimation { from: 0.45; to: 0.0; duration: 1800; easing.type: Easing.OutQuad }
            }
            SequentialAnimation on scale {
                running: root.running
                loops: Animation.Infinite
                PauseAnimation { duration: index * 450 }
                NumberAnimation { from: 0.8; to: 1.1; duration: 1800; easing.type: Easing.OutQuad }
            }
        }
    }

    Rectangle {
        id: disc
        anchors.centerIn: parent
        width: root.height * 0.52
        height: width
        radius: width / 2
        color: PgColors.primary
        SequentialAnimation on anchors.verticalCenterOffset {
            running: root.running
            loops: Animation.Infinite
            NumberAnimation { from: -4; to: 4; duration: 1200; easing.type: Easing.InOutSine }
            NumberAnimation { from: 4; to: -4; duration: 1200; easing.type: Easing.InOutSine }
        }
        IconImage {
            anchors.centerIn: parent
            source: "qrc:/assets/icons/" + root.symbol + ".svg"
            sourceSize: Qt.size(disc.width * 0.5, disc.width * 0.5)
            color: "white"
        }
    }

    Repeater {
        model: 4
        Rectangle {
            required property int index
            width: 10 + (index % 2) * 6
            height: width
            radius: width / 2
            color: index % 2 ? PgColors.primaryLightColor : PgColors.primary
            x: root.width / 2 + Math.cos(angle) * root.height * 0.42 - width / 2
            y: root.height / 2 + Math.sin(angle) * root.height * 0.42 - height / 2
            property real angle: index * Math.PI / 2
            NumberAnimation on angle {
                running: root.running
                loops: Animation.Infinite
                from: index * Math.PI / 2
                to: index * Math.PI / 2 + 2 * Math.PI
                duration: 9000
            }
        }
    }
}
