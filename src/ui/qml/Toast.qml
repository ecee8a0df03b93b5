import QtQuick
import Pagora.Shell as Shell

// The transient message box, placed once over the window content. It follows the shell's
// ToastModel (which owns the 2500 ms and the one-at-a-time rule); `text`/`shown` can also be
// set directly.
Item {
    id: root
    objectName: "toast"

    property string text: Shell.ToastModel.text
    property bool shown: Shell.ToastModel.visible
    // The message's own colour, else the primary colour.
    property color backgroundColor: Shell.ToastModel.backgroundColor.valid ? Shell.ToastModel.backgroundColor
                                                                      : PgColors.primary

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 48
    width: Math.min(box.implicitWidth, (parent ? parent.width : 400) - 40)
    height: box.implicitHeight
    z: 1000
    visible: opacity > 0
    opacity: shown ? 1 : 0

    Behavior on opacity {
        NumberAnimation { duration: 500 }
    }

    // A light shadow under the box.
    Rectangle {
        anchors.fill: box
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.15)
    }

    Rectangle {
        id: box
        objectName: "toastBox"
        width: parent.width
        implicitWidth: label.implicitWidth + 20
        implicitHeight: label.implicitHeight + 20
        height: label.height + 20
        radius: 10
        color: root.backgroundColor

        Text {
            id: label
            objectName: "toastText"
            // Texts come from the service too: shown as written, never as markup.
            textFormat: Text.PlainText
            x: 10
            y: 10
            width: parent.width - 20
            text: root.text
            color: "white"
            font.family: PgColors.fontFamily
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
