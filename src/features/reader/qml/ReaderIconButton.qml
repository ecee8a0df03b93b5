import QtQuick
import Pagora.Features
import QtQuick.Controls

// A flat square button with one tinted icon.
AbstractButton {
    id: root

    property string iconName: ""
    property real iconSize: 24
    property color iconColor: "white"
    property color fill: "transparent"
    property real radius: width / 2
    property real iconRotation: 0

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    background: Rectangle {
        radius: root.radius
        color: root.fill
    }
    contentItem: Item {
        ReaderIcon {
            anchors.centerIn: parent
            glyph: root.iconName
            size: root.iconSize
            color: root.iconColor
            rotation: root.iconRotation
        }
    }
}
