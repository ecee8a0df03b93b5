import QtQuick
import Pagora.Features
import QtQuick.Controls
import Pagora.Ui

// A flat square button with one tinted icon. It takes the keyboard from Tab only (a click leaves
// the keyboard with the page, where the zoom and paging keys work); Space, Enter and Return press it.
AbstractButton {
    id: root

    property string iconName: ""
    property real iconSize: 24
    property color iconColor: "white"
    property color fill: "transparent"
    property real radius: width / 2
    property real iconRotation: 0
    // White on the primary colour, where the usual ring would not show.
    property color ringColor: PgColors.primary

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.clicked()
            event.accepted = true
        }
    }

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

    FocusRing {
        target: root
        shown: root.visualFocus
        radius: root.radius + 2
        ringColor: root.ringColor
    }
}
