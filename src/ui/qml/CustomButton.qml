import QtQuick
import Pagora.Ui
import QtQuick.Controls
import QtQuick.Controls.Material

// A raised button that takes a press only when 500 ms have passed since the last one it took.
// Connect to `activated` (the guarded press), not to `clicked`.
Button {
    id: root
    objectName: "customButton"

    signal activated()

    property color color: PgColors.primary
    property real radius: 7
    property color textColor: "white"
    property real fontSize: 12
    // Shows the white loading book instead of the label, and takes no presses.
    property bool loading: false
    // A view to show instead of the text label.
    property Component child: null

    implicitWidth: 190
    implicitHeight: 44
    padding: 0
    topInset: 0
    bottomInset: 0
    Material.elevation: 2
    font.family: PgColors.fontFamily
    font.pixelSize: fontSize

    PressGuard {
        id: guard
        interval: 500
    }

    onClicked: {
        if (!loading && guard.take())
            root.activated()
    }

    background: Rectangle {
        radius: root.radius
        color: root.enabled ? root.color : Qt.rgba(root.color.r, root.color.g, root.color.b, 0.4)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: root.down ? 0.18 : (root.hovered ? 0.08 : 0)
        }
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth + 24
        implicitHeight: label.implicitHeight
        Text {
            id: label
            anchors.centerIn: parent
            visible: !root.loading && !root.child
            text: root.text
            color: root.textColor
            font: root.font
            elide: Text.ElideRight
            width: Math.min(implicitWidth, parent.width - 8)
            horizontalAlignment: Text.AlignHCenter
        }
        Loader {
            anchors.centerIn: parent
            active: !root.loading && root.child !== null
            sourceComponent: root.child
        }
        LoadingBookWhite {
            anchors.centerIn: parent
            size: 25
            visible: root.loading
        }
    }
}
